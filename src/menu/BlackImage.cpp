#include "menu/BlackImage.h"

#include "state/SharedField.h"

void shareBlackImageFields(SharedFields& fields) {
    fields.add("BlackImage.black", BlackImage::black, false);
}

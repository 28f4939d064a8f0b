#include "garage/Garage.h"

#include "state/SharedField.h"

void shareGarageFields(SharedFields& fields) {
    fields.add("Garage.numCarGame", Garage::numCarGame, 0);
    fields.add("Garage.btn", Garage::btn, false);
    fields.add("Garage.premCreate", Garage::premCreate, false);
}

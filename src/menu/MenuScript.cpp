#include "menu/MenuScript.h"

#include "state/SharedField.h"

void shareMenuScriptFields(SharedFields& fields) {
    fields.add("MenuScript.lng", MenuScript::lng, 0);
    fields.add("MenuScript.numTarrain", MenuScript::numTarrain, 0);
    fields.add("MenuScript.soundUp", MenuScript::soundUp, true);
    fields.add("MenuScript.soundDown", MenuScript::soundDown, false);
    fields.add("MenuScript.quality", MenuScript::quality, 0);
    fields.add("MenuScript.setRul", MenuScript::setRul, 0);
}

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

// Not yet built: the operations below are filled in with the menu itself.
MenuScript::MenuScript() {}
void MenuScript::create() {}
void MenuScript::frameTick() {}
void MenuScript::lngButton() {}
void MenuScript::buttonQual() {}
void MenuScript::pressButtonGame() {}
void MenuScript::buttonExit() {}
void MenuScript::buttonQuit() {}
void MenuScript::buttonHelpPress() {}
void MenuScript::closeHelp() {}
void MenuScript::buttonLeft() {}
void MenuScript::buttonRight() {}
void MenuScript::openSet() {}
void MenuScript::closeSet() {}
void MenuScript::verticalSelect() {}
void MenuScript::horisontSelect() {}
void MenuScript::sensorSelect() {}
void MenuScript::openRating() {}
void MenuScript::closeRating() {}
void MenuScript::textQual() {}
void MenuScript::showHelp() {}
void MenuScript::colorText() {}
void MenuScript::PlayGame() {}
void MenuScript::ExitGame() {}
void MenuScript::setLabels() {}
void MenuScript::fillRating() {}
void MenuScript::clickSound() {}
void MenuScript::invokeOnScript(std::string_view, std::string_view) {}

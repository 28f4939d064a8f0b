// Tunning: the steering curve and the help panel.
#include "garage/Tunning.h"

#include "garage/TunningTexts.h"
#include "menu/MenuScript.h"
#include "vehicle/ButtonManager.h"

void Tunning::sliderHelmCange() {
    if (helmSlider) ButtonManager::sqr = helmSlider->value();
}

void Tunning::buttonHelmHelp() { help(tunningtext::kHelpHelm.en, tunningtext::kHelpHelm.ru); }
void Tunning::buttonSpring() { help(tunningtext::kHelpSpring.en, tunningtext::kHelpSpring.ru); }
void Tunning::buttonDamper() { help(tunningtext::kHelpDamper.en, tunningtext::kHelpDamper.ru); }
void Tunning::buttonDist() { help(tunningtext::kHelpDist.en, tunningtext::kHelpDist.ru); }

// The language is the one in force now, whatever the labels were written in.
void Tunning::help(std::string_view en, std::string_view ru) {
    helpText = std::string(MenuScript::lng != 0 ? ru : en);
    textView();
}

void Tunning::textView() {
    if (panelHelp) panelHelp->show();
    if (textHelp) textHelp->text = helpText;
    if (!panelHelp || !textHelp) faults_.report("panelHelp/textHelp is not assigned");
}

void Tunning::buttonClose() {
    if (ButtonManager* b = allScript ? allScript->get<ButtonManager>() : nullptr) b->clickSound();
    else faults_.report("allScript carries no ButtonManager; no click sound");
    if (panelHelp) panelHelp->hide();
}

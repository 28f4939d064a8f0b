// Tunning: the steering curve and the help panel.
#include "garage/Tunning.h"

#include "garage/TunningTexts.h"
#include "menu/MenuScript.h"
#include "vehicle/ButtonManager.h"

void Tunning::sliderHelmCange() {
    if (helmSlider) ButtonManager::sqr = helmSlider->value();
}

void Tunning::buttonHelmHelp() { help(tunningtext::kHelpHelm); }
void Tunning::buttonSpring() { help(tunningtext::kHelpSpring); }
void Tunning::buttonDamper() { help(tunningtext::kHelpDamper); }
void Tunning::buttonDist() { help(tunningtext::kHelpDist); }

// The language is the one in force now, whatever the labels were written in.
void Tunning::help(const Bilingual& text) {
    helpText = std::string(text.pick(MenuScript::lng));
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

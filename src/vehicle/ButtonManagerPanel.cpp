// The steering-sensitivity panel of the driver controls.
#include <string>
#include <string_view>

#include "menu/MenuScript.h"
#include "platform/PreferenceStore.h"
#include "state/Bilingual.h"
#include "state/PrefKeys.h"
#include "vehicle/ButtonManager.h"

namespace {

constexpr Bilingual kCaption{"Steering Sensitivity", "Чувствительность руля"};
constexpr Bilingual kHigh{"High", "Высокая"};
constexpr Bilingual kLow{"Low", "Низкая"};

}  // namespace

// Each part is handled on its own, so a missing panel, slider or label is reported and the rest is
// still filled in.
void ButtonManager::setOpen() {
    if (panelSet)
        panelSet->show();
    else
        faults_.report("no panelSet assigned: the sensitivity panel cannot open");
    clickSound();
    if (sr::UiSlider* slider = percep.get())
        // Only the player's own moves store the sensitivity; showing it does not.
        slider->setValueWithoutNotify(perception);
    else
        faults_.report("no percep slider assigned to the sensitivity panel");

    // The language is read at every opening, so a change of MenuScript::lng shows the next time
    // the panel opens.
    auto write = [this](sr::Ref<sr::UiText>& field, const Bilingual& t, std::string_view fieldName) {
        if (sr::UiText* text = field.get())
            text->text = std::string(t.pick(MenuScript::lng));
        else
            faults_.report("no " + std::string(fieldName) + " assigned to the sensitivity panel");
    };
    write(perText, kCaption, "perText");
    write(highText, kHigh, "highText");
    write(lowText, kLow, "lowText");
}

// Nothing is saved on closing, since setPercep has already stored each move of the slider.
void ButtonManager::setClose() {
    clickSound();
    if (panelSet)
        panelSet->hide();
    else
        faults_.report("no panelSet assigned: the sensitivity panel cannot open");
}

void ButtonManager::setPercep() {
    sr::UiSlider* slider = percep.get();
    if (!slider) {
        faults_.report("no percep slider assigned to the sensitivity panel");
        return;
    }
    // Steering picks this up at the next steeringCurve call: every frame with tilt, but with the
    // steering slider only when it next moves. With exponent 1 and input 0.5, a sensitivity of 2
    // commands 1.0.
    perception = slider->value();
    prefs().setFloat(prefkey::kSensitivity, perception);
}

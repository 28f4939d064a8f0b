// Garage: the track panel, opened and closed behind a fade, and the track pick.
#include "garage/Garage.h"
#include "menu/MenuScript.h"
#include "race/Scenario.h"
#include "vehicle/ButtonManager.h"

namespace {
constexpr float kPanelDelay = 5.0f;  // s from the press to the panel opening or closing, behind the fade
}

void Garage::pressRandomMap() {
    if (ButtonManager::buttonOk || premRmap) return;
    clickSound();
    premRmap = true;
    startFade();
    callLater("buttonMapOpen", kPanelDelay);
}

void Garage::buttonMapOpen() {
    premRmap = false;
    setShown(randomMapPanel, "randomMapPanel", true);
    if (Scenario* s = scenario()) s->lingNameMap();
}

// Only the track number changes here; it is stored when a run's track is built.
void Garage::dropMap() {
    clickSound();
    if (sr::UiDropdown* d = mapRandom.get()) {
        const int index = d->value();
        if (index >= 0 && index <= 5) MenuScript::numTarrain = index;
    } else {
        faults_.report("mapRandom is not assigned; the track stays as it was");
    }
    if (Scenario* s = scenario()) {
        // A new track: the next run's checkpoints show their times with nothing to compare.
        s->bestTime1 = 0.0f;
        s->bestTime2 = 0.0f;
        s->bestTime3 = 0.0f;
        s->bestTime4 = 0.0f;
        s->bestTime5 = 0.0f;
        s->nameRoad();
        s->prepareChosenTrack();
    }
}

void Garage::closeRandomMap() {
    if (ButtonManager::buttonOk || premRM) return;
    clickSound();
    premRM = true;
    startFade();
    callLater("buttonMapСlose", kPanelDelay);
}

void Garage::buttonMapСlose() {
    setShown(randomMapPanel, "randomMapPanel", false);
    premRM = false;
}

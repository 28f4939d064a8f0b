// Scenario: abandoning a run after the car's watch gave it up (turned over or stuck).
#include "race/Scenario.h"
#include "vehicle/ButtonManager.h"

void Scenario::crashTurnCar() {
    premSec = false;  // the timer stops where it is; nothing is stored
    runGivenUp = true;
    ButtonManager::currentLvl = 0.0f;
    ButtonManager::currentStop = 1.0f;
    if (ButtonManager* controls = scriptControls()) {
        controls->pedOn = false;
        controls->pedOnBack = false;
    }
    // The finish panel's way back: if "Garage" is already under way, that return goes ahead alone.
    buttonGarage();
}

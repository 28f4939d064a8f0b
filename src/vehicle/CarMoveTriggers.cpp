// CarMove: the race gates.
#include "vehicle/CarMove.h"
#include "vehicle/RaceGates.h"

void CarMove::triggerEnter(sr::SceneObject& other) {
    // A car its watch has given up drives no race on until the garage replaces it:
    // its run's timer is stopped, so no gate may split, start or finish it.
    if (sentCrash) return;
    racegates::enter(other.name(), [this] { return race(); });
}

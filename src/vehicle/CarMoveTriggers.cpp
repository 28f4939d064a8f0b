// CarMove: the race gates.
#include "vehicle/CarMove.h"
#include "vehicle/RaceGates.h"

void CarMove::triggerEnter(sr::SceneObject& other) {
    racegates::enter(other.name(), [this] { return race(); });
}

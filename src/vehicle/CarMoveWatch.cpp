// CarMove: the crash and turnover watch. Samples at random 3..9 s intervals; a car
// found turned over or stuck is warned, and given up if it is still so at a
// sample more than timeDelayCrash seconds later.
#include <cmath>

#include "menu/MenuScript.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "race/Scenario.h"
#include "vehicle/ButtonManager.h"
#include "vehicle/CarMove.h"

// The crash watch's first sample falls 3..9 s after creation; the skid-particle multipliers get their first draw.
void CarMove::startWatch() {
    float now = clock().now();
    timeStart = now;
    delay = static_cast<float>(random().range(3, 10));  // 3..9 s
    allTime = timeStart + delay;
    kfLeft = random().range(4, 12);  // 4..11
    kRijht = random().range(4, 12);
    timeSatrtCrash = timeSatrtTurn = now;
}

void CarMove::watchSample() {
    float now = clock().now();
    kfLeft = random().range(4, 10);  // 4..9
    kRijht = random().range(4, 10);
    angle = carTransform->placement().eulerAngles().z;  // roll about the car's forward axis, 0..360
    bool russian = MenuScript::lng != 0;

    if (angle > 60.0f && angle < 300.0f) {
        if (!turn) {
            turn = true;
            timeSatrtTurn = now;
            Scenario::message = russian ? "Докатался?" : "Have you finished?";
            if (Scenario* s = race()) s->textWiev();
        }
    } else {
        turn = false;
    }

    // Throttle held (a sunk car's 0.2 counts too) while the car does not move.
    if (std::abs(accel) > 0.05f && ButtonManager::speedCar < 0.05f) {
        if (!crash) {
            crash = true;
            timeSatrtCrash = now;
            Scenario::message = russian ? "Влип очкарик?" : "Problem?";
            if (Scenario* s = race()) s->textWiev();
        }
    } else {
        crash = false;
    }

    timerCrach();
    timeStart = now;
    delay = static_cast<float>(random().range(3, 10));
    allTime = now + delay;
}

void CarMove::timerCrach() {
    float now = clock().now();
    if (turn && now > timeSatrtTurn + timeDelayCrash) {
        turn = false;
        sent();
    }
    if (crash && now > timeSatrtCrash + timeDelayCrash) {
        crash = false;
        sent();
    }
}

// Gives the car up, once per car: the race component ends the run and heads for the garage.
void CarMove::sent() {
    if (sentCrash) return;
    sentCrash = true;
    if (Scenario* s = race()) s->crashTurnCar();
}

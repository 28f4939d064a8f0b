#include "garage/man.h"

#include "platform/Log.h"
#include "platform/Random.h"
#include "vehicle/ButtonManager.h"

namespace {
constexpr float kHeadTilt = -95.0f;  // degrees about x: the head model stands upright at this angle
}

void man::create() {
    headTr = head;
    if (!headTr) sr::contentError(componentName(), object().name(), "head is not assigned; the head does not turn");
    turnHead();
}

// The first turn comes on the 60th tick, later ones 31 to 90 ticks apart; the
// turn is up to the car's speed in degrees to one side, 0.9 of it to the other.
void man::frameTick() {
    ++k;
    if (k > num) {
        const int b = random().range(-10, 10);  // -10..9
        angle = ButtonManager::speedCar * static_cast<float>(b) / 10.0f;
        turnHead();
        num = random().range(30, 90);  // 30..89
        k = 0;
    }
}

void man::turnHead() {
    if (sr::SceneObject* h = headTr.get()) h->placement().setLocalEulerAngles({kHeadTilt, 0.0f, angle});
}

/*
 * Draws one speed at creation, then turns each assigned rotor about its y axis every frame.
 */
#include "garage/HelicopterMove.h"

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Random.h"

void HelicopterMove::create() {
    vint1Tr = vint1;
    vint2Tr = vint2;
    if (!vint1Tr || !vint2Tr)
        sr::contentError(componentName(), object().name(), "vint1/vint2 is not assigned; that rotor stands still");
    speed = static_cast<float>(random().range(25, 90));  // 25..89
}

void HelicopterMove::frameTick() {
    const float dt = clock().frameDuration();
    // At speed 60 a 0.02 s frame turns this rotor 1.2 degrees, the other 1.7.
    if (sr::SceneObject* r = vint1Tr.get()) r->placement().rotate({0.0f, speed * dt, 0.0f});
    if (sr::SceneObject* r = vint2Tr.get()) r->placement().rotate({0.0f, (speed + 25.0f) * dt, 0.0f});
}

/*
 * Creation fixes the speed and starts the sound; each frame then only adds rotation.
 */
#include "garage/RotateWheel.h"

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Random.h"

void RotateWheel::create() {
    _trans = &object();
    speed = static_cast<float>(random().range(290, 470));  // 290..469
    ship = object().get<sr::AudioSource>();
    if (sr::AudioSource* s = ship.get()) {
        s->loop = true;
        s->play();
    } else {
        sr::contentError(componentName(), object().name(), "no audio source on the wheel; it spins silently");
    }
}

void RotateWheel::frameTick() {
    // At speed 300 a 0.02 s frame adds 6 degrees, so frame rate doesn't change the spin.
    if (sr::SceneObject* o = _trans.get()) o->placement().rotate({speed * clock().frameDuration(), 0.0f, 0.0f});
}

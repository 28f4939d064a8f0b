/*
 * Puts the assigned clip on its own object's audio source and starts it at creation; without a
 * source it logs an error and stops there.
 */
#include "garage/electricalSound.h"

#include "platform/Log.h"
#include "platform/SceneObject.h"

void electricalSound::create() {
    el = object().get<sr::AudioSource>();
    sr::AudioSource* s = el.get();
    if (!s) {
        sr::contentError(componentName(), object().name(), "no audio source; no hum");
        return;
    }
    if (!elctro) sr::contentError(componentName(), object().name(), "elctro is not assigned; the source plays nothing");
    s->clip = elctro;
    s->play();
}

#include "vehicle/ButtonManager.h"

#include <string>

#include "platform/Scene.h"

void ButtonManager::create() {
    // Panel, display settings and throttle bar come before this in the full
    // creation order; the sources are taken last.
    connectSounds();
}

void ButtonManager::connectSounds() {
    sr::SceneObject* canvas = scene().find("Canvas");
    if (sr::AudioSource* src = canvas ? canvas->get<sr::AudioSource>() : nullptr)
        clickSource = src;
    else
        faults_.contentError(componentName(), object().name(), "no audio source on \"Canvas\" for the interface sounds");

    if (sr::AudioSource* src = tormAudio ? tormAudio->get<sr::AudioSource>() : nullptr) {
        torm = src;
        src->clip = tormClip;
    } else {
        faults_.contentError(componentName(), object().name(), "tormAudio has no audio source for the brake sound");
    }
}

void ButtonManager::playInterfaceSound(float volume, const sr::ClipRef& clip, float scale, std::string_view clipField) {
    sr::AudioSource* src = clickSource.get();
    if (!src) return;  // reported at creation
    src->volume = volume;
    if (!clip) {
        faults_.contentError(componentName(), object().name(), "no clip assigned to " + std::string(clipField));
        return;
    }
    src->playOneShot(clip, scale);
}

void ButtonManager::clickSound() { playInterfaceSound(0.2f, clickOn, 1.0f, "clickOn"); }
void ButtonManager::soundBells() { playInterfaceSound(0.2f, bells, 1.5f, "bells"); }
void ButtonManager::soundBellsOne() { playInterfaceSound(0.2f, bellsOne, 1.3f, "bellsOne"); }
void ButtonManager::soundBlues() { playInterfaceSound(0.5f, blues, 1.5f, "blues"); }

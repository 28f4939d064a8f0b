/*
 * Sets up the driver controls: registers the shared control values with their start values, then
 * at creation prepares the display, the throttle bar and the two audio sources. The references
 * found here are what the frame tick, the pedal handlers and the interface sounds later work
 * through, and those test them before use.
 */
#include "vehicle/ButtonManager.h"

#include <string>

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "state/SharedField.h"

void shareButtonManagerFields(SharedFields& fields) {
    fields.add("ButtonManager.buttonOk", ButtonManager::buttonOk, false);
    fields.add("ButtonManager.currentLvl", ButtonManager::currentLvl, 0.0f);
    fields.add("ButtonManager.currentStop", ButtonManager::currentStop, 0.0f);
    fields.add("ButtonManager.speedCar", ButtonManager::speedCar, 0.0f);
    fields.add("ButtonManager.angleSlider", ButtonManager::angleSlider, 0.0f);
    // Start value 0 for sqr and perception counts as unset: until both are set, steeringCurve uses
    // exponent 1.7 and sensitivity 1, so an input of 0.5 gives about 0.31.
    fields.add("ButtonManager.sqr", ButtonManager::sqr, 0.0f);
    fields.add("ButtonManager.perception", ButtonManager::perception, 0.0f);
    fields.add("ButtonManager.tormoz", ButtonManager::tormoz, false);
}

void ButtonManager::create() {
    // The sensitivity panel starts closed. The on-screen parts (panel, bar,
    // sliders) may be absent in a scene without the race controls; a missing one
    // is reported when an operation needs it.
    if (panelSet) panelSet->hide();

    // A phone in a race must not dim; the game paces itself at 60 frames per second.
    sr::Display& display = engine().display();
    display.neverSleep = true;
    display.targetFrameRate = 60;
    display.vSyncCount = 1;

    connectBar();
    connectSounds();
}

void ButtonManager::connectBar() {
    if (!poloska) return;  // no bar to draw
    if (sr::UiRect* r = poloska->get<sr::UiRect>()) {
        sizeEnerg = r;
        // This height lasts only until the first frameTick, which resizes the bar to |currentLvl|
        // * leight: 55 units at level 0.5 with the default 110.
        r->setSize({25.0f, numStart});
    } else {
        faults_.report(poloska->name(), "the throttle bar has no UI rectangle");
    }
    if (sr::UiImage* img = poloska->get<sr::UiImage>()) {
        colorEnergy = img;
        img->color = sr::Color::bytes(255, 0, 0, 255);
    } else {
        faults_.report(poloska->name(), "the throttle bar has no UI image");
    }
}

void ButtonManager::connectSounds() {
    sr::SceneObject* canvas = scene().find("Canvas");
    if (sr::AudioSource* src = canvas ? canvas->get<sr::AudioSource>() : nullptr)
        clickSource = src;
    else
        faults_.report("no audio source on \"Canvas\" for the interface sounds");

    if (sr::AudioSource* src = tormAudio ? tormAudio->get<sr::AudioSource>() : nullptr) {
        torm = src;
        // The clip is set once here because tormOnPedal only calls play(); the volume is left to
        // frameTick, which derives it from the car's speed.
        src->clip = tormClip;
    } else {
        faults_.report("tormAudio has no audio source for the brake sound");
    }
}

void ButtonManager::playInterfaceSound(float volume, const sr::ClipRef& clip, float scale, std::string_view clipField) {
    sr::AudioSource* src = clickSource.get();
    if (!src) return;  // reported at creation
    // All interface sounds share this source, so each call sets its own volume; otherwise a click
    // after the finish tune would play at 0.5 instead of 0.2.
    src->volume = volume;
    if (!clip) {
        faults_.report("no clip assigned to " + std::string(clipField));
        return;
    }
    src->playOneShot(clip, scale);
}

void ButtonManager::clickSound() { playInterfaceSound(0.2f, clickOn, 1.0f, "clickOn"); }
// Volume and scale multiply: 0.2 * 1.5 plays the bells at 0.3, while the finish tune reaches 0.75.
void ButtonManager::soundBells() { playInterfaceSound(0.2f, bells, 1.5f, "bells"); }
void ButtonManager::soundBellsOne() { playInterfaceSound(0.2f, bellsOne, 1.3f, "bellsOne"); }
void ButtonManager::soundBlues() { playInterfaceSound(0.5f, blues, 1.5f, "blues"); }

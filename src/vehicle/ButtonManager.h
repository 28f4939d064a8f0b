#pragma once
// The driver controls on "ScriptObject": pedals, steering slider or tilt turned into
// the shared throttle, brake and steering values; the throttle bar; the brake
// sound; the steering-sensitivity panel; and the interface's one-shot sounds,
// which every other component plays through this one.
#include <string_view>

#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "state/ReportOnce.h"

class ButtonManager : public sr::Component {
public:
    std::string_view componentName() const override { return "ButtonManager"; }

    // --- shared control values (one copy for the whole game) ---
    // A screen fade is under way; the garage's fade buttons do nothing meanwhile.
    inline static bool buttonOk = false;
    // Throttle level, -1 (full reverse) .. 0 .. energyMax.
    inline static float currentLvl = 0.0f;
    // Brake amount, 0 released .. 1 full brake.
    inline static float currentStop = 0.0f;
    // Speed of the player car, m/s.
    inline static float speedCar = 0.0f;
    // Signed steering command; negative steers left. Steer angle = max steer angle * this.
    inline static float angleSlider = 0.0f;
    // Steering-curve exponent applied to the input's magnitude, 1 (linear) .. 2.
    inline static float sqr = 0.0f;
    // Steering sensitivity, a plain multiplier. Stored under "perc".
    inline static float perception = 0.0f;
    // The brake pedal is held.
    inline static bool tormoz = false;

    // --- scene-assigned references and tuning ---
    sr::Ref<sr::AudioSource> clickSource;  // creation: the audio source of "Canvas"
    sr::ClipRef clickOn;                   // button click
    sr::ClipRef bells;                     // start gate, faster checkpoint
    sr::ClipRef bellsOne;                  // plain or slower checkpoint
    sr::ClipRef blues;                     // finish tune
    sr::Ref<sr::AudioSource> torm;         // creation: the audio source of tormAudio
    sr::Ref<sr::SceneObject> tormAudio;    // carries the brake-sound source
    sr::ClipRef tormClip;                  // brake sound
    float energyMax = 1.0f;                // upper limit of the throttle level
    float deltaEnergy = 0.9f;              // level change per second with gas or reverse held
    float deltaEnergyOff = 0.02f;          // level drain per second with no pedal held
    bool pedOn = false;                    // the gas pedal is held
    bool pedOnBack = false;                // the reverse pedal is held
    sr::Ref<sr::UiSlider> MySlider;        // on-screen steering slider, 0 at the centre
    sr::Ref<sr::SceneObject> poloska;      // the throttle bar image
    sr::Ref<sr::UiRect> sizeEnerg;         // creation: rectangle of poloska
    float numStart = 0.0f;                 // bar height at creation, canvas units
    sr::Ref<sr::UiImage> colorEnergy;      // creation: image of poloska
    float leight = 110.0f;                 // bar height at throttle level 1, canvas units
    float posTel = 0.0f;                   // last sideways accelerometer reading
    sr::Ref<sr::SceneObject> panelSet;     // steering-sensitivity panel
    sr::Ref<sr::UiSlider> percep;          // sensitivity slider
    sr::Ref<sr::UiText> perText;           // panel caption
    sr::Ref<sr::UiText> lowText;           // label of the slider's low end
    sr::Ref<sr::UiText> highText;          // label of the slider's high end

    void create() override;
    void frameTick() override;

    // Pedals, bound to the pedal buttons' press and release.
    void buttonForvard();   // gas pressed
    void buttonOff();       // gas released
    void buttonBackward();  // reverse pressed
    void buttonBackOff();   // reverse released
    void tormOnPedal();     // brake pressed: full brake, throttle 0, gas let go, brake sound
    void tormOff();         // brake released
    // Steering slider: recompute the command from its value / recentre it (on release).
    void ValueChangeSlaider();
    void setSlider();
    // Steering-sensitivity panel.
    void setOpen();
    void setClose();
    void setPercep();  // sensitivity slider moved: take and store its value

    // One-shot interface sounds on clickSource.
    void clickSound();     // every panel button
    void soundBells();     // start gate, faster checkpoint
    void soundBellsOne();  // plain or slower checkpoint
    void soundBlues();     // finish

private:
    void connectSounds();
    void connectBar();
    void tiltSteering();
    void leverStep(float dt);
    // Signed steering command for an input in -1..1: sensitivity x |input|^exponent.
    float steeringCurve(float input);
    // The shared sensitivity and exponent, or a safe value (logged once) while unset or out of range.
    float steeringSensitivity();
    float steeringExponent();
    // Sets clickSource's volume, then plays the clip once at volume * scale.
    void playInterfaceSound(float volume, const sr::ClipRef& clip, float scale, std::string_view clipField);
    ReportOnce faults_{*this};
};

class SharedFields;
// Registers ButtonManager's shared fields, with their start values (state/SharedState.h).
void shareButtonManagerFields(SharedFields& fields);

// The driving half of the driver controls: pedals, the throttle lever, the bar,
// the brake sound and the steering command from the slider or the phone's tilt.
#include <cmath>

#include "camera/CamMove.h"
#include "menu/MenuScript.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "vehicle/ButtonManager.h"

namespace {
constexpr int kTiltMode = 2;                 // MenuScript::setRul: steering by the phone's tilt
constexpr float kTiltGain = 3.0f;            // a small tilt already steers hard
constexpr float kBarWidth = 25.0f;           // canvas units
constexpr float kBrakeVolumeSpeed = 200.0f;  // m/s at which the brake sound is at full volume
constexpr float kDefaultExponent = 1.7f;     // start value of the tuning screen's steering curve
}  // namespace

void ButtonManager::frameTick() {
    if (MenuScript::setRul == kTiltMode) tiltSteering();

    // The bar shows the lever's magnitude, forward or reverse alike.
    if (sr::UiRect* bar = sizeEnerg.get()) bar->setSize({kBarWidth, std::fabs(currentLvl) * leight});

    if (sr::AudioSource* brake = torm.get()) brake->volume = sr::clampf(speedCar / kBrakeVolumeSpeed, 0.0f, 1.0f);

    if (CamMove::garMode) {
        currentStop = 1.0f;
        currentLvl = 0.0f;
        // The garage hides the pedals; a finger that was on one when they went
        // has no release to deliver, so the car would creep out of the garage.
        pedOn = false;
        pedOnBack = false;
    }

    leverStep(clock().frameDuration());
}

// The throttle is a lever: the gas and reverse pedals move it, and it stays
// almost where it was left, draining slowly towards 0.
void ButtonManager::leverStep(float dt) {
    float level = currentLvl;
    if (pedOn) {
        if (level < energyMax) {
            level += deltaEnergy * dt;  // may pass energyMax by one frame's step
            currentStop = 0.0f;
        } else {
            level = energyMax;
        }
    } else if (pedOnBack) {
        level -= deltaEnergy * dt;
        if (level < -1.0f) level = -1.0f;
    } else if (level > 0.0f) {
        level -= deltaEnergyOff * dt;
    } else {
        level = 0.0f;  // reverse is not a lever: letting go stops it at once
    }
    currentLvl = level;
}

void ButtonManager::tiltSteering() {
    posTel = engine().input().acceleration.x;
    angleSlider = kTiltGain * steeringCurve(posTel);
}

void ButtonManager::buttonForvard() { pedOn = true; }
void ButtonManager::buttonOff() { pedOn = false; }
void ButtonManager::buttonBackward() { pedOnBack = true; }
void ButtonManager::buttonBackOff() { pedOnBack = false; }

void ButtonManager::tormOnPedal() {
    currentStop = 1.0f;
    currentLvl = 0.0f;
    pedOn = false;  // after braking the gas must be pressed again
    if (sr::AudioSource* brake = torm.get()) brake->play();
    tormoz = true;
}

void ButtonManager::tormOff() {
    currentStop = 0.0f;
    if (sr::AudioSource* brake = torm.get()) brake->stop();
    tormoz = false;
}

void ButtonManager::ValueChangeSlaider() {
    sr::UiSlider* slider = MySlider.get();
    if (!slider) {
        faults_.report("no MySlider assigned: the steering slider does nothing");
        return;
    }
    angleSlider = steeringCurve(slider->value());
}

// The steering slider springs back to the centre when the finger leaves it,
// which straightens the wheels through ValueChangeSlaider.
void ButtonManager::setSlider() {
    sr::UiSlider* slider = MySlider.get();
    if (!slider) {
        faults_.report("no MySlider assigned: the steering slider does nothing");
        return;
    }
    slider->setValue(0.0f);
}

float ButtonManager::steeringCurve(float input) {
    if (!std::isfinite(input)) return 0.0f;
    // Zero input is zero command whatever the exponent (pow(0, 0) would be 1).
    const float magnitude = input == 0.0f ? 0.0f : std::pow(std::fabs(input), steeringExponent());
    const float command = steeringSensitivity() * magnitude;
    return input < 0.0f ? -command : command;
}

float ButtonManager::steeringSensitivity() {
    if (std::isfinite(perception) && perception > 0.0f) return perception;
    faults_.report("steering sensitivity perception is unset or not positive; steering with 1");
    return 1.0f;
}

float ButtonManager::steeringExponent() {
    if (std::isfinite(sqr) && sqr >= 1.0f && sqr <= 2.0f) return sqr;
    faults_.report("steering exponent sqr is unset or outside 1..2; steering with 1.7");
    return kDefaultExponent;
}

#include "app/DeviceControls.h"

#include <algorithm>
#include <cmath>

#include "app/ControlPoints.h"
#include "menu/MenuScript.h"
#include "platform/Engine.h"
#include "platform/Ui.h"

namespace app {
namespace {

using sr::sdl::Key;
using sr::sdl::PadAxis;
using sr::sdl::PadButton;

constexpr int kFingerBase = 800;  // pointer ids of the devices' fingers
constexpr int kTiltMode = 2;      // MenuScript.setRul: steering by tilt

float approach(float v, float target, float step) {
    return v < target ? std::min(v + step, target) : std::max(v - step, target);
}



}  // namespace

DeviceControls::DeviceControls(sr::Engine& engine, sr::UiSystem& ui, DeviceControlsTuning tuning)
    : engine_(engine), ui_(ui), tuning_(tuning) {}

void DeviceControls::key(Key k, bool down) {
    int i = static_cast<int>(k);
    if (i < 0 || i >= kKeys) return;
    bool was = keys_[i];
    keys_[i] = down;
    if (!down || was) return;  // actions below fire on the press only, not on auto-repeat
    if (k == Key::C) ++cameraTaps_;
    if (k == Key::Escape || k == Key::Back) ++quits_;
}

void DeviceControls::padButton(PadButton b, bool down) {
    int i = static_cast<int>(b);
    if (i < 0 || i >= kButtons) return;
    bool was = buttons_[i];
    buttons_[i] = down;
    if (!down || was) return;
    if (b == PadButton::Y) ++cameraTaps_;
    if (b == PadButton::B) ++backs_;
    if (b == PadButton::Back) ++quits_;
}

void DeviceControls::padAxis(PadAxis a, float value) {
    int i = static_cast<int>(a);
    if (i < 0 || i >= kAxes || !std::isfinite(value)) return;
    axes_[i] = std::clamp(value, -1.0f, 1.0f);
}

void DeviceControls::accelerometer(sr::Vec3 g) {
    haveSensor_ = true;
    sensor_ = g;
}

void DeviceControls::letGo() {
    std::fill(std::begin(keys_), std::end(keys_), false);
    std::fill(std::begin(buttons_), std::end(buttons_), false);
    std::fill(std::begin(axes_), std::end(axes_), 0.0f);
}

float DeviceControls::stickX() const {
    float x = axis(PadAxis::LeftX), dz = tuning_.stickDeadZone;
    if (std::fabs(x) <= dz) return 0.0f;
    return std::copysign((std::fabs(x) - dz) / (1.0f - dz), x);
}

void DeviceControls::update(float dt) {
    hold(Gas, "GasPedal", held(Key::Up) || held(Key::W) || axis(PadAxis::TriggerRight) > tuning_.triggerPress);
    hold(Reverse, "ReversePedal", held(Key::Down) || held(Key::S) || axis(PadAxis::TriggerLeft) > tuning_.triggerPress);
    hold(Brake, "BrakePedal", held(Key::Space) || held(PadButton::A));

    // Steering: the stick gives the value outright; keys ramp towards full lock
    // (faster when crossing back through the centre) and, let go, ramp home.
    float keyDir = float(held(Key::Right) || held(Key::D) || held(PadButton::DpadRight)) -
                   float(held(Key::Left) || held(Key::A) || held(PadButton::DpadLeft));
    float stick = stickX();
    bool steering = true;
    if (stick != 0.0f) {
        steer_ = stick;
    } else if (keyDir != 0.0f) {
        float rate = steer_ * keyDir < 0.0f ? tuning_.returnRate : tuning_.steerRate;
        steer_ = approach(steer_, keyDir, rate * dt);
    } else {
        steer_ = approach(steer_, 0.0f, tuning_.returnRate * dt);
        steering = steer_ != 0.0f;
    }

    if (MenuScript::setRul == kTiltMode) {
        liftSteering();
        if (steering) {
            float x = steer_ * tuning_.fullTilt;
            setTilt({x, -std::sqrt(std::max(0.0f, 1.0f - x * x)), 0.0f});
        } else if (haveSensor_) {
            setTilt(sensor_);
        } else if (tiltWritten_) {
            engine_.input().acceleration = {0, -1, 0};  // held level again; others may tilt from here
            tiltWritten_ = false;
        }
    } else if (steering) {
        steerSlider(steer_);
    } else {
        liftSteering();
    }

    for (; cameraTaps_ > 0; --cameraTaps_) tap("CameraModeButton");
    for (; backs_ > 0; --backs_) back(false);
    for (; quits_ > 0; --quits_) back(true);
}

void DeviceControls::hold(Finger f, const char* control, bool want) {
    if (want == fingerDown_[f]) return;
    sr::UiControl* c = ui_.control(control);
    if (want) {
        if (!c) return;  // not on screen (the garage): pressed once it shows, if still held
        ui_.pointerDown(kFingerBase + f, centreOf(*c));
    } else {
        ui_.pointerUp(kFingerBase + f, c ? centreOf(*c) : sr::Vec2{});
    }
    fingerDown_[f] = want;
}

void DeviceControls::steerSlider(float value) {
    auto* s = dynamic_cast<sr::UiSlider*>(ui_.control("SteeringSlider"));
    if (!s) return;
    if (!fingerDown_[Steer]) {
        // Down on the middle of the track, then along it: an edge press could miss.
        ui_.pointerDown(kFingerBase + Steer, centreOf(*s));
        fingerDown_[Steer] = true;
    }
    ui_.pointerMove(kFingerBase + Steer, sliderPoint(*s, value));
}

void DeviceControls::liftSteering() {
    if (!fingerDown_[Steer]) return;
    sr::UiControl* c = ui_.control("SteeringSlider");
    ui_.pointerUp(kFingerBase + Steer, c ? centreOf(*c) : sr::Vec2{});  // the slider springs back
    fingerDown_[Steer] = false;
}

void DeviceControls::setTilt(sr::Vec3 g) {
    engine_.input().acceleration = g;
    tiltWritten_ = true;
}

void DeviceControls::tap(const char* control) {
    sr::UiControl* c = ui_.control(control);
    if (!c) return;
    sr::Vec2 p = centreOf(*c);
    ui_.pointerDown(kFingerBase + FingerCount, p);
    ui_.pointerUp(kFingerBase + FingerCount, p);
}

void DeviceControls::back(bool quitWhenNothingOpen) {
    // The cards that can be open, each with the cross a finger would press: the
    // menu's (the records table and the steering settings open over the help
    // page's place, never together), then the race's sensitivity panel.
    struct Card {
        const char* panel;
        const char* close;
    };
    static constexpr Card kCards[] = {{"RatingPanel", "RatingCloseButton"},
                                      {"SettingPanel", "SettingCloseButton"},
                                      {"HelpPanel", "HelpCloseButton"},
                                      {"SensitivityPanel", "SensitivityClose"}};
    for (const Card& card : kCards)
        if (sr::SceneObject* panel = engine_.scene().find(card.panel); panel && panel->shown() && ui_.control(card.close)) {
            tap(card.close);
            return;
        }
    if (quitWhenNothingOpen) engine_.app().quit();
}

}  // namespace app

#pragma once
// Keyboard, gamepad and accelerometer working the same named controls a finger
// works: the pedals ("GasPedal", "BrakePedal", "ReversePedal") are held with a
// pointer of their own, the steering slider ("SteeringSlider") is dragged by one
// and let go so that it springs back to the centre, "CameraModeButton" is tapped.
// In tilt steering (MenuScript.setRul 2) the steering input becomes the
// accelerometer reading instead, unless a real accelerometer feeds it.
//
// Keys: Up/W gas, Down/S reverse, Space brake, Left/Right or A/D steering
// (ramping), C camera view, Escape (or a phone's back button) back: closes the
// open card (the menu's help, settings or records, the race's sensitivity
// panel), or quits when nothing is open.
// Gamepad: right trigger gas, left trigger reverse, A brake, left stick or d-pad
// steering, Y camera view, B back, Back quit.
//
// Devices only report state here; update() turns it into pointer events once a
// frame, before the engine's frame, so the state of any number of devices
// merges into one press of each control.
#include "platform/Math.h"
#include "platform/sdl/DeviceEvents.h"

namespace sr {
class Engine;
class UiSystem;
}  // namespace sr

namespace app {

struct DeviceControlsTuning {
    float steerRate = 2.5f;       // slider units a second while a steering key is held (full lock in 0.4 s)
    float returnRate = 6.0f;      // slider units a second back to the centre (or through it)
    float stickDeadZone = 0.15f;  // of the stick's travel; beyond it the rest maps onto 0..1
    float triggerPress = 0.3f;    // trigger travel at which a pedal counts as pressed
    float fullTilt = 0.5f;        // g sideways at full lock: the phone turned 30 degrees
};

class DeviceControls {
public:
    DeviceControls(sr::Engine& engine, sr::UiSystem& ui, DeviceControlsTuning tuning = {});

    void key(sr::sdl::Key k, bool down);
    void padButton(sr::sdl::PadButton b, bool down);
    void padAxis(sr::sdl::PadAxis a, float value);  // sticks -1..1, triggers 0..1
    // A reading of a real accelerometer (g, screen axes); from then on it is the tilt.
    void accelerometer(sr::Vec3 g);
    // Every key and button up (the window lost the keyboard, a pad went away).
    void letGo();

    // Once before each frame, `dt` seconds after the last.
    void update(float dt);

    // The steering input now, -1 (left) .. 1 (right).
    float steering() const { return steer_; }

private:
    enum Finger { Gas, Brake, Reverse, Steer, FingerCount };
    static constexpr int kKeys = static_cast<int>(sr::sdl::Key::F12) + 1;
    static constexpr int kButtons = static_cast<int>(sr::sdl::PadButton::Other) + 1;
    static constexpr int kAxes = static_cast<int>(sr::sdl::PadAxis::Other) + 1;

    bool held(sr::sdl::Key k) const { return keys_[static_cast<int>(k)]; }
    bool held(sr::sdl::PadButton b) const { return buttons_[static_cast<int>(b)]; }
    float axis(sr::sdl::PadAxis a) const { return axes_[static_cast<int>(a)]; }
    float stickX() const;
    void hold(Finger f, const char* control, bool want);
    void steerSlider(float value);
    void liftSteering();
    void setTilt(sr::Vec3 g);
    void tap(const char* control);
    void back(bool quitWhenNothingOpen);

    sr::Engine& engine_;
    sr::UiSystem& ui_;
    DeviceControlsTuning tuning_;
    bool keys_[kKeys] = {};
    bool buttons_[kButtons] = {};
    float axes_[kAxes] = {};
    bool fingerDown_[FingerCount] = {};
    float steer_ = 0.0f;
    bool haveSensor_ = false;
    sr::Vec3 sensor_{0, -1, 0};
    bool tiltWritten_ = false;  // we set the tilt and have not yet handed it back level
    int cameraTaps_ = 0, backs_ = 0, quits_ = 0;
};

}  // namespace app

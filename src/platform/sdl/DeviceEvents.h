#pragma once
// What the window's devices say, in the game's own words: keys, gamepad buttons
// and axes, pointers (mouse, fingers, pens) and the accelerometer. The SDL event
// pump (EventPump.h) produces these; the host and the device-controls mapping
// consume them, so neither needs SDL's types and tests can make them by hand.
#include "platform/Math.h"

namespace sr::sdl {

// The keys the game listens to (Back: a phone's back button); everything else
// arrives as Other.
enum class Key { Other, Up, Down, Left, Right, W, A, S, D, Space, C, P, R, Escape, Back, F11, F12 };

// Gamepad buttons by position (Xbox names: A bottom, B right, X left, Y top).
enum class PadButton { A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, DpadUp, DpadDown, DpadLeft, DpadRight, Other };

// Sticks -1..1 (x right, y down, as the pads report them); triggers 0..1.
enum class PadAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Other };

struct DeviceEvent {
    enum class Kind {
        Quit,          // the window was closed
        Resized,       // the drawable size changed: width, height
        FocusLost,     // the window lost the keyboard: held keys are let go
        FocusGained,
        KeyDown,       // key (repeat set for auto-repeats)
        KeyUp,
        PadButtonDown, // button
        PadButtonUp,
        PadAxisMoved,  // axis, value
        PadAdded,
        PadRemoved,
        PointerDown,   // pointer, position
        PointerMove,
        PointerUp,
        Acceleration,  // acceleration, in g, screen axes
    };
    Kind kind = Kind::Quit;
    Key key = Key::Other;
    bool repeat = false;
    PadButton button = PadButton::Other;
    PadAxis axis = PadAxis::Other;
    float value = 0.0f;
    int width = 0, height = 0;  // drawable pixels
    // Pointer ids: the mouse buttons 1 (left), 2 (middle), 3 (right); every finger
    // or pen tip on a touch surface its own id from kFirstTouchPointer while down.
    int pointer = 0;
    Vec2 position;       // drawable pixels, origin bottom-left, y up (as the UI counts)
    Vec3 acceleration;   // g; an upright, still device reads (0, -1, 0)
};

inline constexpr int kFirstTouchPointer = 0x10000;  // clear of scripted and autopilot fingers

// How the screen is turned relative to the device's natural (portrait) frame.
enum class Orientation { Portrait, PortraitFlipped, Landscape, LandscapeFlipped };

// An accelerometer sample as the sensor gives it (m/s^2, device axes, the
// reaction to gravity: +9.8 up the device when it stands upright) turned into
// what the game reads: g, in the axes of the screen as shown, pointing along
// gravity (Landscape = the device's right edge up).
Vec3 screenAcceleration(Vec3 deviceMs2, Orientation o);

}  // namespace sr::sdl

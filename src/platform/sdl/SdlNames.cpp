/*
 * Translates what SDL reports from input devices into the game's own terms: codes for keys,
 * gamepad buttons and axes become enum values, and accelerometer readings become gravity along the
 * screen's axes. Each function is a pure mapping with no shared state, so calls can come in any
 * order. A code without a counterpart becomes Other instead of an error, so callers can pass on
 * whatever SDL sends.
 */
#include "platform/sdl/SdlNames.h"

namespace sr::sdl {

// Scancodes name physical key positions, not the letters printed on them, so W, A, S and D keep
// their shape on an AZERTY keyboard.
Key keyOf(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_DOWN: return Key::Down;
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        case SDL_SCANCODE_W: return Key::W;
        case SDL_SCANCODE_A: return Key::A;
        case SDL_SCANCODE_S: return Key::S;
        case SDL_SCANCODE_D: return Key::D;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_C: return Key::C;
        case SDL_SCANCODE_P: return Key::P;
        case SDL_SCANCODE_R: return Key::R;
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_AC_BACK: return Key::Back;  // a phone's back button
        case SDL_SCANCODE_F11: return Key::F11;
        case SDL_SCANCODE_F12: return Key::F12;
        default: return Key::Other;
    }
}

// Buttons not listed, such as the guide button and the stick clicks, come out as Other.
PadButton padButtonOf(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
        default: return PadButton::Other;
    }
}

// Only the axis is named here; its value, with SDL's sign and range, is left to the caller.
PadAxis padAxisOf(Uint8 a) {
    switch (a) {
        case SDL_CONTROLLER_AXIS_LEFTX: return PadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY: return PadAxis::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX: return PadAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY: return PadAxis::RightY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return PadAxis::TriggerLeft;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return PadAxis::TriggerRight;
        default: return PadAxis::Other;
    }
}

// The sensor reports the reaction to gravity (up the device when it stands still);
// the game reads gravity itself, in g. Landscape turns the device a quarter turn
// anticlockwise: its +x points up the screen and its +y to the screen's left.
Vec3 screenAcceleration(Vec3 v, Orientation o) {
    // Portrait keeps this copy as it is. The turns are about the z axis, so z passes through each
    // case unchanged.
    Vec3 s = v;
    switch (o) {
        case Orientation::Portrait: break;
        case Orientation::PortraitFlipped: s = {-v.x, -v.y, v.z}; break;
        // Held still and upright this way, the sensor reads about (9.8, 0, 0); this gives (0, 9.8,
        // 0), and the scaling below makes it (0, -1, 0), one g down the screen.
        case Orientation::Landscape: s = {-v.y, v.x, v.z}; break;
        case Orientation::LandscapeFlipped: s = {v.y, -v.x, v.z}; break;
    }
    // The minus turns the reaction into gravity, and the division takes m/s² to g.
    return s * (-1.0f / SDL_STANDARD_GRAVITY);
}

}  // namespace sr::sdl

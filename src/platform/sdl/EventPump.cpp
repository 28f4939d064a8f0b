/*
 * Drains SDL's queue and turns what the game cares about into DeviceEvents appended to the
 * caller's vector. poll() lends that vector to Impl for the length of the call, and handle() sorts
 * each SDL event by type, passing window events to handleWindow() and types it doesn't know to
 * handlePad(). The mouse mask and the finger map remember which pointers were reported down, so
 * that moves and releases are sent only for those, and losing focus releases them all. Gamepads
 * are opened and closed as their events arrive, accelerometers once at construction.
 */
#include "platform/sdl/EventPump.h"

#include <SDL.h>

#include <algorithm>
#include <map>
#include <utility>

#include "platform/Log.h"
#include "platform/sdl/GlWindow.h"
#include "platform/sdl/SdlNames.h"

namespace sr::sdl {

// Holds the SDL handles and the pointer state that must last from one poll() to the next.
struct EventPump::Impl {
    GlWindow& window;
    SDL_Window* sdlWindow;
    // Keyed by joystick instance id, which is what SDL's removal event carries; the map owns the
    // open controllers until removal or the pump's destructor.
    std::map<SDL_JoystickID, SDL_GameController*> pads;
    std::vector<SDL_Sensor*> accelerometers;
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> touches;  // finger -> pointer id
    Uint32 mouseHeld = 0;  // SDL_BUTTON masks of the buttons we reported down
    // Set only while poll() runs. emit() dereferences it unchecked, so nothing may emit outside
    // poll().
    std::vector<DeviceEvent>* out = nullptr;

    explicit Impl(GlWindow& w) : window(w), sdlWindow(static_cast<SDL_Window*>(w.nativeWindow())) {}

    void emit(DeviceEvent e) { out->push_back(e); }

    // Window coordinates (points, y down) -> drawable pixels, y up.
    // The scale comes from SDL's two sizes, which agree with each other even when
    // both are not the window's real size (full screen without a window manager).
    Vec2 fromWindow(float x, float y) const {
        // The flip happens after scaling, since height() is already in pixels: at scale 2 and
        // height 720, a y of 100 points becomes 720 - 200 = 520.
        float s = window.pixelsPerPoint();
        return {x * s, window.height() - y * s};
    }
    // Touch coordinates (0..1 of the window, y down) -> drawable pixels, y up.
    Vec2 fromTouch(float x, float y) const { return {x * window.width(), (1.0f - y) * window.height()}; }

    DeviceEvent pointer(DeviceEvent::Kind k, int id, Vec2 p) {
        DeviceEvent e;
        e.kind = k;
        e.pointer = id;
        e.position = p;
        return e;
    }

    // Gives the lowest id not in use, so ids are recycled: with fingers on 0x10000 and 0x10001,
    // lifting the first lets the next finger take 0x10000. The search ends because touches is
    // finite.
    int freeTouchId() const {
        for (int id = kFirstTouchPointer;; ++id) {
            bool used = std::any_of(touches.begin(), touches.end(), [id](auto& t) { return t.second == id; });
            if (!used) return id;
        }
    }

    // Looks at the sensors present when it is called and keeps the accelerometers open, as SDL
    // sends updates only for opened sensors.
    void openSensors() {
        for (int i = 0; i < SDL_NumSensors(); ++i) {
            if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
            if (SDL_Sensor* s = SDL_SensorOpen(i)) {
                accelerometers.push_back(s);
                logLine(std::string("accelerometer: ") + (SDL_SensorGetName(s) ? SDL_SensorGetName(s) : "unnamed"));
            }
        }
    }

    Orientation orientation() const {
        // SDL gives a negative display index on failure; the first display is asked then.
        switch (SDL_GetDisplayOrientation(std::max(0, SDL_GetWindowDisplayIndex(sdlWindow)))) {
            case SDL_ORIENTATION_PORTRAIT: return Orientation::Portrait;
            case SDL_ORIENTATION_PORTRAIT_FLIPPED: return Orientation::PortraitFlipped;
            case SDL_ORIENTATION_LANDSCAPE_FLIPPED: return Orientation::LandscapeFlipped;
            default: return Orientation::Landscape;  // the game is played in landscape
        }
    }

    // Releases each pointer reported down and forgets it, so that none stays pressed when its real
    // release goes elsewhere. These releases carry a default position, not where the pointer was.
    // A late release or move from the same finger or button then finds no record and is ignored.
    void letGoOfPointers() {
        for (int b = 1; b <= 3; ++b)
            if (mouseHeld & SDL_BUTTON(b)) emit(pointer(DeviceEvent::Kind::PointerUp, b, {}));
        mouseHeld = 0;
        for (auto& [finger, id] : touches) emit(pointer(DeviceEvent::Kind::PointerUp, id, {}));
        touches.clear();
    }

    void handle(const SDL_Event& ev);
    void handleWindow(const SDL_WindowEvent& w);
    void handlePad(const SDL_Event& ev);
};

void EventPump::Impl::handleWindow(const SDL_WindowEvent& w) {
    DeviceEvent e;
    switch (w.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // The window must read its new size first, as the event is filled from width() and
            // height(), not from SDL's own numbers, which may be in points.
            window.refreshSize();
            e.kind = DeviceEvent::Kind::Resized;
            e.width = window.width();
            e.height = window.height();
            emit(e);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // FocusLost goes out ahead of the pointer releases, so a consumer sees the cause
            // before them.
            e.kind = DeviceEvent::Kind::FocusLost;
            emit(e);
            letGoOfPointers();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            e.kind = DeviceEvent::Kind::FocusGained;
            emit(e);
            break;
        default: break;
    }
}

void EventPump::Impl::handlePad(const SDL_Event& ev) {
    DeviceEvent e;
    switch (ev.type) {
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* gc = SDL_GameControllerOpen(ev.cdevice.which)) {
                // In the added event, which is a device index that can shift as pads come and go;
                // in the removed event it is the instance id. So the instance id is fetched from
                // the opened controller to make the later lookup match.
                pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc))] = gc;
                const char* name = SDL_GameControllerName(gc);
                logLine(std::string("gamepad connected: ") + (name ? name : "unnamed"));
                e.kind = DeviceEvent::Kind::PadAdded;
                emit(e);
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // A pad that failed to open has no entry, so its removal is not reported either, and
            // PadAdded and PadRemoved stay paired.
            if (auto it = pads.find(ev.cdevice.which); it != pads.end()) {
                SDL_GameControllerClose(it->second);
                pads.erase(it);
                logLine("gamepad disconnected");
                e.kind = DeviceEvent::Kind::PadRemoved;
                emit(e);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            e.kind = ev.type == SDL_CONTROLLERBUTTONDOWN ? DeviceEvent::Kind::PadButtonDown : DeviceEvent::Kind::PadButtonUp;
            e.button = padButtonOf(ev.cbutton.button);
            if (e.button != PadButton::Other) emit(e);
            break;
        case SDL_CONTROLLERAXISMOTION:
            e.kind = DeviceEvent::Kind::PadAxisMoved;
            e.axis = padAxisOf(ev.caxis.axis);
            // SDL's axes run from -32768 to 32767, so full left divides to just under -1 and the
            // clamp brings it back to -1. Triggers run from 0 and stay within 0..1.
            e.value = std::clamp(ev.caxis.value / 32767.0f, -1.0f, 1.0f);
            if (e.axis != PadAxis::Other) emit(e);
            break;
        default: break;
    }
}

void EventPump::Impl::handle(const SDL_Event& ev) {
    using K = DeviceEvent::Kind;
    switch (ev.type) {
        case SDL_QUIT: {
            DeviceEvent e;
            e.kind = K::Quit;
            emit(e);
            break;
        }
        case SDL_WINDOWEVENT: handleWindow(ev.window); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            DeviceEvent e;
            e.kind = ev.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp;
            // The scancode names the key's place on the board; the keycode would follow the
            // layout.
            e.key = keyOf(ev.key.keysym.scancode);
            e.repeat = ev.key.repeat != 0;
            if (e.key != Key::Other) emit(e);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // A touch echoed as a click: the finger event is the real one.
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button > 3) break;
            // SDL_BUTTON turns a button number into its bit: 1, 2 and 3 give 1, 2 and 4. Higher
            // buttons were turned away above, so the mask holds only these three.
            const Uint32 bit = SDL_BUTTON(ev.button.button);
            const bool down = ev.type == SDL_MOUSEBUTTONDOWN;
            // Drops a press of a button already held and a release of one not held, such as the
            // real release that follows letGoOfPointers().
            if (down == ((mouseHeld & bit) != 0)) break;  // already reported
            mouseHeld = down ? mouseHeld | bit : mouseHeld & ~bit;
            emit(pointer(down ? K::PointerDown : K::PointerUp, ev.button.button, fromWindow(ev.button.x, ev.button.y)));
            break;
        }
        case SDL_MOUSEMOTION:
            if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
            // Each held button is a pointer of its own, so one motion gives a move for each of
            // them, and none at all while no button is down.
            for (int b = 1; b <= 3; ++b)
                if (mouseHeld & SDL_BUTTON(b)) emit(pointer(K::PointerMove, b, fromWindow(ev.motion.x, ev.motion.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // A click echoed as a touch: the mouse event is the real one. A touchpad
            // (relative device) moves the mouse pointer and is not a screen touch.
            const SDL_TouchFingerEvent& f = ev.tfinger;
            if (f.touchId == SDL_MOUSE_TOUCHID || SDL_GetTouchDeviceType(f.touchId) == SDL_TOUCH_DEVICE_INDIRECT_RELATIVE)
                break;
            const auto key = std::make_pair(f.touchId, f.fingerId);
            auto it = touches.find(key);
            if (ev.type == SDL_FINGERDOWN) {
                // A second down for a finger already tracked would give it another id and leave
                // the first one pressed.
                if (it != touches.end()) break;
                int id = freeTouchId();
                touches[key] = id;
                emit(pointer(K::PointerDown, id, fromTouch(f.x, f.y)));
            } else if (it != touches.end()) {
                // A finger without an entry is skipped, so each move or release follows a reported
                // press. The entry goes after its release is sent, which frees the id.
                emit(pointer(ev.type == SDL_FINGERUP ? K::PointerUp : K::PointerMove, it->second, fromTouch(f.x, f.y)));
                if (ev.type == SDL_FINGERUP) touches.erase(it);
            }
            break;
        }
        case SDL_SENSORUPDATE: {
            SDL_Sensor* s = SDL_SensorFromInstanceID(ev.sensor.which);
            if (!s || SDL_SensorGetType(s) != SDL_SENSOR_ACCEL) break;
            DeviceEvent e;
            e.kind = K::Acceleration;
            // The orientation is asked for with each sample, so turning the screen takes effect at
            // the next reading.
            e.acceleration = screenAcceleration({ev.sensor.data[0], ev.sensor.data[1], ev.sensor.data[2]}, orientation());
            emit(e);
            break;
        }
        default: handlePad(ev); break;
    }
}

// A subsystem that fails to start is logged and the pump works on without it. Pads already plugged
// in are not opened here: SDL queues an added event for each, and the first poll() picks them up.
EventPump::EventPump(GlWindow& window) : impl_(std::make_unique<Impl>(window)) {
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) logLine(std::string("no gamepad support: ") + SDL_GetError());
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) logLine(std::string("no sensor support: ") + SDL_GetError());
    else impl_->openSensors();
}

// Devices are closed before their subsystems shut down, because the handles don't outlive those.
EventPump::~EventPump() {
    for (auto& [id, gc] : impl_->pads) SDL_GameControllerClose(gc);
    for (SDL_Sensor* s : impl_->accelerometers) SDL_SensorClose(s);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
}

// Empties the queue in one call and leaves whatever out already holds in place.
void EventPump::poll(std::vector<DeviceEvent>& out) {
    impl_->out = &out;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) impl_->handle(ev);
    impl_->out = nullptr;
}

int EventPump::gamepadCount() const { return static_cast<int>(impl_->pads.size()); }
bool EventPump::hasAccelerometer() const { return !impl_->accelerometers.empty(); }

}  // namespace sr::sdl

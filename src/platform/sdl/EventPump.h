#pragma once
// Reads SDL's event queue and turns it into DeviceEvents: keys by their place on
// the keyboard (W is where W is on a US board, whatever the layout), gamepads
// through SDL's game-controller mapping (opened as they are plugged in), the
// accelerometer through SDL's sensor API where the device has one, and every
// pointer with an id of its own.
//
// Pointers: SDL can echo a touch as a mouse click and a mouse click as a touch
// (SDL_HINT_MOUSE_TOUCH_EVENTS). Both echoes are turned off and, should a
// platform send them anyway, dropped, so one press is one pointer press.
#include <memory>
#include <vector>

#include "platform/sdl/DeviceEvents.h"

namespace sr::sdl {

class GlWindow;

class EventPump {
public:
    // The window must outlive the pump. Opens the gamepad and sensor subsystems.
    explicit EventPump(GlWindow& window);
    ~EventPump();
    EventPump(const EventPump&) = delete;
    EventPump& operator=(const EventPump&) = delete;

    // Appends every event waiting now, in order.
    void poll(std::vector<DeviceEvent>& out);

    int gamepadCount() const;
    bool hasAccelerometer() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sr::sdl

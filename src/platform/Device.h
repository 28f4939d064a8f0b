#pragma once
// What the game asks of the device and reads from it: display settings, the
// quality level, and the accelerometer.
#include "platform/Math.h"

namespace sr {

struct Display {
    int targetFrameRate = -1;  // frames per second; -1 = the host's default
    int vSyncCount = 0;        // 0 off, 1 every refresh
    bool neverSleep = false;   // keep the screen on
    int width = 1280;          // screen size in pixels
    int height = 720;
};

struct Input {
    // Accelerometer in g, device axes: x to the right of the screen, y up it, z out of it.
    Vec3 acceleration{0, -1, 0};
};

}  // namespace sr

#pragma once
// The camera rig: follows the player car through its pivot, four views, drag orbit.
#include <string_view>

#include "platform/Component.h"
#include "platform/Math.h"

class CamMove : public sr::Component {
public:
    std::string_view componentName() const override { return "CamMove"; }

    // The camera-mode button is live.
    inline static bool premButton = true;
    // Camera local position (m) and Euler angles (degrees) saved when a car is chosen in the garage.
    inline static sr::Vec3 posCam{};
    inline static sr::Vec3 rotCam{};
    // The camera has found the player car and follows it.
    inline static bool premPlayer = false;
    // Game-clock time (s) after which the rig searches for the player car.
    inline static float allTime = 0.0f;
    // View: 1 far chase, 2 near chase, 3 cockpit, 4 far chase labelled "O"; 0 just before a forced change.
    inline static int curMode = 0;
    // Height of the camera pivot above the car, m.
    inline static float highCam = 0.0f;
    // Garage mode: race controls hidden, car held braked, camera not turning with the car.
    inline static bool garMode = false;
};

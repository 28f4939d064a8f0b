#pragma once
// The car controller on every car: wheels, torques, brakes, sounds, crash watch, triggers.
#include <string_view>

#include "platform/Component.h"

class CarMove : public sr::Component {
public:
    std::string_view componentName() const override { return "CarMove"; }

    // Maximum motor torque of the current car, N·m; the motor torque is this times ButtonManager::currentLvl.
    inline static float maxAccel = 0.0f;
};

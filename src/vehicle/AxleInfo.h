#pragma once
// One axle of an axle-list car body: its two wheels and what the axle does.
// A plain record the car template fills in; CarController1 walks the list in order.
#include "platform/Ref.h"
#include "platform/WheelCollider.h"

struct AxleInfo {
    sr::Ref<sr::WheelCollider> leftWheel;   // the axle's left wheel
    sr::Ref<sr::WheelCollider> rightWheel;  // the axle's right wheel
    bool motor = false;                     // the axle is driven
    bool steering = false;                  // the axle steers
};

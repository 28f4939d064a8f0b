#pragma once
// The six selectable cars as data: one row per car, read by the car template,
// the looks and the tests.
//
// Car frame: x right, y up, z forward, metres. The ground under a car at rest
// is at y = groundY (< 0).
//
// Rollover in a flat turn starts when the side grip exceeds
// (track / 2) / (height of the centre of mass above the point the tyre forces act
// at). A paved road adds up to +0.65 to every curve's stiffness, so each row keeps
// that ratio well above the peak grip on pavement: a low centre of mass, a wide
// track, and tyre forces raised towards the axle (forceLift).
#include <vector>

#include "platform/Math.h"
#include "platform/PhysicsTypes.h"

namespace content {

struct AxleSheet {
    float z;            // m, axle position along the car
    float track;        // m, between the left and right wheel centres
    float radius;       // m
    float width;        // m, tyre width (visible wheel only)
    float wheelMass;    // kg
    sr::WheelFrictionCurve forward;   // slip ratio -> friction coefficient
    sr::WheelFrictionCurve sideways;  // slip angle (rad) -> friction coefficient
};

// A chassis collision box (centre and full size), car frame.
struct ChassisBox {
    sr::Vec3 centre;
    sr::Vec3 size;
};

struct CarSheet {
    int number;                 // 1..6, Garage::numCarGame
    float mass;                 // kg
    float groundY;              // m, height of the ground under the car at rest, car frame
    sr::Vec3 centerOfMass;      // m, car frame (the "center" marker)
    float forceLift;            // m above the contact where tyre forces act
    float maxRpm;               // rev/min of the rear-left wheel at which the motor cuts out
    float torque;               // N*m per driven wheel at full throttle: CarMove's maxAccel for this car
    float gripUse;              // share of a driven tyre's grip at rest that full torque takes
    float suspensionDistance;   // m of travel
    float spring;               // N/m
    float damper;               // N*s/m
    float targetPosition;       // 0..1 of the travel, compression at rest
    bool allWheelDrive;         // the front wheels are driven too
    AxleSheet front, rear;
    // Chassis collision boxes: a low slab per car. The physics' sweep against
    // tunnelling runs a sphere of 0.8 x the boxes' thinnest half-extent about the
    // centre of mass once a step moves further than that half-extent, and a sphere
    // that reaches the ground stops the car dead; a tall cab in the boxes makes that
    // sphere too big for the low centres of mass here (and a car in reverse is not
    // held by the rpm cap, so it does reach the speeds that start the sweep).
    std::vector<ChassisBox> chassis;
    sr::Vec3 brakeLight;        // m, the left brake light; the right one mirrors it
    sr::Vec3 fog;               // m, the left fog (dust) emitter; the right one mirrors it
    // m, the driver's eyes: the cockpit camera's seat, looking along +z, from
    // where the road ahead is clear of the car's own body, wheels and lamps.
    sr::Vec3 eyes;
};

// The row of car n (1..6), or nullptr for any other n.
const CarSheet* carSheet(int n);

// Height of the car's origin above flat ground when it rests on its wheels, m.
inline float restHeight(const CarSheet& s) { return -s.groundY; }

// Mount of a wheel (centre at full compression) for an axle, car frame: the wheel
// centre at rest is one radius above the ground, and the mount is the travel
// still left at rest, (1 - targetPosition) x travel, above that.
inline float mountY(const CarSheet& s, const AxleSheet& a) {
    return s.groundY + a.radius + (1.0f - s.targetPosition) * s.suspensionDistance;
}

// Static load on one wheel of the axle at rest, N (the lever rule on the centre of mass).
float wheelLoad(const CarSheet& s, bool front);

// Ground speed of the rear wheels at the motor's cut-out, m/s: the top speed on
// the flat, less what the tyres slip and the drag takes.
inline float capSpeed(const CarSheet& s) { return s.maxRpm * 2.0f * sr::kPi / 60.0f * s.rear.radius; }

}  // namespace content

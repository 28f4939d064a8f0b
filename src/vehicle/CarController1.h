#pragma once
// The axle-list car controller: a simpler controller for a car body described by
// a list of axles instead of four named wheels. It turns the shared control
// values into steer angles and motor and brake torques axle by axle, switches one
// brake light, pushes the body down with speed, places each wheel's visible
// model, plays a starter and an engine loop, and carries the race gates.
//
// It reads ButtonManager::speedCar and never writes it: only CarMove measures the
// speed, so on a scene without a CarMove the downforce stays at nothing.
#include <string_view>
#include <vector>

#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Effects.h"
#include "platform/Physics.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "state/ReportOnce.h"
#include "vehicle/AxleInfo.h"

class Scenario;

class CarController1 : public sr::Component {
public:
    CarController1();
    std::string_view componentName() const override { return "CarController1"; }

    // --- fields, in declared order ---
    float maxRpm = 500.0f;                  // rev/min of an axle's left wheel at which that axle's motor cuts out
    std::vector<AxleInfo> axleInfos;        // the axles, in the order they are processed
    float maxMotorTorque = 0.0f;            // N·m at throttle level 1
    float maxSteeringAngle = 0.0f;          // degrees at a steering command of 1
    float maxBrakeTor = 0.0f;               // N·m at brake level 1
private:
    float stop = 0.0f;                      // N·m, brake torque of this step
    sr::Ref<sr::Body> rigiCar;              // creation: the car's own body
public:
    sr::Ref<sr::Light> stopFar;             // the brake light
private:
    sr::Ref<sr::Light> stf;                 // creation: the light of stopFar's object, as switched
public:
    float kofForce = 450.0f;                // N per m/s of speed, downforce factor
    sr::Ref<sr::SceneObject> soundMotor;    // carries the engine-loop audio source
private:
    sr::Ref<sr::AudioSource> motorSource;   // creation: engine loop
public:
    sr::ClipRef motorSound;                 // engine-loop clip
    sr::Ref<sr::SceneObject> soundStart;    // carries the starter audio source
private:
    sr::Ref<sr::AudioSource> StartSours;    // creation: starter
public:
    sr::ClipRef strt;                       // starter clip
private:
    sr::Ref<sr::SceneObject> allScrpt;      // creation: "ScriptObject", which carries the race component
public:
    sr::Ref<sr::SceneObject> center;        // its position in the car's frame is the body's centre of mass
private:
    // N·m for the left and right wheel of the next driven axle; a steering axle
    // splits them and the split carries on to every driven axle after it.
    float motorLeft = 0.0f, motorRight = 0.0f;
    float steering = 0.0f;                  // degrees, steer angle of this step
    float motor = 0.0f;                     // N·m, motor torque of this step before the steering split

public:
    // --- operations ---
    void create() override;
    void physicsStep() override;
    void triggerEnter(sr::SceneObject& other) override;

    // Gives the first child of the wheel collider's object (its visible model) the
    // wheel's world position and rotation; a wheel object without children moves nothing.
    void ApplyLocalPositionToVisuals(sr::WheelCollider& collider);

private:
    // Delayed call "soundMotorStart", 1.1 s after creation: the engine loop replaces the starter.
    void soundMotorStart();

    void resolveSounds();
    void resolveBody();
    void driveAxle(const AxleInfo& axle, size_t index);
    sr::WheelCollider* wheel(const sr::Ref<sr::WheelCollider>& w, size_t index, std::string_view side);
    Scenario* race();  // the race component on allScrpt, or null (logged once)
    ReportOnce faults_{*this};
};

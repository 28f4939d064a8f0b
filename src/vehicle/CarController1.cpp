// CarController1: creation, the physics step axle by axle, the visible wheels,
// the sounds and the race gates.
#include "vehicle/CarController1.h"

#include <cmath>
#include <string>
#include <utility>

#include "platform/Application.h"
#include "platform/Scene.h"
#include "race/Scenario.h"
#include "vehicle/ButtonManager.h"
#include "vehicle/RaceGates.h"

namespace {

constexpr float kSoundVolume = 0.8f;       // engine loop and starter
constexpr float kStarterSeconds = 1.1f;    // s from creation until the engine loop replaces the starter
constexpr float kBrakeLightOn = 19.0f;     // brake-light intensity while braking
constexpr float kInnerWheelFactor = 1.5f;  // the front wheel on the inside of the turn steers further
constexpr float kSplitPerDegree = 2.0f;    // N·m moved off one wheel of a driven axle per degree of steer

}  // namespace

CarController1::CarController1() {
    defineOperation("soundMotorStart", [this] { soundMotorStart(); });
}

void CarController1::create() {
    stf = stopFar ? stopFar->object().get<sr::Light>() : nullptr;
    if (!stf) faults_.report("stopFar is not assigned; no brake light");
    resolveSounds();
    callLater("soundMotorStart", kStarterSeconds);
    resolveBody();
}

// The engine loop waits for its delayed start; the starter plays at once.
void CarController1::resolveSounds() {
    motorSource = soundMotor ? soundMotor->get<sr::AudioSource>() : nullptr;
    if (motorSource) {
        motorSource->clip = motorSound;
        motorSource->loop = true;
        motorSource->volume = kSoundVolume;
    } else {
        faults_.report("soundMotor carries no audio source");
    }
    StartSours = soundStart ? soundStart->get<sr::AudioSource>() : nullptr;
    if (StartSours) {
        StartSours->clip = strt;
        StartSours->volume = kSoundVolume;
        StartSours->play();
    } else {
        faults_.report("soundStart carries no audio source");
    }
}

// The race component's object, the car's body and its centre of mass.
void CarController1::resolveBody() {
    allScrpt = scene().find("ScriptObject");
    if (!allScrpt) faults_.report("no \"ScriptObject\" in the scene");
    rigiCar = object().get<sr::Body>();
    if (!rigiCar) {
        faults_.report("the car has no Body");
    } else if (!center) {
        faults_.report("center is not assigned; keeping the body's own centre of mass");
    } else {
        // The marker's position in the car's own frame: its local position when it
        // is a direct child, and still right when the template nests it deeper.
        rigiCar->setCenterOfMass(object().placement().inverseTransformPoint(center->placement().position()));
    }
}

void CarController1::soundMotorStart() {
    if (StartSours) StartSours->stop();
    if (motorSource) motorSource->play();
}

void CarController1::physicsStep() {
    steering = maxSteeringAngle * ButtonManager::angleSlider;
    motor = maxMotorTorque * ButtonManager::currentLvl;
    motorLeft = motorRight = motor;
    stop = maxBrakeTor * ButtonManager::currentStop;

    for (size_t i = 0; i < axleInfos.size(); ++i) driveAxle(axleInfos[i], i);

    if (motorSource) motorSource->pitch = ButtonManager::currentLvl + 0.5f;
    // Downforce grows with speed: N = m/s * kofForce, along the car's down axis.
    if (rigiCar) rigiCar->addForce(-object().placement().up() * ButtonManager::speedCar * kofForce);
}

void CarController1::driveAxle(const AxleInfo& axle, size_t index) {
    sr::WheelCollider* left = wheel(axle.leftWheel, index, "leftWheel");
    sr::WheelCollider* right = wheel(axle.rightWheel, index, "rightWheel");

    // Steering: the wheel on the inside of the turn gets the larger angle, and
    // the split of the motor torque is kept for the driven axles that follow.
    if (axle.steering) {
        float leftAngle = 0.0f, rightAngle = 0.0f;
        // With the lever at 0 there is nothing to split: the split alone would
        // drive one wheel of a car whose driver holds no pedal.
        const float split = motor == 0.0f ? 0.0f : kSplitPerDegree * steering;
        if (steering == 0.0f) {
            motorLeft = motorRight = motor;
        } else if (steering < 0.0f) {
            rightAngle = steering;
            leftAngle = kInnerWheelFactor * steering;
            motorLeft = motor;
            motorRight = motor + split;
        } else {
            leftAngle = steering;
            rightAngle = kInnerWheelFactor * steering;
            motorLeft = motor + split;
            motorRight = motor;
        }
        if (left) left->steerAngle = leftAngle;
        if (right) right->steerAngle = rightAngle;
    }
    // Motor, capped by this axle's own left wheel (the right one stands in when the left is missing).
    if (axle.motor) {
        sr::WheelCollider* gauge = left ? left : right;
        // By magnitude, so the cap holds in reverse too (as on CarMove's cars).
        bool belowCap = gauge && std::fabs(gauge->rpm()) < maxRpm;
        if (left) left->motorTorque = belowCap ? motorLeft : 0.0f;
        if (right) right->motorTorque = belowCap ? motorRight : 0.0f;
    }
    // Brakes act beside the motor: braking does not clear the motor torque.
    const bool braking = stop > 0.0f;
    if (left) left->brakeTorque = braking ? stop : 0.0f;
    if (right) right->brakeTorque = braking ? stop : 0.0f;
    if (stf) stf->intensity = braking ? kBrakeLightOn : 0.0f;
    // The visible wheels follow their colliders.
    if (left) ApplyLocalPositionToVisuals(*left);
    if (right) ApplyLocalPositionToVisuals(*right);
}

sr::WheelCollider* CarController1::wheel(const sr::Ref<sr::WheelCollider>& w, size_t index, std::string_view side) {
    if (sr::WheelCollider* p = w.get()) return p;
    faults_.report("axleInfos[" + std::to_string(index) + "]." + std::string(side) + " is not assigned");
    return nullptr;
}

void CarController1::ApplyLocalPositionToVisuals(sr::WheelCollider& collider) {
    sr::SceneObject* model = collider.object().firstChild();
    if (!model) return;
    sr::Vec3 position;
    sr::Quat rotation;
    collider.getWorldPose(position, rotation);
    model->placement().setPosition(position);
    model->placement().setRotation(rotation);
}

Scenario* CarController1::race() {
    if (Scenario* s = allScrpt ? allScrpt->get<Scenario>() : nullptr) return s;
    faults_.report("\"ScriptObject\" carries no Scenario");
    return nullptr;
}

// The race gates, as CarMove meets them, with one more log line at the Finish.
void CarController1::triggerEnter(sr::SceneObject& other) {
    if (other.name() == "Finish") app().log("Финиш");  // every entry, run or not
    racegates::enter(other.name(), [this] { return race(); });
}

#pragma once
// The car controller on every selectable car: steering, torques, brakes and
// brake lights, drag and downforce, visible wheels, engine and rolling sounds;
// the surface grip, skid and fog particles and the lake; the crash and turnover
// watch; the race trigger dispatch.
//
// The car template assigns the public references below; everything else is
// resolved at creation. Fields are in the order the car templates know them.
#include <string_view>

#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Effects.h"
#include "platform/Math.h"
#include "platform/Physics.h"
#include "platform/Ref.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "state/ReportOnce.h"

class Scenario;

class CarMove : public sr::Component {
public:
    CarMove();
    std::string_view componentName() const override { return "CarMove"; }

    // Maximum motor torque of the current car, N·m; the motor torque is this times ButtonManager::currentLvl.
    inline static float maxAccel = 0.0f;

    // --- fields, in declared order ---
    float dept = -7.5f;                          // m, world height below which the car has sunk in a lake
private:
    bool premLake = false;                       // the car has sunk; driving has stopped for good
    sr::Ref<sr::SceneObject> camGame;            // creation: "Main Camera"
public:
    sr::Template vsplesk;                        // splash effect
private:
    sr::Ref<sr::SceneObject> vspleskGo;          // the splash instance (removes itself after 5 s)
public:
    sr::Ref<sr::SceneObject> vspleskSoundGo;     // carries the splash audio source
private:
    sr::Ref<sr::AudioSource> clipVsplesk;        // creation: the splash audio source
public:
    sr::ClipRef vsplSound;                       // splash sound
    sr::Ref<sr::Particles> fogLeft, fogRight;    // fog emitters
private:
    sr::Ref<sr::Particles> fogL, fogR;           // creation: the fog emitters as switched
    int numPartFog = 0;                          // current fog particle limit
public:
    float maxRpm = 600.0f;                       // rev/min of the rear-left wheel at which the motor cuts out
    sr::Ref<sr::SceneObject> stopFar, stopFar2;  // the two brake-light objects
private:
    sr::Ref<sr::Light> stf, stf2;                // creation: their lights
    sr::Ref<sr::SceneObject> allScrpt;           // creation: "ScriptObject" (race, tuning, controls)
    float dragRig = 0.0f;                        // 1/s, base linear drag of the body (per car)
public:
    sr::Ref<sr::WheelCollider> WColForwardL, WColForwardR, WColBackL, WColBackR;
    sr::Ref<sr::SceneObject> wheelsFL, wheelsFR, wheelsBL, wheelsBR;  // visible wheels
private:
    sr::Quat q, q1, q2, q3;                      // last world rotations of FL, BL, FR, BR colliders
    sr::Vec3 v, v1, v2, v3;                      // last world positions, same order
    sr::Ref<sr::WheelCollider> wcFL, wcFR, wcBL, wcBR;  // creation: resolved wheels
public:
    float maxSteer = 25.0f;                      // degrees at a steering command of 1
    float maxBrake = 800.0f;                     // N·m at brake level 1
private:
    float stop = 0.0f;                           // N·m, brake torque of this step
public:
    float kofForce = 350.0f;                     // N per m/s of speed, downforce factor
private:
    sr::Ref<sr::Body> rig;                       // creation: the car's own body
public:
    sr::Ref<sr::SceneObject> center;             // its local position is the body's centre of mass
private:
    sr::Ref<sr::SceneObject> carTransform;       // creation: the car's own object
    float accel = 0.0f;                          // N·m, motor torque of this step
    float steer = 0.0f;                          // degrees, steer angle of this step
public:
    sr::Template prefSled;                       // skid-particle effect
    sr::Vec3 left, right;                        // m, local positions of the two skid emitters
private:
    sr::Ref<sr::Particles> sledPartLeft, sledPartRight;  // creation: the two skid emitters
    sr::Ref<sr::Particles> mainLeft, mainRight;  // their limits
    sr::Ref<sr::Particles> hj, hk;               // their emission, left and right
    int numPart = 0;                             // speed in whole m/s
    int kfLeft = 0, kRijht = 0;                  // random multipliers of the skid particle limits
public:
    sr::Ref<sr::SceneObject> soundMotor;         // carries the engine-loop audio source
private:
    sr::Ref<sr::AudioSource> motorSource;        // creation: engine loop
public:
    sr::ClipRef motorSound_1, motorSound_2, motorSound_3;  // engine loops
    sr::Ref<sr::SceneObject> soundStart;         // carries the starter audio source
private:
    sr::Ref<sr::AudioSource> StartSours;         // creation: starter
public:
    sr::ClipRef strt_1, strt_2, strt_3;          // starter sounds
private:
    float timeDelaySound = 0.0f;                 // s from creation until the engine loop replaces the starter
    float pinchStart = 0.5f;                     // engine-loop pitch at zero throttle
public:
    sr::Ref<sr::SceneObject> soundShum;          // carries the rolling-noise audio source
private:
    sr::Ref<sr::AudioSource> shumCar;            // creation: rolling noise
public:
    sr::ClipRef shum;                            // rolling-noise loop
private:
    float timeStart = 0.0f, delay = 0.0f, allTime = 0.0f;  // s: last watch sample, drawn interval, next sample
    bool crash = false, turn = false, sentCrash = false;   // stuck, turned over, given up
    float timeSatrtCrash = 0.0f;                 // s, when the stuck flag was raised
public:
    float timeDelayCrash = 10.0f;                // s a flag must last before the car is given up
private:
    float timeSatrtTurn = 0.0f;                  // s, when the turned-over flag was raised
    float angle = 0.0f;                          // degrees 0..360, roll at the last sample
    sr::WheelFrictionCurve ForvardOneFor, ForvardOneFor2, BackOneFor, BackOneFor2;  // front fwd/side, rear fwd/side
    float stiffnessFF = 0.0f, stiffnessFB = 0.0f, stiffnessBF = 0.0f, stiffnessBB = 0.0f;  // base stiffness of those
    float k = 0.0f;                              // surface grip bonus of this step

public:
    // --- operations ---
    void create() override;
    void physicsStep() override;
    void triggerEnter(sr::SceneObject& other) override;

    // Steering, torques, visible wheels, brakes, speed, particles, downforce; once per physics step.
    void carMove();
    // Gives both skid emitters the current track's colour, Scenario::plColor.
    void changeColor();

private:
    friend struct CarMoveProbe;  // tests read the watch and grip state

    // Delayed calls "soundMotorStart" and "getDataCol".
    void soundMotorStart();
    void getDataCol();

    // Creation parts.
    void resolveSounds();
    void applyCarTable();
    void resolveBody();
    void createSkidEmitters();
    sr::Ref<sr::Particles> createSkidEmitter(sr::Vec3 localPos);
    void startWatch();
    void recordBaseFriction();

    // Physics step parts.
    void setBodyDrag();
    void setTexturTerrain2();
    void lakeEntry();
    void skidEffects();
    void fogEffects();
    void watchSample();
    void timerCrach();
    void sent();

    // Wheel helpers that tolerate a missing wheel (logged once).
    void placeVisibleWheel(const sr::Ref<sr::WheelCollider>& wc, const sr::Ref<sr::SceneObject>& visible,
                           sr::Vec3& pos, sr::Quat& rot);
    Scenario* race();  // the race component on allScrpt, or null (logged once)
    ReportOnce faults_{*this};
};

class SharedFields;
// Registers CarMove's shared fields, with their start values (state/SharedState.h).
void shareCarMoveFields(SharedFields& fields);

// CarMove: creation, the physics step and carMove().
#include "vehicle/CarMove.h"

#include <cmath>

#include "camera/CamMove.h"
#include "garage/Garage.h"
#include "garage/Tunning.h"
#include "platform/Clock.h"
#include "race/Scenario.h"
#include "state/SharedField.h"
#include "vehicle/ButtonManager.h"

void shareCarMoveFields(SharedFields& fields) {
    fields.add("CarMove.maxAccel", CarMove::maxAccel, 0.0f);
}

namespace {

// One row of the per-car table, chosen by Garage::numCarGame.
struct CarRow {
    int starter;       // 1..3: strt_1..strt_3
    int engine;        // 1..3: motorSound_1..motorSound_3
    float dragRig;     // 1/s
    float maxAccel;    // N·m
    float delaySound;  // s until the engine loop replaces the starter
};
constexpr CarRow kCars[6] = {
    {1, 1, 0.02f, 2000.0f, 1.3f}, {2, 2, 0.03f, 2600.0f, 1.3f}, {3, 3, 0.03f, 3200.0f, 1.5f},
    {2, 2, 0.04f, 2000.0f, 1.3f}, {3, 3, 0.03f, 2300.0f, 1.5f}, {2, 2, 0.03f, 2200.0f, 1.3f},
};
constexpr int kAllWheelDriveCar = 4;  // tractor wheels: the front wheels are driven too

const sr::ClipRef& pick(int n, const sr::ClipRef& a, const sr::ClipRef& b, const sr::ClipRef& c) {
    return n == 1 ? a : (n == 2 ? b : c);
}

void setMotor(const sr::Ref<sr::WheelCollider>& w, float torque) {
    if (sr::WheelCollider* p = w.get()) p->motorTorque = torque;
}
void setBrake(const sr::Ref<sr::WheelCollider>& w, float torque) {
    if (sr::WheelCollider* p = w.get()) p->brakeTorque = torque;
}
void setSteer(const sr::Ref<sr::WheelCollider>& w, float degrees) {
    if (sr::WheelCollider* p = w.get()) p->steerAngle = degrees;
}
void setLight(const sr::Ref<sr::Light>& l, float intensity) {
    if (sr::Light* p = l.get()) p->intensity = intensity;
}

}  // namespace

CarMove::CarMove() {
    defineOperation("soundMotorStart", [this] { soundMotorStart(); });
    defineOperation("getDataCol", [this] { getDataCol(); });
}

void CarMove::create() {
    resolveSounds();
    CamMove::premButton = true;
    fogL = fogLeft;
    fogR = fogRight;
    if (fogL) fogL->maxParticles = 10;
    if (fogR) fogR->maxParticles = 10;
    if (!fogL || !fogR) faults_.report("fogLeft/fogRight is not assigned");
    Garage::premCreate = false;
    applyCarTable();
    callLater("soundMotorStart", timeDelaySound);
    callLater("getDataCol", 2.0f);
    resolveBody();
    createSkidEmitters();
    startWatch();
    recordBaseFriction();
}

// The rolling noise starts at once; the splash, engine
// and starter sources are resolved; the game camera is found.
void CarMove::resolveSounds() {
    auto source = [this](const sr::Ref<sr::SceneObject>& holder, std::string_view field) -> sr::Ref<sr::AudioSource> {
        if (sr::AudioSource* s = holder ? holder->get<sr::AudioSource>() : nullptr) return s;
        faults_.report(std::string(field) + " carries no audio source");
        return nullptr;
    };
    shumCar = source(soundShum, "soundShum");
    if (shumCar) {
        shumCar->clip = shum;
        shumCar->loop = true;
        shumCar->play();
    }
    clipVsplesk = source(vspleskSoundGo, "vspleskSoundGo");
    camGame = scene().find("Main Camera");
    motorSource = source(soundMotor, "soundMotor");
    StartSours = source(soundStart, "soundStart");
}

// The chosen car's row of the table: starter and engine sounds, drag, motor torque and sound delay.
void CarMove::applyCarTable() {
    int car = Garage::numCarGame;
    if (car < 1 || car > 6) {
        faults_.report("Garage::numCarGame " + std::to_string(car) + " is not a car 1..6; driving as car 1");
        car = 1;
    }
    const CarRow& row = kCars[car - 1];
    if (StartSours) StartSours->clip = pick(row.starter, strt_1, strt_2, strt_3);
    if (motorSource) motorSource->clip = pick(row.engine, motorSound_1, motorSound_2, motorSound_3);
    dragRig = row.dragRig;
    maxAccel = row.maxAccel;
    timeDelaySound = row.delaySound;
    pinchStart = 0.5f;
    if (motorSource) {
        motorSource->loop = true;
        motorSource->volume = 0.9f;
    }
    if (StartSours) {
        StartSours->volume = 0.8f;
        StartSours->play();
    }
}

// The race component's object, the car's body and centre of mass, and its wheels.
void CarMove::resolveBody() {
    allScrpt = scene().find("ScriptObject");
    if (!allScrpt) faults_.report("no \"ScriptObject\" in the scene");
    carTransform = &object();
    rig = object().get<sr::Body>();
    if (!rig) faults_.report("the car has no Body");
    if (rig && center) {
        // The marker's position in the car's own frame (its local position when it is a direct child).
        rig->setCenterOfMass(carTransform->placement().inverseTransformPoint(center->placement().position()));
    } else if (!center) {
        faults_.report("center is not assigned; keeping the body's own centre of mass");
    }
    wcFL = WColForwardL;
    wcFR = WColForwardR;
    wcBL = WColBackL;
    wcBR = WColBackR;
    if (!wcFL || !wcFR || !wcBL || !wcBR)
        faults_.report("a wheel collider (WColForwardL/R, WColBackL/R) is not assigned");
    stf = stopFar ? stopFar->get<sr::Light>() : nullptr;
    stf2 = stopFar2 ? stopFar2->get<sr::Light>() : nullptr;
    if (!stf || !stf2) faults_.report("stopFar/stopFar2 carries no light");
}

void CarMove::soundMotorStart() {
    if (StartSours) StartSours->stop();
    if (motorSource) motorSource->play();
}

// This car's stored spring, damper and travel per axle, then car choice opens again.
void CarMove::getDataCol() {
    if (Tunning* t = allScrpt ? allScrpt->get<Tunning>() : nullptr) t->getData();
    else faults_.report("\"ScriptObject\" carries no Tunning; the car keeps its template's suspension");
    Garage::premCreate = true;
}

Scenario* CarMove::race() {
    if (Scenario* s = allScrpt ? allScrpt->get<Scenario>() : nullptr) return s;
    faults_.report("\"ScriptObject\" carries no Scenario");
    return nullptr;
}

void CarMove::physicsStep() {
    if (shumCar) shumCar->volume = ButtonManager::speedCar / 250.0f;
    if (allTime < clock().now()) watchSample();
    if (!premLake) {
        if (carTransform->placement().position().y < dept) lakeEntry();
        if (!premLake) {
            steer = maxSteer * ButtonManager::angleSlider;
            accel = maxAccel * ButtonManager::currentLvl;
            stop = maxBrake * ButtonManager::currentStop;
            carMove();
            if (motorSource) motorSource->pitch = pinchStart + 1.5f * ButtonManager::currentLvl;
            setTexturTerrain2();
            setBodyDrag();
            return;
        }
    }
    // Sunk: a little brake keeps the lights on and the wheels still.
    accel = 0.2f;
    steer = 0.0f;
    stop = 0.2f;
    carMove();
}

void CarMove::setBodyDrag() {
    if (!rig) return;
    float y = carTransform->placement().position().y;
    if (y > 6.0f)
        rig->drag = dragRig + y / 20.0f;  // airborne or on a high crest: more drag keeps jumps short
    else
        rig->drag = ButtonManager::tormoz ? dragRig + 0.3f : dragRig;
}

void CarMove::carMove() {
    // The front wheel on the inside of the turn gets the larger angle.
    if (steer < 0.0f) {
        setSteer(wcFR, steer);
        setSteer(wcFL, 1.5f * steer);
    } else {
        setSteer(wcFL, steer);
        setSteer(wcFR, 1.5f * steer);
    }
    // Motor. With the lever at 0 no torque acts: letting go of reverse sets the
    // lever to exactly 0, and a torque kept from the last step would go on
    // driving the car backwards past the rpm cap with no pedal held.
    if (accel == 0.0f) {
        for (const auto* w : {&wcBL, &wcBR, &wcFL, &wcFR}) setMotor(*w, 0.0f);
    } else {
        // The cap holds in reverse too, where the wheel's rpm is negative: read as
        // a signed value it never cut in, and a car reversed flat out to 80 m/s.
        float rpm = wcBL ? std::fabs(wcBL->rpm()) : 0.0f;
        if (rpm < maxRpm) {
            // A little torque moves to the outer rear wheel in a turn (steer keeps its sign).
            if (steer < 0.0f) {
                setMotor(wcBL, accel);
                setMotor(wcBR, accel + 10.0f * steer);
            } else {
                setMotor(wcBR, accel);
                setMotor(wcBL, accel + 10.0f * steer);
            }
            if (Garage::numCarGame == kAllWheelDriveCar) {
                setMotor(wcFR, accel);
                setMotor(wcFL, accel);
            }
        } else {
            for (const auto* w : {&wcBL, &wcBR, &wcFL, &wcFR}) setMotor(*w, 0.0f);
        }
    }
    // Visible front wheels.
    placeVisibleWheel(wcFL, wheelsFL, v, q);
    placeVisibleWheel(wcFR, wheelsFR, v2, q2);
    // Brakes win over the motor.
    const bool braking = stop > 0.0f;
    for (const auto* w : {&wcBL, &wcBR, &wcFL, &wcFR}) {
        setBrake(*w, braking ? stop : 0.0f);
        if (braking) setMotor(*w, 0.0f);
    }
    setLight(stf, braking ? 20.0f : 0.0f);
    setLight(stf2, braking ? 20.0f : 0.0f);
    // Visible rear wheels.
    placeVisibleWheel(wcBL, wheelsBL, v1, q1);
    placeVisibleWheel(wcBR, wheelsBR, v3, q3);
    // The speed everyone else reads.
    ButtonManager::speedCar = rig ? rig->velocity().length() : 0.0f;
    // Tyre tracks grow with speed.
    skidEffects();
    // Downforce grows with speed: N = m/s * kofForce, along the car's down axis.
    if (rig) rig->addForce(-carTransform->placement().up() * ButtonManager::speedCar * kofForce);
    // Fog behind the car, thicker with speed.
    fogEffects();
}

void CarMove::placeVisibleWheel(const sr::Ref<sr::WheelCollider>& wc, const sr::Ref<sr::SceneObject>& visible,
                                sr::Vec3& pos, sr::Quat& rot) {
    if (!wc) return;
    wc->getWorldPose(pos, rot);
    if (sr::SceneObject* o = visible.get()) {
        o->placement().setPosition(pos);
        o->placement().setRotation(rot);
    }
}

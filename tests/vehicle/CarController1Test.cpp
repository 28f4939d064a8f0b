// The axle-list controller on its test car body, on real physics: the steering
// split carries from a steering axle to the driven axles after it, each driven
// axle has its own rpm cap, and braking leaves the motor torques alone.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "support/AxleCar.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "state/SharedState.h"
#include "vehicle/ButtonManager.h"
#include "vehicle/CarController1.h"

namespace {

struct AxleCarScene {
    sr::Engine engine;
    sr::SceneObject* car = nullptr;
    CarController1* cc = nullptr;

    explicit AxleCarScene(bool withGround = true) {
        resetSharedState();
        engine.scene().create("ScriptObject");  // where the controller looks for the race
        if (withGround) {
            sr::SceneObject& ground = engine.scene().create("Ground");
            ground.placement().setPosition({0, -0.5f, 0});
            ground.add<sr::BoxCollider>().size = {400, 1, 400};
        }
        car = engine.scene().instantiate(content::axleCar(), {0, content::kAxleCarRestHeight, 0}, sr::Quat{});
        cc = car->get<CarController1>();
    }
    ~AxleCarScene() { resetSharedState(); }
    sr::WheelCollider& wheel(const char* name) { return *car->child(std::string("wheels/") + name)->get<sr::WheelCollider>(); }
    void drive(float lvl, float steer, float brake, float seconds) {
        ButtonManager::currentLvl = lvl;
        ButtonManager::angleSlider = steer;
        ButtonManager::currentStop = brake;
        engine.runFor(seconds);
    }
};

struct SplitCase {
    const char* what;
    bool rearFirst;
    float steer;                   // steering command
    float fl, fr;                  // expected steer angles, degrees
    float bl, br;                  // expected rear motor torques, N·m
};

TEST(CarController1, SteeringSplitFollowsTheAxleOrder) {
    const SplitCase cases[] = {
        {"right turn, steering axle first", false, -0.5f, -22.5f, -15.0f, 1000.0f, 970.0f},
        {"left turn, steering axle first", false, 0.5f, 15.0f, 22.5f, 1030.0f, 1000.0f},
        {"driven axle listed first gets no split", true, -0.5f, -22.5f, -15.0f, 1000.0f, 1000.0f},
        {"straight ahead", false, 0.0f, 0.0f, 0.0f, 1000.0f, 1000.0f},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.what);
        AxleCarScene s;
        s.cc->maxSteeringAngle = 30.0f;
        s.cc->maxMotorTorque = 1000.0f;
        if (c.rearFirst) std::swap(s.cc->axleInfos[0], s.cc->axleInfos[1]);
        s.drive(1.0f, c.steer, 0.0f, 0.1f);
        EXPECT_FLOAT_EQ(s.wheel("FL").steerAngle, c.fl);
        EXPECT_FLOAT_EQ(s.wheel("FR").steerAngle, c.fr);
        EXPECT_FLOAT_EQ(s.wheel("BL").motorTorque, c.bl);
        EXPECT_FLOAT_EQ(s.wheel("BR").motorTorque, c.br);
        EXPECT_FLOAT_EQ(s.wheel("FL").motorTorque, 0.0f) << "the front axle is not driven";
    }
}

TEST(CarController1, BrakingLeavesTheMotorOnAndLightsTheLamp) {
    AxleCarScene s;
    s.drive(1.0f, 0.0f, 1.0f, 0.2f);
    for (const char* w : {"FL", "FR", "BL", "BR"}) EXPECT_FLOAT_EQ(s.wheel(w).brakeTorque, s.cc->maxBrakeTor) << w;
    EXPECT_FLOAT_EQ(s.wheel("BL").motorTorque, s.cc->maxMotorTorque);
    EXPECT_FLOAT_EQ(s.car->child("stopFar")->get<sr::Light>()->intensity, 19.0f);
    s.drive(1.0f, 0.0f, 0.0f, 0.1f);
    EXPECT_FLOAT_EQ(s.wheel("BL").brakeTorque, 0.0f);
    EXPECT_FLOAT_EQ(s.car->child("stopFar")->get<sr::Light>()->intensity, 0.0f);
}

TEST(CarController1, ADrivenAxleCutsOutAtItsLeftWheelsRpmEitherWay) {
    for (float lvl : {1.0f, -1.0f}) {
        SCOPED_TRACE(lvl > 0 ? "forward" : "reverse");
        AxleCarScene s(false);  // no ground: the driven wheels spin up freely
        s.car->get<sr::Body>()->useGravity = false;
        ButtonManager::currentLvl = lvl;
        bool cut = false;
        for (int i = 0; i < 600 && !cut; ++i) {
            // One frame of exactly one physics step: the controller reads the rpm the last step left.
            float before = std::fabs(s.wheel("BL").rpm());
            s.engine.frame(0.02f);
            cut = before >= 500.0f;
            float expected = cut ? 0.0f : lvl * s.cc->maxMotorTorque;
            ASSERT_FLOAT_EQ(s.wheel("BL").motorTorque, expected) << "at " << before << " rpm";
            ASSERT_FLOAT_EQ(s.wheel("BR").motorTorque, expected);
        }
        EXPECT_TRUE(cut) << "the free wheels reached 500 rpm";
    }
}

// Hanging in the air (no ground, no gravity) the wheels hang at full travel and
// only the downforce moves the 1000 kg body: 450 N per m/s along the car's down axis.
TEST(CarController1, DownforceIs450NewtonsPerMetrePerSecondAlongTheCarsDownAxis) {
    struct Row {
        const char* what;
        float roll;   // degrees about the car's forward axis
        float speed;  // ButtonManager::speedCar, m/s
        sr::Vec3 velocityAfterHalfASecond;
    } rows[] = {
        {"upright at 10 m/s: 4.5 m/s2 down", 0.0f, 10.0f, {0.0f, -2.25f, 0.0f}},
        {"upright at 4 m/s: 1.8 m/s2 down", 0.0f, 4.0f, {0.0f, -0.9f, 0.0f}},
        {"on its side: pushed sideways, not down", 90.0f, 10.0f, {2.25f, 0.0f, 0.0f}},
        {"standing: nothing", 0.0f, 0.0f, {0.0f, 0.0f, 0.0f}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        AxleCarScene s(false);
        sr::Body* body = s.car->get<sr::Body>();
        body->useGravity = false;
        s.car->placement().setRotation(sr::Quat::euler(0.0f, 0.0f, r.roll));
        body->syncFromPlacement();
        ButtonManager::speedCar = r.speed;  // only CarMove measures it; this car reads it
        s.engine.runFor(0.5f);
        const sr::Vec3 v = body->velocity();
        EXPECT_NEAR(v.x, r.velocityAfterHalfASecond.x, 0.03f);
        EXPECT_NEAR(v.y, r.velocityAfterHalfASecond.y, 0.03f);
        EXPECT_NEAR(v.z, r.velocityAfterHalfASecond.z, 0.03f);
    }
}

// Each wheel's visible model is put on its wheel's world pose: at the mount less
// the full 0.3 m travel in the air, turned by the car's heading and the steer angle.
TEST(CarController1, EveryVisibleWheelTakesItsWheelsWorldPose) {
    AxleCarScene s(false);
    sr::Body* body = s.car->get<sr::Body>();
    body->useGravity = false;
    s.car->placement().setPosition({10.0f, 5.0f, -4.0f});
    s.car->placement().setRotation(sr::Quat::euler(0.0f, 90.0f, 0.0f));  // heading along +x
    body->syncFromPlacement();
    s.cc->maxSteeringAngle = 30.0f;
    s.drive(0.0f, 0.5f, 0.0f, 0.1f);  // left wheel 15 degrees, right 22.5
    struct Row {
        const char* wheel;
        sr::Vec3 position;  // world, m: mount (+-0.75, 0.15, +-1.45) in the car's frame, 0.3 m lower
        float yaw;          // world, degrees
    } rows[] = {
        {"FL", {11.45f, 4.85f, -3.25f}, 105.0f},
        {"FR", {11.45f, 4.85f, -4.75f}, 112.5f},
        {"BL", {8.55f, 4.85f, -3.25f}, 90.0f},
        {"BR", {8.55f, 4.85f, -4.75f}, 90.0f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.wheel);
        const sr::Placement& model = s.car->child(std::string("wheels/") + r.wheel + "/model")->placement();
        EXPECT_NEAR(model.position().x, r.position.x, 1e-3f);
        EXPECT_NEAR(model.position().y, r.position.y, 1e-3f);
        EXPECT_NEAR(model.position().z, r.position.z, 1e-3f);
        EXPECT_NEAR(model.eulerAngles().y, r.yaw, 1e-2f);
    }
}

TEST(CarController1, EnginePitchFollowsTheThrottle) {
    AxleCarScene s;
    s.drive(0.6f, 0.0f, 0.0f, 1.5f);  // past the starter
    const sr::AudioSource* engine = s.car->child("soundMotor")->get<sr::AudioSource>();
    ASSERT_NE(engine, nullptr);
    EXPECT_TRUE(engine->isPlaying());
    EXPECT_FLOAT_EQ(engine->pitch, 1.1f);
}

}  // namespace

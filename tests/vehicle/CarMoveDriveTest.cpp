// The car controller's drive: steering split, torque split and the rpm cap,
// brakes and lights, drag by height, downforce, the per-car table, the sounds,
// and a real car reaching the top speed its rpm cap sets.
#include <gtest/gtest.h>

#include <cmath>

#include "support/CarMoveFixture.h"

using namespace cartest;

// At full command the base angle is 25 degrees, and the front wheel on the inside gets 1.5 times
// that base. A command of -0.4 gives a base of -10, so the left wheel takes -15 and the right -10;
// at +0.4 the two swap roles.
TEST(CarMoveDrive, TheFrontWheelOnTheInsideOfTheTurnGetsOneAndAHalfTimesTheAngle) {
    struct Case {
        float command, fl, fr;
    } cases[] = {{-0.4f, -15.0f, -10.0f}, {0.4f, 10.0f, 15.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 25.0f, 37.5f}};
    for (const Case& c : cases) {
        CarScene s;
        s.hover();
        s.controls.angle = c.command;
        s.step();
        EXPECT_FLOAT_EQ(s.fl->steerAngle, c.fl) << "command " << c.command;
        EXPECT_FLOAT_EQ(s.fr->steerAngle, c.fr) << "command " << c.command;
        EXPECT_FLOAT_EQ(s.bl->steerAngle, 0.0f);
    }
}

// The base torque is the car's own maximum times the throttle: car 3 at 0.5 gives 3200 x 0.5 =
// 1600. Steering then shifts one rear wheel by 10 per degree of base angle, so command -0.4, which
// is -10 degrees, takes 100 off the right rear. On car 4 the front wheels get the plain base
// torque and stay out of the split.
TEST(CarMoveDrive, MotorTorqueGoesToTheRearWheelsWithALittleMovedToTheOuterOneAndToAllFourOnCar4) {
    struct Case {
        int car;
        float lvl, command;
        float fl, fr, bl, br;
    } cases[] = {
        {1, 1.0f, -0.4f, 0, 0, 2000, 1900},   // steer -10: right rear loses 100
        {1, 1.0f, 0.4f, 0, 0, 2100, 2000},    // steer +10: left rear gains 100
        {1, 1.0f, 0.0f, 0, 0, 2000, 2000},
        {2, -1.0f, 0.0f, 0, 0, -2600, -2600}, // full reverse
        {3, 0.5f, 0.0f, 0, 0, 1600, 1600},
        {4, 1.0f, 0.0f, 2000, 2000, 2000, 2000},
        {4, 1.0f, -0.4f, 2000, 2000, 2000, 1900},
        {5, 1.0f, 0.0f, 0, 0, 2300, 2300},
        {6, 1.0f, 0.0f, 0, 0, 2200, 2200},
    };
    for (const Case& c : cases) {
        CarScene s(c.car);
        s.hover();
        // The order is throttle, brake, steering. The brake stays at zero because pressing it cuts
        // the motor torque altogether.
        s.controls = {c.lvl, 0.0f, c.command};
        s.step();
        SCOPED_TRACE("car " + std::to_string(c.car) + " throttle " + std::to_string(c.lvl) + " steer " +
                     std::to_string(c.command));
        EXPECT_FLOAT_EQ(s.fl->motorTorque, c.fl);
        EXPECT_FLOAT_EQ(s.fr->motorTorque, c.fr);
        EXPECT_FLOAT_EQ(s.bl->motorTorque, c.bl);
        EXPECT_FLOAT_EQ(s.br->motorTorque, c.br);
    }
}

// The controller compares the cap with the rpm that the previous step left on the rear left wheel,
// and equality is enough to cut the torque. Car 4 is run as well because its front wheels are
// driven too, yet they obey the same rear wheel.
TEST(CarMoveDrive, AtOrAboveMaxRpmOnTheRearLeftWheelNoWheelIsDrivenCar4Included) {
    for (int car : {1, 4}) {
        CarScene s(car);
        s.hover();
        s.controls.lvl = 1.0f;
        s.step(2);  // the wheels spin up freely in the air
        float rpm = s.bl->rpm();
        ASSERT_GT(rpm, 100.0f);

        // The cap is derived from a measured rpm, so the check does not depend on how fast the
        // wheels spin up.
        s.cm->maxRpm = rpm + 0.5f;  // just below the cap: driven
        s.step();
        EXPECT_FLOAT_EQ(s.bl->motorTorque, 2000.0f) << "car " << car;

        // The step just run changed the wheel's speed, so the rpm is read again; with the old
        // reading this would not test exact equality.
        s.cm->maxRpm = s.bl->rpm();  // exactly at the cap: nothing driven
        s.step();
        for (WheelCollider* w : s.wheels()) EXPECT_FLOAT_EQ(w->motorTorque, 0.0f) << "car " << car << " " << w->object().name();
    }
    // Flat out in reverse the wheels turn the other way; the cap holds all the same.
    CarScene s;
    s.hover();
    s.controls.lvl = -1.0f;
    s.step(2);
    ASSERT_LT(s.bl->rpm(), -100.0f);
    // In reverse the rpm is negative while the cap is a positive size, hence the sign change: at
    // -120 rpm the cap becomes 120.5 and the car is still driven. A comparison with the signed rpm
    // would never cut the torque here.
    s.cm->maxRpm = -s.bl->rpm() + 0.5f;
    s.step();
    EXPECT_FLOAT_EQ(s.bl->motorTorque, -2000.0f) << "below the cap: driven backwards";
    s.cm->maxRpm = -s.bl->rpm();
    s.step();
    for (WheelCollider* w : s.wheels()) EXPECT_FLOAT_EQ(w->motorTorque, 0.0f) << "reverse " << w->object().name();
}

TEST(CarMoveDrive, TheBrakeHoldsEveryWheelCutsTheMotorAndLightsTheBrakeLights) {
    CarScene s;
    s.hover();
    // Throttle and brake are both full, so zero motor torque shows the brake winning over the
    // throttle.
    s.controls = {1.0f, 1.0f, 0.0f};
    s.step();
    for (WheelCollider* w : s.wheels()) {
        EXPECT_FLOAT_EQ(w->brakeTorque, 800.0f) << w->object().name();
        EXPECT_FLOAT_EQ(w->motorTorque, 0.0f) << w->object().name();
    }
    EXPECT_FLOAT_EQ(s.light1->intensity, 20.0f);
    EXPECT_FLOAT_EQ(s.light2->intensity, 20.0f);

    // Only the brake is released. The throttle is still full, so the torque must come back by
    // itself in the next step.
    s.controls.stop = 0.0f;
    s.step();
    for (WheelCollider* w : s.wheels()) EXPECT_FLOAT_EQ(w->brakeTorque, 0.0f) << w->object().name();
    EXPECT_FLOAT_EQ(s.bl->motorTorque, 2000.0f);
    EXPECT_FLOAT_EQ(s.light1->intensity, 0.0f);
    EXPECT_FLOAT_EQ(s.light2->intensity, 0.0f);
}

// Above 6 m the extra drag is the whole height divided by 20, not the height above the limit: 26 m
// adds 1.3 and 6.5 m adds 0.325, so drag jumps by about 0.3 on crossing it. At exactly 6 m the car
// still counts as low, where the pedal adds a flat 0.3 to the car's own base, as in 0.03 + 0.3 =
// 0.33 for car 2.
TEST(CarMoveDrive, DragGrowsWithHeightAboveSixMetresAndTheBrakePedalAddsDragOnlyBelow) {
    struct Case {
        int car;
        float y;
        bool pedal;
        float drag;
    } cases[] = {
        {1, 26.0f, false, 0.02f + 1.3f}, {1, 26.0f, true, 0.02f + 1.3f}, {1, 6.0f, false, 0.02f},
        {1, 6.0f, true, 0.32f},          {1, 2.0f, true, 0.32f},         {1, 6.5f, false, 0.02f + 0.325f},
        {4, 2.0f, false, 0.04f},         {2, 2.0f, true, 0.33f},
    };
    for (const Case& c : cases) {
        CarScene s(c.car, {0.0f, c.y, 0.0f});
        s.hover();
        // This pedal flag is a separate control from the stop level that drives brake torque and
        // brake lights.
        s.controls.tormoz = c.pedal;
        s.step();
        EXPECT_FLOAT_EQ(s.body->drag, c.drag) << "car " << c.car << " at " << c.y << " pedal " << c.pedal;
    }
}

TEST(CarMoveDrive, DownforcePushesAlongTheCarsDownAxisInProportionToSpeed) {
    CarScene s(1, {0.0f, 3.0f, 0.0f});
    s.hover();
    s.step();  // created, at rest
    // The push is purely horizontal, so vertical speed afterwards comes from the downforce. The
    // expected value is only about -0.058 m/s, while gravity would add roughly -0.196 in the same
    // step, so the car has to hover.
    s.body->setVelocity({0.0f, 0.0f, 10.0f});
    s.step();
    // 10 m/s x 350 = 3500 N on 1200 kg for one 0.02 s step (drag takes a little off).
    EXPECT_NEAR(s.body->velocity().y, -3500.0f / 1200.0f * kStep, 0.002f);
    EXPECT_FLOAT_EQ(ButtonManager::speedCar, 10.0f) << "the speed read before the step";
}

TEST(CarMoveDrive, EachCarTakesItsRowOfClipsDragTorqueAndStarterTime) {
    struct Row {
        int starter, engine;
        float drag, accel, delay;
    } rows[] = {{1, 1, 0.02f, 2000, 1.3f}, {2, 2, 0.03f, 2600, 1.3f}, {3, 3, 0.03f, 3200, 1.5f},
                {2, 2, 0.04f, 2000, 1.3f}, {3, 3, 0.03f, 2300, 1.5f}, {2, 2, 0.03f, 2200, 1.3f}};
    // The value is static and outlives a scene, so this holds only if whatever ran earlier has
    // cleared it.
    EXPECT_FLOAT_EQ(CarMove::maxAccel, 0.0f) << "before any car";
    for (int car = 1; car <= 6; ++car) {
        const Row& r = rows[car - 1];
        CarScene s(car);
        s.step();
        SCOPED_TRACE("car " + std::to_string(car));
        EXPECT_EQ(s.startSource->clip->name, "strt_" + std::to_string(r.starter));
        EXPECT_EQ(s.motorSource->clip->name, "motorSound_" + std::to_string(r.engine));
        EXPECT_FLOAT_EQ(s.probe().dragRig(), r.drag);
        EXPECT_FLOAT_EQ(CarMove::maxAccel, r.accel);
        EXPECT_FLOAT_EQ(s.probe().timeDelaySound(), r.delay);
    }
}

TEST(CarMoveDrive, TheStarterPlaysThenTheEngineLoopAndCarChoiceReopensAfterTwoSeconds) {
    CarScene s(3);  // 1.5 s of starter
    // Both flags start opposite to what creation should leave, so the change made by creation is
    // visible.
    CamMove::premButton = false;
    Garage::premCreate = true;
    // Half a step lets creation run while the particle counts still hold their starting value of
    // 10; a full step would already overwrite them by speed.
    s.engine.frame(kStep / 2);  // creation, and no physics step yet
    EXPECT_EQ(s.fogL->maxParticles, 10);
    EXPECT_EQ(s.fogR->maxParticles, 10);
    s.step();  // the first step sets the fog by speed
    EXPECT_EQ(s.fogL->maxParticles, 0);
    EXPECT_TRUE(CamMove::premButton);
    EXPECT_FALSE(Garage::premCreate);
    EXPECT_TRUE(s.startSource->isPlaying());
    EXPECT_FLOAT_EQ(s.startSource->volume, 0.8f);
    EXPECT_FALSE(s.motorSource->isPlaying());
    EXPECT_TRUE(s.motorSource->loop);
    EXPECT_FLOAT_EQ(s.motorSource->volume, 0.9f);
    EXPECT_TRUE(s.shumSource->isPlaying()) << "rolling noise from the start";
    EXPECT_TRUE(s.shumSource->loop);
    EXPECT_EQ(s.shumSource->clip, s.shumClip);

    // Counting the half frame and the step above, about 1.43 s have passed, just short of the 1.5
    // s starter. The next two runs reach about 1.63 s and 2.13 s, one past the starter and one
    // past the 2 s lock on car choice.
    s.run(1.4f);
    EXPECT_TRUE(s.startSource->isPlaying());
    s.run(0.2f);  // past 1.5 s
    EXPECT_FALSE(s.startSource->isPlaying());
    EXPECT_TRUE(s.motorSource->isPlaying());
    EXPECT_FALSE(Garage::premCreate);
    s.run(0.5f);  // past 2 s
    EXPECT_TRUE(Garage::premCreate);
}

TEST(CarMoveDrive, EnginePitchFollowsTheThrottleAndRollingNoiseTheLastSpeed) {
    CarScene s(1, {0.0f, 3.0f, 0.0f});
    s.hover();
    s.controls.lvl = 0.6f;
    s.step();
    EXPECT_FLOAT_EQ(s.motorSource->pitch, 0.5f + 1.5f * 0.6f);
    s.body->setVelocity({0.0f, 0.0f, 25.0f});
    s.controls.lvl = 0.0f;
    // Within a step the noise volume is set from the published speed before the new speed is
    // published, so it lags by one step. Volume is speed / 250, which makes 25 m/s come out as 0.1
    // a step later.
    s.step();  // publishes 25 m/s
    EXPECT_FLOAT_EQ(s.motorSource->pitch, 0.5f);
    EXPECT_FLOAT_EQ(s.shumSource->volume, 0.0f) << "the volume uses the speed of the step before";
    s.step();
    EXPECT_NEAR(s.shumSource->volume, 25.0f / 250.0f, 0.001f);
}

TEST(CarMoveDrive, TheVisibleWheelsSitOnTheirCollidersWorldPoses) {
    CarScene s;
    makeGround(s.scene);
    s.controls.angle = 0.5f;
    s.run(0.5f);
    // The two arrays share one order, so index i pairs a collider with its own visible wheel.
    WheelCollider* colliders[] = {s.fl, s.fr, s.bl, s.br};
    SceneObject* visible[] = {s.visFL, s.visFR, s.visBL, s.visBR};
    s.step();  // placed in the physics step, from the pose before the world step
    for (int i = 0; i < 4; ++i) {
        Vec3 p;
        Quat q;
        colliders[i]->getWorldPose(p, q);
        // The world step moved the body a little since: compare loosely.
        EXPECT_LT(distance(visible[i]->placement().position(), p), 0.01f) << colliders[i]->object().name();
        EXPECT_LT(angleBetween(visible[i]->placement().rotation(), q), 3.0f) << colliders[i]->object().name();
    }
    // Command 0.5 gives the right front wheel 0.5 x 25 x 1.5 = 18.75 degrees against none at the
    // rear, well clear of the 10 degree limit.
    EXPECT_GT(angleBetween(s.visFR->placement().rotation(), s.visBR->placement().rotation()), 10.0f)
        << "the steered front wheel turns";
}

TEST(CarMoveDrive, FlatOutOnFlatGroundTheCarSettlesAtTheSpeedItsRpmCapAllows) {
    for (float cap : {300.0f, 450.0f}) {
        CarScene s;
        makeGround(s.scene);
        s.cm->maxRpm = cap;
        s.run(0.5f);
        s.controls.lvl = 1.0f;
        s.run(20.0f);
        // Two readings 3 s apart tell a settled speed from one that merely passes through the
        // expected range.
        float v1 = ButtonManager::speedCar;
        s.run(3.0f);
        float v2 = ButtonManager::speedCar;
        // With a wheel radius of 0.4 m, 300 rpm is about 12.6 m/s and 450 rpm about 18.8 m/s. The
        // 8 percent margin leaves room for the torque switching off and on around the cap.
        float capSpeed = cap * 2.0f * kPi / 60.0f * 0.4f;  // wheel ground speed at the cap, m/s
        EXPECT_NEAR(v2, capSpeed, 0.08f * capSpeed) << "cap " << cap;
        EXPECT_NEAR(v2, v1, 0.02f * capSpeed) << "it has stopped gaining speed";
        EXPECT_GT(s.position().z, 100.0f) << "it drove forward";
    }
}

// A simple car on real physics: it settles on its springs, holds on a slope when
// braked, rolls when not, accelerates with its wheels rolling true, and turns the
// way it is steered.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Log.h"

#include "support/PhysicsFixture.h"

using namespace physics_test;

TEST(PhysicsCar, SettlesAtTheTargetCompressionWithoutJitter) {
    Engine engine;
    makeGround(engine.scene());
    TestCar car = makeCar(engine.scene(), {0.0f, kRestHeight + 0.1f, 0.0f});  // dropped from 10 cm
    engine.runFor(2.0f);
    // The lows start above and the highs below any compression a 0.3 m travel allows, so the first
    // frame replaces both.
    std::array<float, 4> lo{1, 1, 1, 1}, hi{0, 0, 0, 0};
    float maxVy = 0.0f;
    for (int frame = 0; frame < 30; ++frame) {  // watch the next half second
        engine.frame(1.0f / 60.0f);
        for (int i = 0; i < 4; ++i) {
            lo[i] = std::min(lo[i], car.wheels()[i]->compression());
            hi[i] = std::max(hi[i], car.wheels()[i]->compression());
        }
        maxVy = std::max(maxVy, std::fabs(car.body->velocity().y));
    }
    for (int i = 0; i < 4; ++i) {
        WheelCollider* w = car.wheels()[i];
        EXPECT_TRUE(w->isGrounded()) << w->object().name();
        EXPECT_NEAR(w->compression(), 0.15f, 0.003f) << w->object().name();  // half of 0.3 m
        EXPECT_LT(hi[i] - lo[i], 0.0005f) << w->object().name() << " jitters";
    }
    EXPECT_LT(maxVy, 0.005f);
    EXPECT_NEAR(car.position().y, kRestHeight, 0.005f);
}

TEST(PhysicsCar, TheBrakedCarStandsOnA25DegreeSlopeWhileTheUnbrakedOneRolls) {
    for (bool braked : {true, false}) {
        Engine engine;
        Quat tilt;
        SceneObject& slope = makeSlope(engine.scene(), 25.0f, &tilt);
        Vec3 normal = slope.placement().up();
        // The car is lifted along the slope's normal and given the slope's tilt, so all four
        // wheels meet the surface together from 2 cm up.
        TestCar car = makeCar(engine.scene(), normal * (kRestHeight + 0.02f), tilt);
        // The slope pulls the car with 1200 * 9.81 * sin(25°), about 4975 N, which at a 0.4 m
        // radius asks for roughly 1990 N*m of braking over all wheels.
        car.brake(braked ? 800.0f : 0.0f);
        engine.runFor(1.0f);  // settle on the springs
        Vec3 start = car.position();
        engine.runFor(4.0f);
        float moved = distance(car.position(), start);
        if (braked) {
            EXPECT_LT(moved, 0.05f) << "the braked car crept down the slope";
        } else {
            // Without losses the pull is about 4.1 m/s^2, or over 33 m in 4 s, so 5 m leaves ample
            // room for rolling and wheel inertia.
            EXPECT_GT(moved, 5.0f) << "the free car should roll away";
            EXPECT_LT(car.position().z, start.z) << "it rolls downhill";
        }
    }
}

TEST(PhysicsCar, MotorTorqueAcceleratesItAndTheWheelsRollAtGroundSpeed) {
    Engine engine;
    makeGround(engine.scene());
    TestCar car = makeCar(engine.scene(), {0.0f, kRestHeight, 0.0f});
    engine.runFor(0.5f);
    car.drive(150.0f);
    engine.runFor(3.0f);
    float v = car.forwardSpeed();
    // 2 x 150 N*m / 0.4 m = 750 N on 1200 kg: about 0.6 m/s^2.
    EXPECT_GT(v, 1.5f);
    // Three seconds at 0.625 m/s^2 would give 1.875 m/s, so the bounds sit on both sides of that.
    EXPECT_LT(v, 2.0f);
    // Turns revolutions per minute into metres per second at the tread: 45 rpm on a 0.4 m wheel is
    // about 1.88 m/s.
    auto groundSpeed = [](const WheelCollider* w) { return w->rpm() * 2.0f * kPi / 60.0f * w->radius; };
    for (auto* w : car.wheels()) EXPECT_NEAR(groundSpeed(w), v, 0.01f * v) << w->object().name() << " rolls true";

    // Far more torque than the tyres can pass on: the driven wheels spin up.
    car.drive(2000.0f);
    // 2000 N*m at 0.4 m asks each driven tyre for 5000 N, while a rear wheel carries only about
    // 2700 N of the weight.
    engine.runFor(0.5f);
    v = car.forwardSpeed();
    EXPECT_GT(groundSpeed(car.bl), 1.5f * v) << "wheelspin";
    EXPECT_NEAR(groundSpeed(car.fl), v, 0.01f * v) << "the free wheels still roll true";
    WheelHit hit;
    ASSERT_TRUE(car.bl->getGroundHit(hit));
    EXPECT_GT(hit.forwardSlip, 0.2f);
}

TEST(PhysicsCar, APositiveSteerAngleTurnsRightANegativeOneLeft) {
    for (float steer : {15.0f, -15.0f}) {
        Engine engine;
        makeGround(engine.scene());
        TestCar car = makeCar(engine.scene(), {0.0f, kRestHeight, 0.0f});
        engine.runFor(0.5f);
        // The car is given its speed directly, so the turn does not depend on the motor.
        car.body->setVelocity({0.0f, 0.0f, 8.0f});
        car.steer(steer);
        engine.runFor(2.0f);
        // Multiplying by the side folds both directions into one set of checks; a heading above
        // 0.3 means a turn of more than about 17 degrees.
        float side = std::copysign(1.0f, steer);  // +x is right when facing +z
        EXPECT_GT(car.forward().x * side, 0.3f) << "heading after steering " << steer;
        EXPECT_GT(car.position().x * side, 1.0f) << "position after steering " << steer;
        EXPECT_GT(car.forwardSpeed(), 4.0f) << "it keeps rolling through the turn";
    }
}

TEST(PhysicsCar, TheVisibleWheelPoseFollowsTheCarAndTheSteer) {
    Engine engine;
    makeGround(engine.scene());
    TestCar car = makeCar(engine.scene(), {3.0f, kRestHeight, 0.0f});
    car.steer(20.0f);
    engine.runFor(1.0f);
    Vec3 pos;
    Quat rot;
    car.fl->getWorldPose(pos, rot);
    // Mount 0.1 above the origin, wheel centre half the travel below it.
    EXPECT_NEAR(pos.x, 3.0f - 0.8f, 0.01f);
    EXPECT_NEAR(pos.y, car.position().y + 0.1f - 0.15f, 0.005f);
    EXPECT_NEAR(pos.y, 0.4f, 0.005f) << "the wheel centre sits one radius above the ground";
    // The car stands still facing +z, so the wheel's heading in the ground plane is the steer
    // angle alone.
    Vec3 ahead = rot * Vec3::forward();
    EXPECT_NEAR(std::atan2(ahead.x, ahead.z) * kRad2Deg, 20.0f, 0.5f);
    WheelHit hit;
    ASSERT_TRUE(car.fl->getGroundHit(hit));
    EXPECT_NEAR(hit.point.y, 0.0f, 0.002f);
    EXPECT_EQ(hit.collider.get(), engine.scene().find("ground"));
    // The weight is shared by moments about the rear axle: the axles are 2.7 m apart and the
    // centre of mass lies 0.1 m ahead of the middle. Each front wheel carries about 3161 N,
    // against 2943 N for an even split, and the tolerance tells them apart.
    EXPECT_NEAR(hit.force, 1200.0f * 9.81f * 0.5f * (1.35f + 0.1f) / 2.7f, 30.0f) << "front wheels carry more";
}

TEST(PhysicsCar, TwoIdenticalRunsGiveBitIdenticalPoses) {
    auto run = [] {
        Engine engine;
        makeTerrain(engine.scene(), hillyData(65, {128.0f, 6.0f, 128.0f}), {-64.0f, -3.0f, -64.0f});
        TestCar car = makeCar(engine.scene(), {0.0f, 2.0f, 0.0f});
        std::vector<float> trace;
        // The phases overlap on purpose of coverage: torque alone, then torque with steering from
        // frame 61, coasting from 200 and braking from 241.
        for (int i = 0; i < 300; ++i) {
            car.drive(i < 200 ? 900.0f : 0.0f);
            car.steer(i > 60 ? 12.0f : 0.0f);
            car.brake(i > 240 ? 500.0f : 0.0f);
            engine.frame(1.0f / 60.0f);
            Vec3 p = car.position();
            Quat q = car.root->placement().rotation();
            // Eight floats go in per frame; the travel check at the end counts back from the last
            // frame by this layout.
            trace.insert(trace.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w, car.bl->rpm()});
        }
        return trace;
    };
    std::vector<float> a = run(), b = run();
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(0, std::memcmp(a.data(), b.data(), a.size() * sizeof(float)));
    // The last frame's x and z, measured from a start at the origin. Two runs that both stood
    // still, or both ended in NaN, would pass the byte comparison but fail here.
    EXPECT_GT(std::fabs(a[a.size() - 8]) + std::fabs(a[a.size() - 6]), 5.0f) << "the car did go somewhere";
}

TEST(PhysicsCar, WithNoTravelAndNoSpringTheCarRestsOnItsBumpStops) {
    // What an untuned car gets from absent stored values: spring, damper and travel 0.
    Engine engine;
    makeGround(engine.scene());
    TestCar car = makeCar(engine.scene(), {0.0f, 0.6f, 0.0f});
    for (auto* w : car.wheels()) {
        w->suspensionSpring = {0.0f, 0.0f, 0.5f};
        w->suspensionDistance = 0.0f;
    }
    engine.runFor(2.0f);
    // With no travel the wheel centre stays at its mount, so the origin rests 0.1 m below the 0.4
    // m radius.
    EXPECT_NEAR(car.position().y, 0.4f - 0.1f, 0.02f) << "mounts one radius above the ground";
    EXPECT_LT(std::fabs(car.body->velocity().y), 0.01f);
    for (auto* w : car.wheels()) EXPECT_TRUE(w->isGrounded());
    Vec3 pos;
    Quat rot;
    car.fl->getWorldPose(pos, rot);
    EXPECT_NEAR(pos.y, 0.4f, 0.02f);
}

TEST(PhysicsCar, BadWheelSettingsAreLoggedOnceAndReplacedBySafeOnes) {
    std::vector<std::string> lines;
    setLogToStderr(false);
    // The sink writes into the local vector, so it has to be removed before that vector goes out
    // of scope.
    int sink = addLogSink([&](std::string_view l) { lines.emplace_back(l); });
    {
        // The inner scope destroys the engine while the sink is still attached, so lines logged
        // during teardown count too.
        Engine engine;
        makeGround(engine.scene());
        TestCar car = makeCar(engine.scene(), {0.0f, kRestHeight, 0.0f});
        car.fl->radius = -1.0f;
        car.fr->motorTorque = NAN;
        car.bl->brakeTorque = -300.0f;
        SceneObject& stray = engine.scene().create("stray wheel");
        stray.add<WheelCollider>();
        // One second is 50 steps with the bad values in place, so a message repeated each step
        // would far exceed the four lines expected.
        engine.runFor(1.0f);
        EXPECT_NEAR(car.position().y, kRestHeight, 0.02f) << "still stands on four wheels";
        EXPECT_TRUE(std::isfinite(car.fr->rpm()));
    }
    removeLogSink(sink);
    // Logging is restored before the ASSERT, which leaves the test at once when it fails.
    setLogToStderr(true);
    ASSERT_EQ(lines.size(), 4u);
    // Both texts must appear in the same line, which ties each complaint to the wheel that caused
    // it.
    auto has = [&](const char* who, const char* what) {
        for (auto& l : lines)
            if (l.find(who) != std::string::npos && l.find(what) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("\"FL\"", "radius"));
    EXPECT_TRUE(has("\"FR\"", "motor torque"));
    EXPECT_TRUE(has("\"BL\"", "brake torque"));
    EXPECT_TRUE(has("\"stray wheel\"", "no Body"));
}

// The six shipped cars on real terrain with real physics: each is complete, rests
// on its suspension, reaches the top speed its rpm cap sets, stays on its wheels
// at full lock on pavement, stops, and climbs a 10-degree slope.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "CarsFixture.h"
#include "content/sound/CarSounds.h"
#include "platform/Audio.h"
#include "platform/Effects.h"
#include "platform/Render.h"

using namespace carstest;

namespace {

// Angles above 180 are folded to negative ones, so a heading of 350 reads as -10. Without this, a
// car drifting slightly to one side of straight ahead would count as almost a full turn off its
// line.
float yawDeg(const SceneObject& o) {
    float y = o.placement().eulerAngles().y;
    return y > 180.0f ? y - 360.0f : y;
}

}  // namespace

TEST(Cars, EachCopyIsACompleteCarThatCreatesWithoutAContentError) {
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE("car " + std::to_string(n));
        CarWorld w(n, Ground::Flat);
        // The brake is held before the first step because the lamp checks further down expect the
        // glow that this step gives.
        w.controls.stop = 1.0f;
        w.step();
        // The only complaints are the bare test camera's own (no speed dial, no mode label).
        for (const std::string& line : w.log.lines) EXPECT_NE(line.find("CamMove on \"Main Camera\""), std::string::npos) << line;

        // ASSERT rather than EXPECT, since the pose loop at the end dereferences these pointers.
        for (WheelCollider* wc : w.wheels) ASSERT_NE(wc, nullptr);
        EXPECT_FLOAT_EQ(w.body->mass(), w.sheet.mass);
        // maxAccel is static, one value shared by all cars, so it is read while this car's world
        // is the current one.
        EXPECT_FLOAT_EQ(CarMove::maxAccel, w.sheet.torque) << "the grip of the driven tyres was worked out for this torque";
        EXPECT_FLOAT_EQ(w.cm->maxRpm, w.sheet.maxRpm);

        // Each car its own engine and starter.
        auto source = [&](const char* path) { return w.scene.find(path)->get<AudioSource>(); };
        EXPECT_EQ(source("player/soundMotor")->clip, content::engineLoop(n));
        EXPECT_EQ(source("player/soundStart")->clip, content::starterClip(n));
        EXPECT_TRUE(source("player/soundStart")->isPlaying());
        EXPECT_TRUE(source("player/soundShum")->isPlaying());

        // The visible wheels are drawn apart from their mounts and sit on their poses.
        for (const char* name : {"wheelFL", "wheelFR", "wheelBL", "wheelBR"}) {
            SceneObject* vis = w.scene.find(std::string("player/visuals/") + name);
            ASSERT_NE(vis, nullptr) << name;
            EXPECT_NE(vis->get<MeshRenderer>(), nullptr) << name;
        }
        // Braked in the garage: both lamps glow; released, both go dark.
        for (const char* lamp : {"player/stopFar", "player/stopFar2"})
            EXPECT_EQ(w.scene.find(lamp)->get<MeshRenderer>()->material.kind, SurfaceKind::Glow) << lamp;
        w.controls.stop = 0.0f;
        w.step();
        for (const char* lamp : {"player/stopFar", "player/stopFar2"})
            EXPECT_EQ(w.scene.find(lamp)->get<MeshRenderer>()->material.kind, SurfaceKind::Opaque) << lamp;

        // Once it stands, every visible wheel sits on its collider's pose.
        w.run(1.0f);
        // The names must stay in the same order as w.wheels, because the loop pairs them by index.
        const char* visible[4] = {"wheelFL", "wheelFR", "wheelBL", "wheelBR"};
        for (int i = 0; i < 4; ++i) {
            Vec3 pose;
            Quat rot;
            w.wheels[i]->getWorldPose(pose, rot);
            SceneObject* vis = w.scene.find(std::string("player/visuals/") + visible[i]);
            EXPECT_LT(distance(pose, vis->placement().position()), 0.005f) << visible[i];
            EXPECT_LT(angleBetween(rot, vis->placement().rotation()), 1.0f) << visible[i];
        }
    }
}

TEST(Cars, ANumberOutsideOneToSixIsSaidOnceAndGivesCarOne) {
    racetest::LogCapture log;
    sr::setLogToStderr(false);
    Template t = content::carTemplate(7);
    sr::setLogToStderr(true);
    EXPECT_EQ(t.name, "Car1");
    // The count is read before carRestHeight(0) is called below, so it covers the template call
    // alone.
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_FLOAT_EQ(content::carRestHeight(0), content::carRestHeight(1));
}

TEST(Cars, DroppedWhereTheGarageDropsItEachSettlesAtItsRestHeightWithEveryWheelAtItsTarget) {
    const float garageDrop[6] = {2.7f, 3.0f, 2.6f, 2.9f, 2.9f, 3.9f};  // m, the car buttons' drop heights
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE("car " + std::to_string(n));
        // The car's own rest height is taken off, so the fixture gets only the part of the drop
        // that lies above the settled position.
        CarWorld w(n, Ground::Flat, garageDrop[n - 1] - content::carRestHeight(n));
        w.controls.stop = 1.0f;
        w.run(3.0f);
        EXPECT_NEAR(w.heightAboveGround(), content::carRestHeight(n), 0.01f);
        for (WheelCollider* wc : w.wheels) EXPECT_NEAR(wc->compression(), 0.15f, 0.01f) << wc->object().name();
        // Peaks over fifty steps, one second, rather than a single final reading: a rocking car
        // passes through zero speed at each end of its swing and could look still at one instant.
        float most = 0.0f, spin = 0.0f;
        for (int i = 0; i < 50; ++i) {
            w.step();
            most = std::max(most, w.speed());
            spin = std::max(spin, w.body->angularVelocity().length());
        }
        EXPECT_LT(most, 0.01f) << "m/s: it stands still";
        EXPECT_LT(spin, 0.01f) << "rad/s: no rocking";
        EXPECT_GT(w.upright(), 0.999f);
    }
}

TEST(Cars, FlatOutEachSettlesAtTheSpeedItsRpmCapSetsAndRunsStraight) {
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE("car " + std::to_string(n));
        CarWorld w(n, Ground::Flat);
        // Half a second to settle on the springs before the gas goes down.
        w.run(0.5f);
        w.controls.lvl = 1.0f;
        float worstYaw = 0.0f;
        // A thousand steps of 0.02 s give 20 s to reach top speed. The worst yaw is kept
        // throughout, so a swerve that is corrected later still counts.
        for (int i = 0; i < 1000; ++i) {
            w.step();
            worstYaw = std::max(worstYaw, std::fabs(yawDeg(*w.car)));
        }
        float cap = content::capSpeed(w.sheet);
        EXPECT_GT(w.speed(), 0.97f * cap);
        EXPECT_LT(w.speed(), 1.03f * cap);
        Vec3 before = w.position();
        w.run(2.0f);
        // Measured from positions, independently of the reported speed. The tolerance is 3 percent
        // of the distance: a cap of 30 m/s asks for 60 m, give or take 1.8 m. A curved path would
        // also come out short.
        EXPECT_NEAR(distance(before, w.position()), 2.0f * cap, 0.06f * cap) << "it really travels at that speed";
        EXPECT_LT(worstYaw, 10.0f) << "degrees off its line with the wheel straight";
        EXPECT_GT(w.upright(), 0.99f);
    }
}

TEST(Cars, EachKeepsGoingAtSixtyMetresASecondForwardOrBackward) {
    // No car drives that fast, but down a long hill or off a jump it may go so; the
    // physics' sweep against tunnelling must not catch the ground under it and stop it dead.
    for (int n = 1; n <= 6; ++n)
        for (float v : {60.0f, -60.0f}) {
            SCOPED_TRACE("car " + std::to_string(n) + " at " + std::to_string(v) + " m/s");
            CarWorld w(n, Ground::Flat);
            w.run(0.5f);
            w.body->setVelocity({0.0f, 0.0f, v});
            Vec3 from = w.position();
            w.run(0.5f);
            // Unhindered, 60 m/s covers 30 m in half a second. The bar of 25 m leaves room for
            // drag and rolling losses but not for a dead stop.
            EXPECT_GT(distance(from, w.position()), 25.0f) << "m in half a second";
            EXPECT_GT(w.upright(), 0.99f);
        }
}

TEST(Cars, AtFullLockOnPavementEachTurnsHardAndStaysOnItsWheels) {
    for (int n = 1; n <= 6; ++n)
        for (float speed : {15.0f, 20.0f})
            for (float side : {-1.0f, 1.0f}) {
                SCOPED_TRACE("car " + std::to_string(n) + " at " + std::to_string(speed) + " m/s, lock " +
                             std::to_string(side));
                CarWorld w(n, Ground::Paved);
                w.run(0.5f);
                w.controls.lvl = 1.0f;
                // Ends as soon as the speed is reached, or after 1500 steps (30 s); the ASSERT
                // below tells the two apart. The gas stays down through the turn that follows.
                for (int i = 0; i < 1500 && w.speed() < speed; ++i) w.step();
                ASSERT_GE(w.speed(), speed);
                w.controls.angle = side;
                float lowest = 1.0f, turned = 0.0f, last = yawDeg(*w.car);
                for (int i = 0; i < 200; ++i) {
                    w.step();
                    lowest = std::min(lowest, w.upright());
                    float y = yawDeg(*w.car), d = y - last;
                    // Sums the yaw change step by step, so turns beyond 180 degrees add up.
                    // Crossing the seam is undone: from 179 to -179 the raw difference is -358,
                    // which becomes 2. This holds while the car turns less than 180 degrees in one
                    // step.
                    turned += d > 180.0f ? d - 360.0f : (d < -180.0f ? d + 360.0f : d);
                    last = y;
                }
                // upright() is compared as the cosine of the tilt, so the 20 degree limit is a
                // floor of about 0.94.
                EXPECT_GT(lowest, std::cos(20.0f * kDeg2Rad)) << "rolled " << std::acos(lowest) * kRad2Deg << " degrees";
                // Multiplying by side makes a turn towards the lock positive either way: -100
                // degrees at lock -1 gives 100, while turning the wrong way gives a negative
                // number and fails.
                EXPECT_GT(turned * side, 90.0f) << "degrees turned towards the lock in 4 s";
            }
}

TEST(Cars, EachBrakesFromSpeedToAStandstillAndStaysThere) {
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE("car " + std::to_string(n));
        CarWorld w(n, Ground::Flat);
        w.run(0.5f);
        w.controls.lvl = 1.0f;
        for (int i = 0; i < 1500 && w.speed() < 20.0f; ++i) w.step();
        // The fields are positional: gas, brake, steering. Replacing all three releases the gas in
        // the same step that applies the full brake.
        w.controls = {0.0f, 1.0f, 0.0f};
        Vec3 from = w.position();
        w.run(5.0f);
        EXPECT_LT(w.speed(), 0.05f);
        // Stopping from 20 m/s within 45 m takes an average of about 4.4 m/s² (400 / 90), which is
        // also roughly 4.5 s, inside the 5 s run.
        EXPECT_LT(distance(from, w.position()), 45.0f) << "m to stop from 20 m/s";
        Vec3 stopped = w.position();
        w.run(1.0f);
        EXPECT_LT(distance(stopped, w.position()), 0.01f);
    }
}

TEST(Cars, EachClimbsATenDegreeSlopeFromAStandingStart) {
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE("car " + std::to_string(n));
        CarWorld w(n, Ground::Slope10);
        // The brake holds the car on the slope while it settles, so y0 is taken at rest and not
        // while it drops or rolls back.
        w.controls.stop = 1.0f;
        w.run(1.0f);
        float y0 = w.position().y;
        w.controls = {1.0f, 0.0f, 0.0f};
        w.run(8.0f);
        // At 10 degrees, 12 m of height is about 69 m along the slope, an average near 8.6 m/s
        // from standstill.
        EXPECT_GT(w.position().y - y0, 12.0f) << "m climbed in 8 s";
        EXPECT_GT(w.speed(), 5.0f);
    }
}

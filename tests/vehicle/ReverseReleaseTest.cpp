// Letting go of reverse: the lever drops to exactly 0 and no motor torque may
// act from then on, on either car controller. A torque left over from the last
// reverse step kept the car speeding up backwards with no pedal held.
#include <gtest/gtest.h>

#include <cmath>

#include "support/AxleCar.h"
#include "support/CarMoveFixture.h"
#include "vehicle/CarController1.h"

using namespace cartest;

namespace {

float backwardSpeed(const CarScene& s) { return -dot(s.body->velocity(), s.car->placement().forward()); }

}  // namespace

// The real pedal and lever: half a second of reverse, then the pedal let go.
TEST(ReverseRelease, TheCarMoveCarCoastsToAStopAfterAReverseTap) {
    for (int car : {1, 3, 4}) {
        SCOPED_TRACE("car " + std::to_string(car));
        CarScene s(car);
        makeGround(s.scene);
        s.run(2.0f);  // settled on its wheels, past the starter
        s.buttons.buttonBackward();
        for (int i = 0; i < 25; ++i) s.engine.frame(kStep);
        s.buttons.buttonBackOff();
        s.engine.frame(kStep);
        ASSERT_FLOAT_EQ(ButtonManager::currentLvl, 0.0f) << "letting go of reverse stops the lever at once";
        // The step of that frame ran before the lever moved; from the next one on nothing drives.
        for (int i = 0; i < 10; ++i) s.engine.frame(kStep);
        for (WheelCollider* w : s.wheels()) EXPECT_FLOAT_EQ(w->motorTorque, 0.0f) << w->object().name();

        float atRelease = backwardSpeed(s);
        ASSERT_GT(atRelease, 0.3f) << "the tap moved the car backwards";
        float fastest = atRelease;
        for (int i = 0; i < 150; ++i) {  // 3 s with no pedal held
            s.engine.frame(kStep);
            fastest = std::max(fastest, backwardSpeed(s));
        }
        EXPECT_LE(fastest, atRelease + 0.05f) << "no pedal held, yet the car sped up backwards";
        EXPECT_LT(backwardSpeed(s), atRelease) << "it coasts, slowing";
    }
}

// Forward and reverse alike: the step after the lever reaches 0 clears every
// motor torque, and the rpm cap still cuts the motor out as before.
TEST(ReverseRelease, LeverAtZeroClearsTheCarMoveTorquesWhateverTheSteering) {
    for (float lvl : {-1.0f, 1.0f}) {
        for (float angle : {-0.6f, 0.0f, 0.6f}) {
            CarScene s(4);  // all four wheels driven
            s.hover();
            s.controls = {lvl, 0.0f, angle};
            s.step(3);
            ASSERT_NE(s.bl->motorTorque, 0.0f);
            s.controls.lvl = 0.0f;
            s.step();
            for (WheelCollider* w : s.wheels())
                EXPECT_FLOAT_EQ(w->motorTorque, 0.0f) << "lever from " << lvl << " steer " << angle << " " << w->object().name();
        }
    }
}

TEST(ReverseRelease, TheAxleCarHoldsNoTorqueWithTheLeverAtZero) {
    resetSharedState();
    sr::Engine engine;
    engine.scene().create("ScriptObject");
    sr::SceneObject& ground = engine.scene().create("Ground");
    ground.placement().setPosition({0, -0.5f, 0});
    ground.add<sr::BoxCollider>().size = {400, 1, 400};
    sr::SceneObject* car = engine.scene().instantiate(content::axleCar(), {0, content::kAxleCarRestHeight, 0}, sr::Quat{});
    auto wheel = [&](const char* n) -> sr::WheelCollider& {
        return *car->child(std::string("wheels/") + n)->get<sr::WheelCollider>();
    };
    engine.runFor(1.0f);

    ButtonManager::currentLvl = -1.0f;
    ButtonManager::angleSlider = -0.5f;
    engine.runFor(0.5f);
    ButtonManager::currentLvl = 0.0f;  // let go, still steering
    engine.runFor(0.1f);
    for (const char* w : {"FL", "FR", "BL", "BR"}) EXPECT_FLOAT_EQ(wheel(w).motorTorque, 0.0f) << w;

    const sr::Body* body = car->get<sr::Body>();
    float atRelease = body->velocity().length();
    engine.runFor(3.0f);
    EXPECT_LT(body->velocity().length(), atRelease + 0.05f) << "no pedal held, yet the car sped up";
    resetSharedState();
}

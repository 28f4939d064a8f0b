// The race controls pressed by fingers on the screen, through the real UI
// system: pedals held while another finger steers, the brake, garage mode.
#include <gtest/gtest.h>

#include <cmath>

#include "support/ControlsScene.h"

using controlstest::ControlsScene;

namespace {
// The two ids must differ: the UI follows each finger by its pointer id, so moving or lifting the
// steering thumb leaves the press on the pedal alone.
constexpr int kRightThumb = 1, kLeftThumb = 2;

// Each test gets its own scene, run for one frame before the steering values are set. With
// perception 1 and sqr 1.7, full slider travel steers by exactly 1 and half travel by 0.5^1.7 =
// 0.3078.
struct Driving : ::testing::Test {
    ControlsScene s;
    void SetUp() override {
        s.frame();
        ButtonManager::perception = 1.0f;
        ButtonManager::sqr = 1.7f;
    }
};
}  // namespace

TEST_F(Driving, GasHeldWithOneThumbWhileTheOtherSteersAndTheSliderSpringsBack) {
    s.press(kRightThumb, "GasPedal");
    s.ui.pointerDown(kLeftThumb, s.sliderPoint("SteeringSlider", 0.5f));
    // The lever gains 0.9 / 60 = 0.015 a frame, so 60 frames reach 0.9, still short of the limit
    // at 1.
    s.frames(60);
    EXPECT_NEAR(ButtonManager::currentLvl, 0.9f, 1e-4f);
    EXPECT_NEAR(ButtonManager::angleSlider, 0.3078f, 1e-3f);  // 0.5^1.7

    s.ui.pointerMove(kLeftThumb, s.sliderPoint("SteeringSlider", -1.0f));
    s.frame();
    EXPECT_NEAR(ButtonManager::angleSlider, -1.0f, 1e-4f);

    // The finger lifts at the far left end, so the zero read afterwards can come only from the
    // release, not from where the finger was.
    s.ui.pointerUp(kLeftThumb, s.sliderPoint("SteeringSlider", -1.0f));
    s.frame();
    EXPECT_FLOAT_EQ(s.widget<sr::UiSlider>("SteeringSlider").value(), 0.0f);
    EXPECT_FLOAT_EQ(ButtonManager::angleSlider, 0.0f);
    EXPECT_TRUE(s.buttons->pedOn);  // the gas thumb never moved

    s.lift(kRightThumb, "GasPedal");
    s.frame();
    EXPECT_FALSE(s.buttons->pedOn);
}

TEST_F(Driving, BrakeWhileTheGasIsHeldStopsTheCarUntilTheGasIsPressedAgain) {
    s.press(kRightThumb, "GasPedal");
    s.frames(30);
    ASSERT_GT(ButtonManager::currentLvl, 0.4f);

    // The gas thumb stays down here, so the brake has to override a pedal that is still held.
    s.press(kLeftThumb, "BrakePedal");
    s.frame();
    EXPECT_FLOAT_EQ(ButtonManager::currentLvl, 0.0f);
    EXPECT_FLOAT_EQ(ButtonManager::currentStop, 1.0f);
    EXPECT_TRUE(ButtonManager::tormoz);
    EXPECT_TRUE(s.brakeSource().isPlaying());

    s.lift(kLeftThumb, "BrakePedal");
    // If the held gas still counted, 30 frames would bring the level back to 0.45. Staying at 0
    // shows that braking cancels the press, and that only a new press starts the lever again.
    s.frames(30);  // the gas thumb is still down
    EXPECT_FLOAT_EQ(ButtonManager::currentStop, 0.0f);
    EXPECT_FALSE(ButtonManager::tormoz);
    EXPECT_FALSE(s.brakeSource().isPlaying());
    EXPECT_FLOAT_EQ(ButtonManager::currentLvl, 0.0f);

    s.lift(kRightThumb, "GasPedal");
    s.press(kRightThumb, "GasPedal");
    // Ten frames give 10 x 0.015 = 0.15, just above the bound below.
    s.frames(10);
    EXPECT_GT(ButtonManager::currentLvl, 0.1f);
}

TEST_F(Driving, ReverseHeldDrivesBackwardsAndStopsWhenLetGo) {
    s.press(kRightThumb, "ReversePedal");
    s.frames(30);
    EXPECT_NEAR(ButtonManager::currentLvl, -0.45f, 1e-4f);
    s.lift(kRightThumb, "ReversePedal");
    // One frame is enough: a released reverse drops from -0.45 straight to 0, where a released gas
    // would drain slowly.
    s.frame();
    EXPECT_FLOAT_EQ(ButtonManager::currentLvl, 0.0f);
}

TEST_F(Driving, TheGarageHoldsTheCarBrakedEveryFrameEvenWithAThumbOnTheGas) {
    s.press(kRightThumb, "GasPedal");
    s.frames(20);
    CamMove::garMode = true;
    // Checked on every frame because a rising gas level also releases the brake; a single check at
    // the end could miss frames in which the held pedal got through.
    for (int i = 0; i < 60; ++i) {
        s.frame();
        ASSERT_FLOAT_EQ(ButtonManager::currentStop, 1.0f) << "frame " << i;
        ASSERT_FLOAT_EQ(ButtonManager::currentLvl, 0.0f) << "frame " << i;
    }
}

TEST_F(Driving, TheBrakeSoundGrowsWithSpeed) {
    // A speed of 30 giving 0.15 fits volume = speed / 200. At that ratio 500 would give 2.5, so
    // the second check proves the cap at 1.
    ButtonManager::speedCar = 30.0f;
    s.frame();
    EXPECT_FLOAT_EQ(s.brakeSource().volume, 0.15f);
    ButtonManager::speedCar = 500.0f;  // beyond any car: full volume, no more
    s.frame();
    EXPECT_FLOAT_EQ(s.brakeSource().volume, 1.0f);
}

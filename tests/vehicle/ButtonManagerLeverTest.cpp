// The throttle lever: the gas and reverse pedals move it at 0.9 per second, and
// with no pedal it drains at 0.02 per second (forward) or stops at once (reverse).
#include <gtest/gtest.h>

#include <ostream>

#include "support/ControlsScene.h"

using controlstest::ControlsScene;

namespace {

// One row is a starting level, the pedals held and the level expected after some frames. A pedal
// moves the lever 0.9 / 60 = 0.015 a frame.
struct LeverCase {
    // Also used as the test's name by the generator below, so it must be unique and hold only
    // letters, digits and underscores.
    const char* name;
    float start;     // level when the pedals are set
    bool gas, reverse;
    int frames;      // of 1/60 s
    float expected;  // level afterwards
    // Zero where the lever rests on a limit or has stopped, since those values are exact; 1e-4
    // elsewhere, for the rounding that builds up over many small steps.
    float tolerance;
};
// GoogleTest finds this by argument-dependent lookup, so it stays in the namespace of LeverCase;
// without it a failing row would print as raw bytes.
std::ostream& operator<<(std::ostream& os, const LeverCase& c) { return os << c.name; }

class ThrottleLever : public ::testing::TestWithParam<LeverCase> {};

TEST_P(ThrottleLever, MovesAsTheDriverHoldsThePedals) {
    const LeverCase& c = GetParam();
    ControlsScene s;
    s.frame();
    // Set after the first frame, because no pedal is down during that frame: it would drain a
    // forward start and stop a reverse one such as -0.7.
    ButtonManager::currentLvl = c.start;
    if (c.gas) s.buttons->buttonForvard();
    // Reverse is called after gas when a row sets both, so GasWinsOverReverse shows that gas has
    // priority even when it is not the latest press.
    if (c.reverse) s.buttons->buttonBackward();
    s.frames(c.frames);
    EXPECT_NEAR(ButtonManager::currentLvl, c.expected, c.tolerance);
}

// Frame counts sit on either side of a limit. From rest, 66 steps give 0.99 and the 67th would
// pass 1. From 0.5 in reverse, 33 steps give 0.005, 34 give -0.01 and 99 give -0.985; 101 leaves a
// spare frame after reaching -1. Releasing at full loses 600 / 60 x 0.02 = 0.2.
INSTANTIATE_TEST_SUITE_P(
    Rows, ThrottleLever,
    ::testing::Values(
        LeverCase{"GasOneSecondFromRest", 0.0f, true, false, 60, 0.9f, 1e-4f},
        LeverCase{"GasJustShortOfFull", 0.0f, true, false, 66, 0.99f, 1e-4f},
        LeverCase{"GasFullAfterAboutOnePointOneOneSeconds", 0.0f, true, false, 68, 1.0f, 0.0f},
        LeverCase{"GasHeldAtFullStaysFull", 1.0f, true, false, 120, 1.0f, 0.0f},
        LeverCase{"ReleasedAtFullKeepsMostOfItTenSecondsLater", 1.0f, false, false, 600, 0.8f, 1e-4f},
        LeverCase{"ReverseFromHalfNotYetPastZero", 0.5f, false, true, 33, 0.005f, 1e-4f},
        LeverCase{"ReverseFromHalfPastZeroAfterAboutHalfASecond", 0.5f, false, true, 34, -0.01f, 1e-4f},
        LeverCase{"ReverseFromHalfJustShortOfFull", 0.5f, false, true, 99, -0.985f, 1e-4f},
        LeverCase{"ReverseStopsAtMinusOne", 0.5f, false, true, 101, -1.0f, 0.0f},
        LeverCase{"ReverseReleasedStopsTheNextFrame", -0.7f, false, false, 1, 0.0f, 0.0f},
        LeverCase{"GasWinsOverReverse", 0.0f, true, true, 60, 0.9f, 1e-4f}),
    [](const ::testing::TestParamInfo<LeverCase>& i) { return std::string(i.param.name); });

}  // namespace

TEST(ThrottleBar, ShowsTheLevelsMagnitudeOneLevelHigh110) {
    ControlsScene s;
    s.frame();
    s.buttons->buttonForvard();
    s.frames(72);  // full since frame 68
    EXPECT_FLOAT_EQ(ButtonManager::currentLvl, 1.0f);
    EXPECT_FLOAT_EQ(s.barHeight(), 110.0f);
    EXPECT_FLOAT_EQ(s.widget<sr::UiRect>("ThrottleBar").sizeDelta.x, 25.0f);

    // The gas must be let go first: it wins over reverse, so the lever would otherwise stay at 1.
    s.buttons->buttonOff();
    s.buttons->buttonBackward();
    // The travel of 2 needs about 134 frames at 0.015 each, so 150 leaves a margin.
    s.frames(150);  // from 1 to -1 takes about 2.22 s
    EXPECT_FLOAT_EQ(ButtonManager::currentLvl, -1.0f);
    // The same height as at level 1: the bar shows how far the lever is from zero, not its
    // direction.
    EXPECT_FLOAT_EQ(s.barHeight(), 110.0f);
}

TEST(ThrottleLever, GasRaisingTheLevelReleasesTheBrake) {
    ControlsScene s;
    s.frame();
    ButtonManager::currentStop = 1.0f;
    s.buttons->buttonForvard();
    // One frame lifts the level from 0 to 0.015, and even that small rise must clear the brake.
    s.frame();
    EXPECT_FLOAT_EQ(ButtonManager::currentStop, 0.0f);
}

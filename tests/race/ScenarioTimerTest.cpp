// The run timer: truncated hundredths, always two digits after the point.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "support/RaceScene.h"

using racetest::RaceScene;

namespace {

struct TimerCase {
    float startAt;  // realTime before the frame, s
    float dt;       // frame length, s
    const char* shown;
    float res;
};

// The row has no name, so a failure is described by its two times, for example "12 s + 0.05 s".
std::ostream& operator<<(std::ostream& os, const TimerCase& c) { return os << c.startAt << " s + " << c.dt << " s"; }


class ScenarioTimer : public ::testing::TestWithParam<TimerCase> {};

// startMove() comes first because the timer counts only during a run. Then realTime is planted and
// a single frame adds dt, so text and res come from one known sum.
TEST_P(ScenarioTimer, OneFrameShowsTheTruncatedHundredths) {
    const TimerCase& c = GetParam();
    RaceScene s;
    s.begin();
    s.scenario.startMove();
    Scenario::realTime = c.startAt;
    s.engine.frame(c.dt);
    EXPECT_EQ(s.timer.text, c.shown);
    EXPECT_FLOAT_EQ(Scenario::res, c.res);
}

// Hundredths are cut, not rounded: 0.004 shows 0.00 and 59.999 shows 59.99. The text pads to two
// digits, so 12.5 appears as "12.50" while res stays 12.5.
INSTANTIATE_TEST_SUITE_P(Rows, ScenarioTimer,
                         ::testing::Values(TimerCase{12.0f, 0.05f, "12.05", 12.05f},
                                           TimerCase{12.0f, 0.5f, "12.50", 12.5f},
                                           TimerCase{0.0f, 0.004f, "0.00", 0.0f},
                                           TimerCase{59.989f, 0.01f, "59.99", 59.99f},  // 59.999 s
                                           TimerCase{99.0f, 1.0f, "100.00", 100.0f}));

}  // namespace

TEST(ScenarioTimerRun, RollsOverTheSecondWithTwoDigits) {
    RaceScene s;
    s.begin();
    s.scenario.startMove();
    // Starting half a hundredth off keeps each sum in the middle of its step: 12.985, 12.995,
    // 13.005, 13.015. Small float errors from adding 0.01 then cannot tip a value into the next
    // hundredth.
    Scenario::realTime = 12.975f;
    std::vector<std::string> shown;
    for (int i = 0; i < 4; ++i) {
        s.engine.frame(0.01f);
        shown.push_back(s.timer.text);
        char fromRes[16];
        // "%.2f" rounds, so the two texts agree on every frame only if res already holds the cut
        // value and not the raw time.
        std::snprintf(fromRes, sizeof fromRes, "%.2f", Scenario::res);
        EXPECT_EQ(s.timer.text, fromRes) << "the text shows the hundredths of res";
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"12.98", "12.99", "13.00", "13.01"}));
}

TEST(ScenarioTimerRun, TimerRunsOnlyBetweenStartAndFinish) {
    RaceScene s;
    s.begin();
    s.engine.runFor(1.0f);
    EXPECT_EQ(Scenario::realTime, 0.0f) << "no run yet";

    s.scenario.startMove();
    // 0.25 is exact in binary, so eight frames add up to 2 s without a rounding error that
    // truncation could turn into 1.99.
    s.engine.runFor(2.0f, 0.25f);
    EXPECT_FLOAT_EQ(Scenario::res, 2.0f);
    EXPECT_EQ(s.timer.text, "2.00");

    s.scenario.finishMove();
    // Frames go on after the finish, but neither the count nor res may move: finishMove() ends the
    // run, and res keeps the final time.
    s.engine.runFor(3.0f, 0.25f);
    EXPECT_FLOAT_EQ(Scenario::res, 2.0f) << "the final time stays in res";
    EXPECT_FALSE(s.timer.object().shownSelf()) << "the timer text is hidden at the finish";
}

TEST(ScenarioTimerRun, StartCarriesOnFromTheCurrentTime) {
    RaceScene s;
    s.begin();
    // startMove() does not zero realTime. The run therefore continues from 5, and one frame of
    // 0.25 s gives 5.25.
    Scenario::realTime = 5.0f;  // not yet zeroed by closing the finish panel
    s.scenario.startMove();
    s.engine.frame(0.25f);
    EXPECT_FLOAT_EQ(Scenario::res, 5.25f);
}

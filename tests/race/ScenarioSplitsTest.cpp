// Checkpoint splits against the best time seen at each checkpoint.
#include <gtest/gtest.h>

#include <ostream>

#include "support/RaceScene.h"

using racetest::RaceScene;

namespace {

using PointOp = void (Scenario::*)();
using Reference = float Scenario::*;

struct SplitCase {
    const char* name;
    int point;        // 1..5
    float reference;  // bestTimeN before the pass, s (0 = none)
    float res;        // run time at the pass, s
    const char* text;
    sr::Color color;
    const char* clip;
    float referenceAfter;
};

std::ostream& operator<<(std::ostream& os, const SplitCase& c) { return os << c.name; }


constexpr PointOp kPointOps[] = {&Scenario::point1, &Scenario::point2, &Scenario::point3, &Scenario::point4,
                                 &Scenario::point5};
constexpr Reference kReferences[] = {&Scenario::bestTime1, &Scenario::bestTime2, &Scenario::bestTime3,
                                     &Scenario::bestTime4, &Scenario::bestTime5};

class ScenarioSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(ScenarioSplit, MessageColourSoundAndReference) {
    const SplitCase& c = GetParam();
    RaceScene s;
    s.begin();
    s.scenario.*kReferences[c.point - 1] = c.reference;
    Scenario::res = c.res;

    (s.scenario.*kPointOps[c.point - 1])();

    EXPECT_EQ(s.screen.text, c.text);
    EXPECT_EQ(s.screen.color, c.color);
    ASSERT_NE(s.lastSound(), nullptr);
    EXPECT_EQ(s.lastSound()->name, c.clip);
    EXPECT_FLOAT_EQ(s.scenario.*kReferences[c.point - 1], c.referenceAfter);
    EXPECT_TRUE(Scenario::premText);
}

const sr::Color kWhite = sr::Color::white(), kRed = sr::Color::red(), kGreen = sr::Color::green();

INSTANTIATE_TEST_SUITE_P(
    Rows, ScenarioSplit,
    ::testing::Values(SplitCase{"FirstPassShowsAbsoluteTime", 1, 0.0f, 20.5f, "Check point 1: 20.5", kWhite, "bellsOne", 20.5f},
                      SplitCase{"SlowerKeepsReference", 2, 20.5f, 21.25f, "Check point 2: +0.75", kRed, "bellsOne", 20.5f},
                      SplitCase{"FasterReplacesReference", 3, 20.5f, 19.0f, "Check point 3: -1.5", kGreen, "bells", 19.0f},
                      SplitCase{"EqualCountsAsFaster", 4, 20.5f, 20.5f, "Check point 4: -0", kGreen, "bells", 20.5f},
                      // 1.01 - 1.00 in floats is 0.0099999; counted in hundredths it is one.
                      SplitCase{"OneHundredthSlowerIsSlower", 5, 1.0f, 1.01f, "Check point 5: +0.01", kRed, "bellsOne", 1.0f},
                      SplitCase{"OneHundredthFaster", 1, 1.01f, 1.0f, "Check point 1: -0.01", kGreen, "bells", 1.0f},
                      SplitCase{"WholeSecondsHaveNoPoint", 2, 0.0f, 61.0f, "Check point 2: 61", kWhite, "bellsOne", 61.0f}),
    [](const ::testing::TestParamInfo<SplitCase>& i) { return std::string(i.param.name); });

}  // namespace

// Runs timed by the real run timer, each reaching checkpoint 2 at `at` seconds.
// Within one hundredth the shown times are equal, so whether a pass became the
// reference shows only in how a later, different run is compared.
TEST(ScenarioSplits, WithinAHundredthShowsMinusZeroAndEveryNotSlowerPassBecomesTheReference) {
    RaceScene s;
    s.begin();
    auto reachCheckpoint2 = [&](float at) {
        s.scenario.startMove();
        Scenario::realTime = at - 0.004f;
        s.engine.frame(0.004f);
        s.scenario.point2();
    };
    struct Pass {
        float at;  // s, realTime at the gate
        const char* text;
        sr::Color color;
        const char* clip;
        float referenceAfter;
    } passes[] = {
        {20.004f, "Check point 2: 20", kWhite, "bellsOne", 20.0f},     // first pass: 20.00
        {20.008f, "Check point 2: -0", kGreen, "bells", 20.0f},        // 4 ms slower, the same hundredth
        {19.996f, "Check point 2: -0.01", kGreen, "bells", 19.99f},    // faster: 19.99 is the reference now
        {20.004f, "Check point 2: +0.01", kRed, "bellsOne", 19.99f},   // against 19.99, not the first 20.00
        {19.993f, "Check point 2: -0", kGreen, "bells", 19.99f},
        {19.985f, "Check point 2: -0.01", kGreen, "bells", 19.98f},
        {19.991f, "Check point 2: +0.01", kRed, "bellsOne", 19.98f},
    };
    for (const Pass& p : passes) {
        SCOPED_TRACE("at " + std::to_string(p.at));
        reachCheckpoint2(p.at);
        EXPECT_EQ(s.screen.text, p.text);
        EXPECT_EQ(s.screen.color, p.color);
        ASSERT_NE(s.lastSound(), nullptr);
        EXPECT_EQ(s.lastSound()->name, p.clip);
        EXPECT_FLOAT_EQ(s.scenario.bestTime2, p.referenceAfter);
    }
}

TEST(ScenarioSplits, NextRunIsComparedWithTheFastestSplitNotTheLast) {
    RaceScene s;
    s.begin();
    for (float at : {30.0f, 32.0f, 31.0f}) {  // fast, slow, middle
        Scenario::res = at;
        s.scenario.point3();
    }
    EXPECT_EQ(s.screen.text, "Check point 3: +1") << "31 s against the 30 s split, not the 32 s one";
}

TEST(ScenarioSplits, ClearedReferencesShowAbsoluteTimesAgain) {
    RaceScene s;
    s.begin();
    Scenario::res = 10.0f;
    for (auto op : kPointOps) (s.scenario.*op)();
    s.scenario.resetBestTime();

    Scenario::res = 12.34f;
    for (int n = 1; n <= 5; ++n) {
        (s.scenario.*kPointOps[n - 1])();
        EXPECT_EQ(s.screen.text, "Check point " + std::to_string(n) + ": 12.34");
        EXPECT_EQ(s.screen.color, sr::Color::white());
    }
}

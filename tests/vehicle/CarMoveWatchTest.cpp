// The crash and turnover watch: random samples 3..9 s apart; a car found on its
// side or held by the throttle without moving is warned, and given up at the
// first sample more than 10 s after the warning (10..19 s) if it stayed so.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/CarMoveFixture.h"
#include "menu/MenuScript.h"

using namespace cartest;

namespace {

// When a flag was first raised and when the car was given up (-1: never).
struct Timeline {
    float warned = -1.0f;
    float givenUp = -1.0f;
    std::string shown;  // the screen message right after the warning
    Color colour;
};

template <class Flag>
Timeline watch(CarScene& s, float seconds, Flag flag) {
    Timeline t;
    for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) {
        s.step();
        float now = s.engine.clock().now();
        if (t.warned < 0.0f && flag(s.probe())) {
            t.warned = now;
            t.shown = s.screen.text;
            t.colour = s.screen.color;
        }
        if (t.givenUp < 0.0f && s.probe().sentCrash()) t.givenUp = now;
    }
    return t;
}

// A given-up car goes with the return to the garage 3 s later, which takes
// "player" away; a test that follows the watch on past that renames its car.
void keepPastTheGiveUp(CarScene& s) {
    s.step();
    s.car->setName("watched car");
}

// A car hanging still in the air, rolled about its forward axis.
void rollTo(CarScene& s, float degrees) {
    s.car->placement().setRotation(Quat::euler(0.0f, 0.0f, degrees));
    s.body->setAngularVelocity({});
}

}  // namespace

TEST(CarMoveWatch, ACarOnItsSideIsWarnedAndGivenUpTenToNineteenSecondsLater) {
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        CarScene s(1, {0.0f, 3.0f, 0.0f});
        s.engine.random().setSeed(seed);
        s.hover();
        keepPastTheGiveUp(s);
        rollTo(s, 90.0f);
        Scenario::premSec = true;  // a run under way
        Timeline t = watch(s, 40.0f, [](CarMoveProbe p) { return p.turn(); });
        SCOPED_TRACE("seed " + std::to_string(seed));
        ASSERT_GT(t.warned, 0.0f);
        EXPECT_LE(t.warned, 0.02f + 9.0f + kStep) << "the first sample comes 3..9 s after creation";
        EXPECT_EQ(t.shown, "Have you finished?");
        EXPECT_EQ(t.colour, Color::red());
        ASSERT_GT(t.givenUp, 0.0f);
        EXPECT_GT(t.givenUp - t.warned, 10.0f);
        EXPECT_LE(t.givenUp - t.warned, 19.0f + kStep);
        EXPECT_FALSE(Scenario::premSec) << "the run was abandoned";
        EXPECT_FLOAT_EQ(s.probe().angle(), 90.0f);
    }
}

TEST(CarMoveWatch, TheWarningsSpeakRussianWhenTheLanguageIsNotZero) {
    CarScene s(1, {0.0f, 3.0f, 0.0f});
    MenuScript::lng = 3;
    s.hover();
    rollTo(s, 180.0f);
    watch(s, 10.0f, [](CarMoveProbe p) { return p.turn(); });
    EXPECT_EQ(Scenario::message, "Докатался?");

    CarScene stuck(1, {0.0f, 3.0f, 0.0f});
    MenuScript::lng = 1;
    stuck.hover();
    stuck.controls.lvl = 1.0f;
    watch(stuck, 10.0f, [](CarMoveProbe p) { return p.crash(); });
    EXPECT_EQ(Scenario::message, "Влип очкарик?");
}

TEST(CarMoveWatch, RollAnglesOfExactly60And300CountAsUpright) {
    for (float roll : {60.0f, 300.0f, 0.0f}) {
        CarScene s(1, {0.0f, 3.0f, 0.0f});
        s.hover();
        rollTo(s, roll);
        ASSERT_FLOAT_EQ(s.car->placement().eulerAngles().z, roll);
        Timeline t = watch(s, 30.0f, [](CarMoveProbe p) { return p.turn(); });
        EXPECT_LT(t.warned, 0.0f) << "roll " << roll;
        EXPECT_LT(t.givenUp, 0.0f) << "roll " << roll;
    }
    for (float roll : {61.0f, 299.0f}) {
        CarScene s(1, {0.0f, 3.0f, 0.0f});
        s.hover();
        rollTo(s, roll);
        Timeline t = watch(s, 10.0f, [](CarMoveProbe p) { return p.turn(); });
        EXPECT_GT(t.warned, 0.0f) << "roll " << roll;
    }
}

TEST(CarMoveWatch, ACarRightedBeforeTheNextSampleIsClearedAndALaterTurnoverWaitsAfresh) {
    CarScene s(1, {0.0f, 3.0f, 0.0f});
    s.hover();
    rollTo(s, 90.0f);
    Timeline first = watch(s, 10.0f, [](CarMoveProbe p) { return p.turn(); });
    ASSERT_GT(first.warned, 0.0f);
    rollTo(s, 0.0f);  // righted
    watch(s, 9.5f, [](CarMoveProbe) { return false; });  // at least one sample finds it upright
    EXPECT_FALSE(s.probe().turn());
    rollTo(s, 90.0f);
    Timeline second = watch(s, 40.0f, [](CarMoveProbe p) { return p.turn(); });
    ASSERT_GT(second.warned, 0.0f);
    ASSERT_GT(second.givenUp, 0.0f);
    EXPECT_GT(second.givenUp - second.warned, 10.0f) << "the wait restarts at the second warning";
    EXPECT_LE(second.givenUp - second.warned, 19.0f + kStep);
}

TEST(CarMoveWatch, ThrottleHeldWithoutMovingIsStuckAndGivenUpTenToNineteenSecondsLater) {
    struct Row {
        uint64_t seed;
        float lvl;  // forward or reverse: the rule looks at the torque's size
    } rows[] = {{11u, 1.0f}, {12u, 0.3f}, {13u, -1.0f}, {14u, -0.3f}};
    for (const Row& r : rows) {
        CarScene s(1, {0.0f, 3.0f, 0.0f});
        s.engine.random().setSeed(r.seed);
        s.hover();  // the wheels spin in the air; the car goes nowhere
        s.controls.lvl = r.lvl;
        Timeline t = watch(s, 40.0f, [](CarMoveProbe p) { return p.crash(); });
        SCOPED_TRACE("seed " + std::to_string(r.seed) + " throttle " + std::to_string(r.lvl));
        ASSERT_GT(t.warned, 0.0f);
        EXPECT_EQ(t.shown, "Problem?");
        EXPECT_EQ(t.colour, Color::red());
        ASSERT_GT(t.givenUp, 0.0f);
        EXPECT_GT(t.givenUp - t.warned, 10.0f);
        EXPECT_LE(t.givenUp - t.warned, 19.0f + kStep);
    }
}

TEST(CarMoveWatch, GivingUpBrakesFullyCutsTheThrottleAndLetsGoOfBothPedals) {
    CarScene s(1, {0.0f, 3.0f, 0.0f});
    s.hover();
    // Forward: letting go of the pedals alone would leave most of this level standing.
    s.controls.lvl = 0.6f;
    s.buttons.pedOn = true;
    s.buttons.pedOnBack = true;
    Scenario::premSec = true;
    for (int i = 0; i < static_cast<int>(40.0f / kStep) && !s.probe().sentCrash(); ++i) s.step();
    ASSERT_TRUE(s.probe().sentCrash());
    // Read before anything applies the test's controls again.
    EXPECT_EQ(ButtonManager::currentLvl, 0.0f);
    EXPECT_EQ(ButtonManager::currentStop, 1.0f);
    EXPECT_FALSE(s.buttons.pedOn);
    EXPECT_FALSE(s.buttons.pedOnBack);
    EXPECT_FALSE(Scenario::premSec);
}

TEST(CarMoveWatch, ThrottleZeroNeverCountsAsStuckHoweverSlowTheCar) {
    CarScene s(1, {0.0f, 3.0f, 0.0f});
    s.hover();
    Timeline t = watch(s, 60.0f, [](CarMoveProbe p) { return p.crash(); });
    EXPECT_LT(t.warned, 0.0f);
    EXPECT_LT(t.givenUp, 0.0f);
    EXPECT_EQ(s.screen.text, "");
}

TEST(CarMoveWatch, BothConditionsMaturingAtOneSampleGiveTheCarUpOnceForGood) {
    CarScene s(1, {0.0f, 3.0f, 0.0f});
    s.hover();
    keepPastTheGiveUp(s);
    rollTo(s, 90.0f);
    s.controls.lvl = 1.0f;
    Scenario::premSec = true;
    Timeline t = watch(s, 40.0f, [](CarMoveProbe p) { return p.turn() && p.crash(); });
    ASSERT_GT(t.warned, 0.0f) << "both raised at the same sample";
    ASSERT_GT(t.givenUp, 0.0f);
    EXPECT_FALSE(s.probe().turn());
    EXPECT_FALSE(s.probe().crash());
    EXPECT_FALSE(Scenario::premSec);

    // Still on its side with the throttle held: new flags, but no second give-up.
    Scenario::premSec = true;
    watch(s, 60.0f, [](CarMoveProbe) { return false; });
    EXPECT_TRUE(Scenario::premSec) << "crashTurnCar ran once for this car";
}

TEST(CarMoveWatch, ASunkCarAtRestIsStuckOnItsLittleTorqueAndGoesBackToTheGarage) {
    CarScene s(1, {0.0f, -8.0f, 0.0f});
    s.hover();
    keepPastTheGiveUp(s);
    Timeline t = watch(s, 40.0f, [](CarMoveProbe p) { return p.crash(); });
    ASSERT_TRUE(s.probe().premLake());
    EXPECT_GT(t.warned, 0.0f);
    EXPECT_GT(t.givenUp, 0.0f);
}

TEST(CarMoveWatch, SamplesComeThreeToNineSecondsApartAndRedrawTheSkidMultipliers) {
    std::set<int> delays, creation, sampled;
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        CarScene s(1, {0.0f, 3.0f, 0.0f});
        s.engine.random().setSeed(seed);
        s.hover();
        s.step();
        creation.insert(s.probe().kfLeft());
        creation.insert(s.probe().kRijht());
        float next = s.probe().allTime();
        for (int i = 0; i < 60 / kStep; ++i) {
            s.step();
            if (s.probe().allTime() != next) {  // a sample ran
                delays.insert(static_cast<int>(s.probe().delay()));
                sampled.insert(s.probe().kfLeft());
                sampled.insert(s.probe().kRijht());
                next = s.probe().allTime();
            }
        }
    }
    EXPECT_EQ(delays, (std::set<int>{3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(sampled, (std::set<int>{4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(*creation.begin(), 4);
    EXPECT_EQ(*creation.rbegin(), 11) << "creation draws 4..11";
}

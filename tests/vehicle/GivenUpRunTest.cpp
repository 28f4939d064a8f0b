// A run that the crash watch gave up cannot be driven on to a finish: the car
// meets no gate until the garage replaces it, and the race component keeps the
// frozen time out of the best-time decision and the store until the next start.
#include <gtest/gtest.h>

#include <string>

#include "support/CarMoveFixture.h"

using namespace cartest;

namespace {

constexpr Vec3 kHome{0.0f, 3.0f, -50.0f};  // clear of every gate

SceneObject& gate(Scene& scene, std::string name, Vec3 at) {
    SceneObject& g = scene.create(std::move(name));
    auto& box = g.add<BoxCollider>();
    box.isTrigger = true;
    box.size = {2.0f, 6.0f, 8.0f};
    g.placement().setPosition(at);
    return g;
}

void visit(CarScene& s, const SceneObject& g) {
    s.car->placement().setPosition(g.placement().position());
    s.step(2);
    s.car->placement().setPosition(kHome);
    s.step(2);
}

int soundsNamed(const CarScene& s, std::string_view name) {
    int n = 0;
    for (const auto& shot : s.sounds()) n += shot.clip && shot.clip->name == name;
    return n;
}

}  // namespace

TEST(GivenUpRun, DrivenOnThroughTheGatesItNeitherSplitsNorFinishesNorStores) {
    for (bool storedBest : {false, true}) {
        SCOPED_TRACE(storedBest ? "a best time stored" : "no best time yet");
        CarScene s(1, kHome);
        s.hover();  // wheels spinning in the air with the throttle held: stuck
        if (storedBest) s.engine.prefs().setFloat("bestMap0", 40.0f);
        SceneObject& start = gate(s.scene, "Start", {0.0f, 3.0f, 0.0f});
        SceneObject& point = gate(s.scene, "Point1", {20.0f, 3.0f, 0.0f});
        SceneObject& finish = gate(s.scene, "Finish", {40.0f, 3.0f, 0.0f});
        s.step();
        visit(s, start);
        ASSERT_TRUE(Scenario::premSec);

        s.controls.lvl = 1.0f;
        for (int i = 0; i < 2000 && !s.probe().sentCrash(); ++i) s.step();
        ASSERT_TRUE(s.probe().sentCrash()) << "the watch gave the car up";
        ASSERT_FALSE(Scenario::premSec);
        const float frozen = Scenario::res;
        ASSERT_GT(frozen, 10.0f);
        s.controls = {0.0f, 0.0f, 0.0f};  // as the crash path leaves them once the driver lets go
        s.screen.text = "";

        // Driven on, as during the delay before the garage comes back.
        visit(s, point);
        visit(s, finish);
        visit(s, start);
        visit(s, finish);
        EXPECT_EQ(s.screen.text, "") << "no split against the frozen time";
        EXPECT_EQ(soundsNamed(s, "blues"), 0) << "no finish";
        EXPECT_FALSE(s.panel.shownSelf());
        EXPECT_EQ(s.runLine.text, "");
        EXPECT_FALSE(Scenario::premSec) << "the timer stays stopped";
        EXPECT_FLOAT_EQ(Scenario::res, frozen);
        EXPECT_EQ(s.engine.prefs().hasKey("bestMap0"), storedBest);
        if (storedBest) {
            EXPECT_FLOAT_EQ(s.engine.prefs().getFloat("bestMap0"), 40.0f);
        }
        EXPECT_FLOAT_EQ(s.scenario.bestTime1, 0.0f) << "the frozen time is no split reference";
    }
}

// The race component alone: whoever reports a Start, a split or the Finish of a
// given-up run, in the 3 s before the return to the garage, no timer restarts,
// nothing is stored and no panel opens; once the garage is back a run finishes as ever.
TEST(GivenUpRun, TheRaceComponentStoresNothingUntilTheReturnToTheGarage) {
    racetest::RaceScene s;
    s.engine.prefs().setFloat("bestMap0", 19.56f);
    s.begin();
    s.scenario.startMove();
    Scenario::res = 17.76f;
    s.scenario.crashTurnCar();
    for (int frames : {0, 170}) {  // at once, and just before the 3 s are up
        SCOPED_TRACE(frames);
        for (int i = 0; i < frames; ++i) s.engine.frame(1.0f / 60.0f);
        s.scenario.startMove();
        EXPECT_FALSE(Scenario::premSec) << "no run starts on the way back to the garage";
        s.scenario.point2();
        s.scenario.finishMove();
        EXPECT_FLOAT_EQ(s.engine.prefs().getFloat("bestMap0"), 19.56f);
        EXPECT_EQ(s.runLine.text, "");
        EXPECT_FALSE(s.panel.shownSelf());
        EXPECT_FLOAT_EQ(s.scenario.bestTime2, 0.0f);
    }
    for (int i = 0; i < 20; ++i) s.engine.frame(1.0f / 60.0f);  // the return has run
    ASSERT_TRUE(s.scenario.buttonGar);

    s.scenario.startMove();
    Scenario::res = 18.5f;
    s.scenario.point2();
    EXPECT_FLOAT_EQ(s.scenario.bestTime2, 18.5f);
    s.scenario.finishMove();
    EXPECT_FLOAT_EQ(s.engine.prefs().getFloat("bestMap0"), 18.5f);
    EXPECT_EQ(s.runLine.text, "Congratulations! New record: 18.5");
    EXPECT_TRUE(s.panel.shownSelf());
}

// The axle-list car meets the race gates as real trigger volumes, like CarMove's
// cars: the gate's exact name picks the race call, Start and Finish pair through
// rasingOn, and every entry into Finish writes "Финиш" to the log, run or not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Physics.h"
#include "support/AxleCar.h"
#include "support/LogCapture.h"
#include "support/RaceScene.h"

namespace {

constexpr sr::Vec3 kHome{0.0f, 3.0f, -60.0f};  // clear of every gate

struct AxleRaceScene : racetest::RaceScene {
    testsupport::LogCapture log;
    sr::SceneObject* car = scene.instantiate(content::axleCar(), kHome, sr::Quat{});

    AxleRaceScene() {
        begin();
        car->get<sr::Body>()->useGravity = false;
    }
    sr::SceneObject& gate(std::string name, float x) {
        sr::SceneObject& g = scene.create(std::move(name));
        auto& box = g.add<sr::BoxCollider>();
        box.isTrigger = true;
        box.size = {4.0f, 6.0f, 8.0f};
        g.placement().setPosition({x, 3.0f, 0.0f});
        return g;
    }
    void moveTo(sr::Vec3 at) {
        car->placement().setPosition(at);
        car->get<sr::Body>()->syncFromPlacement();
        for (int i = 0; i < 2; ++i) engine.frame(0.02f);
    }
    // Into the gate and back out again.
    void visit(const sr::SceneObject& g) {
        moveTo(g.placement().position());
        moveTo(kHome);
    }
    int played(std::string_view clip) const {
        int n = 0;
        for (const auto& shot : sounds()) n += shot.clip && shot.clip->name == clip;
        return n;
    }
    int finishLines() const {
        int n = 0;
        for (const std::string& l : log.lines) n += l == "Финиш";
        return n;
    }
};

TEST(CarController1Gates, ARunThroughEveryGateWithTheFinishLoggedOnEveryEntry) {
    AxleRaceScene s;
    const char* names[] = {"Start", "Point1", "Point2", "Point3", "Point4", "Point5", "Finish"};
    std::vector<sr::SceneObject*> g;
    for (int i = 0; i < 7; ++i) g.push_back(&s.gate(names[i], 20.0f * static_cast<float>(i)));
    sr::SceneObject* finish = g[6];

    s.visit(*finish);  // no run under way: nothing but the log line
    EXPECT_EQ(s.played("blues"), 0);
    EXPECT_FALSE(s.panel.shownSelf());
    EXPECT_EQ(s.finishLines(), 1);

    s.visit(*g[0]);
    EXPECT_TRUE(Scenario::rasingOn);
    EXPECT_TRUE(Scenario::premSec);
    EXPECT_EQ(s.screen.text, "Here goes!");
    s.visit(*g[0]);  // a second Start does not restart the run
    EXPECT_EQ(s.played("bells"), 1);

    for (int n = 1; n <= 5; ++n) {
        Scenario::res = 10.0f * static_cast<float>(n);
        s.visit(*g[static_cast<size_t>(n)]);
        EXPECT_EQ(s.screen.text, "Check point " + std::to_string(n) + ": " + std::to_string(10 * n));
    }
    EXPECT_EQ(s.played("bellsOne"), 5);
    Scenario::res = 45.0f;
    s.visit(*g[3]);  // a checkpoint entered again is called again
    EXPECT_EQ(s.screen.text, "Check point 3: +15");

    s.visit(*finish);
    EXPECT_EQ(s.played("blues"), 1);
    EXPECT_FALSE(Scenario::rasingOn);
    EXPECT_TRUE(s.panel.shownSelf());
    EXPECT_EQ(s.finishLines(), 2);

    s.visit(*finish);  // the run is over
    EXPECT_EQ(s.played("blues"), 1);
    EXPECT_EQ(s.finishLines(), 3);
}

TEST(CarController1Gates, NamesThatDifferInCaseOrNameASixthCheckpointDoNothing) {
    AxleRaceScene s;
    const char* names[] = {"start", "START", "finish", "point1", "Point6", "Point0", "Start ", ""};
    std::vector<sr::SceneObject*> g;
    for (int i = 0; i < 8; ++i) g.push_back(&s.gate(names[i], 20.0f * static_cast<float>(i)));
    Scenario::rasingOn = true;  // so a wrongly matched "finish" would show too
    for (sr::SceneObject* gate : g) s.visit(*gate);
    EXPECT_TRUE(s.sounds().empty());
    EXPECT_TRUE(Scenario::rasingOn);
    EXPECT_FALSE(Scenario::premSec);
    EXPECT_EQ(s.screen.text, "");
    EXPECT_EQ(s.finishLines(), 0);
}

}  // namespace

// The finish panel's "Again" and "Garage", and the crash watch's way back to the
// garage, in the game's own scene on a real track with a real car, the real garage
// on "ScriptObject" and a real store.
#include <gtest/gtest.h>

#include <string>

#include "camera/CamMove.h"
#include "content/tracks/Tracks.h"
#include "garage/Garage.h"
#include "garage/man.h"
#include "menu/BlackImage.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Physics.h"
#include "platform/PreferenceStore.h"
#include "race/Scenario.h"
#include "support/LogCapture.h"
#include "support/ProvingGroundSession.h"
#include "support/RaceScene.h"
#include "vehicle/ButtonManager.h"

namespace {

using testsupport::ProvingGroundSession;

// Track 3: any track does, the car is put into its gates.
constexpr int kTrack = 3;

struct TrackRun {
    ProvingGroundSession s;
    sr::SceneObject& script = *s.scene().find("ScriptObject");
    Scenario& race = *script.get<Scenario>();

    explicit TrackRun(const char* folder, int carNumber = 1) : s(carNumber, folder, kTrack) { s.seconds(1.0f); }

    sr::SceneObject* car() { return s.scene().find("player"); }
    sr::SceneObject* room() { return s.scene().find("Garage"); }
    // The driver figure seated in the player car, if one is.
    sr::SceneObject* driver() {
        sr::SceneObject* c = car();
        man* figure = c ? c->getInChildren<man>() : nullptr;
        return figure ? &figure->object() : nullptr;
    }
    int drivers() { return static_cast<int>(s.scene().componentsOfType<man>().size()); }
    // The garage stands around its car, in garage mode: race controls and display hidden.
    void expectInTheGarage() {
        EXPECT_NE(room(), nullptr) << "the garage is built again";
        ASSERT_NE(car(), nullptr) << "with the chosen car in it";
        EXPECT_NEAR(car()->placement().position().x, -4.0f, 0.5f) << "dropped at the garage's spot";
        EXPECT_TRUE(CamMove::garMode);
        EXPECT_FALSE(object("PedalPanel").shownSelf());
        EXPECT_FALSE(object("SteeringSlider").shownSelf());
        EXPECT_FALSE(object("TimerText").shownSelf());
        EXPECT_FALSE(object("ScreenMessage").shownSelf());
        EXPECT_FALSE(object("FinishPanel").shownSelf());
        EXPECT_TRUE(object("CarSelectPanel").shown());
        EXPECT_TRUE(object("LeaveGarageButton").shown());
    }
    sr::SceneObject& object(const char* name) { return *s.scene().find(name); }
    const std::string& text(const char* name) { return object(name).get<sr::UiText>()->text; }

    // The car is put into the gate's trigger for a few frames, then back at the drop point.
    void visit(const char* gate) {
        sr::SceneObject* c = car();
        ASSERT_NE(c, nullptr);
        moveCar(*c, object(gate).placement().position(), sr::Quat{});
        s.frames(3);
        moveCar(*c, content::tracks::kCarDrop + sr::Vec3{0, 0.5f, 0}, sr::Quat{});
        s.frames(3);
    }
    static void moveCar(sr::SceneObject& c, sr::Vec3 at, sr::Quat rotation) {
        c.placement().setPosition(at);
        c.placement().setRotation(rotation);
        if (auto* body = c.get<sr::Body>()) {
            body->setVelocity({});
            body->setAngularVelocity({});
            body->syncFromPlacement();
        }
    }
    // A run from Start through checkpoint 1 to the Finish: the finish panel opens.
    void finishARun() {
        visit("Start");
        s.seconds(1.0f);
        visit("Point1");
        s.seconds(1.0f);
        visit("Finish");
    }
    int clicks() {
        int n = 0;
        for (const auto& shot : object("Canvas").get<sr::AudioSource>()->oneShots()) n += shot.clip && shot.clip->name == "click";
        return n;
    }
    bool fading() { return object("BlackImage").shownSelf(); }
};

}  // namespace

TEST(FinishPanelAgain, TwoPressesRunItOnceAndTheNextRunStartsOnTheSameTrackWithTheSplitsKept) {
    TrackRun r("sr-again", 3);
    r.finishARun();
    ASSERT_TRUE(r.object("FinishPanel").shownSelf());
    ASSERT_TRUE(Garage::premCreate) << "the car has applied its tuning: the garage's car choice is live";
    const float split1 = r.race.bestTime1;
    ASSERT_GT(split1, 0.0f);
    sr::SceneObject* track = r.s.scene().findWithTag("Terrain");
    const sr::Ref<sr::SceneObject> oldCar = r.car();
    const int clicksBefore = r.clicks();

    r.s.tap("AgainButton");
    EXPECT_TRUE(r.fading());
    EXPECT_TRUE(ButtonManager::buttonOk) << "a fade is running";
    EXPECT_FALSE(oldCar) << "the finished car is gone";
    ASSERT_NE(r.car(), nullptr) << "the garage dropped a fresh copy of the same car";
    const sr::Ref<sr::SceneObject> fresh = r.car();
    const int clicksAfterOne = r.clicks();
    EXPECT_GT(clicksAfterOne, clicksBefore);
    EXPECT_EQ(Garage::numCarGame, 3);
    EXPECT_FALSE(Garage::premCreate) << "the new car has its tuning to apply";

    r.s.tap("AgainButton");
    EXPECT_EQ(r.clicks(), clicksAfterOne) << "the second press does nothing";
    EXPECT_TRUE(fresh && r.car() == fresh.get()) << "the car is replaced once";
    EXPECT_EQ(r.room(), nullptr) << "no garage is built on the track";

    r.s.seconds(3.0f);  // the delayed half has run
    ASSERT_NE(r.driver(), nullptr) << "the driver is seated in the new car";
    EXPECT_EQ(r.drivers(), 1) << "one driver: the old one went with the old car";
    EXPECT_FALSE(r.object("FinishPanel").shownSelf());
    EXPECT_TRUE(r.object("TimerText").shownSelf());
    EXPECT_TRUE(r.object("PedalPanel").shownSelf());
    EXPECT_FALSE(CamMove::garMode);
    EXPECT_EQ(r.text("TimerText"), "0");
    EXPECT_EQ(r.text("ScreenMessage"), " ");
    EXPECT_FLOAT_EQ(Scenario::realTime, 0.0f);
    EXPECT_EQ(r.s.scene().findWithTag("Terrain"), track) << "the track stays";
    EXPECT_FLOAT_EQ(r.race.bestTime1, split1) << "the next run is compared with this one";
    EXPECT_TRUE(r.race.buttonNext);

    r.s.seconds(1.0f);
    EXPECT_FALSE(Scenario::premSec);
    r.visit("Start");
    EXPECT_TRUE(Scenario::premSec) << "the new car starts the next run at the Start gate";
}

TEST(FinishPanelGarage, TakesTheTrackAwayAndLeavesTheRaceDisplayHidden) {
    TrackRun r("sr-garage", 2);
    r.finishARun();
    ASSERT_TRUE(r.object("FinishPanel").shownSelf());
    const int clicksBefore = r.clicks();

    r.s.tap("GarageButton");
    r.s.tap("GarageButton");
    r.s.tap("AgainButton");  // one action at a time
    EXPECT_EQ(r.clicks() - clicksBefore, 1);
    EXPECT_TRUE(r.fading());
    EXPECT_NE(r.s.scene().findWithTag("Terrain"), nullptr) << "nothing changes before the screen is dark";
    EXPECT_EQ(r.room(), nullptr);

    r.s.seconds(3.0f);
    EXPECT_EQ(r.s.scene().findWithTag("Terrain"), nullptr);
    EXPECT_EQ(r.s.scene().find("Start"), nullptr) << "the gates went with it";
    EXPECT_FLOAT_EQ(Scenario::realTime, 0.0f);
    EXPECT_FALSE(CamMove::premPlayer) << "the camera looks for the next car";
    EXPECT_TRUE(r.race.buttonGar);
    EXPECT_EQ(Garage::numCarGame, 2);
    r.expectInTheGarage();
    EXPECT_EQ(r.drivers(), 0) << "no driver stands in the garage";

    // A run from the command line drives again from there, on the track built afresh.
    r.s.run->restart();
    EXPECT_NE(r.s.scene().findWithTag("Terrain"), nullptr);
    EXPECT_EQ(r.room(), nullptr) << "the garage is taken away";
    EXPECT_FALSE(CamMove::garMode);
    EXPECT_TRUE(r.object("TimerText").shownSelf());
    EXPECT_TRUE(r.object("PedalPanel").shownSelf());
    EXPECT_FALSE(r.object("CarSelectPanel").shown());
    r.s.seconds(1.0f);
    r.visit("Start");
    EXPECT_TRUE(Scenario::premSec);
}

// A scene assembled without a garage: the way back still takes the car away and
// hides the race display, and one line says what could not be run.
TEST(FinishPanelGarage, WithNoGarageInTheSceneTheRaceDisplayIsStillHidden) {
    testsupport::LogCapture log;
    racetest::RaceScene r;
    r.begin();
    r.scenario.onSec();
    r.scene.create("player");
    r.scenario.buttonGarage();
    r.engine.runFor(3.1f, 1.0f / 60.0f);
    EXPECT_EQ(r.scene.find("player"), nullptr);
    EXPECT_FALSE(r.timer.object().shownSelf());
    EXPECT_TRUE(r.scenario.buttonGar);
    EXPECT_EQ(log.count("createCarGarage"), 1);
}

// Turned over on the track after the Start: warned, given up by the watch 10 to 19 s
// later, and taken back by the "Garage" path. Driven through the Finish in the
// 3 s before the return, it stores nothing and opens no panel.
TEST(CrashReturn, AGivenUpRunGoesBackToTheGarageStoringNothing) {
    TrackRun r("sr-crash-return");
    r.visit("Start");
    ASSERT_TRUE(Scenario::premSec);
    TrackRun::moveCar(*r.car(), content::tracks::kCarDrop + sr::Vec3{0, 1.0f, 0}, sr::Quat::euler(0, 0, 180));
    bool warned = false;
    for (int i = 0; i < 60 * 25 && r.race.buttonGar; ++i) {
        r.s.frames(1);
        warned = warned || r.text("ScreenMessage") == "Have you finished?";
    }
    ASSERT_FALSE(r.race.buttonGar) << "given up within 25 s";
    EXPECT_TRUE(warned);
    EXPECT_FALSE(Scenario::premSec) << "the timer stopped";
    EXPECT_TRUE(r.fading());
    const float frozen = Scenario::res;

    r.visit("Finish");
    r.race.finishMove();  // whoever reports it
    EXPECT_FALSE(r.object("FinishPanel").shownSelf());
    EXPECT_FLOAT_EQ(Scenario::res, frozen);

    r.s.seconds(3.0f);
    EXPECT_EQ(r.s.scene().findWithTag("Terrain"), nullptr);
    r.expectInTheGarage();
    ASSERT_NE(r.car(), nullptr);
    EXPECT_GT((r.car()->placement().rotation() * sr::Vec3{0, 1, 0}).y, 0.9f) << "a fresh car, on its wheels";
    EXPECT_FALSE(r.s.session->engine().prefs().hasKey("bestMap3")) << "no time stored";
}

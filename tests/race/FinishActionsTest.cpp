// The finish panel's "Again" and "Garage", and the crash watch's way back to the
// garage, in the game's own scene on a real track with a real car and store. A
// small garage stands in on "ScriptObject": it answers the operations the race
// component calls by name, swapping the car as the garage's car choice does.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "camera/CamMove.h"
#include "content/cars/CarTemplate.h"
#include "content/tracks/Tracks.h"
#include "garage/Garage.h"
#include "menu/BlackImage.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Physics.h"
#include "platform/PreferenceStore.h"
#include "race/Scenario.h"
#include "support/LogCapture.h"
#include "support/ProvingGroundSession.h"
#include "vehicle/ButtonManager.h"

namespace {

using testsupport::ProvingGroundSession;

// Answers by name what the race component asks of the garage, and records it.
class GarageStandIn : public Garage {
public:
    std::vector<std::string> calls;

    GarageStandIn() {
        for (int k = 1; k <= 6; ++k)
            defineOperation("select" + std::to_string(k), [this, k] {
                calls.push_back("select" + std::to_string(k));
                CamMove::allTime = clock().now() + 1.0f;  // the camera looks again
                CamMove::premPlayer = false;
                placeCar(k, content::tracks::kCarDrop);
            });
        defineOperation("createDriver", [this] {
            calls.push_back("createDriver");
            Scenario::rasingOn = false;
        });
        defineOperation("createCarGarage", [this] {
            calls.push_back("createCarGarage");
            placeCar(numCarGame, {-4.0f, 2.0f, 2.0f});
            if (Scenario* race = object().get<Scenario>()) race->offSec();  // garage mode
            CamMove::garMode = true;
        });
    }
    // No room, panels or hooks of its own.
    void create() override {}
    void frameTick() override {}
    void physicsStep() override {}

    int count(std::string_view op) const { return static_cast<int>(std::count(calls.begin(), calls.end(), op)); }

private:
    void placeCar(int k, sr::Vec3 at) {
        if (sr::SceneObject* old = scene().find("player")) scene().destroy(old);
        if (sr::SceneObject* car = scene().instantiate(content::carTemplate(k), at, sr::Quat{})) car->setName("player");
    }
};

struct TrackRun {
    ProvingGroundSession s;
    sr::SceneObject& script = *s.scene().find("ScriptObject");
    Scenario& race = *script.get<Scenario>();
    GarageStandIn* garage = nullptr;

    explicit TrackRun(const char* folder, bool withGarage = true) : s(1, folder, 0) {
        if (withGarage) garage = &script.add<GarageStandIn>();
        s.seconds(1.0f);
    }

    sr::SceneObject* car() { return s.scene().find("player"); }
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
    TrackRun r("sr-again");
    r.finishARun();
    ASSERT_TRUE(r.object("FinishPanel").shownSelf());
    const float split1 = r.race.bestTime1;
    ASSERT_GT(split1, 0.0f);
    sr::SceneObject* track = r.s.scene().findWithTag("Terrain");
    sr::SceneObject* oldCar = r.car();
    const int clicksBefore = r.clicks();

    r.s.tap("AgainButton");
    EXPECT_TRUE(r.fading());
    EXPECT_TRUE(ButtonManager::buttonOk) << "a fade is running";
    r.s.tap("AgainButton");
    EXPECT_EQ(r.clicks() - clicksBefore, 1);
    EXPECT_EQ(r.garage->calls, std::vector<std::string>{"select1"}) << "the same car, once";
    ASSERT_NE(r.car(), nullptr);
    EXPECT_NE(r.car(), oldCar) << "a fresh copy";

    r.s.seconds(3.0f);  // the delayed half has run
    EXPECT_EQ(r.garage->count("createDriver"), 1);
    EXPECT_FALSE(r.object("FinishPanel").shownSelf());
    EXPECT_TRUE(r.object("TimerText").shownSelf());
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
    for (bool withGarage : {true, false}) {
        SCOPED_TRACE(withGarage ? "a garage to enter" : "no garage component yet");
        testsupport::LogCapture log;
        TrackRun r("sr-garage", withGarage);
        r.finishARun();
        ASSERT_TRUE(r.object("FinishPanel").shownSelf());
        const int clicksBefore = r.clicks();

        r.s.tap("GarageButton");
        r.s.tap("GarageButton");
        r.s.tap("AgainButton");  // one action at a time
        EXPECT_EQ(r.clicks() - clicksBefore, 1);
        EXPECT_TRUE(r.fading());
        EXPECT_NE(r.s.scene().findWithTag("Terrain"), nullptr) << "nothing changes before the screen is dark";

        r.s.seconds(3.0f);
        EXPECT_EQ(r.s.scene().findWithTag("Terrain"), nullptr);
        EXPECT_EQ(r.s.scene().find("Start"), nullptr) << "the gates went with it";
        EXPECT_FALSE(r.object("FinishPanel").shownSelf());
        EXPECT_FALSE(r.object("TimerText").shownSelf());
        EXPECT_FALSE(r.object("ScreenMessage").shownSelf());
        EXPECT_FLOAT_EQ(Scenario::realTime, 0.0f);
        EXPECT_FALSE(CamMove::premPlayer) << "the camera looks for the next car";
        EXPECT_TRUE(r.race.buttonGar);
        if (withGarage) {
            EXPECT_EQ(r.garage->calls, std::vector<std::string>{"createCarGarage"});
            EXPECT_NE(r.car(), nullptr) << "the garage's car";
        } else {
            EXPECT_EQ(r.car(), nullptr);
            EXPECT_EQ(log.count("createCarGarage"), 1) << "one line says what could not be run";
        }

        // A run from the command line drives again on a course built afresh.
        r.s.run->restart();
        EXPECT_NE(r.s.scene().findWithTag("Terrain"), nullptr);
        EXPECT_TRUE(r.object("TimerText").shownSelf());
        r.s.seconds(1.0f);
        r.visit("Start");
        EXPECT_TRUE(Scenario::premSec);
    }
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
    EXPECT_EQ(r.garage->calls, std::vector<std::string>{"createCarGarage"});
    EXPECT_EQ(r.s.scene().findWithTag("Terrain"), nullptr);
    EXPECT_FALSE(r.object("TimerText").shownSelf());
    EXPECT_FALSE(r.object("FinishPanel").shownSelf());
    EXPECT_FALSE(r.s.session->engine().prefs().hasKey("bestMap0")) << "no time stored";
}

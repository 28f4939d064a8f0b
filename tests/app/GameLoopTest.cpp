// The whole road of the game, headless, played by a script through named controls
// as a person would: the menu, the garage, a car and its tuning, the track panel, the leave
// button, the run (the autopilot drives), the finish panel's "Again" and "Garage",
// and a crash that takes the player back to the garage. The game's own session and
// store, in a folder of the test's own; a second launch on that folder is a new
// process.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "app/GameSession.h"
#include "app/RunBinary.h"
#include "app/ScriptRunner.h"
#include "camera/CamMove.h"
#include "garage/Garage.h"
#include "platform/Physics.h"
#include "platform/PreferenceStore.h"
#include "platform/WheelCollider.h"
#include "state/SharedState.h"
#include "support/LogCapture.h"

namespace {

namespace fs = std::filesystem;

// From the menu into the garage: a first launch opens on the help page. The fade
// of each transition holds the buttons for about 9.4 s from the press; behind the
// menu the garage was built at 1 s and car 1 applied its tuning 2 s later.
constexpr const char* kFirstLaunchIntoTheGarage =
    "wait 0.5\n"
    "tap HelpCloseButton\n"
    "tap GameButton\n"
    "wait 9.5\n";

// Car 3 on its rear axle with a stiffer spring (the slider reads tens of kN/m),
// track 2 on the track panel, then the leave button.
constexpr const char* kGarageChoices =
    "tap CarButton3\n"
    "expect Garage.numCarGame 3\n"
    "wait 2.5\n"
    "drag CarInfoPanel 0 -200 0.5\n"
    "pick AxleDropdown 1\n"
    "slide SpringSlider 3.2\n"
    "expect SpringValue \"32000\"\n"
    "tap SelectMapButton\n"
    "wait-shown MapPanel 6\n"
    "pick MapDropdown 2\n"
    "expect MenuScript.numTarrain 2\n"
    "wait 5\n"
    "tap MapPanelClose\n"
    "wait 10\n"
    "tap LeaveGarageButton\n"
    "wait 5.1\n"
    "expect CamMove.garMode false\n";

class GameLoop : public testing::Test {
protected:
    void SetUp() override {
        resetSharedState();
        dir_ = fs::temp_directory_path() / ("sr-game-loop-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        options_.dataDir = dir_.string();
        options_.seed = 3;
        session_ = std::make_unique<app::GameSession>(options_, sr::kPreferenceFileName);
        runner_ = std::make_unique<app::ScriptRunner>(session_->engine(), session_->ui(), out_, err_);
        runner_->stepFrame = [this] {
            session_->frame();
            noteMessage();
        };
        runner_->setAutopilot = [this](bool on) { session_->autopilotOnChosenTrack(on); };
        session_->frame();  // the game's components are created, as the headless host does
    }
    void TearDown() override {
        runner_.reset();
        session_.reset();
        resetSharedState();
        fs::remove_all(dir_);
    }

    void play(const std::string& script) {
        runner_->loadText(script, "loop.script");
        ASSERT_EQ(runner_->run(), 0) << err_.str();
    }
    sr::Scene& scene() { return session_->engine().scene(); }
    const std::string& text(const char* name) { return scene().find(name)->get<sr::UiText>()->text; }
    // Screen messages since the last call, each once as it appeared.
    std::vector<std::string> takeMessages() { return std::move(messages_); }
    static bool has(const std::vector<std::string>& m, const std::string& part) {
        for (const std::string& s : m)
            if (s.find(part) != std::string::npos) return true;
        return false;
    }

    fs::path dir_;
    app::Options options_;
    std::ostringstream out_, err_;
    std::unique_ptr<app::GameSession> session_;
    std::unique_ptr<app::ScriptRunner> runner_;

private:
    void noteMessage() {
        sr::SceneObject* o = scene().find("ScreenMessage");
        const std::string& t = o->get<sr::UiText>()->text;
        if (t != lastMessage_ && t.find_first_not_of(' ') != std::string::npos) messages_.push_back(t);
        lastMessage_ = t;
    }
    std::string lastMessage_;
    std::vector<std::string> messages_;
};

TEST_F(GameLoop, GarageRunAgainAndBackKeepTheCarItsTuningAndTheTrack) {
    testsupport::LogCapture log;
    play(kFirstLaunchIntoTheGarage);
    play(kGarageChoices);
    EXPECT_EQ(scene().find("Garage"), nullptr) << "the room is gone";
    ASSERT_NE(scene().findWithTag("Terrain"), nullptr);
    EXPECT_TRUE(scene().find("PedalPanel")->shown());

    play("autopilot on\nwait-shown FinishPanel 200\n");
    std::vector<std::string> first = takeMessages();
    EXPECT_TRUE(has(first, "Check point 5: ")) << "all five checkpoints passed";
    EXPECT_FALSE(has(first, ": +") || has(first, ": -")) << "nothing to compare with yet";
    EXPECT_EQ(text("BestTimeLine"), "First race.");
    EXPECT_TRUE(session_->engine().prefs().hasKey("bestMap2")) << "the first time on track 2 is stored";

    // Again: the same car on the same track, and the splits now compare.
    play("tap AgainButton\nwait 3.1\nexpect Scenario.realTime 0\nautopilot on\nwait-shown FinishPanel 200\n");
    std::vector<std::string> second = takeMessages();
    for (int n = 1; n <= 5; ++n) {
        const std::string prefix = "Check point " + std::to_string(n) + ": ";
        EXPECT_TRUE(has(second, prefix + "+") || has(second, prefix + "-")) << prefix << "compares with the first run";
    }
    EXPECT_EQ(text("BestTimeLine").rfind("Best time", 0), 0u) << text("BestTimeLine");

    // Garage: rebuilt around car 3, whose rear axle has the stored spring.
    play("tap GarageButton\nwait 3.1\nexpect CamMove.garMode true\nexpect Garage.numCarGame 3\n"
         "wait 2.5\npick AxleDropdown 1\nexpect SpringValue \"32000\"\n");
    EXPECT_NE(scene().find("Garage"), nullptr);
    EXPECT_EQ(scene().findWithTag("Terrain"), nullptr);
    EXPECT_FALSE(scene().find("PedalPanel")->shown());
    for (const char* wheel : {"player/wheels/BL", "player/wheels/BR"}) {
        sr::SceneObject* w = scene().find(wheel);
        ASSERT_NE(w, nullptr) << wheel;
        EXPECT_FLOAT_EQ(w->get<sr::WheelCollider>()->suspensionSpring.spring, 32000.0f) << wheel;
    }
    EXPECT_FLOAT_EQ(scene().find("player/wheels/FL")->get<sr::WheelCollider>()->suspensionSpring.spring, 25000.0f)
        << "the front axle keeps the default";
    EXPECT_EQ(session_->engine().faultCount(), 0) << "no content fault on the whole road";

    // A new launch on the same data: the rear spring of car 3 and the last track driven.
    runner_.reset();
    session_.reset();
    const fs::path script = dir_ / "again.script";
    std::ofstream(script) << "wait 0.5\nexpect MenuScript.numTarrain 2\ntap GameButton\nwait 9.5\n"
                             "tap CarButton3\nwait 2.5\n"
                             "pick AxleDropdown 1\nexpect SpringValue \"32000\"\n"
                             "pick AxleDropdown 0\nexpect SpringValue \"25000\"\n";
    const apptest::RunResult r =
        apptest::run("--headless --seed 4 --data-dir '" + dir_.string() + "' --script '" + script.string() + "'", 120);
    EXPECT_EQ(r.status, 0) << r.out;
}

// Turned over after the Start gate (as a bad landing leaves a car): warned, given
// up by the watch, and back in a garage built again, with no time stored.
TEST_F(GameLoop, ACarTurnedOverOnTheTrackGoesBackToARebuiltGarageStoringNothing) {
    testsupport::LogCapture log;
    play(kFirstLaunchIntoTheGarage);
    play(kGarageChoices);
    play("autopilot on\nwait 8\nexpect Scenario.rasingOn true\nexpect Scenario.premSec true\nautopilot off\n");
    sr::SceneObject* car = scene().find("player");
    ASSERT_NE(car, nullptr);
    car->placement().setPosition(car->placement().position() + sr::Vec3{0, 1.5f, 0});
    car->placement().setRotation(car->placement().rotation() * sr::Quat::euler(0, 0, 180));
    auto* body = car->get<sr::Body>();
    body->setVelocity({});
    body->setAngularVelocity({});
    body->syncFromPlacement();
    takeMessages();

    play("wait 32\n");  // the first look within 9 s, the give-up 10 to 19 s later, the return 3 s on
    const std::vector<std::string> warned = takeMessages();
    std::string all;
    for (const std::string& m : warned) all += m + "|";
    // The throttle lever stays where the autopilot left it, so the same look finds
    // the car stuck as well, and that warning is the one left on the screen.
    EXPECT_TRUE(has(warned, "Have you finished?") || has(warned, "Problem?")) << all;
    play("expect CamMove.garMode true\nexpect Scenario.premSec false\nexpect Garage.numCarGame 3\n");
    EXPECT_NE(scene().find("Garage"), nullptr) << "the garage is built again";
    EXPECT_EQ(scene().findWithTag("Terrain"), nullptr);
    sr::SceneObject* fresh = scene().find("player");
    ASSERT_NE(fresh, nullptr);
    EXPECT_GT((fresh->placement().rotation() * sr::Vec3{0, 1, 0}).y, 0.9f) << "a fresh car, on its wheels";
    EXPECT_FALSE(scene().find("FinishPanel")->shown());
    EXPECT_FALSE(scene().find("TimerText")->shown());
    EXPECT_FALSE(session_->engine().prefs().hasKey("bestMap2")) << "no time stored";
    EXPECT_EQ(session_->engine().faultCount(), 0);
}

}  // namespace

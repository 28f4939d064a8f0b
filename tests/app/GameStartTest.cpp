// The game without a course on the command line opens on its menu, headless as
// in a window (a first launch with the help page over it), and "Game" leads to
// the garage with car 1, which can be played through its controls. A run from
// the command line goes straight to the car at the start: no menu, no help page,
// no start-up fade, and its race controls take the first touch.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

#include "app/CourseRun.h"
#include "app/DeviceControls.h"
#include "app/GameSession.h"
#include "app/RunBinary.h"
#include "app/WindowRun.h"
#include "content/ui/ScreenFades.h"
#include "platform/PreferenceStore.h"
#include "platform/sdl/DeviceEvents.h"
#include "state/SharedState.h"
#include "support/ProvingGroundSession.h"

namespace fs = std::filesystem;

namespace {

struct TempDir {
    fs::path path = fs::temp_directory_path() / ("sr-game-start-" + std::to_string(::getpid()));
    TempDir() { fs::create_directories(path); }
    ~TempDir() { fs::remove_all(path); }
};

}  // namespace

TEST(GameStart, HeadlessTheGarageIsBuiltAndLeftForARun) {
    TempDir dir;
    const fs::path script = dir.path / "garage.script";
    std::ofstream(script) << "wait 0.5\n"
                             "tap HelpCloseButton\n"  // a first launch opens on the help page
                             "tap GameButton\n"
                             "wait 9.5\n"
                             "expect Garage.numCarGame 1\n"
                             "expect CamMove.garMode true\n"
                             "expect LeaveGarageLabel \"Here goes!\"\n"
                             "tap CarButton2\n"
                             "expect Garage.numCarGame 2\n"
                             "wait 2.5\n"
                             "tap LeaveGarageButton\n"
                             "wait 5.5\n"
                             "expect CamMove.garMode false\n"
                             "expect Garage.numCarGame 2\n";
    const apptest::RunResult r =
        apptest::run("--headless --seed 3 --data-dir '" + (dir.path / "data").string() + "' --script '" + script.string() + "'", 120);
    EXPECT_EQ(r.status, 0) << r.out;
}

TEST(GameStart, HeadlessTheGarageRunsWithoutAFault) {
    TempDir dir;
    const apptest::RunResult r = apptest::run("--headless --seed 3 --quit-after 6 --data-dir '" + (dir.path / "data").string() + "'", 120);
    EXPECT_EQ(r.status, 0) << r.out;
}

// With no option either host opens on the menu; a first launch puts the help page
// over it, and a returning one does not.
TEST(GameStart, BothHostsOpenOnTheMenuWithTheHelpPageOnAFirstLaunchOnly) {
    std::optional<apptest::EnvVar> driver;
    std::string why;
    std::vector<std::string> hosts{"--headless "};
    if (apptest::windowCanOpen(driver, &why)) hosts.push_back("");
    else std::cout << "window not tested: " << why << "\n";
    for (const std::string& host : hosts) {
        SCOPED_TRACE(host.empty() ? "window" : "headless");
        TempDir dir;
        const std::string data = " --data-dir '" + (dir.path / "data").string() + "'";
        const fs::path first = dir.path / "first.script";
        std::ofstream(first) << "wait-shown MenuScreen 0\n"
                                "wait-shown HelpPanel 0\n"
                                "wait-shown GameButton 0\n"
                                "expect GameLabel \"Game\"\n"
                                "tap HelpCloseButton\n"
                                "quit\n";
        apptest::RunResult r = apptest::run(host + "--seed 3 --script '" + first.string() + "'" + data, 120);
        EXPECT_EQ(r.status, 0) << r.out;

        const fs::path again = dir.path / "again.script";
        std::ofstream(again) << "wait-shown MenuScreen 0\n"
                                "wait 0.5\n"
                                "wait-shown HelpPanel 0\n"  // must fail: no help on a returning launch
                                "quit\n";
        r = apptest::run(host + "--seed 3 --script '" + again.string() + "'" + data, 120);
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_NE(r.out.find("\"HelpPanel\" was not shown"), std::string::npos) << r.out;
    }
}

// The menu's first frames, under the start-up fade and before the garage is
// built behind them, show none of a run's controls or readouts.
TEST(GameStart, TheMenusFirstFramesShowNoRaceControls) {
    resetSharedState();
    TempDir dir;
    app::Options o;
    o.dataDir = (dir.path / "data").string();
    o.seed = 3;
    {
        app::GameSession session(o, sr::kPreferenceFileName);
        for (int frame = 1; frame <= 30; ++frame) {  // half a second
            session.frame();
            if (frame != 1 && frame != 30) continue;
            SCOPED_TRACE("frame " + std::to_string(frame));
            ASSERT_TRUE(session.engine().scene().find(app::kMenuScreenName)->shown());
            for (const char* name :
                 {"PedalPanel", "SpeedDial", "SteeringSlider", "CameraModeButton", "TimerText", "ScreenMessage"}) {
                const sr::SceneObject* control = session.engine().scene().find(name);
                ASSERT_NE(control, nullptr) << name;
                EXPECT_FALSE(control->shown()) << name;
            }
        }
    }
    resetSharedState();
}

// A first launch straight into a run from the command line, on the proving ground
// and on a track: nothing of the menu over the car, and the race controls take a tap.
TEST(GameStart, ACommandLineRunOpensOnTheCarWithNoMenuOverIt) {
    for (std::optional<int> track : {std::optional<int>(), std::optional<int>(0)}) {
        SCOPED_TRACE(track ? "track 0" : "proving ground");
        testsupport::ProvingGroundSession s(1, "sr-cli-no-menu", track);
        ASSERT_NE(s.scene().find(app::kMenuScreenName), nullptr) << "the menu is in the scene";
        for (const char* name : {app::kMenuScreenName, "HelpPanel"})
            EXPECT_FALSE(s.scene().find(name)->shown()) << name;
        EXPECT_EQ(s.scene().find(content::kStartFadeImageName), nullptr) << "no start-up fade over the start";
        s.frames(2);
        sr::UiControl* gas = s.session->ui().control("GasPedal");
        ASSERT_NE(gas, nullptr);
        EXPECT_EQ(s.session->ui().hitTest(s.centre("GasPedal")), gas) << "a tap on the gas reaches it";
        EXPECT_TRUE(s.scene().find("PedalPanel")->shown());
    }
}

// Escape (a phone's back button) on the menu: the open card closes first, the
// game quits only when none is open.
TEST(GameStart, EscapeClosesTheMenusOpenCardBeforeItQuits) {
    resetSharedState();
    TempDir dir;
    app::Options options;
    options.dataDir = (dir.path / "data").string();
    options.seed = 3;
    app::GameSession session(options, sr::kPreferenceFileName);
    app::DeviceControls devices(session.engine(), session.ui());
    sr::Scene& scene = session.engine().scene();
    auto frame = [&] {
        devices.update(app::GameSession::kFrame);
        session.frame();
    };
    auto escape = [&] {
        devices.key(sr::sdl::Key::Escape, true);
        frame();
        frame();
        devices.key(sr::sdl::Key::Escape, false);
        frame();
    };
    auto tap = [&](const char* name) {
        sr::UiControl* c = session.ui().control(name);
        ASSERT_NE(c, nullptr) << name;
        const sr::Vec2 p = c->object().get<sr::UiRect>()->screenRect().center();
        session.ui().pointerDown(1, p);
        session.ui().pointerUp(1, p);
        frame();
        frame();
    };
    for (int i = 0; i < 30; ++i) frame();
    ASSERT_TRUE(scene.find("HelpPanel")->shown()) << "a first launch opens on the help page";

    escape();
    EXPECT_FALSE(scene.find("HelpPanel")->shown());
    EXPECT_FALSE(session.engine().app().quitRequested());
    for (const char* opens : {"SettingButton", "RatingButton"}) {
        SCOPED_TRACE(opens);
        tap(opens);
        const char* panel = std::string(opens) == "SettingButton" ? "SettingPanel" : "RatingPanel";
        ASSERT_TRUE(scene.find(panel)->shown());
        escape();
        EXPECT_FALSE(scene.find(panel)->shown());
        EXPECT_FALSE(session.engine().app().quitRequested());
    }
    escape();
    EXPECT_TRUE(session.engine().app().quitRequested()) << "nothing open: back quits";
    resetSharedState();
}

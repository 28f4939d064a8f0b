// The script runner plays the real game scene through its named controls.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

#include "app/ScriptRunner.h"
#include "content/GameScene.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Ui.h"
#include "race/Scenario.h"
#include "state/SharedState.h"

namespace {

// Plays small scripts on an assembled game scene and checks the status run() returns, the text
// printed to `out` and the messages left in `err`. SetUp gives each test its own engine, UI and
// scene, already one frame old, and play() loads a text under the name t.script and runs it there.
// Scene and streams live through the whole test, so a second play() continues where the first
// stopped. A counting variant swaps the runner's frame step to show how many frames a command
// took.
struct Game : testing::Test {
    sr::Engine engine;
    sr::UiSystem ui{engine};
    std::ostringstream out, err;
    app::ScriptRunner runner{engine, ui, out, err};
    void SetUp() override {
        // Comes before assembleGame, so that the scene is not put together over what an earlier
        // test in this process left behind.
        resetSharedState();
        sr::setLogToStderr(false);
        engine.addSystem(&ui);
        content::assembleGame(engine);
        engine.frame(1.0f / 60);
    }
    void TearDown() override { sr::setLogToStderr(true); }
    int play(const std::string& text) {
        runner.loadText(text, "t.script");
        return runner.run();
    }
};

}  // namespace

TEST(ScriptWords, QuotesHoldSpacesAndHashesStartComments) {
    std::string error;
    auto w = app::ScriptRunner::tokenize(R"(expect FinishTitle "Really got there? Race" # note)", &error);
    // The quoted title is one word without its quotes, and the text from # on adds no fourth.
    ASSERT_EQ(w.size(), 3u);
    EXPECT_EQ(w[2], "Really got there? Race");
    app::ScriptRunner::tokenize(R"(expect X "open)", &error);
    EXPECT_FALSE(error.empty());
}

TEST_F(Game, PrintsTextsAndFieldsAndWaitsGameTime) {
    Scenario* race = engine.scene().find("ScriptObject")->get<Scenario>();
    // The next test leaves this call out, and there expecting premSec to be true fails.
    race->startMove();
    EXPECT_EQ(play("wait 1.5\nprint TimerText\nprint Scenario.premSec\nexpect ScreenMessage \"Here goes!\"\n"), 0)
        << err.str();
    // Ninety 1/60 s frames sum to a hair under 1.5 in floats; the timer truncates.
    EXPECT_NE(out.str().find("TimerText: 1.49"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("Scenario.premSec: true"), std::string::npos);
}

TEST_F(Game, AFailedExpectationNamesItsLine) {
    EXPECT_EQ(play("wait 0.1\n\n# a comment\nexpect Scenario.premSec true\nwait 1\n"), 1);
    EXPECT_NE(err.str().find("t.script:4:"), std::string::npos) << err.str();
}

TEST_F(Game, FieldExpectationsCompareValuesAndRefuseWhatIsNoValue) {
    Scenario::res = 12.5f;
    // 12.50 matches 12.5f because the comparison is by value, not by spelling.
    EXPECT_EQ(play("expect Scenario.res 12.50\nexpect Scenario.pos (0,0,0)\n"), 0) << err.str();
    EXPECT_EQ(play("expect Scenario.premSec maybe\n"), 1);
    EXPECT_NE(err.str().find("\"maybe\" is not a value of Scenario.premSec"), std::string::npos) << err.str();
}

TEST_F(Game, UnknownCommandsAndControlsFail) {
    EXPECT_EQ(play("fly away\n"), 1);
    EXPECT_NE(err.str().find("unknown command"), std::string::npos);
    err.str("");
    // The finish panel is hidden until a finish, so its buttons cannot be tapped.
    EXPECT_EQ(play("tap AgainButton\n"), 1);
    EXPECT_NE(err.str().find("AgainButton"), std::string::npos);
    err.str("");
    EXPECT_EQ(play("autopilot on\n"), 1);
}

TEST_F(Game, WaitShownAndWaitHiddenGiveUpAfterTheirLimit) {
    EXPECT_EQ(play("wait-shown FinishPanel 0.5\n"), 1);
    EXPECT_NE(err.str().find("FinishPanel"), std::string::npos);
    // A name no control bears counts as hidden, so a misspelt one passes wait-hidden.
    EXPECT_EQ(play("wait-hidden FinishPanel 0.5\nwait-hidden NoSuchThing 0.5\n"), 0) << err.str();
    err.str("");
    engine.scene().find("ScriptObject")->get<Scenario>()->finishMove();
    EXPECT_EQ(play("wait-shown FinishPanel 0.5\n"), 0) << err.str();
    EXPECT_EQ(play("wait-hidden FinishPanel 0.5\n"), 1);
    EXPECT_NE(err.str().find("\"FinishPanel\" was still shown within 0.5 s"), std::string::npos) << err.str();
}

namespace {

// The runner's frames, counted; a run that goes on past the budget throws out of it.
struct CountedGame : Game {
    long stepped = 0;
    static constexpr long kBudget = 600;
    void SetUp() override {
        Game::SetUp();
        runner.stepFrame = [this] {
            // Throws before the 601st frame, so 600 frames (10 s of game time) may pass; the count
            // runs on over several play() calls unless the test resets it.
            if (++stepped > kBudget) throw std::runtime_error("the command ran on past its budget");
            engine.frame(1.0f / 60);
        };
    }
    // The one line the runner wrote, and that it holds no control character.
    std::string oneLine() const {
        std::string e = err.str();
        // The first newline must also be the last character. With empty text both sides are npos
        // and this passes, so callers also look for the words they expect.
        EXPECT_EQ(e.find('\n'), e.size() - 1) << "one line: " << e;
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and would
        // fail as control characters.
        for (char c : e) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << "raw byte in: " << e;
        return e;
    }
};

}  // namespace

TEST_F(CountedGame, DurationsOutsideARunsRangeFailBeforeAnyFrame) {
    // Each would run no frame and succeed, or wait (nearly) for ever.
    for (const char* line : {"wait 1e30", "wait inf", "wait nan", "wait -1", "wait 86401",
                             "wait-shown FinishPanel 524288", "wait-shown FinishPanel inf", "wait-hidden BlackImage inf",
                             "drag SteeringSlider 10 0 inf", "slide SteeringSlider 0.5 nan", "tilt nan",
                             "slide SteeringSlider inf"}) {
        SCOPED_TRACE(line);
        stepped = 0;
        err.str("");
        int status = 0;
        EXPECT_NO_THROW(status = play(std::string(line) + "\n"));
        EXPECT_EQ(status, 1);
        EXPECT_EQ(stepped, 0);
        EXPECT_EQ(oneLine().rfind("t.script:1: ", 0), 0u) << err.str();
    }
    EXPECT_EQ(play("wait 0.5\n"), 0) << err.str();
    // 0.5 s at 60 frames a second; the last refused line left the count at 0.
    EXPECT_EQ(stepped, 30);
}

TEST_F(CountedGame, OnlyATextFileOfSaneSizeIsAScript) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("sr-scripts-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    auto write = [&](const char* name, const std::string& bytes) {
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the path is used. Binary mode keeps line ends as given.
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return (dir / name).string();
    };
    struct Case {
        std::string path;
        const char* mentions;
    };
    // Columns count bytes from 1: four bytes of "tap " put 0x1B in column 5. The 0x7F literal is
    // split so that its hex escape does not swallow the E, and its length of 9 is given because
    // the bytes end in two NULs. 0xC2 0x9B is well-formed UTF-8 but encodes a control character,
    // so it is refused while the Russian text below passes.
    const Case cases[] = {
        {dir.string(), "is a folder"},
        {"/dev/zero", "longer than 1 MiB"},                     // read to the cap, no further
        {write("long.script", std::string(app::kMaxScriptBytes + 1, '#')), "longer than 1 MiB"},
        {write("escape.script", "wait 0.1\ntap \x1b[31mRed\x07\n"), ":2: not a text script (byte 0x1B in column 5)"},
        {write("binary.script", std::string("\x7f" "ELF\x02\x01\x01\0\0", 9)), ":1: not a text script (byte 0x7F"},
        {write("latin1.script", "expect ScreenMessage \"caf\xe9\"\n"), "(byte 0xE9 in column 26)"},
        {write("c1.script", "print \xc2\x9b" "2J\n"), "(byte 0xC2 in column 7)"},
        {dir.string() + "/missing.script", "cannot read the script"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        err.str("");
        EXPECT_FALSE(runner.loadFile(c.path));
        // After a failed load, run() must return 1 without stepping a frame or adding a second
        // line to err.
        EXPECT_EQ(runner.run(), 1);
        EXPECT_EQ(stepped, 0);
        EXPECT_NE(oneLine().find(c.mentions), std::string::npos) << err.str();
    }
    // A script that fits, Russian text and Windows line ends included, runs.
    std::string ok = write("ok.script", "wait 0.1\r\nexpect Scenario.premSec false # \xd0\x9f\xd1\x80\xd0\xb8\r\n");
    err.str("");
    EXPECT_TRUE(runner.loadFile(ok));
    EXPECT_EQ(runner.run(), 0) << err.str();
    fs::remove_all(dir);
}

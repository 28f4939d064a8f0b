// The script runner plays the real game scene through its named controls.
#include <gtest/gtest.h>

#include <sstream>

#include "app/ScriptRunner.h"
#include "content/GameScene.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Ui.h"
#include "race/Scenario.h"
#include "state/SharedState.h"

namespace {

struct Game : testing::Test {
    sr::Engine engine;
    sr::UiSystem ui{engine};
    std::ostringstream out, err;
    app::ScriptRunner runner{engine, ui, out, err};
    void SetUp() override {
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
    ASSERT_EQ(w.size(), 3u);
    EXPECT_EQ(w[2], "Really got there? Race");
    app::ScriptRunner::tokenize(R"(expect X "open)", &error);
    EXPECT_FALSE(error.empty());
}

TEST_F(Game, PrintsTextsAndFieldsAndWaitsGameTime) {
    Scenario* race = engine.scene().find("ScriptObject")->get<Scenario>();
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

TEST_F(Game, WaitShownGivesUpAfterItsLimit) {
    EXPECT_EQ(play("wait-shown FinishPanel 0.5\n"), 1);
    EXPECT_NE(err.str().find("FinishPanel"), std::string::npos);
    err.str("");
    engine.scene().find("ScriptObject")->get<Scenario>()->finishMove();
    EXPECT_EQ(play("wait-shown FinishPanel 0.5\n"), 0) << err.str();
}

// Creation: texts connected, panel hidden, labels set, last track restored.
#include <gtest/gtest.h>

#include "menu/MenuScript.h"
#include "support/RaceScene.h"

using racetest::LogCapture;
using racetest::RaceScene;

// Both the static flag and the dropdown start from values creation must overwrite: true and 4. Had
// they started at false and 0, the checks would pass even if begin() touched neither.
TEST(ScenarioCreation, AFreshStoreSelectsTheFirstTrack) {
    RaceScene s;
    Scenario::rasingOn = true;
    s.trackDropdown.setValueWithoutNotify(4);
    s.begin();
    EXPECT_EQ(MenuScript::numTarrain, 0);
    EXPECT_EQ(s.trackDropdown.value(), 0);
    EXPECT_FALSE(Scenario::rasingOn);
    EXPECT_FALSE(s.panel.shownSelf());
    EXPECT_EQ(s.againLabel.text, "Again");
}

TEST(ScenarioCreation, RestoresTheLastBuiltTrackWithoutAPick) {
    RaceScene s;
    s.engine.prefs().setInt("numberMap", 3);
    int picks = 0;
    // The listener is attached before begin(), so a notification sent while the stored 3 is being
    // restored would be counted. Creation has to set the dropdown without raising onValueChanged.
    s.trackDropdown.onValueChanged.add([&](int) { ++picks; });
    s.begin();
    EXPECT_EQ(MenuScript::numTarrain, 3);
    EXPECT_EQ(s.trackDropdown.value(), 3);
    EXPECT_EQ(picks, 0) << "restoring the choice is not the player's pick";
}

TEST(ScenarioCreation, ADamagedTrackIndexFallsBackToTheFirstTrack) {
    RaceScene s;
    LogCapture log;
    s.engine.prefs().setInt("numberMap", 17);
    s.begin();
    EXPECT_EQ(MenuScript::numTarrain, 0);
    EXPECT_EQ(log.count("\"numberMap\" 17"), 1);
}

TEST(ScenarioCreation, RussianLabelsAtCreation) {
    RaceScene s;
    MenuScript::lng = 1;
    s.begin();
    EXPECT_EQ(s.garageLabel.text, "Гараж");
    EXPECT_EQ(s.trackCaption.text, "Рейтинг трассы");
}

TEST(ScenarioCreation, AMissingTextIsReportedOnceAndTheRaceGoesOn) {
    RaceScene s;
    LogCapture log;
    s.scenario.screenText = nullptr;
    s.scenario.panelFinish = nullptr;
    s.begin();
    EXPECT_EQ(log.count("screenText is not assigned"), 1);
    EXPECT_EQ(log.count("panelFinish is not assigned"), 1);

    s.scenario.startMove();
    // This value does not survive: startMove() has the timer running, so the 5 s of frames below
    // replace it, and the finish line reads 5, not 3.
    Scenario::res = 3.0f;
    s.scenario.point1();
    s.engine.runFor(5.0f, 0.25f);
    s.scenario.finishMove();
    EXPECT_EQ(s.runLine.text, "Check-in time: 5");
    // The two lines are those from creation, one for each null field. point1() and finishMove()
    // both reach for the missing objects and must add nothing.
    EXPECT_EQ(log.count("content error"), 2) << "no further lines while racing";
    EXPECT_EQ(s.engine.faultCount(), 0);
}

TEST(ScenarioCreation, AScriptObjectWithoutDriverControlsIsReportedOnce) {
    sr::Engine engine;
    // Scenario's state is static and outlives a test. This scene is built by hand without
    // RaceScene, so the state is reset here and again at the end.
    resetSharedState();
    LogCapture log;
    sr::SceneObject& script = engine.scene().create("ScriptObject");
    Scenario& scenario = script.add<Scenario>();
    scenario.scriptObj = &script;
    engine.frame(1.0f / 60.0f);

    Scenario::res = 4.0f;
    scenario.point1();
    scenario.point2();
    scenario.finishMove();
    EXPECT_EQ(log.count("scriptObj carries no ButtonManager"), 1);
    EXPECT_EQ(log.count("no ButtonManager on \"ScriptObject\""), 1);
    EXPECT_EQ(engine.faultCount(), 0);
    resetSharedState();
}

TEST(ScenarioCreation, WithoutTheTrackPanelCreationIsQuiet) {
    RaceScene s;
    LogCapture log;
    s.engine.prefs().setInt("numberMap", 2);
    s.scenario.dropMap = nullptr;
    s.scenario.roadT = nullptr;
    s.begin();
    EXPECT_EQ(MenuScript::numTarrain, 2);
    // GoogleTest evaluates the streamed part only when the check fails, so front() is called only
    // when lines holds an entry.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

// The screen message: start call, life time, warnings, race display switches.
#include <gtest/gtest.h>

#include "menu/MenuScript.h"
#include "support/RaceScene.h"

using racetest::RaceScene;

namespace {
constexpr float kFrame = 0.25f;  // exact in binary, so the 3.5 s boundary falls on a frame
}

TEST(ScenarioMessages, StartCallsInTheCurrentLanguage) {
    // 7 stands for no language of its own; it checks that a nonzero value falls to Russian and not
    // to an empty text.
    for (int lng : {0, 1, 7}) {
        RaceScene s;
        MenuScript::lng = lng;
        s.begin();
        s.scenario.startMove();
        EXPECT_EQ(s.screen.text, lng ? "Погнали!" : "Here goes!");
        EXPECT_EQ(s.screen.color, sr::Color::green());
        EXPECT_EQ(s.lastSound()->name, "bells");
        EXPECT_TRUE(Scenario::premSec);
    }
}

TEST(ScenarioMessages, ACheckpointMessageGoesAtTheFirstTickAfterItsLifeTime) {
    RaceScene s;
    s.engine.frame(kFrame);
    const float t = s.engine.clock().now();
    Scenario::res = 12.0f;
    s.scenario.point1();

    // These 14 frames of 0.25 s end exactly at t + 3.5. The message is cleared only when the clock
    // is past that moment, so it is still shown here and goes one frame later.
    s.engine.runFor(3.5f, kFrame);  // now == t + 3.5: not yet later
    EXPECT_EQ(s.screen.text, "Check point 1: 12");
    EXPECT_FLOAT_EQ(s.engine.clock().now(), t + 3.5f);
    s.engine.frame(kFrame);
    EXPECT_EQ(s.screen.text, "");
    EXPECT_EQ(s.screen.color, sr::Color::white()) << "the colour stays";
    EXPECT_FALSE(Scenario::premText);
}

TEST(ScenarioMessages, ANewerWarningRestartsTheLifeTime) {
    RaceScene s;
    s.engine.frame(kFrame);
    Scenario::res = 12.0f;
    s.scenario.point1();
    s.engine.runFor(2.0f, kFrame);
    Scenario::message = "Have you finished?";
    // The warning replaces the checkpoint text 2 s into its life, so it must last until t + 5.5.
    // If the first message's deadline still held, the text would vanish just after t + 3.5.
    s.scenario.textWiev();

    s.engine.runFor(3.5f, kFrame);  // t + 5.5
    EXPECT_EQ(s.screen.text, "Have you finished?");
    EXPECT_EQ(s.screen.color, sr::Color::red());
    s.engine.frame(kFrame);
    EXPECT_EQ(s.screen.text, "");
}

TEST(ScenarioMessages, WhiteWarning) {
    RaceScene s;
    s.begin();
    Scenario::message = "Problem?";
    // gh() and textWiev() both show Scenario::message; this one in white, the other in red.
    s.scenario.gh();
    EXPECT_EQ(s.screen.text, "Problem?");
    EXPECT_EQ(s.screen.color, sr::Color::white());
    EXPECT_TRUE(Scenario::premText);
}

TEST(ScenarioMessages, RaceDisplaySwitches) {
    RaceScene s;
    s.begin();
    s.scenario.startMove();
    s.scenario.offSec();
    EXPECT_FALSE(s.timer.object().shownSelf());
    EXPECT_FALSE(s.screen.object().shownSelf());
    // 4 s is longer than the 3.5 s life time, so the start call runs out while its object is
    // hidden.
    s.engine.runFor(4.0f, kFrame);
    EXPECT_EQ(s.screen.text, "") << "a hidden message still expires";

    s.scenario.onSec();
    EXPECT_TRUE(s.timer.object().shownSelf());
    EXPECT_TRUE(s.screen.object().shownSelf());
    // onSec() writes its own starting texts. The run has gone on for 4 s by now, so the "0" is not
    // the timer's reading, and the message becomes a single space, not an empty text.
    EXPECT_EQ(s.timer.text, "0");
    EXPECT_EQ(s.screen.text, " ");
}

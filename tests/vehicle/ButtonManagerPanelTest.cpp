// Creation of the driver controls, and the steering-sensitivity panel.
#include <gtest/gtest.h>

#include "support/ControlsScene.h"
#include "menu/MenuScript.h"
#include "platform/PreferenceStore.h"

using controlstest::ControlsScene;

TEST(ButtonManagerCreation, SetsTheDisplayHidesThePanelAndStartsAnEmptyRedBar) {
    ControlsScene s;
    s.frame();
    const sr::Display& d = s.engine.display();
    EXPECT_TRUE(d.neverSleep);
    EXPECT_EQ(d.targetFrameRate, 60);
    EXPECT_EQ(d.vSyncCount, 1);
    EXPECT_FALSE(s.named("SensitivityPanel").shownSelf());
    EXPECT_EQ(s.widget<sr::UiImage>("ThrottleBar").color, sr::Color::bytes(255, 0, 0, 255));
    EXPECT_FLOAT_EQ(s.barHeight(), 0.0f);
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(s.log.lines.empty()) << s.log.lines.front();
}

// A scene without the race controls (the race component's own scenes) still
// drives: the pedals work, and what is missing is reported when it is needed.
TEST(ButtonManagerCreation, MissingControlsAreReportedOnceEachWhenUsedAndTheGameGoesOn) {
    ControlsScene s;
    // Cleared before the first frame, so creation itself already has to cope with the missing
    // controls.
    s.buttons->poloska = nullptr;
    s.buttons->panelSet = nullptr;
    s.buttons->MySlider = nullptr;
    s.buttons->percep = nullptr;
    s.frames(3);
    EXPECT_TRUE(s.log.lines.empty()) << s.log.lines.front();  // no bar is simply no bar

    s.buttons->buttonForvard();
    s.frames(3);
    // The second round repeats every call, so a message that was not limited to one report would
    // be counted twice below.
    for (int twice = 0; twice < 2; ++twice) {
        s.buttons->ValueChangeSlaider();
        s.buttons->setSlider();
        s.buttons->setOpen();
        s.buttons->setPercep();
        s.buttons->setClose();
    }
    EXPECT_EQ(s.log.count("no panelSet"), 1);
    EXPECT_EQ(s.log.count("no MySlider"), 1);
    EXPECT_EQ(s.log.count("no percep"), 1);
    // Three in total also shows that the missing poloska is never reported, even with the gas
    // moving the level it would display.
    EXPECT_EQ(s.log.lines.size(), 3u);
    EXPECT_GT(ButtonManager::currentLvl, 0.0f);  // the pedals still drive
    EXPECT_EQ(s.engine.faultCount(), 0);
}

struct PanelTextCase {
    // Of the values tried, 0 gives English, while 1 and 7 both give Russian, so a number beyond
    // the first two still gets readable text.
    int lng;
    const char* caption;
    const char* low;
    const char* high;
};

class SensitivityPanelTexts : public ::testing::TestWithParam<PanelTextCase> {};

TEST_P(SensitivityPanelTexts, AreWrittenInTheLanguageOfTheMomentItOpens) {
    const PanelTextCase& c = GetParam();
    ControlsScene s;
    s.frame();
    // Changed after creation and before the tap: captions written once at creation would still be
    // in the earlier language and fail here.
    MenuScript::lng = c.lng;
    s.tap("SensitivityButton");
    EXPECT_TRUE(s.named("SensitivityPanel").shown());
    EXPECT_EQ(s.widget<sr::UiText>("SensitivityCaption").text, c.caption);
    EXPECT_EQ(s.widget<sr::UiText>("SensitivityLow").text, c.low);
    EXPECT_EQ(s.widget<sr::UiText>("SensitivityHigh").text, c.high);
}

INSTANTIATE_TEST_SUITE_P(Languages, SensitivityPanelTexts,
                         ::testing::Values(PanelTextCase{0, "Steering Sensitivity", "Low", "High"},
                                           PanelTextCase{1, "Чувствительность руля", "Низкая", "Высокая"},
                                           PanelTextCase{7, "Чувствительность руля", "Низкая", "Высокая"}));

TEST(SensitivityPanel, OpensOnTheCurrentSensitivityAndStoresOnlyWhatThePlayerSets) {
    ControlsScene s;
    s.frame();
    // Set directly after creation, so the slider can show 1.4 only if opening the panel copies the
    // current value into it.
    ButtonManager::perception = 1.4f;
    s.tap("SensitivityButton");
    // Opening moves the slider from code, not by a finger, and that move must not write the "perc"
    // preference.
    EXPECT_FLOAT_EQ(s.widget<sr::UiSlider>("SensitivitySlider").value(), 1.4f);
    EXPECT_FALSE(s.engine.prefs().hasKey("perc"));  // opening is not a change
    ASSERT_EQ(s.named("Canvas").get<sr::AudioSource>()->oneShots().size(), 1u);  // the click

    // A finger slides to the high end.
    s.ui.pointerDown(3, s.sliderPoint("SensitivitySlider", 2.0f));
    s.ui.pointerUp(3, s.sliderPoint("SensitivitySlider", 2.0f));
    s.frame();
    // The slider runs in units of the sensitivity itself, so its point for 2.0 sets perception to
    // 2 with no conversion, and the same number is stored.
    EXPECT_FLOAT_EQ(ButtonManager::perception, 2.0f);
    EXPECT_FLOAT_EQ(s.engine.prefs().getFloat("perc"), 2.0f);

    s.tap("SensitivityClose");
    EXPECT_FALSE(s.named("SensitivityPanel").shown());
    // One-shots add up over the test: one click for opening and one for closing. The drag in
    // between adds none.
    EXPECT_EQ(s.named("Canvas").get<sr::AudioSource>()->oneShots().size(), 2u);
}

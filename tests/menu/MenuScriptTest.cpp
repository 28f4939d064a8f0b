// The main menu driven by its named controls: first and returning launches
// (damaged settings included), language and quality, the transitions to the
// garage and back with the music, the help pages, the steering modes with the
// on-screen control they place, the records table, and quitting.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/ScriptRunner.h"

#include "menu/MenuScript.h"
#include "platform/Application.h"
#include "platform/gl/UiPainter.h"
#include "platform/PreferenceStore.h"
#include "state/PrefKeys.h"
#include "support/MenuScene.h"
#include "support/StoreFolder.h"
#include "support/TextFixture.h"
#include "vehicle/ButtonManager.h"

namespace {

using menutest::MenuScene;
using sr::LightShadows;
using sr::ShadowResolution;

// One language's wording for the eight menu labels that depend on the language alone. The
// initialisers are positional, so the order here must match both constants.
struct Labels {
    const char *game, *lngText, *quit, *move, *exit, *randomMap, *rating, *setting;
};
constexpr Labels kEnglish{"Game", "Language", "Quit", "Here goes!", "Exit menu", "Select map", "Rating", "Setting"};
constexpr Labels kRussian{"Игра", "Язык", "Выход", "Погнали!", "Выход в меню", "Выбор карты", "Рейтинг", "Настройка"};

// The quality label is left out because its text depends on the quality step as well as the
// language; tests check it separately.
void expectLabels(MenuScene& s, const Labels& l) {
    EXPECT_EQ(s.textOf("GameLabel"), l.game);
    EXPECT_EQ(s.textOf("LanguageLabel"), l.lngText);
    EXPECT_EQ(s.textOf("QuitLabel"), l.quit);
    EXPECT_EQ(s.textOf("LeaveLabel"), l.move);
    EXPECT_EQ(s.textOf("ExitMenuLabel"), l.exit);
    EXPECT_EQ(s.textOf("SelectMapLabel"), l.randomMap);
    EXPECT_EQ(s.textOf("RatingLabel"), l.rating);
    EXPECT_EQ(s.textOf("SettingLabel"), l.setting);
}

// Comparing from position 0 cannot throw, and a string shorter than the prefix simply compares
// unequal.
bool startsWith(const std::string& s, std::string_view prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

TEST(MenuStart, FirstLaunchGreetsWithHelpPageOneInEnglishAtLowQualityAndStoresOnlyLanguageAndQuality) {
    MenuScene s;
    s.start();
    EXPECT_TRUE(s.shown("HelpPanel"));
    EXPECT_TRUE(startsWith(s.textOf("HelpText"), "Try to stay on the road."));
    EXPECT_FALSE(s.shown("HelpPrevButton"));
    EXPECT_FALSE(s.shown("SettingPanel"));
    EXPECT_FALSE(s.shown("RatingPanel"));
    EXPECT_TRUE(s.shown("MenuPanel"));
    EXPECT_TRUE(s.shown("BlackImageStart")) << "the start-up fade runs over the menu";
    expectLabels(s, kEnglish);
    EXPECT_EQ(s.textOf("QualityLabel"), "Low q");
    EXPECT_EQ(s.engine.qualityLevel(), 0);
    EXPECT_EQ(MenuScript::lng, 0);
    EXPECT_EQ(MenuScript::quality, 1);
    EXPECT_EQ(MenuScript::setRul, 0);
    EXPECT_EQ(ButtonManager::perception, 1.0f);
    EXPECT_EQ(s.textOf("VersionLabel"), std::string("Ver ") + sr::gameVersion());

    EXPECT_EQ(s.store().getInt(prefkey::kLanguage), 0);
    // A missing integer also reads as 0, so the value alone would not show that English was really
    // stored.
    EXPECT_TRUE(s.store().hasKey(prefkey::kLanguage));
    EXPECT_EQ(s.store().getInt(prefkey::kQuality), 1);
    EXPECT_FALSE(s.store().hasKey(prefkey::kSteeringMode));
    EXPECT_FALSE(s.store().hasKey(prefkey::kSensitivity));

    sr::AudioSource& music = s.musicSource();
    EXPECT_EQ(music.clip, s.music);
    EXPECT_TRUE(music.loop);
    EXPECT_TRUE(music.isPlaying());
    // The streamed message is evaluated only when the check fails, which means the list has a
    // first line to show.
    EXPECT_TRUE(s.log.lines.empty()) << s.log.lines.front();
}

// A returning launch: what the store holds, and what the menu makes of it.
struct Returning {
    // An empty optional among the inputs means that key is never written, so the menu meets a
    // store without it.
    const char* what;
    int lng;
    std::optional<int> qual, setR;
    std::optional<float> perc;
    // expected
    int menuLng;
    const char* qualLabel;
    int level, mode;
    float perception;
    // An empty value skips the check. The NaN case needs this, since NaN never compares equal, not
    // even to itself.
    std::optional<float> percAfter;  // "perc" in the store afterwards
    const char* loggedKey;           // the one log line names it; null: no line
};

TEST(MenuStart, AReturningLaunchRestoresEachSettingAndGivesADamagedOneASaneValueWithOneLine) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Steps 1, 2 and 3 map to engine levels 0, 2 and 4. A stored language of 5 ends as Russian,
    // while a bad step falls back to 1 and a bad mode to 0. A sensitivity of 0 or none counts as
    // unset: it becomes 1 in the store without a log line. A negative, infinite or too large one
    // is played as 1 but stays stored and is logged.
    const Returning cases[] = {
        {"Russian, all set", 1, 2, 1, 1.5f, 1, "Нормальное кач", 2, 1, 1.5f, 1.5f, nullptr},
        {"English, all set", 0, 3, 2, 0.4f, 0, "High q", 4, 2, 0.4f, 0.4f, nullptr},
        {"only Lng", 0, {}, {}, {}, 0, "Low q", 0, 0, 1.0f, 1.0f, nullptr},
        {"perc 0", 1, 1, 0, 0.0f, 1, "Низкое кач", 0, 0, 1.0f, 1.0f, nullptr},
        {"Lng 5", 5, 2, 0, 1.0f, 1, "Нормальное кач", 2, 0, 1.0f, 1.0f, "\"Lng\""},
        {"qual 7", 0, 7, 0, 1.0f, 0, "Low q", 0, 0, 1.0f, 1.0f, "\"qual\""},
        {"qual -1", 1, -1, 0, 1.0f, 1, "Низкое кач", 0, 0, 1.0f, 1.0f, "\"qual\""},
        {"setR 9", 0, 1, 9, 1.0f, 0, "Low q", 0, 0, 1.0f, 1.0f, "\"setR\""},
        {"perc NaN", 0, 1, 0, nan, 0, "Low q", 0, 0, 1.0f, std::nullopt, "\"perc\""},
        {"perc negative", 0, 1, 0, -0.5f, 0, "Low q", 0, 0, 1.0f, -0.5f, "\"perc\""},
        {"perc infinite", 0, 1, 0, inf, 0, "Low q", 0, 0, 1.0f, inf, "\"perc\""},
        {"perc beyond the slider", 0, 1, 0, 7.0f, 0, "Low q", 0, 0, 1.0f, 7.0f, "\"perc\""},
    };
    for (const Returning& c : cases) {
        SCOPED_TRACE(c.what);
        MenuScene s;
        sr::PreferenceStore& st = s.store();
        // The language is written in every case, and that alone makes the launch a returning one:
        // the "only Lng" case must also open without the help panel.
        st.setInt(prefkey::kLanguage, c.lng);
        if (c.qual) st.setInt(prefkey::kQuality, *c.qual);
        if (c.setR) st.setInt(prefkey::kSteeringMode, *c.setR);
        if (c.perc) st.setFloat(prefkey::kSensitivity, *c.perc);
        s.log.lines.clear();  // the store's own word on a NaN it was given
        s.start();

        EXPECT_EQ(MenuScript::lng, c.menuLng);
        expectLabels(s, c.menuLng ? kRussian : kEnglish);
        EXPECT_EQ(s.textOf("QualityLabel"), c.qualLabel);
        EXPECT_EQ(s.engine.qualityLevel(), c.level);
        EXPECT_EQ(MenuScript::setRul, c.mode);
        EXPECT_FLOAT_EQ(ButtonManager::perception, c.perception);
        EXPECT_FALSE(s.shown("HelpPanel"));

        // Nothing damaged is overwritten: the player's store keeps what it held.
        EXPECT_EQ(st.getInt(prefkey::kLanguage), c.lng);
        // The key is checked apart from the value, because an absent quality and a stored 0 would
        // read the same on the next line.
        EXPECT_EQ(st.hasKey(prefkey::kQuality), c.qual.has_value());
        EXPECT_EQ(st.getInt(prefkey::kQuality), c.qual.value_or(0));
        EXPECT_EQ(st.getInt(prefkey::kSteeringMode), c.setR.value_or(0));
        if (c.percAfter) {
            EXPECT_EQ(st.getFloat(prefkey::kSensitivity), *c.percAfter);
        }

        if (c.loggedKey) {
            EXPECT_EQ(s.log.lines.size(), 1u) << s.log.lines.back();
            EXPECT_EQ(s.log.count(c.loggedKey), 1);
        } else {
            EXPECT_TRUE(s.log.lines.empty()) << s.log.lines.front();
        }
    }
}

// One tap's result: the step reached, its label in each language, the engine level and the state
// the sun should then be in.
struct QualityRow {
    int step;
    const char* en;
    const char* ru;
    int level;
    LightShadows shadows;
    ShadowResolution resolution;
};

// The sun starts without shadows: steps 2 and 3 must give it theirs in either
// language; Low leaves it as step 3 left it (it draws none at level 0).
TEST(MenuQuality, TheStepCyclesOneTwoThreeOneWithItsLabelLevelAndShadowsInBothLanguages) {
    // The store starts at step 1, so the first tap lands on 2. The row order matters: the last row
    // expects the sun settings that step 3 has just applied.
    const QualityRow cycle[] = {
        {2, "Normal q", "Нормальное кач", 2, LightShadows::Hard, ShadowResolution::Medium},
        {3, "High q", "Высокое кач", 4, LightShadows::Soft, ShadowResolution::High},
        {1, "Low q", "Низкое кач", 0, LightShadows::Soft, ShadowResolution::High},
    };
    for (int lng : {0, 1}) {
        SCOPED_TRACE(lng ? "Russian" : "English");
        MenuScene s;
        // Storing a language also keeps the first-launch help panel closed, so the quality button
        // can be tapped without closing anything first.
        s.store().setInt(prefkey::kLanguage, lng);
        s.store().setInt(prefkey::kQuality, 1);
        s.start();
        s.sun->shadows = LightShadows::None;
        s.sun->shadowResolution = ShadowResolution::Low;
        for (const QualityRow& r : cycle) {
            SCOPED_TRACE(r.step);
            s.tap("QualityButton");
            EXPECT_EQ(MenuScript::quality, r.step);
            EXPECT_EQ(s.store().getInt(prefkey::kQuality), r.step);
            EXPECT_EQ(s.textOf("QualityLabel"), lng ? r.ru : r.en);
            EXPECT_EQ(s.engine.qualityLevel(), r.level);
            EXPECT_EQ(s.sun->shadows, r.shadows);
            EXPECT_EQ(s.sun->shadowResolution, r.resolution);
        }
        // One click for each tap; starting up adds none.
        EXPECT_EQ(s.clicks(), 3);
    }
}

TEST(MenuLanguage, TheToggleRelabelsEverythingStoresTheLanguageAndReappliesTheStepsShadows) {
    MenuScene s;
    s.store().setInt(prefkey::kLanguage, 0);
    s.store().setInt(prefkey::kQuality, 2);
    s.start();
    s.sun->shadows = LightShadows::None;  // as if something else had changed it
    s.tap("LanguageButton");
    EXPECT_EQ(MenuScript::lng, 1);
    EXPECT_EQ(s.store().getInt(prefkey::kLanguage), 1);
    expectLabels(s, kRussian);
    EXPECT_EQ(s.textOf("QualityLabel"), "Нормальное кач");
    // Step 2 calls for hard shadows. They return although only the language was tapped, so the
    // language toggle must run the shadow part of the quality step too.
    EXPECT_EQ(s.sun->shadows, LightShadows::Hard);

    s.sun->shadows = LightShadows::None;
    s.tap("LanguageButton");
    EXPECT_EQ(MenuScript::lng, 0);
    EXPECT_EQ(s.store().getInt(prefkey::kLanguage), 0);
    expectLabels(s, kEnglish);
    EXPECT_EQ(s.textOf("QualityLabel"), "Normal q");
    EXPECT_EQ(s.sun->shadows, LightShadows::Hard);
    EXPECT_EQ(s.clicks(), 2);
}

class MenuLaunches : public testsupport::StoreFolderTest {};

TEST_F(MenuLaunches, AStoreSavedInOneLaunchOpensTheNextAsThePlayerLeftIt) {
    {
        // The inner scope ends this scene before the second one opens the same file, as if the
        // game had been closed and launched again.
        MenuScene first(sr::openPreferenceFile(file.string()));
        first.start();
        first.tap("HelpCloseButton");
        first.tap("LanguageButton");
        // Two taps take the first-launch step from 1 through 2 to 3, which is why the second
        // launch expects the high label and level 4.
        first.tap("QualityButton");
        first.tap("QualityButton");
        first.tap("SettingButton");
        first.tap("TiltOption");
    }
    MenuScene second(sr::openPreferenceFile(file.string()));
    second.start();
    EXPECT_FALSE(second.shown("HelpPanel"));
    expectLabels(second, kRussian);
    EXPECT_EQ(second.textOf("QualityLabel"), "Высокое кач");
    EXPECT_EQ(second.engine.qualityLevel(), 4);
    EXPECT_EQ(MenuScript::setRul, 2);
    EXPECT_EQ(ButtonManager::perception, 1.0f);
    // The first launch leaves this key absent, as the first-launch test checks; it is the
    // returning launch that fills it in.
    EXPECT_EQ(second.store().getFloat(prefkey::kSensitivity), 1.0f) << "a sensitivity never chosen is stored as 1";
}

TEST(MenuTransitions, GameDuringTheMusicsFadeInFadesOutFromThereAndOpensTheGarageUnderTheBlack) {
    MenuScene s;
    s.store().setInt(prefkey::kLanguage, 1);
    s.start();
    s.seconds(5.0f);
    const float reached = s.musicSource().volume;
    EXPECT_NEAR(reached, 0.25f, 0.01f) << "0.05 a second";
    // Emptied so that the text found at the end can only have been written during the transition,
    // not left over from the scene's setup.
    s.widget<sr::UiText>("TuningTitle").text.clear();

    s.tap("GameButton");
    EXPECT_TRUE(MenuScript::soundDown);
    EXPECT_FALSE(MenuScript::soundUp);
    EXPECT_TRUE(s.shown("BlackImage"));
    // The volume is already below the level reached, so the fade-out starts from the current
    // volume and does not jump to full first.
    EXPECT_LT(s.musicSource().volume, reached);
    s.seconds(0.7f);
    EXPECT_EQ(s.musicSource().volume, 0.0f) << "0.4 a second takes 0.25 away in under 0.7 s";
    EXPECT_FALSE(MenuScript::soundDown);

    // Together with the 0.7 s above this makes 3.5 s after the tap, with the menu still up. The
    // next 0.3 s must contain the switch, so the pair of checks brackets its moment.
    s.seconds(2.8f);
    EXPECT_TRUE(s.shown("MenuScreen")) << "the menu stays until the screen is dark";
    s.seconds(0.3f);
    EXPECT_FALSE(s.shown("MenuScreen"));
    EXPECT_EQ(s.textOf("TuningTitle"), "Настройка подвески") << "the tuning panel filled in the chosen language";
}

TEST(MenuTransitions, TwoGamePressesClickTwiceAndStartOneTransitionAndExitAndGameAlternate) {
    MenuScene s;
    s.start();
    s.tap("HelpCloseButton");
    const int before = s.clicks();
    // Calls may already be waiting in an idle menu, so the transition is measured against this
    // count and not against zero.
    const size_t idleCalls = s.scene.pendingCalls();
    s.tap("GameButton");
    const size_t oneTransition = s.scene.pendingCalls();
    EXPECT_GT(oneTransition, idleCalls);
    s.tap("GameButton");
    EXPECT_EQ(s.clicks(), before + 2);
    // Equal counts mean the second press queued no further screen switch, which would otherwise
    // fire later on a menu or garage already changed.
    EXPECT_EQ(s.scene.pendingCalls(), oneTransition) << "the second press schedules nothing";
    s.seconds(4.0f);
    EXPECT_FALSE(s.shown("MenuScreen"));
    s.seconds(4.0f);  // the fade clears

    // The garage's way back: its first press also closes the sensitivity panel (a second click).
    s.named("SensitivityPanel").show();
    s.tap("ExitMenuButton");
    EXPECT_FALSE(s.shown("SensitivityPanel"));
    // Two clicks came from the Game presses, one from this exit press and one from closing the
    // panel.
    EXPECT_EQ(s.clicks(), before + 4);
    s.tap("ExitMenuButton");
    EXPECT_EQ(s.clicks(), before + 5) << "ignored, but it clicks";
    s.seconds(3.8f);
    EXPECT_TRUE(s.shown("MenuScreen"));
    // The first transition faded the music to 0, and coming back does not raise it again.
    EXPECT_EQ(s.musicSource().volume, 0.0f) << "the music fades in once per start";

    s.seconds(4.0f);
    // The guard against double presses must be released by the exit; if it stayed set, this tap
    // would only click and the menu would remain.
    s.tap("GameButton");
    s.seconds(3.8f);
    EXPECT_FALSE(s.shown("MenuScreen")) << "after an exit, Game works again";
}

TEST(MenuQuit, QuitEndsTheApplicationAtOnceWithoutAClick) {
    MenuScene s;
    s.start();
    s.tap("HelpCloseButton");
    const int before = s.clicks();
    s.tap("QuitButton");
    EXPECT_TRUE(s.engine.app().quitRequested());
    EXPECT_EQ(s.clicks(), before);
    // No black image means that quitting skips the fade used on the way to the garage.
    EXPECT_FALSE(s.shown("BlackImage"));
}

TEST(MenuHelp, PageButtonsHideAtBothEndsAndThePageIsKeptWhenThePanelReopens) {
    MenuScene s;
    s.start();
    const std::string page1 = s.textOf("HelpText");
    // Four presses go from page 1 to page 5 of six, where both buttons are still needed; the fifth
    // press below reaches the end.
    for (int i = 0; i < 4; ++i) s.tap("HelpNextButton");
    EXPECT_TRUE(s.shown("HelpNextButton"));
    EXPECT_TRUE(s.shown("HelpPrevButton"));
    s.tap("HelpNextButton");
    EXPECT_TRUE(startsWith(s.textOf("HelpText"), "If you roll over or get stuck"));
    EXPECT_FALSE(s.shown("HelpNextButton"));
    s.tap("HelpPrevButton");
    EXPECT_TRUE(startsWith(s.textOf("HelpText"), "By pulling down on the white knob"));
    EXPECT_TRUE(s.shown("HelpNextButton"));
    s.tap("HelpPrevButton");
    // Page numbers start at 1: from page 6, two steps back give 4.
    EXPECT_EQ(s.menu.page, 4);
    s.tap("HelpCloseButton");
    EXPECT_FALSE(s.shown("HelpPanel"));
    s.tap("HelpButton");
    EXPECT_TRUE(s.shown("HelpPanel"));
    EXPECT_TRUE(startsWith(s.textOf("HelpText"), "There are five checkpoints"));

    // A language change leaves the open page until it is shown again.
    s.tap("HelpCloseButton");
    s.tap("LanguageButton");
    s.tap("HelpButton");
    // The page number survived both the closing and the language change. Reopening page 4 renders
    // it again, now in Russian.
    EXPECT_TRUE(startsWith(s.textOf("HelpText"), "На трассах есть пять"));
    // This switches back to English while the page is open. Its text stays Russian until the next
    // button renders a page, which then comes out in English.
    s.menu.lngButton();  // the open panel covers the menu's own button
    EXPECT_TRUE(startsWith(s.textOf("HelpText"), "На трассах есть пять"));
    s.tap("HelpNextButton");
    EXPECT_TRUE(startsWith(s.textOf("HelpText"), "By pulling down"));

    // From page 5 four presses reach page 1. The two extra ones check that the page cannot go
    // below the first.
    for (int i = 0; i < 6; ++i) s.tap("HelpPrevButton");
    EXPECT_EQ(s.textOf("HelpText"), page1);
    EXPECT_FALSE(s.shown("HelpPrevButton"));
    EXPECT_TRUE(s.shown("HelpNextButton"));
}

TEST(MenuHelp, PageFiveInRussianKeepsItsTwoSpacesAndEndsOnTheSwipeHint) {
    MenuScene s;
    s.store().setInt(prefkey::kLanguage, 1);
    s.start();
    s.tap("HelpButton");
    for (int i = 0; i < 4; ++i) s.tap("HelpNextButton");
    const std::string& t = s.textOf("HelpText");
    // The doubled space is part of the expected text; tidying it to one space makes the search
    // fail.
    EXPECT_NE(t.find("отдельно  по осям. Эти настройки"), std::string::npos) << t;
    EXPECT_NE(t.find("левой части панели настроек."), std::string::npos);
}

// The on-screen control placed for each mode, in canvas units on the canvas.
struct ModeRow {
    // What tapping one option should give: the stored mode, the label to highlight and whether the
    // slider is visible afterwards.
    const char* option;
    int mode;
    const char* chosenLabel;
    bool controlShown;
};

TEST(MenuSteering, EachModeIsStoredHighlightedAndPlacesOrHidesTheControl) {
    // A first launch begins in mode 0, so starting with the horizontal option makes each tap a
    // real change. Vertical comes last because its hidden control depends on tilt having been
    // chosen just before.
    const ModeRow rows[] = {
        {"HorizontalOption", 1, "HorizontalLabel", true},
        {"TiltOption", 2, "TiltLabel", false},
        {"VerticalOption", 0, "VerticalLabel", false},  // after tilt: placed, still hidden
    };
    MenuScene s;
    s.start();
    s.tap("HelpCloseButton");
    s.tap("SettingButton");
    EXPECT_TRUE(s.shown("SettingPanel"));
    EXPECT_EQ(s.textOf("SettingCaption"), "Steering view.");
    EXPECT_EQ(s.textOf("TiltLabel"), "Phone tilt");
    for (const ModeRow& r : rows) {
        SCOPED_TRACE(r.option);
        s.tap(r.option);
        EXPECT_EQ(MenuScript::setRul, r.mode);
        EXPECT_EQ(s.store().getInt(prefkey::kSteeringMode), r.mode);
        // All three labels are checked after each tap, so a highlight left on the previous choice
        // is caught as well as one missing from the new choice.
        for (const char* label : {"HorizontalLabel", "VerticalLabel", "TiltLabel"}) {
            const sr::UiText& t = s.widget<sr::UiText>(label);
            const bool chosen = std::string_view(label) == r.chosenLabel;
            EXPECT_EQ(t.color, chosen ? sr::Color(0, 1, 0, 1) : sr::Color(0, 0, 0, 1)) << label;
            EXPECT_EQ(t.fontSize, chosen ? 24 : 20) << label;
        }
        EXPECT_EQ(s.named("SteeringSlider").shownSelf(), r.controlShown);
    }
    s.tap("SettingCloseButton");
    EXPECT_FALSE(s.shown("SettingPanel"));
}

// A player who chose a mode races with it after the next launch too, before
// (or without) opening the settings again.
TEST(MenuSteering, TheStoredModePlacesTheControlAtStart) {
    struct Row {
        std::optional<int> setR;  // nothing: the first launch
        float rotation;
        // Whether the slider is visible after the start; of the three modes only tilt, 2, hides
        // it.
        bool shown;
    } rows[] = {{std::nullopt, 90.0f, true}, {0, 90.0f, true}, {1, 0.0f, true}, {2, 0.0f, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.setR ? std::to_string(*r.setR) : "first launch");
        MenuScene s;
        // The first row writes neither key, since a stored language would turn it into a returning
        // launch.
        if (r.setR) {
            s.store().setInt(prefkey::kLanguage, 0);
            s.store().setInt(prefkey::kSteeringMode, *r.setR);
        }
        s.start();
        EXPECT_EQ(s.steering().rotation, r.rotation);
        EXPECT_EQ(s.named("SteeringSlider").shownSelf(), r.shown);
    }
}

// Both on-screen modes on screens from 4:3 to 21:9: the horizontal control back
// on its 5%..40% span near the bottom, the vertical one 115 from the left edge
// at mid height, upright and inside the canvas with room to spare.
TEST(MenuSteering, TheControlStaysWithinTheLeftThumbsReachOnEveryLandscapeScreen) {
    const sr::Vec2 screens[] = {{1280, 720}, {2400, 1080}, {2520, 1080}, {1024, 768}, {800, 480}};
    for (sr::Vec2 screen : screens) {
        SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
        MenuScene s;
        s.engine.display().width = int(screen.x);
        s.engine.display().height = int(screen.y);
        s.store().setInt(prefkey::kLanguage, 0);
        // Starting in the horizontal mode gives the later tap on the vertical option a real switch
        // to make, so both placements are checked on each screen.
        s.store().setInt(prefkey::kSteeringMode, 1);
        s.start();
        const sr::Vec2 canvas = s.canvas.get<sr::UiCanvas>()->size();
        // The menu must take its measurements from the canvas, not from the display's pixels,
        // because the positions below are in canvas units.
        EXPECT_EQ(s.menu.wight, canvas.x);
        EXPECT_EQ(s.menu.height, canvas.y);

        s.steering().rotation = 45;  // placed wrongly by something else: opening the panel puts it back
        s.tap("SettingButton");
        EXPECT_EQ(s.textOf("HorizontalLabel"), "Horizontal steering");
        EXPECT_EQ(s.widget<sr::UiText>("HorizontalLabel").fontSize, 24);
        // This rectangle ignores the rotation: its width is the slider's length and its height the
        // thickness, even when the control stands upright.
        sr::Rect r = s.steering().canvasRect();
        EXPECT_EQ(s.steering().rotation, 0.0f);
        EXPECT_NEAR(r.x, 0.05f * canvas.x, 0.01f);
        // The span is a share of the canvas width, so the control is 35% of the canvas long and
        // grows on wider screens, while its height and distance from the bottom stay fixed.
        EXPECT_NEAR(r.x + r.width, 0.40f * canvas.x, 0.01f);
        EXPECT_NEAR(r.center().y, 120.0f, 0.01f);
        EXPECT_NEAR(r.height, 90.0f, 0.01f);

        s.tap("VerticalOption");
        r = s.steering().canvasRect();
        EXPECT_EQ(s.steering().rotation, 90.0f);
        EXPECT_NEAR(r.center().x, 115.0f, 0.01f);
        EXPECT_NEAR(r.center().y, canvas.y * 0.5f, 0.01f);
        // Turned upright its length runs up the screen; 60 canvas units of margin at least.
        EXPECT_LE(r.width, canvas.y - 120.0f);
        // Once turned, the thickness runs sideways: a centre at 115 less half of 90 leaves 70
        // units to the left edge.
        EXPECT_GE(r.center().x - r.height * 0.5f, 0.0f);
    }
}

// Bounds of what one object drew itself; empty when it drew nothing.
sr::Rect drawnBounds(const sr::gl::UiDrawList& list, std::string_view name) {
    // Only the first item drawn under this name is measured, so the name has to be unique among
    // the objects drawn for the result to mean anything.
    for (const sr::gl::UiDrawItem& item : list.items) {
        if (item.object->name() != name) continue;
        // The limits start inverted and far outside any screen, so the first vertex replaces all
        // four.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (int i = item.firstVertex; i < item.firstVertex + item.vertexCount; ++i) {
            const sr::gl::UiVertex& v = list.vertices[static_cast<size_t>(i)];
            x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
    return {};
}

// A real finger on the upright control: up the screen steers right, down left,
// in proportion to how far from the middle, at any screen size.
TEST(MenuSteering, AFingerOnTheUprightControlSteersByHowFarUpOrDownItIs) {
    for (sr::Vec2 screen : {sr::Vec2{1280, 720}, sr::Vec2{2400, 1080}}) {
        SCOPED_TRACE(std::to_string(int(screen.x)));
        MenuScene s;
        s.engine.display().width = int(screen.x);
        s.engine.display().height = int(screen.y);
        s.start();
        // Nothing is stored here, so this is a first launch and the help panel has to be closed
        // before the settings can be tapped.
        s.tap("HelpCloseButton");
        s.tap("SettingButton");
        s.tap("VerticalOption");
        s.named("MenuScreen").hide();  // as in a race
        s.frame();
        ButtonManager::sqr = 1.0f;  // linear, so the command is the slider's value
        // Pointer positions are in screen pixels while the control is laid out in canvas units;
        // this factor converts between them, so the same numbers hold on both screens.
        const float scale = s.canvas.get<sr::UiCanvas>()->scaleFactor();
        const sr::Vec2 middle = s.steering().screenRect().center();
        const float quarter = 420.0f * 0.25f * scale;  // a quarter of the length, pixels

        // Drawn where the finger is expected: upright, 115 from the left edge, mid height.
        sr::gl::UiPainter painter(s.engine, uitest::gameFonts());
        sr::gl::UiDrawList list;
        painter.paint(list);
        const sr::Rect drawn = drawnBounds(list, "SteeringSlider");
        EXPECT_NEAR(drawn.center().x, 115.0f * scale, 0.1f);
        EXPECT_NEAR(drawn.center().y, screen.y * 0.5f, 0.1f);
        // Upright, the 90-unit thickness is the drawn width and the 420-unit length the drawn
        // height. Unrotated vertices would swap the two.
        EXPECT_NEAR(drawn.width, 90.0f * scale, 0.1f);
        EXPECT_NEAR(drawn.height, 420.0f * scale, 0.1f);

        // A quarter of the length is 105 units, half of the 210 from the middle to an end, hence a
        // command of 0.5. Positive y is up the screen.
        s.ui.pointerDown(3, middle + sr::Vec2{0, quarter});
        s.frame();
        EXPECT_NEAR(s.widget<sr::UiSlider>("SteeringSlider").value(), 0.5f, 0.01f);
        EXPECT_NEAR(ButtonManager::angleSlider, 0.5f, 0.01f);
        // Two quarters down is exactly the lower end, which gives -1. The 20 units sideways must
        // not count, because only movement along the upright control steers.
        s.ui.pointerMove(3, middle + sr::Vec2{20.0f * scale, -2.0f * quarter});  // a thumb drifts sideways too
        s.frame();
        EXPECT_NEAR(ButtonManager::angleSlider, -1.0f, 0.01f);
        // The finger lifts at the middle, but the command would have to be 0 wherever it was
        // released, since the control returns on release.
        s.ui.pointerUp(3, middle);
        s.frame();
        EXPECT_EQ(ButtonManager::angleSlider, 0.0f) << "let go, it springs back";
    }
}

// The script runner's words, as a test script plays the game: the tilt mode
// chosen by its named controls, then the phone tilted.
TEST(MenuSteering, TheScriptRunnersTiltSteersOnceTiltIsChosen) {
    MenuScene s;
    s.store().setInt(prefkey::kLanguage, 0);
    s.start();
    std::ostringstream out, err;
    app::ScriptRunner runner{s.engine, s.ui, out, err};
    runner.loadText("tilt 0.2 -0.98\nwait 0.1\n", "tilt.script");
    // The short wait in the script lets frames run, so the tilt has had its chance to act before
    // the command is checked.
    ASSERT_EQ(runner.run(), 0) << err.str();
    EXPECT_EQ(ButtonManager::angleSlider, 0.0f) << "the vertical control steers; the tilt does nothing";

    runner.loadText("tap SettingButton\ntap TiltOption\ntilt 0.2 -0.98\nwait 0.1\n", "tilt.script");
    ASSERT_EQ(runner.run(), 0) << err.str();
    EXPECT_EQ(MenuScript::setRul, 2);
    // The curve is applied to the tilt before the factor of three. With an exponent of 2, a tilt
    // of 0.2 would give 3 * 0.04 = 0.12, not 0.6 squared, 0.36.
    EXPECT_NEAR(ButtonManager::angleSlider, 3.0f * std::pow(0.2f, ButtonManager::sqr), 1e-5f)
        << "three times the tilt along the steering curve, at sensitivity 1";
}

TEST(MenuSteering, ADamagedStoredModeOpensTheSettingsOnTheVerticalOne) {
    MenuScene s;
    s.store().setInt(prefkey::kLanguage, 1);
    s.store().setInt(prefkey::kSteeringMode, 9);
    s.start();
    s.tap("SettingButton");
    EXPECT_EQ(s.textOf("VerticalLabel"), "Вертикальный руль");
    EXPECT_EQ(s.textOf("SettingCaption"), "Вид рулевого управления.");
    // Mode 9 is treated as 0, so the vertical label gets the chosen size of 24 and the horizontal
    // one keeps 20.
    EXPECT_EQ(s.widget<sr::UiText>("VerticalLabel").fontSize, 24);
    EXPECT_EQ(s.widget<sr::UiText>("HorizontalLabel").fontSize, 20);
    // The bad value is reported once, although both the start and the opening of the panel depend
    // on the mode.
    EXPECT_EQ(s.log.count("\"setR\""), 1);
    EXPECT_EQ(s.store().getInt(prefkey::kSteeringMode), 9) << "left as it was until the player chooses";
}

TEST(MenuRating, TheTableShowsEachTracksBestAndItsCarInTheMenusLanguageAndWritesNothing) {
    MenuScene s;
    sr::PreferenceStore& st = s.store();
    st.setInt(prefkey::kLanguage, 0);
    // Keys end in the track's index from 0. A time without a car is valid: the row shows the time
    // and leaves the car blank, with no log line.
    st.setFloat("bestMap0", 61.0f);  // from before the car was kept
    st.setFloat("bestMap2", 83.47f);
    st.setInt("bestCar2", 3);
    st.setFloat("bestMap3", -4.0f);  // damaged
    // This car is valid, but its time is not, so the row shows a dash and no car.
    st.setInt("bestCar3", 2);
    st.setFloat("bestMap5", 120.5f);
    // Here the time is good and only the car is bad, so 120.5 is still shown beside a blank car.
    st.setInt("bestCar5", 9);  // damaged
    s.start();
    s.tap("RatingButton");
    EXPECT_TRUE(s.shown("RatingPanel"));
    EXPECT_EQ(s.clicks(), 1);

    struct Row {
        const char *name, *time, *car;
    };
    // The dash stands for no usable time, whether the key is absent or its value damaged. Times
    // drop trailing zeros, so 61.0 reads "61", and car 3 is shown under its stored number.
    const Row english[] = {
        {"\"Abandoned road\"", "61", ""},    {"\"Ice river\"", "\u2014", ""},      {"\"Orcish track\"", "83.47", "Car 3"},
        {"\"Stone-pit\"", "\u2014", ""},     {"\"Synchrophasotron\"", "\u2014", ""}, {"\"Asphalt\"", "120.5", ""},
    };
    EXPECT_EQ(s.textOf("RatingCaption"), "Best times");
    // The six rows are found by name, with the track index appended to each label's prefix.
    for (int k = 0; k < 6; ++k) {
        const std::string n = std::to_string(k);
        SCOPED_TRACE(n);
        EXPECT_EQ(s.textOf("RatingName" + n), english[k].name);
        EXPECT_EQ(s.textOf("RatingTime" + n), english[k].time);
        EXPECT_EQ(s.textOf("RatingCar" + n), english[k].car);
    }
    EXPECT_EQ(s.log.lines.size(), 2u) << "one line for each damaged value";
    EXPECT_EQ(s.log.count("bestMap3"), 1);
    EXPECT_EQ(s.log.count("bestCar5"), 1);

    s.tap("RatingCloseButton");
    EXPECT_FALSE(s.shown("RatingPanel"));
    s.tap("LanguageButton");
    // Opening the table again reads the same damaged values in another language, and the log must
    // not grow.
    s.tap("RatingButton");
    EXPECT_EQ(s.textOf("RatingCaption"), "Лучшее время");
    EXPECT_EQ(s.textOf("RatingName2"), "\"Орочий трек\"");
    EXPECT_EQ(s.textOf("RatingCar2"), "Машина 3");
    EXPECT_EQ(s.log.lines.size(), 2u) << "said once";

    // Tracks with no record must stay without keys, because showing the table must not store
    // defaults.
    EXPECT_FALSE(st.hasKey("bestMap1"));
    EXPECT_FALSE(st.hasKey("bestCar0"));
    // The damaged values are hidden from the player but neither repaired nor erased.
    EXPECT_EQ(st.getFloat("bestMap3"), -4.0f);
    EXPECT_EQ(st.getInt("bestCar5"), 9);
}

}  // namespace

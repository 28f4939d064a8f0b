// The track panel: the dropdown's names in the current language and the
// description of the chosen track.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/MenuScript.h"
#include "support/RaceScene.h"

using racetest::LogCapture;
using racetest::RaceScene;

namespace {

// The position in the list is the track number. The quotes and the full stop belong to the name,
// so "Abandoned road" with its 14 characters is an entry of 17.
const std::vector<std::string> kEnglish = {
    "\"Abandoned road\".", "\"Ice river\".", "\"Orcish track\".",
    "\"Stone-pit\".",      "\"Synchrophasotron\".", "\"Asphalt\".",
};
const std::vector<std::string> kRussian = {
    "\"Заброшенная дорога\".", "\"Ледяная река\".",   "\"Орочий трек\".",
    "\"Карьер\".",             "\"Синхрофазотрон\".", "\"Асфальт\".",
};

}  // namespace

// The test sets no numTarrain itself: the stored number alone must lead to entry 3 and its
// description, so it is written before begin().
TEST(ScenarioTrackNames, RussianPanelWithTheStonePitChosen) {
    RaceScene s;
    s.engine.prefs().setInt("numberMap", 3);
    MenuScript::lng = 1;
    int picks = 0;
    // Registered before begin(), so a change event raised at creation or while the names are
    // filled in would be counted too.
    s.trackDropdown.onValueChanged.add([&](int) { ++picks; });
    s.begin();
    s.scenario.lingNameMap();
    EXPECT_EQ(s.trackDropdown.options, kRussian);
    EXPECT_EQ(s.trackDropdown.value(), 3);
    EXPECT_EQ(s.roadText.text,
              "Бывшая соляная шахта на берегу озера. Теперь соль не нужна - солить нечего. "
              "Откуда в озере взялась подводная лодка никто не знает.");
    EXPECT_EQ(picks, 0) << "showing the current choice is not a pick";
}

// begin() leaves the options as bare numbers; lingNameMap() puts in the names, reading the
// language at each call. Comparing whole vectors also catches entries appended to the old list
// instead of replacing it.
TEST(ScenarioTrackNames, TheListFollowsALanguageChangeAtTheNextOpening) {
    RaceScene s;
    s.begin();
    EXPECT_EQ(s.trackDropdown.options, (std::vector<std::string>{"0", "1", "2", "3", "4", "5"}))
        << "creation sets only the selected entry";
    s.scenario.lingNameMap();
    EXPECT_EQ(s.trackDropdown.options, kEnglish);
    EXPECT_EQ(s.trackDropdown.options[0].size(), 17u);
    EXPECT_EQ(s.roadText.text,
              "An old abandoned road on the outskirts of the city still remembers better times, but who needs "
              "roads now?");

    MenuScript::lng = 1;
    MenuScript::numTarrain = 0;
    s.scenario.lingNameMap();
    EXPECT_EQ(s.trackDropdown.options, kRussian);
    EXPECT_EQ(s.roadText.text,
              "Старая заброшенная дорога на окраине города еще помнит лучшие времена, но кому сейчас нужны "
              "дороги? ");

    MenuScript::lng = 0;
    s.scenario.lingNameMap();
    EXPECT_EQ(s.trackDropdown.options, kEnglish);
}

// nameRoad() takes the track and the language from the MenuScript statics when called, so the test
// sets those and leaves the dropdown alone.
TEST(ScenarioTrackNames, APickShowsItsDescriptionAndNoTrackLeavesItAlone) {
    RaceScene s;
    s.begin();
    MenuScript::numTarrain = 5;
    s.scenario.nameRoad();
    EXPECT_EQ(s.roadText.text,
              "The abandoned town had better times. Some argue that there was even a traffic light in the city. "
              "But I don't trust these chatters.");
    MenuScript::lng = 1;
    MenuScript::numTarrain = 4;
    s.scenario.nameRoad();
    // rfind with position 0 can match only at the start, so this is a "starts with" test.
    EXPECT_EQ(s.roadText.text.rfind("Говорят, что раньше там был", 0), 0u);

    LogCapture log;
    // One past the last track, 5. The text of track 4 must stay, and without a log line, whereas
    // createTerrain() logs one for the same number.
    MenuScript::numTarrain = 6;
    s.scenario.nameRoad();
    EXPECT_EQ(s.roadText.text.rfind("Говорят", 0), 0u);
    EXPECT_TRUE(log.lines.empty());
}

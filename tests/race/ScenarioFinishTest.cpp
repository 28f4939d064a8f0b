// The finish: best-time decision, time lines, title, verdicts and labels.
#include <gtest/gtest.h>

#include <ostream>

#include <array>
#include <map>
#include <string>

#include "garage/Garage.h"
#include "menu/MenuScript.h"
#include "support/RaceScene.h"
#include "race/Verdicts.h"

using racetest::RaceScene;

namespace {

struct BestCase {
    const char* name;
    int lng;          // MenuScript::lng
    // When false, no key is written before the finish and storedBest is ignored. That differs from
    // a stored value that counts as none, such as -5.
    bool stored;      // a best time exists for track 0
    float storedBest; // s
    float run;        // s
    const char* bestLine;
    const char* runLine;
    float storedAfter;
};

// GoogleTest uses this operator when it prints a parameter, so a failing row is reported by its
// name and not as raw bytes.
std::ostream& operator<<(std::ostream& os, const BestCase& c) { return os << c.name; }


class ScenarioBestTime : public ::testing::TestWithParam<BestCase> {};

// The best time is put in the store before begin(), while language and run time are set after it,
// just ahead of the finish that reads them. The run is not driven: res is planted directly, so
// finishMove() decides on exactly the number in the row.
TEST_P(ScenarioBestTime, DecidesAndShowsBothLines) {
    const BestCase& c = GetParam();
    RaceScene s;
    if (c.stored) s.engine.prefs().setFloat("bestMap0", c.storedBest);
    s.begin();
    MenuScript::lng = c.lng;
    Scenario::res = c.run;

    s.scenario.finishMove();

    EXPECT_EQ(s.bestLine.text, c.bestLine);
    EXPECT_EQ(s.runLine.text, c.runLine);
    EXPECT_FLOAT_EQ(s.engine.prefs().getFloat("bestMap0"), c.storedAfter);
    // The key must exist if it was there before or if this finish wrote it. A finish that stores
    // nothing must not leave a new key behind.
    EXPECT_EQ(s.engine.prefs().hasKey("bestMap0"), c.stored || c.storedAfter != 0.0f);
}

// Only a strictly smaller time is a record. With 83.4 stored, a run of 83.4 leaves the store
// alone, while 61 replaces it and the best line still shows the beaten 83.4, marked as old. The
// language rows use 1 and 2, since a value other than 0 selects Russian.
INSTANTIATE_TEST_SUITE_P(
    Rows, ScenarioBestTime,
    ::testing::Values(
        BestCase{"FirstFinishStores", 0, false, 0.0f, 83.4f, "First race.", "Check-in time: 83.4", 83.4f},
        BestCase{"EqualTimeIsNoRecord", 0, true, 83.4f, 83.4f, "Best time: 83.4", "Check-in time: 83.4", 83.4f},
        BestCase{"FasterIsARecord", 0, true, 83.4f, 61.0f, "Best time (old): 83.4", "Congratulations! New record: 61", 61.0f},
        BestCase{"SlowerStoresNothing", 0, true, 61.0f, 83.4f, "Best time: 61", "Check-in time: 83.4", 61.0f},
        // A damaged negative best would block every record; it counts as none.
        BestCase{"DamagedBestCountsAsNone", 0, true, -5.0f, 70.0f, "First race.", "Check-in time: 70", 70.0f},
        BestCase{"RussianFirstFinish", 1, false, 0.0f, 83.4f, "Первый заезд", "Время заезда: 83.4", 83.4f},
        BestCase{"RussianEqualTime", 1, true, 83.4f, 83.4f, "Лучшее время: 83.4", "Время заезда: 83.4", 83.4f},
        BestCase{"RussianRecord", 1, true, 83.4f, 61.0f, "Лучшее время (старое): 83.4", "Поздравляю! Новый рекорд: 61", 61.0f},
        BestCase{"RussianSlower", 2, true, 61.0f, 83.4f, "Лучшее время: 61", "Время заезда: 83.4", 61.0f}),
    [](const ::testing::TestParamInfo<BestCase>& i) { return std::string(i.param.name); });

// The car beside the best time: written with the time and only with it.
struct CarCase {
    const char* name;
    int track;         // MenuScript::numTarrain
    float storedBest;  // s; 0 = no best stored
    int storedCar;     // 0 = no car key (a store from before it)
    int car;           // Garage::numCarGame at the finish
    float run;         // s
    float bestAfter;
    int carAfter;      // 0 = no car key afterwards
    bool logged;       // a line about the car number
};

std::ostream& operator<<(std::ostream& os, const CarCase& c) { return os << c.name; }

class ScenarioBestCar : public ::testing::TestWithParam<CarCase> {};

// Each row plants a time and possibly a car, finishes once and reads both keys back. The car may
// change only when the time does, so that a stored car is not credited with a time it lost to or
// merely equalled.
TEST_P(ScenarioBestCar, IsStoredWithTheBestTimeOnly) {
    const CarCase& c = GetParam();
    RaceScene s;
    racetest::LogCapture log;
    const std::string timeKey = "bestMap" + std::to_string(c.track), carKey = "bestCar" + std::to_string(c.track);
    // A 0 in the row leaves the key out altogether, which is how a first finish and a store
    // without car numbers are set up.
    if (c.storedBest != 0.0f) s.engine.prefs().setFloat(timeKey, c.storedBest);
    if (c.storedCar != 0) s.engine.prefs().setInt(carKey, c.storedCar);
    s.begin();
    // The track is chosen after begin() because creation sets numTarrain from the "numberMap" key
    // and would put it back to 0 here, where that key is absent.
    MenuScript::numTarrain = c.track;
    Garage::numCarGame = c.car;
    Scenario::res = c.run;

    s.scenario.finishMove();

    EXPECT_FLOAT_EQ(s.engine.prefs().getFloat(timeKey), c.bestAfter);
    EXPECT_EQ(s.engine.prefs().getInt(carKey), c.carAfter);
    // All six car keys are checked, not just the current one, so a car written under a
    // neighbouring track's key fails the row.
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(s.engine.prefs().hasKey("bestCar" + std::to_string(k)), k == c.track && c.carAfter != 0) << "track " << k;
    // The car number is examined only when a time is about to be stored. Car 0 with a first finish
    // is reported once, but car -1 with a slower run (70 against 60) is not mentioned.
    EXPECT_EQ(log.count("numCarGame"), c.logged ? 1 : 0);
}

// The rows cover the limits of the car number: 1 and 6 are stored, 0 and 7 are refused and logged
// while the time is still saved. A store holding 61 without a car stays without one after 83.4,
// and gains car 6 once 59.5 beats it.
INSTANTIATE_TEST_SUITE_P(
    Rows, ScenarioBestCar,
    ::testing::Values(
        CarCase{"FirstFinish", 0, 0.0f, 0, 3, 83.4f, 83.4f, 3, false},
        CarCase{"RecordByAnotherCar", 0, 83.4f, 2, 5, 61.0f, 61.0f, 5, false},
        CarCase{"EqualTimeKeepsTheOldCar", 0, 83.4f, 2, 4, 83.4f, 83.4f, 2, false},
        CarCase{"SlowerKeepsTheOldCar", 0, 61.0f, 2, 6, 83.4f, 61.0f, 2, false},
        CarCase{"OldStoreSlowerGainsNoCar", 3, 61.0f, 0, 1, 83.4f, 61.0f, 0, false},
        CarCase{"OldStoreRecordGainsTheCar", 3, 61.0f, 0, 6, 59.5f, 59.5f, 6, false},
        CarCase{"LastTrackFirstCar", 5, 0.0f, 0, 1, 40.0f, 40.0f, 1, false},
        CarCase{"NoCarStoresTheTimeAlone", 1, 0.0f, 0, 0, 70.0f, 70.0f, 0, true},
        CarCase{"CarSevenStoresTheTimeAlone", 2, 90.0f, 4, 7, 70.0f, 70.0f, 4, true},
        CarCase{"NoCarSlowerSaysNothing", 2, 60.0f, 4, -1, 70.0f, 60.0f, 4, false}),
    [](const ::testing::TestParamInfo<CarCase>& i) { return std::string(i.param.name); });

}  // namespace

TEST(ScenarioFinish, ARecordBecomesTheTimeToBeatNextFinish) {
    RaceScene s;
    s.begin();
    MenuScript::numTarrain = 4;
    // 90 is stored as the first time and 80.5 beats it. 85 must then be compared with 80.5 and
    // lose; measured against the first 90 it would wrongly count as a record.
    for (float run : {90.0f, 80.5f, 85.0f}) {
        Scenario::res = run;
        s.scenario.finishMove();
    }
    EXPECT_EQ(s.bestLine.text, "Best time: 80.5");
    EXPECT_FLOAT_EQ(s.engine.prefs().getFloat("bestMap4"), 80.5f);
    EXPECT_FALSE(s.engine.prefs().hasKey("bestMap0")) << "only the current track's key is written";
}

TEST(ScenarioFinish, A59999SecondRunIsStoredAs5999) {
    RaceScene s;
    s.begin();
    s.scenario.startMove();
    // realTime is planted after startMove(), and one frame is needed to carry it into res: 59.989
    // + 0.01 = 59.999, which is cut to 59.99. Rounding would have shown and stored 60.
    Scenario::realTime = 59.989f;
    s.engine.frame(0.01f);
    s.scenario.finishMove();
    EXPECT_EQ(s.runLine.text, "Check-in time: 59.99");
    EXPECT_FLOAT_EQ(s.engine.prefs().getFloat("bestMap0"), 59.99f);
}

TEST(ScenarioFinish, OpensThePanelAndReleasesTheCar) {
    RaceScene s;
    s.begin();
    EXPECT_FALSE(s.panel.shownSelf()) << "hidden from creation";
    s.scenario.startMove();
    // The pedals, level and steering are all moved off their rest values first, so the zeros and
    // false flags after the finish prove that finishMove() released them.
    s.buttons.pedOn = true;
    s.buttons.pedOnBack = true;
    ButtonManager::currentLvl = 0.8f;
    ButtonManager::angleSlider = -0.4f;
    s.engine.runFor(1.0f);

    s.scenario.finishMove();

    EXPECT_TRUE(s.panel.shownSelf());
    EXPECT_FALSE(s.timer.object().shownSelf());
    EXPECT_FALSE(Scenario::premSec);
    EXPECT_EQ(ButtonManager::currentLvl, 0.0f);
    EXPECT_EQ(ButtonManager::currentStop, 1.0f);
    EXPECT_EQ(ButtonManager::angleSlider, 0.0f);
    EXPECT_FALSE(s.buttons.pedOn);
    EXPECT_FALSE(s.buttons.pedOnBack);
    // This one is an ASSERT because the next line dereferences the pointer.
    ASSERT_NE(s.lastSound(), nullptr);
    EXPECT_EQ(s.lastSound()->name, "blues");
}

TEST(ScenarioFinish, RussianTitleNamesTheTrackInRussian) {
    RaceScene s;
    s.begin();
    MenuScript::lng = 1;
    MenuScript::numTarrain = 2;
    Scenario::res = 40.0f;
    s.scenario.finishMove();

    const std::string suffix = " Трасса \"Орочий трек\".";
    // The verdict is drawn at random, so the test cuts off the fixed ending and looks the rest up
    // in kVerdicts. This check has to stop the test: with a title shorter than the suffix, the
    // unsigned subtraction below would wrap and substr() would throw. Being strict, it also
    // demands a verdict that is not empty.
    ASSERT_GT(s.title.text.size(), suffix.size());
    EXPECT_EQ(s.title.text.substr(s.title.text.size() - suffix.size()), suffix);
    const std::string verdict = s.title.text.substr(0, s.title.text.size() - suffix.size());
    bool known = false;
    for (auto& v : kVerdicts) known |= verdict == v.ru;
    EXPECT_TRUE(known) << verdict;
    EXPECT_EQ(s.bestLine.text, "Первый заезд");
    EXPECT_EQ(s.runLine.text, "Время заезда: 40");
}

// The title is the verdict, " Race " (Russian " Трасса ") and the track's name
// text; the finish stores under that track's own key.
TEST(ScenarioFinish, TheTitleNamesEveryTrackInBothLanguages) {
    struct Row {
        int track;
        int lng;
        const char* titleEnd;
    } rows[] = {
        {0, 0, " Race \"Abandoned road\"."},   {0, 1, " Трасса \"Заброшенная дорога\"."},
        {1, 0, " Race \"Ice river\"."},        {1, 1, " Трасса \"Ледяная река\"."},
        {2, 0, " Race \"Orcish track\"."},     {2, 1, " Трасса \"Орочий трек\"."},
        {3, 0, " Race \"Stone-pit\"."},        {3, 1, " Трасса \"Карьер\"."},
        {4, 0, " Race \"Synchrophasotron\"."}, {4, 1, " Трасса \"Синхрофазотрон\"."},
        {5, 0, " Race \"Asphalt\"."},          {5, 1, " Трасса \"Асфальт\"."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("track " + std::to_string(r.track) + " language " + std::to_string(r.lng));
        // Each row gets its own scene. With a shared one, the keys stored by earlier tracks would
        // still be there and the check that only this track's key exists would fail.
        RaceScene s;
        s.begin();
        MenuScript::lng = r.lng;
        MenuScript::numTarrain = r.track;
        Scenario::res = 42.5f;
        s.scenario.finishMove();

        const std::string end = r.titleEnd;
        ASSERT_GT(s.title.text.size(), end.size());
        EXPECT_EQ(s.title.text.substr(s.title.text.size() - end.size()), end);
        const std::string verdict = s.title.text.substr(0, s.title.text.size() - end.size());
        bool known = false;
        // The lookup uses only the column of the row's language, so an English verdict in front of
        // a Russian track name is not accepted.
        for (auto& v : kVerdicts) known |= verdict == (r.lng ? v.ru : v.en);
        EXPECT_TRUE(known) << verdict;
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(s.engine.prefs().hasKey("bestMap" + std::to_string(k)), k == r.track) << "key of track " << k;
        EXPECT_FLOAT_EQ(s.engine.prefs().getFloat("bestMap" + std::to_string(r.track)), 42.5f);
    }
}

TEST(ScenarioFinish, LanguageChangeShowsAtTheNextFinish) {
    RaceScene s;
    s.begin();
    EXPECT_EQ(s.garageLabel.text, "Garage");
    EXPECT_EQ(s.againLabel.text, "Again");
    EXPECT_EQ(s.overallCaption.text, "Overall rating.");
    EXPECT_EQ(s.trackCaption.text, "Track rating");

    MenuScript::lng = 1;
    EXPECT_EQ(s.garageLabel.text, "Garage") << "texts on screen are not rewritten";
    Scenario::res = 50.0f;
    // finishMove() is what rewrites the panel labels, so a change of lng alone leaves the old
    // language on screen until then.
    s.scenario.finishMove();
    EXPECT_EQ(s.garageLabel.text, "Гараж");
    EXPECT_EQ(s.againLabel.text, "Еще раз");
    EXPECT_EQ(s.overallCaption.text, "Общий рейтинг");
    EXPECT_EQ(s.trackCaption.text, "Рейтинг трассы");
    EXPECT_NE(s.title.text.find(" Трасса \"Заброшенная дорога\"."), std::string::npos);

    MenuScript::lng = 0;
    // The Russian finish above stored 50 for track 0. 49 beats it, so the best line shows 50 as
    // the old time, now in English.
    Scenario::res = 49.0f;
    s.scenario.finishMove();
    EXPECT_NE(s.title.text.find(" Race \"Abandoned road\"."), std::string::npos);
    EXPECT_EQ(s.bestLine.text, "Best time (old): 50");
}

TEST(ScenarioFinish, EachVerdictComesUpAboutOneTimeInTen) {
    RaceScene s;
    // The fixed seed makes the sequence of draws repeatable, so the statistical check below gives
    // the same result on every run.
    s.engine.random().setSeed(20240611);
    s.begin();
    const std::string suffix = " Race \"Abandoned road\".";
    std::map<std::string, int> seen;
    const int draws = 5000;
    for (int i = 0; i < draws; ++i) {
        // The title is produced directly, without finishMove(), so 5000 draws involve no best
        // times. Every title must end in the suffix for track 0 in English; any other ending would
        // be cut in the wrong place and counted as an unknown verdict.
        s.scenario.outPutText();
        ++seen[s.title.text.substr(0, s.title.text.size() - suffix.size())];
    }
    // Equal sizes together with the lookup of every verdict below show that nothing outside the
    // table was drawn.
    ASSERT_EQ(seen.size(), kVerdicts.size());
    for (auto& v : kVerdicts) {
        ASSERT_TRUE(seen.count(std::string(v.en))) << v.en;
        // The expected count, 5000 / 10 = 500, holds only while the table has ten verdicts. The
        // standard deviation is sqrt(5000 x 0.1 x 0.9), about 21, so a change in the number of
        // verdicts or draws needs a new tolerance.
        EXPECT_NEAR(seen[std::string(v.en)], draws / 10, 80) << v.en;  // about 4 standard deviations
    }
}

TEST(ScenarioFinish, AnIndexOutsideTheCatalogueStoresNothing) {
    RaceScene s;
    racetest::LogCapture log;
    s.begin();
    // The index is set after begin(), since creation replaces a stored index outside the catalogue
    // with 0 and the finish would never see it.
    MenuScript::numTarrain = 9;
    Scenario::res = 30.0f;
    s.scenario.finishMove();
    EXPECT_EQ(log.count("numTarrain 9"), 1);
    // With no key to read for track 9 there is no best time, so the finish is shown as a first
    // race and the panel still opens. Only the storing is left out.
    EXPECT_EQ(s.bestLine.text, "First race.");
    EXPECT_TRUE(s.panel.shownSelf());
    for (int k = 0; k < 6; ++k) EXPECT_FALSE(s.engine.prefs().hasKey("bestMap" + std::to_string(k)));
    EXPECT_FALSE(s.engine.prefs().hasKey(""));
}

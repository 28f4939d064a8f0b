// The whole game as a new player meets it, headless, by named controls only and
// through the real binary: the first launch greets with the help page; the player
// closes it, switches to Russian, steps the quality, picks the horizontal steering,
// goes to the garage, leaves it, lets the autopilot drive the first track to the
// finish, goes back to the garage and out to the menu, reads the new best in the
// records table and quits. A second launch on the same data folder opens as the
// player left it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "RunBinary.h"
#include "WindowRun.h"
#include "platform/PreferenceStore.h"
#include "state/PrefKeys.h"

namespace {

using apptest::run;
using apptest::RunResult;
using apptest::ScratchDir;
using apptest::scriptFile;

// What a script's "print NAME" wrote for NAME; empty when it printed nothing.
std::string printed(const std::string& out, const std::string& name) {
    const std::string head = "\n" + name + ": ";
    const size_t at = ("\n" + out).find(head);
    if (at == std::string::npos) return {};
    const size_t from = at + head.size() - 1;  // the "\n" put in front shifts by one
    return out.substr(from, out.find('\n', from) - from);
}

// The first launch, start to "Quit". Every transition's fade holds the buttons
// for about 9.4 s from the press.
constexpr const char* kFirstLaunch =
    "expect HelpPanel shown\n"
    "expect QualityLabel \"Low q\"\n"
    "expect MenuScript.setRul 0\n"
    "tap HelpCloseButton\n"
    "expect HelpPanel hidden\n"
    "tap LanguageButton\n"
    "expect MenuScript.lng 1\n"
    "expect GameLabel \"Игра\"\n"
    "tap QualityButton\n"
    "expect QualityLabel \"Нормальное кач\"\n"
    "tap SettingButton\n"
    "expect SettingCaption \"Вид рулевого управления.\"\n"
    "tap HorizontalOption\n"
    "expect MenuScript.setRul 1\n"
    "tap SettingCloseButton\n"
    "expect SettingPanel hidden\n"
    "tap GameButton\n"
    "wait 4\n"
    "expect MenuScreen hidden\n"
    "wait 6\n"
    "expect LeaveGarageLabel \"Погнали!\"\n"
    "expect ExitMenuLabel \"Выход в меню\"\n"
    "tap LeaveGarageButton\n"
    "wait 5.1\n"
    "expect CamMove.garMode false\n"
    "autopilot on\n"
    "wait-shown FinishPanel 200\n"
    "autopilot off\n"
    "tap GarageButton\n"
    "wait 10\n"
    "expect CamMove.garMode true\n"
    "tap ExitMenuButton\n"
    "wait 4\n"
    "expect MenuScreen shown\n"
    "wait 6\n"
    "tap RatingButton\n"
    "expect RatingPanel shown\n"
    "expect RatingCaption \"Лучшее время\"\n"
    "print RatingName0\n"
    "print RatingTime0\n"
    "print RatingCar0\n"
    "print RatingTime1\n"
    "tap RatingCloseButton\n"
    "tap QuitButton\n"
    "print MenuScript.lng\n";  // never reached: Quit ends the game at once

constexpr const char* kSecondLaunch =
    "expect HelpPanel hidden\n"
    "expect MenuScript.lng 1\n"
    "expect GameLabel \"Игра\"\n"
    "expect QualityLabel \"Нормальное кач\"\n"
    "expect MenuScript.quality 2\n"
    "expect MenuScript.setRul 1\n"
    "tap RatingButton\n"
    "print RatingTime0\n"
    "print RatingCar0\n"
    "tap RatingCloseButton\n"
    "tap QuitButton\n";

TEST(WholeGame, FirstLaunchToQuitAndASecondLaunchOpensAsThePlayerLeftIt) {
    ScratchDir dir;
    const std::string data = " --data-dir " + dir.path + "/data";

    const RunResult first =
        run("--headless --seed 3 --script " + scriptFile(dir, "first.script", kFirstLaunch) + data, 300);
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_EQ(printed(first.out, "MenuScript.lng"), "") << "a command after Quit ran";
    EXPECT_EQ(printed(first.out, "RatingName0"), "\"Заброшенная дорога\"");
    const std::string best = printed(first.out, "RatingTime0");
    EXPECT_FALSE(best.empty() || best == "—") << first.out;
    EXPECT_EQ(printed(first.out, "RatingCar0"), "Машина 1");
    EXPECT_EQ(printed(first.out, "RatingTime1"), "—") << "a track not driven has no time";

    {
        // What the store kept: the choices, and the best time with its car.
        auto store = sr::openPreferenceFile(dir.path + "/data/" + sr::kPreferenceFileName);
        EXPECT_EQ(store->getInt(prefkey::kLanguage), 1);
        EXPECT_EQ(store->getInt(prefkey::kQuality), 2);
        EXPECT_EQ(store->getInt(prefkey::kSteeringMode), 1);
        EXPECT_GT(store->getFloat(prefkey::kBestMap.key(0)), 60.0f);
        EXPECT_EQ(store->getInt(prefkey::kBestCar.key(0)), 1);
        EXPECT_FALSE(store->hasKey(prefkey::kBestMap.key(1)));
    }

    const RunResult second =
        run("--headless --seed 4 --script " + scriptFile(dir, "second.script", kSecondLaunch) + data, 120);
    ASSERT_EQ(second.status, 0) << second.out;
    EXPECT_EQ(printed(second.out, "RatingTime0"), best);
    EXPECT_EQ(printed(second.out, "RatingCar0"), "Машина 1");
}

}  // namespace

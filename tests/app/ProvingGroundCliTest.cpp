// Every car, driven by the autopilot from the command line, finishes the proving
// ground; the second run on the same data folder shows the first one's time as the best.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "RunBinary.h"

namespace {

namespace fs = std::filesystem;

struct Lines {
    std::string title, best, run;
};

// The three finish lines are the last three the run prints.
Lines finishLines(const std::string& out) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < out.size()) {
        size_t end = out.find('\n', start);
        if (end == std::string::npos) end = out.size();
        lines.push_back(out.substr(start, end - start));
        start = end + 1;
    }
    if (lines.size() < 3) return {};
    size_t n = lines.size();
    return {lines[n - 3], lines[n - 2], lines[n - 1]};
}

std::string timeIn(const std::string& line) {
    std::smatch m;
    return std::regex_search(line, m, std::regex("([0-9]+(\\.[0-9]+)?)$")) ? m[1].str() : "";
}

class ProvingGroundCli : public testing::TestWithParam<int> {};

TEST_P(ProvingGroundCli, AutopilotFinishesAndTheSecondRunShowsTheStoredBest) {
    const int car = GetParam();
    fs::path dir = fs::temp_directory_path() / ("sr-proving-" + std::to_string(car) + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const std::string args = "--headless --proving-ground --car " + std::to_string(car) +
                             " --autopilot --seed 7 --data-dir " + dir.string();

    apptest::RunResult first = apptest::run(args);
    ASSERT_EQ(first.status, 0) << first.out;
    for (const char* msg : {"Here goes!", "Check point 1: ", "Check point 5: "})
        EXPECT_NE(first.out.find(msg), std::string::npos) << msg << " in\n" << first.out;
    Lines a = finishLines(first.out);
    EXPECT_EQ(a.best, "First race.");
    const std::string t1 = timeIn(a.run);
    ASSERT_FALSE(t1.empty()) << a.run;
    EXPECT_GT(std::stof(t1), 10.0f) << "a real drive of some 350 m";

    apptest::RunResult second = apptest::run(args);
    ASSERT_EQ(second.status, 0) << second.out;
    Lines b = finishLines(second.out);
    EXPECT_EQ(timeIn(b.best), t1) << "the best line shows the first run's stored time: " << b.best;
    fs::remove_all(dir);
}

// A track from the command line is a real run: its best time is the player's own
// record in the game's store, and the next run compares with it.
TEST(TrackCli, ARunOnATrackKeepsItsBestInThePlayersStore) {
    fs::path dir = fs::temp_directory_path() / ("sr-track-cli-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const std::string args = "--headless --track 4 --car 3 --autopilot --seed 7 --data-dir " + dir.string();

    apptest::RunResult first = apptest::run(args);
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_NE(first.out.find("Race \"Synchrophasotron\"."), std::string::npos) << first.out;
    Lines a = finishLines(first.out);
    EXPECT_EQ(a.best, "First race.");
    const std::string t1 = timeIn(a.run);
    ASSERT_FALSE(t1.empty()) << a.run;
    EXPECT_TRUE(fs::exists(dir / "preferences.db"));
    EXPECT_FALSE(fs::exists(dir / "proving-ground.db"));

    apptest::RunResult second = apptest::run(args);
    ASSERT_EQ(second.status, 0) << second.out;
    EXPECT_EQ(timeIn(finishLines(second.out).best), t1) << second.out;
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(EveryCar, ProvingGroundCli, testing::Range(1, 7),
                         [](const testing::TestParamInfo<int>& i) { return "Car" + std::to_string(i.param); });

}  // namespace

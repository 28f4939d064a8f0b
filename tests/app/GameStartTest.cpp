// The game without a course on the command line opens in the garage with car 1,
// headless as in a window, and the garage can be played through its controls.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "app/RunBinary.h"

namespace fs = std::filesystem;

namespace {

struct TempDir {
    fs::path path = fs::temp_directory_path() / ("sr-game-start-" + std::to_string(::getpid()));
    TempDir() { fs::create_directories(path); }
    ~TempDir() { fs::remove_all(path); }
};

}  // namespace

TEST(GameStart, HeadlessTheGarageIsBuiltAndLeftForARun) {
    TempDir dir;
    const fs::path script = dir.path / "garage.script";
    std::ofstream(script) << "wait 1.5\n"
                             "expect Garage.numCarGame 1\n"
                             "expect CamMove.garMode true\n"
                             "expect LeaveGarageLabel \"Here goes!\"\n"
                             "wait 2\n"
                             "tap CarButton2\n"
                             "expect Garage.numCarGame 2\n"
                             "wait 2.5\n"
                             "tap LeaveGarageButton\n"
                             "wait 5.5\n"
                             "expect CamMove.garMode false\n"
                             "expect Garage.numCarGame 2\n";
    const apptest::RunResult r =
        apptest::run("--headless --seed 3 --data-dir '" + (dir.path / "data").string() + "' --script '" + script.string() + "'", 120);
    EXPECT_EQ(r.status, 0) << r.out;
}

TEST(GameStart, HeadlessTheGarageRunsWithoutAFault) {
    TempDir dir;
    const apptest::RunResult r = apptest::run("--headless --seed 3 --quit-after 6 --data-dir '" + (dir.path / "data").string() + "'", 120);
    EXPECT_EQ(r.status, 0) << r.out;
}

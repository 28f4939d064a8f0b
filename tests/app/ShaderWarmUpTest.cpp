// Compiling the shaders ahead: the children it starts, the stamp that keeps it
// from running twice, and what a failed child leaves.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "RunBinary.h"
#include "WindowRun.h"
#include "app/ShaderWarmUp.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "state/PrefKeys.h"

namespace {

namespace fs = std::filesystem;
using apptest::EnvVar;
using apptest::ScratchDir;

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A stand-in for the game: notes its command line and the store it was given,
// says a line, and ends with $FAKE_STATUS.
struct FakeGame {
    ScratchDir dir;
    std::string exe = dir.path + "/fake-game";
    std::string calls = dir.path + "/calls";
    FakeGame() {
        std::ofstream(exe) << "#!/bin/sh\n"
                              "echo \"$*\" >> '" + calls + "'\n"
                              "while [ $# -gt 0 ]; do\n"
                              "  if [ \"$1\" = --data-dir ]; then ls \"$2\" >> '" + calls + "'; fi\n"
                              "  shift\n"
                              "done\n"
                              "echo \"engine: out of scrap\"\n"
                              "exit ${FAKE_STATUS:-0}\n";
        chmod(exe.c_str(), 0755);
    }
    app::WarmPlan plan(const std::string& stampDir) const {
        app::WarmPlan p;
        p.exe = exe;
        p.jobs = app::shaderWarmJobs();
        p.parallel = 4;
        p.stampPath = stampDir + "/" + app::shaderStampFile(2);
        p.stamp = app::shaderStampText("b1", "llvmpipe", "4.5 Mesa 22.3.6", "/cache", 2);
        return p;
    }
    // Children started, and of them those with the window kept unseen.
    int runs(const char* with = "--script") const {
        std::ifstream in(calls);
        int n = 0;
        for (std::string l; std::getline(in, l);)
            n += l.find("--script") != std::string::npos && l.find(with) != std::string::npos;
        return n;
    }
};

struct LogCapture {
    std::string text;
    int id;
    LogCapture() {
        sr::setLogToStderr(false);
        id = sr::addLogSink([this](std::string_view l) { text += std::string(l) + "\n"; });
    }
    ~LogCapture() {
        sr::removeLogSink(id);
        sr::setLogToStderr(true);
    }
};

}  // namespace

TEST(ShaderWarmUp, EveryStepAndTrackRunsOnceUnseenThenTheStampSkipsIt) {
    FakeGame game;
    ScratchDir data;
    LogCapture log;
    EnvVar status("FAKE_STATUS", "0");
    const app::WarmPlan plan = game.plan(data.path);
    EXPECT_EQ(app::runShaderWarmUp(plan), 0);
    EXPECT_EQ(game.runs(), 18);  // three quality steps, six tracks
    const std::string calls = slurp(game.calls);
    // Each child unseen and with its own returning player's store and script.
    EXPECT_EQ(game.runs("--hidden-window"), 18);
    size_t stores = 0;
    for (size_t at = 0; (at = calls.find("preferences.db", at)) != std::string::npos; ++at) ++stores;
    EXPECT_EQ(stores, 18u);
    EXPECT_EQ(slurp(plan.stampPath), plan.stamp);
    EXPECT_NE(log.text.find("18 of 18 runs done"), std::string::npos) << log.text;
    // Their folders are gone with them.
    for (size_t at = 0; (at = calls.find("--data-dir ", at)) != std::string::npos;) {
        at += 11;
        const std::string folder = calls.substr(at, calls.find(' ', at) - at);
        EXPECT_FALSE(fs::exists(folder)) << folder;
    }

    EXPECT_EQ(app::runShaderWarmUp(plan), 0);
    EXPECT_EQ(game.runs(), 18) << "the stamp matched: nothing to run again";

    // A new build (or driver) is a new stamp: all over again.
    app::WarmPlan rebuilt = plan;
    rebuilt.stamp = app::shaderStampText("b2", "llvmpipe", "4.5 Mesa 22.3.6", "/cache", 2);
    EXPECT_EQ(app::runShaderWarmUp(rebuilt), 0);
    EXPECT_EQ(game.runs(), 36);
}

TEST(ShaderWarmUp, AFailedChildIsNamedButStampedSoNoLaunchPaysForItAgain) {
    FakeGame game;
    ScratchDir data;
    LogCapture log;
    app::WarmPlan plan = game.plan(data.path);
    plan.jobs = {{2, 3}};  // Normal, track 3
    {
        EnvVar status("FAKE_STATUS", "3");
        EXPECT_EQ(app::runShaderWarmUp(plan), 1);
    }
    EXPECT_NE(log.text.find("track 3 at Normal ended with status 3"), std::string::npos) << log.text;
    EXPECT_NE(log.text.find("out of scrap"), std::string::npos) << "its own last words: " << log.text;
    EXPECT_EQ(slurp(plan.stampPath), plan.stamp);
    EXPECT_EQ(app::runShaderWarmUp(plan), 0);
    EXPECT_EQ(game.runs(), 1);
}

TEST(ShaderWarmUp, AProgramThatCannotStartIsAFailureTriedAgainNextTime) {
    ScratchDir data;
    LogCapture log;
    app::WarmPlan plan;
    plan.exe = data.path + "/no-such-game";
    plan.jobs = {{1, 0}, {3, 5}};
    plan.stampPath = data.path + "/s.stamp";
    plan.stamp = "s";
    EXPECT_EQ(app::runShaderWarmUp(plan), 1);
    EXPECT_FALSE(fs::exists(plan.stampPath));
}

TEST(ShaderWarmUp, ItsScriptPlaysTheRealGameFromTheMenuIntoARun) {
    // What each child plays, headless here: were a control it taps or waits for
    // renamed, or the garage's fade never to end, every child would fail.
    ScratchDir data;
    {
        auto store = sr::openPreferenceFile(data.path + "/" + sr::kPreferenceFileName);
        store->setInt(prefkey::kLanguage, 1);  // a returning player's (no help pages over the menu)
        store->setInt(prefkey::kLastTrack, 4);
        store->flush();
    }
    // Each command fails the run unless it can do what it says: status 0 means
    // the garage's fade ended, the run's pedals came up and the autopilot took over.
    const std::string script = apptest::scriptFile(data, "warm.script", app::shaderWarmScript());
    const apptest::RunResult r = apptest::run("--headless --data-dir " + data.path + " --script " + script, 120);
    EXPECT_EQ(r.status, 0) << r.out;
}

// What the preference store promises about time and crashes: a set never
// waits on the disk, and a value the store said was safe survives the process
// being killed at any moment, with the file still the store's own.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>

#include "platform/PreferenceStore.h"
#include "platform/sqlite/SqlitePreferenceStore.h"
#include "support/LogCapture.h"
#include "support/StoreFolder.h"

using namespace sr;
namespace fs = std::filesystem;

namespace {

class PreferenceDurabilityTest : public testsupport::StoreFolderTest {
protected:
    // Names in the folder besides the store's file, such as a copy moved
    // aside. A journal is fine: a write killed before the journal was synced
    // leaves one that is not "hot" (it undoes nothing), and the next write
    // reuses it.
    std::vector<std::string> strayFiles() const {
        const std::string journal = std::string(kPreferenceFileName) + "-journal";
        std::vector<std::string> found;
        for (auto& e : fs::directory_iterator(dir)) {
            std::string name = e.path().filename().string();
            if (name != kPreferenceFileName && name != journal) found.push_back(name);
        }
        return found;
    }

    testsupport::LogCapture log;
};

TEST_F(PreferenceDurabilityTest, SetDoesNotWaitForAFileAnotherInstanceHasLocked) {
    auto s = openPreferenceFile(file.string());
    // Another instance in the middle of a write holds the file's write lock.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // Its commit may wait: the store's own writer may be reading the file for
    // a moment just then, and a commit needs it to itself.
    sqlite3_busy_timeout(other, 5000);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    // Each of these returns at once, with no lock to be had: a store that
    // wrote here would wait out its busy timeout and fail.
    for (int i = 1; i <= 30; ++i) s->setFloat("perc", 0.1f * static_cast<float>(i));
    s->setInt("numberMap", 4);
    EXPECT_EQ(s->getInt("numberMap"), 4);

    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_TRUE(s->flush());
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    s.reset();
    auto again = openPreferenceFile(file.string());
    EXPECT_EQ(again->getFloat("perc"), 0.1f * 30.0f);
    EXPECT_EQ(again->getInt("numberMap"), 4);
}

// Keys the child writes, int and float kinds, and how many sets of each it
// makes per step (a slider's burst).
const char* const kKeys[] = {"perc", "numberMap", "bestMap0", "carSF1"};
constexpr int kBurst = 3;
bool isFloatKey(const std::string& k) { return k == "perc" || k == "bestMap0"; }

// The child: from `base` on, sets every key to increasing values step by step,
// flushes, and reports each step the store confirmed over `report`. Killed by
// the parent; ends by itself only on a broken promise.
[[noreturn]] void writeUntilKilled(const std::string& path, int base, int report) {
    auto s = openPreferenceFile(path);
    for (std::int32_t step = 0; step < 1000; ++step) {
        for (int b = 0; b < kBurst; ++b) {
            const int v = base + step * kBurst + b;
            for (const char* k : kKeys) {
                if (isFloatKey(k))
                    s->setFloat(k, static_cast<float>(v));  // exact below 2^24
                else
                    s->setInt(k, v);
            }
        }
        if (!s->flush()) ::_exit(3);
        if (::write(report, &step, sizeof step) != sizeof step) ::_exit(4);
    }
    ::_exit(5);
}

TEST_F(PreferenceDurabilityTest, ValuesConfirmedStoredSurviveKillAtAnyMoment) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    // One kill in three comes soon after the start, often before the child
    // has opened the file or while it makes a new one; the others wait for a
    // first confirmed value and then land anywhere in the run of commits.
    std::uniform_int_distribution<int> earlyKillUs(0, 4000), lateKillUs(0, 8000);
    const int trials = 200;
    std::map<std::string, int> confirmed;  // lowest value each key must hold
    int killedAfterConfirming = 0, stepsConfirmed = 0;

    for (int trial = 0; trial < trials; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        if (trial % 20 == 0) {  // now and then from no file at all
            fs::remove(file);
            confirmed.clear();
        }
        const int base = trial * 10000;
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            writeUntilKilled(file.string(), base, fds[1]);
        }
        ::close(fds[1]);
        std::int32_t step = -1, last = -1;
        const bool early = trial % 3 == 0;
        if (!early && ::read(fds[0], &step, sizeof step) == sizeof step) last = step;
        std::this_thread::sleep_for(std::chrono::microseconds(early ? earlyKillUs(rng) : lateKillUs(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself, status " << WEXITSTATUS(status);

        while (::read(fds[0], &step, sizeof step) == sizeof step) last = std::max(last, step);
        ::close(fds[0]);
        if (last >= 0) {
            ++killedAfterConfirming;
            stepsConfirmed += last + 1;
            for (const char* k : kKeys) confirmed[k] = base + last * kBurst + kBurst - 1;
        }

        auto s = openPreferenceFile(file.string());
        for (const auto& [key, atLeast] : confirmed) {
            const double got = isFloatKey(key) ? double(s->getFloat(key)) : double(s->getInt(key));
            ASSERT_GE(got, atLeast) << key;
        }
        s.reset();
        ASSERT_TRUE(log.lines.empty()) << log.lines.front();
        ASSERT_TRUE(strayFiles().empty()) << strayFiles().front();
    }
    EXPECT_EQ(checkPreferenceFile(file.string()), "ok");
    RecordProperty("kills", trials);
    RecordProperty("kills_after_a_confirmed_value", killedAfterConfirming);
    RecordProperty("confirmed_steps_checked", stepsConfirmed);
}

}  // namespace

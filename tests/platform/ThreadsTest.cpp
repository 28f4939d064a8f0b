// Keeping the game to fewer cores: every thread moves, those started later
// follow, and 0 (or more than there are) gives all the cores back.
#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/Threads.h"

namespace {

int coresOf(pthread_t t) {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (pthread_getaffinity_np(t, sizeof set, &set) != 0) return -1;
    return CPU_COUNT(&set);
}

int coresOfANewThread() {
    int n = -1;
    std::thread([&n] { n = coresOf(pthread_self()); }).join();
    return n;
}

class KeepTheGameOnCoresTest : public ::testing::Test {
protected:
    void SetUp() override {
        all = coresOf(pthread_self());
        if (all < 2) GTEST_SKIP() << "one core: nothing to keep to";
    }
    void TearDown() override { sr::keepTheGameOnCores(0); }  // the other tests get every core back
    int all = 0;
};

TEST_F(KeepTheGameOnCoresTest, MovesEveryThreadAndThoseStartedLaterAndGivesThemBack) {
    // A thread already running when the game is kept to one core.
    std::mutex m;
    std::condition_variable cv;
    bool moved = false, done = false;
    int waitingSaw = -1;
    std::thread waiting([&] {
        std::unique_lock<std::mutex> l(m);
        cv.wait(l, [&] { return moved; });
        waitingSaw = coresOf(pthread_self());
        done = true;
        cv.notify_all();
    });

    EXPECT_EQ(sr::keepTheGameOnCores(1), 1);
    EXPECT_EQ(coresOf(pthread_self()), 1);
    {
        std::unique_lock<std::mutex> l(m);
        moved = true;
        cv.notify_all();
        cv.wait(l, [&] { return done; });
    }
    waiting.join();
    EXPECT_EQ(waitingSaw, 1) << "a thread running before was left on all the cores";
    EXPECT_EQ(coresOfANewThread(), 1) << "a thread started after was not kept";

    for (int back : {0, all, all + 5}) {
        SCOPED_TRACE("given " + std::to_string(back));
        sr::keepTheGameOnCores(1);
        EXPECT_EQ(sr::keepTheGameOnCores(back), all);
        EXPECT_EQ(coresOf(pthread_self()), all);
        EXPECT_EQ(coresOfANewThread(), all);
    }
}

}  // namespace

// The frame loop: order of the phases, physics step count, hidden objects,
// delayed calls by name, faults that stay inside the loop, determinism.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "support/LogCapture.h"

using namespace sr;

namespace {

// Components and a system append tagged entries to one shared trace, and most tests check which
// entries the frame loop left there, in what order and how many. Tests that use the trace clear it
// first, and several clear it again after a setup frame so that creation entries don't count. The
// last two tests leave it alone: one compares the end state of seeded runs, the other the bounds
// of random integers.
std::vector<std::string> gTrace;

class Recorder : public Component {
public:
    // Both operations are registered in the constructor, not in create(), so callLater can find
    // them by name before the first frame has run.
    explicit Recorder(std::string tag) : tag_(std::move(tag)) {
        defineOperation("ping", [this] { gTrace.push_back(tag_ + ":ping"); });
        // Throws out of a delayed call, which the loop has to catch and count as a fault.
        defineOperation("boom", [] { throw std::runtime_error("bad content"); });
    }
    std::string_view componentName() const override { return "Recorder"; }
    void create() override { gTrace.push_back(tag_ + ":create"); }
    void physicsStep() override { gTrace.push_back(tag_ + ":physics"); }
    void frameTick() override { gTrace.push_back(tag_ + ":tick"); }
    void overlay(Overlay&) override { gTrace.push_back(tag_ + ":overlay"); }

private:
    std::string tag_;
};

class SystemRecorder : public System {
public:
    void worldStep(float) override { gTrace.push_back("world"); }
    void dispatchInput() override { gTrace.push_back("input"); }
    void render() override { gTrace.push_back("render"); }
    void soundUpdate() override { gTrace.push_back("sound"); }
};

using Quiet = testsupport::LogCapture;

}  // namespace

TEST(Loop, OneFrameRunsThePhasesInOrder) {
    gTrace.clear();
    Engine engine;
    SystemRecorder sys;
    engine.addSystem(&sys);
    auto& a = engine.scene().create("a").add<Recorder>("a");
    engine.scene().create("b").add<Recorder>("b");
    // A zero delay still waits for the delayed-call phase: the ping lands after both ticks of the
    // coming frame, not here.
    a.callLater("ping", 0.0f);
    // A 1/50 s frame holds exactly one physics step.
    engine.frame(0.02f);
    const std::vector<std::string> expected = {
        "a:create", "b:create",                                   // creations first
        "a:physics", "b:physics", "world",                        // 1. physics step, then the world step
        "input",                                                  // 2. input and UI
        "a:tick", "b:tick", "a:ping",                             // 3. ticks, then delayed calls
        "a:overlay", "b:overlay", "render", "sound"};             // 4. overlay, render, sound
    EXPECT_EQ(gTrace, expected);
}

TEST(Loop, SixtyFramesOfASecondHoldFiftyPhysicsSteps) {
    gTrace.clear();
    Engine engine;
    engine.scene().create("a").add<Recorder>("a");
    // 60 frames of 1/60 s against steps of 0.02 s: a frame is shorter than a step, so ten of the
    // sixty pass without one.
    engine.runFor(1.0f);
    int physics = 0, ticks = 0;
    for (auto& t : gTrace) {
        physics += t == "a:physics";
        ticks += t == "a:tick";
    }
    EXPECT_EQ(physics, 50);
    EXPECT_EQ(ticks, 60);
    EXPECT_NEAR(engine.clock().now(), 1.0f, 1e-5f);
}

TEST(Loop, HiddenObjectsGetNoTicksButTheirDelayedCallsRun) {
    gTrace.clear();
    Engine engine;
    SceneObject& o = engine.scene().create("o");
    auto& r = o.add<Recorder>("o");
    // Lets create() run while the object is still shown; hidden first, it would not be created at
    // all.
    engine.frame(0.02f);
    o.hide();
    r.callLater("ping", 0.1f);
    gTrace.clear();
    engine.runFor(0.5f);
    // Comparing the whole trace also rules out physics and overlay entries while hidden.
    EXPECT_EQ(gTrace, std::vector<std::string>{"o:ping"});
}

TEST(Loop, CreationWaitsUntilTheObjectIsFirstShown) {
    gTrace.clear();
    Engine engine;
    SceneObject& o = engine.scene().create("o");
    o.hide();
    o.add<Recorder>("o");
    engine.runFor(0.1f);
    EXPECT_TRUE(gTrace.empty());
    o.show();
    engine.frame(1.0f / 60);
    ASSERT_FALSE(gTrace.empty());
    EXPECT_EQ(gTrace.front(), "o:create");
}

TEST(Loop, DelayedCallsRunByNameAtTheirTime) {
    Quiet quiet;
    gTrace.clear();
    Engine engine;
    auto& r = engine.scene().create("fade").add<Recorder>("fade");
    engine.frame(1.0f / 60);
    r.callLater("ping", 2.0f);
    gTrace.clear();
    engine.runFor(1.98f);
    EXPECT_TRUE(gTrace.empty() || gTrace.back() != "fade:ping");
    // 1.98 + 0.05 = 2.03 s, just past the 2 s delay.
    engine.runFor(0.05f);
    // The trace was not cleared between the two runs, so a call that repeated would count twice.
    EXPECT_EQ(std::count(gTrace.begin(), gTrace.end(), "fade:ping"), 1);

    // Unknown names are content errors, never crashes; nothing is scheduled.
    size_t before = engine.scene().pendingCalls();
    r.callLater("premm", 1.0f);
    EXPECT_EQ(engine.scene().pendingCalls(), before);
    bool logged = false;
    // The message must name both the unknown operation and its owner, so that the bad content can
    // be found.
    for (auto& l : quiet.lines) logged |= l.find("premm") != std::string::npos && l.find("fade") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST(Loop, DelayedCallsOfADestroyedObjectAreDropped) {
    gTrace.clear();
    Engine engine;
    SceneObject& o = engine.scene().create("o");
    auto& r = o.add<Recorder>("o");
    engine.frame(0.02f);
    r.callLater("ping", 0.5f);
    // The call is still 0.5 s away here, and the run below goes well past that time.
    engine.scene().destroy(&o);
    gTrace.clear();
    engine.runFor(1.0f);
    EXPECT_TRUE(gTrace.empty());
}

TEST(Loop, AFaultInOneComponentIsLoggedAndTheFrameGoesOn) {
    Quiet quiet;
    gTrace.clear();
    Engine engine;
    auto& a = engine.scene().create("a").add<Recorder>("a");
    engine.scene().create("b").add<Recorder>("b");
    engine.frame(0.02f);
    a.callLater("boom", 0.0f);
    gTrace.clear();
    engine.frame(0.02f);
    EXPECT_EQ(engine.faultCount(), 1);
    // Overlay comes after the delayed calls in a frame, so this entry shows that the phases after
    // the throw still ran, and for another object.
    EXPECT_NE(std::find(gTrace.begin(), gTrace.end(), "b:overlay"), gTrace.end());
    bool logged = false;
    for (auto& l : quiet.lines) logged |= l.find("bad content") != std::string::npos;
    EXPECT_TRUE(logged);
}

namespace {
// Draws random numbers and integrates them in both hooks.
class Walker : public Component {
public:
    float x = 0, v = 0;
    // Steps and ticks draw from the same generator, so the result depends on how the two
    // interleave as well as on the seed.
    void physicsStep() override { v += random().rangeFloat(-1, 1) * clock().frameDuration(); }
    void frameTick() override { x += v * clock().frameDuration() + random().range(0, 10) * 1e-3f; }
};

std::pair<float, float> walk(uint64_t seed) {
    Engine engine;
    // Seeded before the first frame, so that every draw of the walk follows from the seed.
    engine.random().setSeed(seed);
    auto& w = engine.scene().create("w").add<Walker>();
    engine.runFor(10.0f);
    return {w.x, w.v};
}
}  // namespace

TEST(Loop, SameSeedSameFramesGiveBitIdenticalState) {
    auto a = walk(42), b = walk(42), c = walk(43);
    // Compares bits, not values within a tolerance, so a difference in the last digit of either
    // float fails.
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
    EXPECT_NE(std::memcmp(&a, &c, sizeof a), 0);
}

TEST(Random, RangeIsLowerInclusiveUpperExclusive) {
    Random r(7);
    int seen[10] = {};
    for (int i = 0; i < 10000; ++i) {
        int v = r.range(3, 10);
        // These two must be ASSERTs: they end the test before a value outside 3..9 is used as an
        // index into seen.
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 10);
        ++seen[v];
    }
    for (int v = 3; v < 10; ++v) EXPECT_GT(seen[v], 1200) << v;  // about 1430 each
    // An empty range returns its lower bound, the one case where the upper bound can come back.
    EXPECT_EQ(r.range(5, 5), 5);
}

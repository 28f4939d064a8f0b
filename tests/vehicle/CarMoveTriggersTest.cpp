// The race gates as real trigger volumes: the car's body entering one calls the
// race component by the gate's exact name; Start and Finish pair through rasingOn.
#include <gtest/gtest.h>

#include <string>

#include "support/CarMoveFixture.h"

using namespace cartest;

namespace {

constexpr Vec3 kHome{0.0f, 3.0f, -50.0f};  // clear of every gate

// The box is a trigger, so it reports the car without blocking it. The name is the whole link to
// the race, because the car chooses the call by it.
SceneObject& gate(Scene& scene, std::string name, Vec3 at, Vec3 size = {2.0f, 6.0f, 8.0f}) {
    SceneObject& g = scene.create(std::move(name));
    auto& box = g.add<BoxCollider>();
    box.isTrigger = true;
    box.size = size;
    g.placement().setPosition(at);
    return g;
}

int soundsNamed(const CarScene& s, std::string_view name) {
    int n = 0;
    // A shot without a clip is skipped before its name is read, and each match adds one.
    for (const auto& shot : s.sounds()) n += shot.clip && shot.clip->name == name;
    return n;
}

// The car moved into the gate and back out again.
void visit(CarScene& s, const SceneObject& g) {
    // Moving the car straight into the gate avoids driving it there. The trip home matters as
    // much: a car that stayed inside would not enter again, and the next visit would count for
    // nothing.
    s.car->placement().setPosition(g.placement().position());
    s.step(2);
    s.car->placement().setPosition(kHome);
    s.step(2);
}

}  // namespace

TEST(CarMoveTriggers, ACarDrivenThroughTheGatesInOrderRunsTheWholeRace) {
    CarScene s(1, {0.0f, kRestHeight, -10.0f});
    makeGround(s.scene);
    const char* names[] = {"Start", "Point1", "Point2", "Point3", "Point4", "Point5", "Finish"};
    // The gates stand 15 m apart from z = 10, which puts Finish, the seventh, at z = 100.
    for (int i = 0; i < 7; ++i) gate(s.scene, names[i], {0.0f, 1.0f, 10.0f + 15.0f * i}, {80.0f, 6.0f, 2.0f});  // wide: a full-throttle start wanders
    s.controls.lvl = 1.0f;
    s.run(3.0f);
    EXPECT_TRUE(Scenario::rasingOn);
    EXPECT_TRUE(Scenario::premSec) << "the timer runs";
    EXPECT_EQ(soundsNamed(s, "bells"), 1);
    s.run(12.0f);
    ASSERT_GT(s.position().z, 10.0f + 15.0f * 6) << "drove past the Finish gate";
    EXPECT_EQ(soundsNamed(s, "bells"), 1);
    EXPECT_EQ(soundsNamed(s, "bellsOne"), 5) << "five first checkpoint passes";
    EXPECT_EQ(soundsNamed(s, "blues"), 1) << "finished";
    EXPECT_FALSE(Scenario::rasingOn);
    EXPECT_FALSE(Scenario::premSec);
    EXPECT_TRUE(s.panel.shownSelf());
}

TEST(CarMoveTriggers, ASecondStartDuringARunDoesNotRestartIt) {
    CarScene s(1, kHome);
    s.hover();
    SceneObject& start = gate(s.scene, "Start", {0.0f, 3.0f, 0.0f});
    s.step();
    visit(s, start);
    ASSERT_TRUE(Scenario::rasingOn);
    EXPECT_EQ(s.screen.text, "Here goes!");
    // Clearing the text makes a repeated start call visible, since it would write the message
    // again.
    s.screen.text = "";
    visit(s, start);
    EXPECT_EQ(soundsNamed(s, "bells"), 1);
    EXPECT_EQ(s.screen.text, "") << "no second start call";
    EXPECT_TRUE(Scenario::rasingOn);
}

TEST(CarMoveTriggers, FinishWithoutARunDoesNothingAndWithOneEndsIt) {
    CarScene s(1, kHome);
    s.hover();
    SceneObject& start = gate(s.scene, "Start", {0.0f, 3.0f, 0.0f});
    SceneObject& finish = gate(s.scene, "Finish", {20.0f, 3.0f, 0.0f});
    s.step();
    // No run is on yet, so this visit must leave both the sound and the panel untouched.
    visit(s, finish);
    EXPECT_EQ(soundsNamed(s, "blues"), 0);
    EXPECT_FALSE(s.panel.shownSelf());
    visit(s, start);
    visit(s, finish);
    EXPECT_EQ(soundsNamed(s, "blues"), 1);
    EXPECT_FALSE(Scenario::rasingOn);
    // Ending the run cleared rasingOn, so this third visit meets the same guard as the first.
    visit(s, finish);
    EXPECT_EQ(soundsNamed(s, "blues"), 1) << "the run is over";
}

TEST(CarMoveTriggers, EnteringACheckpointTwiceCallsItTwice) {
    CarScene s(1, kHome);
    s.hover();
    SceneObject& p3 = gate(s.scene, "Point3", {0.0f, 3.0f, 0.0f});
    s.step();
    // The test sets the race time by hand: the first pass at 12 is shown as it is, and the second
    // at 15 is shown as the difference, +3.
    Scenario::res = 12.0f;
    visit(s, p3);
    EXPECT_EQ(s.screen.text, "Check point 3: 12");
    Scenario::res = 15.0f;
    visit(s, p3);
    EXPECT_EQ(s.screen.text, "Check point 3: +3") << "the second pass is a split against the first";
    EXPECT_FALSE(Scenario::rasingOn) << "checkpoints do not start a run";
}

TEST(CarMoveTriggers, NamesThatDifferInCaseOrNameASixthCheckpointDoNothing) {
    CarScene s(1, kHome);
    s.hover();
    const char* names[] = {"start", "START", "finish", "point1", "Point6", "Point0", "Start ", ""};
    std::vector<SceneObject*> gates;
    // The gates are 20 m apart and 2 m wide, so each visit touches a single gate.
    for (int i = 0; i < 8; ++i) gates.push_back(&gate(s.scene, names[i], {20.0f * i, 3.0f, 0.0f}));
    s.step();
    Scenario::rasingOn = true;  // so a wrongly matched "finish" would show too
    for (SceneObject* g : gates) visit(s, *g);
    // No sound, no timer and no text means that none of the eight names reached a race call; even
    // the trailing space in "Start " prevents a match.
    EXPECT_TRUE(s.sounds().empty());
    EXPECT_TRUE(Scenario::rasingOn);
    EXPECT_FALSE(Scenario::premSec);
    EXPECT_EQ(s.screen.text, "");
}

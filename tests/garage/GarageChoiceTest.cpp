// Car choice, the car strip, the info panel and the leave button, pressed through
// their named controls on the game's own scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "camera/CamMove.h"
#include "menu/MenuScript.h"
#include "race/Scenario.h"
#include "support/GarageGame.h"

using garagetest::GarageGame;

namespace {

// Compares red and green exactly, so it relies on colSelect differing from the plain button colour
// in at least one of the two.
std::vector<int> highlightedButtons(GarageGame& g) {
    std::vector<int> out;
    for (int k = 1; k <= 6; ++k) {
        sr::Color c = g.widget<sr::UiImage>("CarButton" + std::to_string(k)).color;
        if (c.r == g.garage->colSelect.r && c.g == g.garage->colSelect.g) out.push_back(k);
    }
    return out;
}

float stripX(GarageGame& g) { return g.widget<sr::UiRect>("CarStrip").anchoredPosition.x; }
float panelY(GarageGame& g) { return g.widget<sr::UiRect>("CarInfoPanel").anchoredPosition.y; }

// Searches the whole scene at any depth, so a car left behind by a replacement would be counted
// with the new one.
int countNamed(GarageGame& g, const std::string& name) {
    int n = 0;
    for (sr::SceneObject* o : g.scene.objects()) n += o->name() == name;
    return n;
}

}  // namespace

TEST(GarageChoice, ACarButtonIsIgnoredUntilTheLastCarIsSetUp) {
    GarageGame g;
    g.enterGarage();
    const size_t clicks = g.clicks();

    g.tap("CarButton3");
    // The Ref follows this one car and turns false when it is destroyed, which shows a replacement
    // even where name and number stay the same.
    sr::Ref<sr::SceneObject> third(g.player());
    ASSERT_TRUE(third);
    EXPECT_EQ(Garage::numCarGame, 3);
    EXPECT_EQ(third->name(), "player");
    // Read straight after the tap, before the car has fallen far: at ordinary gravity 0.05 m is
    // about a tenth of a second of falling.
    EXPECT_NEAR(third->placement().position().y, 2.6f, 0.05f) << "car 3 drops from its own height";
    EXPECT_EQ(highlightedButtons(g), std::vector<int>{3});
    EXPECT_EQ(g.clicks(), clicks + 1);

    g.seconds(1.5f);  // within the new car's 2 s set-up
    g.tap("CarButton4");
    EXPECT_EQ(g.player(), third.get()) << "a second tap within 2 s changes nothing";
    EXPECT_EQ(Garage::numCarGame, 3);
    EXPECT_EQ(g.clicks(), clicks + 1) << "not even a click";

    // 1.5 s and 0.6 s make 2.1 s, just past the 2 s set-up, so this time the tap counts.
    g.seconds(0.6f);
    g.tap("CarButton4");
    EXPECT_FALSE(third) << "after the set-up the car is replaced";
    EXPECT_EQ(Garage::numCarGame, 4);
    EXPECT_EQ(highlightedButtons(g), std::vector<int>{4});
    EXPECT_EQ(countNamed(g, "player"), 1);

    // The same car again: a fresh copy all the same.
    sr::Ref<sr::SceneObject> fourth(g.player());
    // Without this wait the tap would fall within car 4's own set-up and be ignored.
    g.waitForCarSetUp();
    g.tap("CarButton4");
    EXPECT_FALSE(fourth);
    ASSERT_NE(g.player(), nullptr);
    EXPECT_EQ(Garage::numCarGame, 4);
    EXPECT_TRUE(Garage::btn) << "the camera is told to restore its garage pose";
}

// One run of drag events over the strip: where it starts, what the pointer does and where it must
// end.
struct StripCase {
    const char* name;
    float startX;
    std::vector<float> pointerXs;  // successive drag events' pointer x
    float endX;
};

class CarStrip : public ::testing::TestWithParam<StripCase> {};

TEST_P(CarStrip, MovesTenUnitsAnEventWithinItsLimits) {
    const StripCase& c = GetParam();
    GarageGame g;
    g.enterGarage();
    sr::UiRect& strip = g.widget<sr::UiRect>("CarStrip");
    strip.anchoredPosition = {c.startX, 55.5f};
    // The direction comes from comparing each event's x with the one before, so the first event
    // needs a known predecessor.
    g.garage->posXold = c.pointerXs.front() - 1.0f;  // so that the first event goes right
    // Each event moves the strip by 10 however far the pointer went: 100, 120, 110, 130 gives +10,
    // +10, -10, +10, which is 20.
    for (float x : c.pointerXs) g.garage->stripDragged({0, {x, 60}, {}});
    EXPECT_FLOAT_EQ(stripX(g), c.endX);
    EXPECT_FLOAT_EQ(strip.anchoredPosition.y, 55.5f);
}

// The limit is tested before a step, not after it, so the strip can pass it by less than one step.
// From 895 it goes to 905, still under 910, then to 915, where it stays. From -1085 the first
// event goes right to -1075, then three go left to -1105 and the last two do nothing. An unchanged
// pointer counts as left: 0, 10, 0, -10.
INSTANTIATE_TEST_SUITE_P(
    Garage, CarStrip,
    ::testing::Values(StripCase{"RightStopsAt910OrMore", 895, {100, 110, 120, 130, 140}, 915},
                      StripCase{"LeftStopsAtMinus1100OrLess", -1085, {100, 90, 80, 70, 60, 50}, -1105},
                      StripCase{"AnUnchangedPointerGoesLeft", 0, {100, 100, 100}, -10},
                      StripCase{"BackAndForth", 0, {100, 120, 110, 130}, 20}),
    [](const ::testing::TestParamInfo<StripCase>& p) { return std::string(p.param.name); });

TEST(GarageChoice, DraggingAcrossACarButtonMovesTheStripAndChoosesNothing) {
    GarageGame g;
    g.enterGarage();
    const float x0 = stripX(g);
    sr::Ref<sr::SceneObject> car(g.player());
    // Six moves of 8 to the right, begun on a car button, so that the press could be taken for
    // either a choice or a drag.
    g.drag(g.centre("CarButton2"), {8, 0}, 6);  // past the threshold: a drag of the strip
    EXPECT_GT(stripX(g), x0);
    EXPECT_EQ(g.player(), car.get()) << "the lift after a drag chooses no car";
    EXPECT_EQ(Garage::numCarGame, 1);
}

TEST(GarageChoice, TheInfoPanelGoesTheWayTheFingerMoves) {
    GarageGame g;
    g.enterGarage();
    EXPECT_GT(panelY(g), 315.0f) << "at rest pushed up";
    EXPECT_TRUE(g.widget<sr::UiRect>("CarInfoHandle").screenRect().y < 720.0f) << "its handle shows";

    // A tap with no vertical movement sends it down; it stops within a frame's step past the limit.
    g.tap("CarInfoHandle");
    EXPECT_TRUE(g.garage->statePanel);
    // The way from 315 to -282 is 597 units, about 1 s at 600 a second, so 1.5 s is enough to
    // arrive.
    g.seconds(1.5f);
    const float down = panelY(g);
    EXPECT_LT(down, -282.0f);
    // One frame at 600 units a second is 10 units, so the panel rests between -292 and -282, with
    // 0.01 for rounding.
    EXPECT_GT(down, -282.0f - 600.0f / 60.0f - 0.01f);
    g.seconds(0.5f);
    EXPECT_FLOAT_EQ(panelY(g), down) << "it rests there";

    // A finger moving up sends it up again.
    g.drag(g.centre("CarInfoHandle"), {0, 12}, 4);
    EXPECT_FALSE(g.garage->statePanel);
    g.seconds(1.5f);
    EXPECT_GT(panelY(g), 315.0f);
    EXPECT_LT(panelY(g), 315.0f + 600.0f / 60.0f + 0.01f);

    // And the direction follows the last move of a drag that turns round.
    g.drag(g.centre("CarInfoHandle"), {0, 12}, 2);
    // Starts 24 higher, where two moves of 12 left the finger, and comes back down. No time is
    // given for the panel to travel, since only the direction in statePanel is checked.
    g.drag(g.centre("CarInfoHandle") + sr::Vec2{0, 24}, {0, -12}, 2);
    EXPECT_TRUE(g.garage->statePanel);
}

TEST(GarageChoice, TwoPressesOnTheLeaveButtonStartOneRun) {
    GarageGame g;
    g.enterGarage();
    const size_t clicks = g.clicks();
    g.tap("LeaveGarageButton");
    g.seconds(1.0f);
    g.tap("LeaveGarageButton");
    EXPECT_EQ(g.clicks(), clicks + 1) << "the second press is dropped without a sound";
    EXPECT_TRUE(g.garage->premBM);
    ASSERT_NE(g.room(), nullptr) << "still in the garage until 5 s after the press";

    // 5.1 s after the first press but only 4.1 s after the second: had the second press started
    // the wait afresh, the room would still stand.
    g.seconds(4.1f);
    EXPECT_EQ(g.room(), nullptr);
    EXPECT_EQ(g.scene.findAllWithTag("Terrain").size(), 1u) << "one track";
    EXPECT_FALSE(g.garage->premBM);
    EXPECT_FALSE(CamMove::garMode);
    EXPECT_EQ(CamMove::curMode, 1) << "the far chase view";
    ASSERT_NE(g.player(), nullptr);
    // Counted rather than merely found, because a run started twice could seat two drivers in the
    // same car.
    int drivers = 0;
    for (sr::SceneObject* c : g.player()->children()) drivers += c->name() == "Driver (copy)";
    EXPECT_EQ(drivers, 1);
    for (const char* raceControl : {"PedalPanel", "SpeedDial", "SteeringSlider", "CameraModeButton", "TimerText"})
        EXPECT_TRUE(g.named(raceControl).shown()) << raceControl;
    for (const char* garageControl : {"CarSelectPanel", "CarInfoPanel", "LeaveGarageButton"})
        EXPECT_FALSE(g.named(garageControl).shown()) << garageControl;
    EXPECT_TRUE(g.named("Directional Light").shown());

    // The car stands where it stood: the track was built around it.
    EXPECT_NEAR(g.player()->placement().position().x, -4.0f, 0.5f);
    EXPECT_NEAR(g.player()->placement().position().z, 2.0f, 0.5f);
    // By now 6.1 s have passed since the second press, so a run of its own would have begun and
    // left a second track.
    g.seconds(2.0f);
    EXPECT_EQ(g.scene.findAllWithTag("Terrain").size(), 1u) << "and only one run was started";
}

class SteeringMode : public ::testing::TestWithParam<int> {};

TEST_P(SteeringMode, TheOnScreenControlShowsUnlessTiltSteers) {
    GarageGame g;
    // Chosen before the garage is left, because the race controls are shown or hidden when the run
    // starts.
    MenuScript::setRul = GetParam();
    g.enterGarage();
    g.tap("LeaveGarageButton");
    g.seconds(5.1f);
    ASSERT_EQ(g.room(), nullptr);
    // Mode 2 alone hides the slider; the pedals must show in all three modes.
    EXPECT_EQ(g.named("SteeringSlider").shown(), GetParam() != 2);
    EXPECT_TRUE(g.named("PedalPanel").shown());
}

INSTANTIATE_TEST_SUITE_P(Garage, SteeringMode, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& p) {
                             return std::string(p.param == 0 ? "Vertical" : p.param == 1 ? "Horizontal" : "Tilt");
                         });

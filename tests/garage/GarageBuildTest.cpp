// The garage room built on entry, the chosen car's button, the driver's seat and
// the camera's search for a replaced car, on the game's own scene.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "camera/CamMove.h"
#include "platform/Clock.h"
#include "race/Scenario.h"
#include "support/GarageGame.h"

using garagetest::GarageGame;

namespace {

// Alpha counts too: two colours that differ only in transparency are not the same.
bool sameColour(sr::Color a, sr::Color b) {
    return std::fabs(a.r - b.r) < 1e-4f && std::fabs(a.g - b.g) < 1e-4f && std::fabs(a.b - b.b) < 1e-4f &&
           std::fabs(a.a - b.a) < 1e-4f;
}

// Which of the six car buttons wear the highlight.
std::vector<int> highlighted(GarageGame& g) {
    // The numbers come out in ascending order, so a caller can compare the whole list, and {1}
    // also proves that no second button is lit. A button in neither colour fails the test here and
    // is left out of the list.
    std::vector<int> out;
    for (int k = 1; k <= 6; ++k) {
        sr::Color c = g.widget<sr::UiImage>("CarButton" + std::to_string(k)).color;
        if (sameColour(c, g.garage->colSelect))
            out.push_back(k);
        else
            EXPECT_TRUE(sameColour(c, g.garage->colWhite)) << "button " << k << " is neither white nor highlighted";
    }
    return out;
}

// A copy of a piece's values, not a pointer to it, so that one build can still be compared with
// the next after its room has been destroyed.
struct Piece {
    std::string name;
    sr::Vec3 position;
    sr::Vec3 euler;
};

// Takes the direct children only, in child order, with world positions. The rebuild test compares
// two such lists index by index, so a change in the order of building fails it even if every piece
// stands in its place.
std::vector<Piece> piecesOf(sr::SceneObject& root) {
    std::vector<Piece> out;
    for (sr::SceneObject* c : root.children())
        out.push_back({c->name(), c->placement().position(), c->placement().eulerAngles()});
    return out;
}

// Each axis is compared by plain difference. For Euler angles this means that 359.999 and 0
// degrees count as far apart, although they are nearly the same turn.
bool near(sr::Vec3 a, sr::Vec3 b, float tol = 1e-3f) {
    return std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol && std::fabs(a.z - b.z) < tol;
}

}  // namespace

TEST(GarageBuild, TheCameraFindsNoCarAndTheGarageIsBuiltAroundCarOne) {
    GarageGame g;
    // The two waits bracket the camera's first search: it has not come after 0.9 s and has built
    // the room by 1.2 s.
    g.seconds(0.9f);
    EXPECT_EQ(g.room(), nullptr) << "nothing before the camera's first search";
    g.seconds(0.3f);
    ASSERT_NE(g.room(), nullptr);
    ASSERT_NE(g.player(), nullptr);
    EXPECT_EQ(Garage::numCarGame, 1);
    EXPECT_TRUE(CamMove::garMode);
    EXPECT_TRUE(CamMove::premPlayer) << "the next search finds the car";
    EXPECT_EQ(highlighted(g), std::vector<int>{1});
    for (const char* raceControl : {"PedalPanel", "SpeedDial", "SteeringSlider", "CameraModeButton", "TimerText"})
        EXPECT_FALSE(g.named(raceControl).shown()) << raceControl;
    for (const char* garageControl : {"CarSelectPanel", "CarInfoPanel", "LeaveGarageButton", "SelectMapButton"})
        EXPECT_TRUE(g.named(garageControl).shown()) << garageControl;
    EXPECT_FALSE(g.named("MapPanel").shown());
    EXPECT_FALSE(g.named("Directional Light").shownSelf()) << "the lamps light the garage";

    // The car stands on the floor, braked, once it has settled.
    g.seconds(3.0f);
    EXPECT_NEAR(g.player()->placement().position().x, -4.0f, 0.3f);
    EXPECT_GT(g.player()->placement().position().y, 0.0f);
    EXPECT_LT(g.player()->placement().position().y, 1.5f);
}

TEST(GarageBuild, EnteringTwiceBuildsAFreshRootWithTheSame28Pieces) {
    GarageGame g;
    g.enterGarage();
    sr::SceneObject* first = g.room();
    ASSERT_NE(first, nullptr);
    const std::vector<Piece> before = piecesOf(*first);

    // Tallied by name: 4 lamps, 4 walls, 12 floor tiles and 8 single pieces make the 28. Comparing
    // whole maps also catches a piece under a name that is not expected.
    std::map<std::string, int> counts;
    for (const Piece& p : before) ++counts[p.name];
    const std::map<std::string, int> expected{
        {"GarageLamp (copy)", 4}, {"GarageWall (copy)", 4}, {"GarageFloor (copy)", 12}, {"GarageDoor (copy)", 1},
        {"ToolBoard (copy)", 1},  {"GasBottleOxygen (copy)", 1}, {"GasBottleAcetylene (copy)", 1},
        {"MachineTool (copy)", 1}, {"Toilet (copy)", 1},          {"Table (copy)", 1}, {"Switchboard (copy)", 1}};
    EXPECT_EQ(counts, expected);
    EXPECT_TRUE(near(before[0].position, {-6, 7, 1})) << "lamp 0 first";
    EXPECT_TRUE(near(before[1].position, {38.18f, 8.67f, 1})) << "then wall 0";
    // Lamps and walls fill places 0 to 7 in turn, so wall 3 is at 2 * 3 + 1 = 7; the 12 tiles
    // follow at 8 to 19 and the door at 20.
    EXPECT_TRUE(near(before[7].euler, {0, 90, 0})) << "wall 3 turned";
    EXPECT_TRUE(near(before[8].position, {-13.77f, 0, -10.38f})) << "the first floor tile";
    EXPECT_TRUE(near(before[19].position, {17.46f, 0, 17.70f}, 1e-2f)) << "the last floor tile";
    EXPECT_TRUE(near(before[20].position, {0.85f, 4.23f, 23.48f})) << "the door";

    // As the return from a run leaves it: no room, no car; then the garage again.
    sr::Ref<sr::SceneObject> oldRoom(first), oldBoard(g.garage->instrGo.get());
    // The pointer first must not be followed after this. The check below asks oldRoom instead,
    // which turns false once its object is gone.
    g.scene.destroy(first);
    g.scene.destroy(g.player());
    g.garage->createCarGarage();
    g.frame();
    ASSERT_NE(g.room(), nullptr);
    EXPECT_FALSE(oldRoom);
    const std::vector<Piece> after = piecesOf(*g.room());
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].name, before[i].name) << i;
        EXPECT_TRUE(near(after[i].position, before[i].position)) << after[i].name;
        EXPECT_TRUE(near(after[i].euler, before[i].euler, 1e-2f)) << after[i].name;
    }
    ASSERT_NE(g.garage->instrGo.get(), nullptr);
    EXPECT_EQ(g.garage->instrGo->parent(), g.room()) << "the fields hold the newest copies";
    EXPECT_EQ(g.garage->rubGo->parent(), g.room());
}

// The figure's world rotation is (3, 180, 0) whatever the car's turn; its seat is the car's own.
class DriverSeat : public ::testing::TestWithParam<std::tuple<int, sr::Vec3>> {};

TEST_P(DriverSeat, KeepsItsWorldRotationAndTheCarsSeat) {
    const auto [car, carTurn] = GetParam();
    GarageGame g;
    g.enterGarage();
    // Entering the garage already gives car 1. The others are chosen by calling the garage's
    // select method by name, without going through a button.
    if (car != 1) {
        g.garage->invoke("select" + std::to_string(car));
        g.frame();
    }
    sr::SceneObject* player = g.player();
    ASSERT_NE(player, nullptr);
    // The car is turned before the driver is made, so a figure that merely took over its parent's
    // rotation would miss (3, 180, 0).
    player->placement().setEulerAngles(carTurn);
    // Set to true beforehand so that the check for false at the end shows createDriver cleared it.
    Scenario::rasingOn = true;
    g.garage->createDriver();

    sr::SceneObject* figure = nullptr;
    for (sr::SceneObject* c : player->children())
        if (c->name() == "Driver (copy)") figure = c;
    ASSERT_NE(figure, nullptr);
    const sr::Quat want = sr::Quat::euler({3, 180, 0});
    const sr::Quat got = figure->placement().rotation();
    // The absolute value accepts q and -q as one rotation. A bound of 0.9999 allows about 1.6
    // degrees between the two.
    EXPECT_GT(std::fabs(got.x * want.x + got.y * want.y + got.z * want.z + got.w * want.w), 0.9999f);
    const sr::Vec3 seats[6] = {{-0.384f, 0.55f, -1.158f}, {-0.634f, 0.996f, -0.36f}, {-0.478f, 0.353f, -3.039f},
                               {-0.96f, 1.439f, -0.81f},  {-0.52f, 1.5f, -1.84f},     {-0.356f, 0.0517f, 0.96f}};
    // The seat is compared in the car's own frame, so the same numbers hold for each carTurn. Cars
    // count from 1 and the table from 0.
    EXPECT_TRUE(near(figure->placement().localPosition(), seats[car - 1]));
    EXPECT_FALSE(Scenario::rasingOn);
}

// One car stands straight, one has a quarter turn about y, and one is turned about all three axes
// at once.
INSTANTIATE_TEST_SUITE_P(Cars, DriverSeat,
                         ::testing::Values(std::make_tuple(1, sr::Vec3{0, 0, 0}), std::make_tuple(3, sr::Vec3{0, 90, 0}),
                                           std::make_tuple(6, sr::Vec3{10, 200, -15})));

TEST(GarageBuild, SearchWithoutACarKeepsTheCameraPoseAndArmsTheRig) {
    GarageGame g;
    // A single frame ends well before the camera's first search, so the scene is up but holds no
    // car yet.
    g.frame();
    sr::SceneObject& camera = g.named("Main Camera");
    camera.placement().setLocalPosition({1, 2, 3});
    const size_t objects = g.scene.objects().size();
    // Both flags start at the opposite of what search() must leave, so neither check can pass on
    // an old value.
    Garage::btn = false;
    CamMove::premPlayer = true;
    g.garage->search();
    EXPECT_EQ(g.scene.objects().size(), objects) << "nothing destroyed";
    EXPECT_TRUE(Garage::btn);
    EXPECT_FALSE(CamMove::premPlayer);
    // No frame runs between search() and this line, so the clock still shows the time that
    // search() read, and allTime is exactly one second on.
    EXPECT_NEAR(CamMove::allTime, static_cast<float>(g.engine.clock().now()) + 1.0f, 1e-4f);
    EXPECT_TRUE(near(CamMove::posCam, {1, 2, 3}));
    EXPECT_TRUE(near(CamMove::rotCam, camera.placement().localEulerAngles()));
}

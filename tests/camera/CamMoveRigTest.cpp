// The camera rig on its physics steps: the speed needle, the pivot following
// the car, the drag over the view, and the search for the car.
#include <gtest/gtest.h>

#include "support/ControlsScene.h"
#include "garage/Garage.h"

using controlstest::ControlsScene;

namespace {

float needleAngle(ControlsScene& s) {
    float z = s.named("SpeedNeedle").placement().localEulerAngles().z;
    return z > 180.0f ? z - 360.0f : z;
}

float yawOf(sr::SceneObject& o) {
    float y = o.placement().eulerAngles().y;
    return y > 180.0f ? y - 360.0f : y;
}

// A garage that counts the rig's requests for a car.
struct CountingGarage : Garage {
    int requests = 0;
    CountingGarage() {
        defineOperation("createCarGarage", [this] { ++requests; });
    }
};

}  // namespace

TEST(SpeedNeedle, RestsAtSixtyAndHeadsForZeroAtThirtyMetresPerSecond) {
    ControlsScene s;
    s.seconds(2.0f);
    EXPECT_NEAR(needleAngle(s), 60.0f, 1e-3f);
    EXPECT_NEAR(s.widget<sr::UiRect>("SpeedNeedle").rotation, 60.0f, 1e-3f);  // what the dial draws

    ButtonManager::speedCar = 30.0f;  // target 60 - 30 x 100 x 0.02 = 0
    s.engine.frame(0.02f);            // one step turns about 1.1 x 0.02 of the way
    EXPECT_NEAR(needleAngle(s), 60.0f * (1.0f - 0.022f), 0.1f);
    s.seconds(8.0f);
    EXPECT_NEAR(needleAngle(s), 0.0f, 0.05f);
    EXPECT_NEAR(s.widget<sr::UiRect>("SpeedNeedle").rotation, 0.0f, 0.05f);
}

struct Following : ::testing::Test {
    ControlsScene s;
    sr::SceneObject* car = nullptr;
    sr::SceneObject* pivot = nullptr;
    void SetUp() override {
        car = &s.scene.create("player");
        car->placement().setEulerAngles({0, 30, 0});
        Garage::numCarGame = 1;
        s.seconds(1.2f);
        ASSERT_TRUE(CamMove::premPlayer);
        pivot = s.scene.find("emptyCamObj");
    }
    // A finger drags across the middle of the view by (dx, dy) pixels in `events` moves.
    void drag(float dx, float dy, int events) {
        const sr::Vec2 from{640, 360};
        s.ui.pointerDown(5, from);
        s.frame();
        for (int i = 1; i <= events; ++i) {
            s.ui.pointerMove(5, {from.x + dx * i / events, from.y + dy * i / events});
            s.frame();
        }
        s.ui.pointerUp(5, {from.x + dx, from.y + dy});
        s.frame();
    }
};

TEST_F(Following, ThePivotClosesInOnAPointAboveTheCar) {
    s.seconds(20.0f);
    const sr::Vec3 p = pivot->placement().position();
    EXPECT_NEAR(p.x, 0.0f, 1e-2f);
    EXPECT_NEAR(p.y, CamMove::highCam, 1e-2f);
    EXPECT_NEAR(p.z, 0.0f, 1e-2f);
}

// One 0.02 s step from a known pose: the pivot moves the fraction
// distance x 0.43 x 0.02 of the way (at most all of it), the distance being the
// camera's from the car, not the pivot's.
TEST_F(Following, ThePivotClosesInFasterTheFartherTheCameraIs) {
    struct Row {
        const char* what;
        sr::Vec3 carAt;
        float cameraBehind;  // m, the camera's distance behind the pivot
        float high;          // CamMove::highCam
        sr::Vec3 pivotAfter;
    } rows[] = {
        {"10 m: 8.6 % of the way", {10, 0, 0}, 0, 0, {0.86f, 0, 0}},
        {"50 m: 43 %", {0, 0, 50}, 0, 0, {0, 0, 21.5f}},
        {"50 m to a point 2 m above the car", {30, 0, 40}, 0, 2, {12.9f, 0.86f, 17.2f}},
        {"200 m: the whole way, no overshoot", {0, 0, 200}, 0, 0, {0, 0, 200}},
        {"camera 30 m behind: 40 m from the car, 34.4 %", {0, 0, 10}, 30, 0, {0, 0, 3.44f}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        pivot->placement().setPosition({});
        pivot->placement().setRotation(sr::Quat{});
        s.named("Main Camera").placement().setLocalPosition({0, 0, -r.cameraBehind});
        car->placement().setPosition(r.carAt);
        CamMove::highCam = r.high;
        s.engine.frame(0.02f);
        const sr::Vec3 p = pivot->placement().position();
        EXPECT_NEAR(p.x, r.pivotAfter.x, 1e-3f);
        EXPECT_NEAR(p.y, r.pivotAfter.y, 1e-3f);
        EXPECT_NEAR(p.z, r.pivotAfter.z, 1e-3f);
    }
}

// The view takes the car's heading (30 degrees) only above 0.01 m/s and outside the garage.
TEST_F(Following, TheHeadingIsFollowedOnlyAboveOneCentimetrePerSecond) {
    struct Row {
        float speed;
        bool garage;
        float yaw;  // angleCam after a step, and where the pivot turns to
    } rows[] = {{0.0f, false, 120.0f}, {0.01f, false, 120.0f}, {0.0101f, false, 30.0f},
                {5.0f, false, 30.0f},  {5.0f, true, 120.0f}};
    for (const Row& r : rows) {
        SCOPED_TRACE("speed " + std::to_string(r.speed) + (r.garage ? " in the garage" : ""));
        s.rig->angleCam = 120.0f;
        CamMove::garMode = r.garage;
        ButtonManager::speedCar = r.speed;
        s.engine.frame(0.02f);
        EXPECT_FLOAT_EQ(s.rig->angleCam, r.yaw);
        s.seconds(12.0f);
        EXPECT_NEAR(yawOf(*pivot), r.yaw, 0.5f);
    }
}

TEST_F(Following, InTheGarageASidewaysDragOrbitsTheStandingCar) {
    CamMove::garMode = true;
    ButtonManager::speedCar = 5.0f;  // even rolling, the garage view ignores the heading
    const float before = s.rig->angleCam;
    drag(200, 0, 30);
    EXPECT_NEAR(s.rig->angleCam, before + 30 * 50.0f / 60.0f, 1e-3f);
    s.seconds(12.0f);
    EXPECT_NEAR(yawOf(*pivot), before + 25.0f, 0.5f);  // 120 + 25 = 145, not the car's 30
}

TEST_F(Following, DrivingThePivotTurnsToTheCarsHeadingAndOverwritesTheDrag) {
    CamMove::garMode = false;
    ButtonManager::speedCar = 5.0f;
    s.engine.frame(0.02f);
    EXPECT_NEAR(s.rig->angleCam, 30.0f, 1e-3f);
    drag(200, 0, 10);
    EXPECT_NEAR(s.rig->angleCam, 30.0f, 1e-3f);  // written back by every step
    s.seconds(12.0f);
    EXPECT_NEAR(yawOf(*pivot), 30.0f, 0.5f);

    ButtonManager::speedCar = 0.0f;  // stopped: the drag yaw holds again
    drag(-200, 0, 12);
    EXPECT_NEAR(s.rig->angleCam, 30.0f - 12 * 50.0f / 60.0f, 1e-3f);
}

TEST_F(Following, DragRulesForYawAndHeight) {
    ButtonManager::speedCar = 0.0f;
    CamMove::premPlayer = false;  // stop following so the test sets the pivot's height
    CamMove::allTime = 1e9f;
    struct Row {
        const char* what;
        float pivotHeight, dx, dy;
        float yawChange, heightChange;  // per drag event
    };
    const float turn = 50.0f / 60.0f, lift = 2.0f / 60.0f;
    const Row rows[] = {
        {"rightwards: yaw up, level counts as down so the view rises", 2.0f, 60, 0, turn, lift},
        {"straight up: equal x turns the yaw down, the view lowers", 2.0f, 0, 60, -turn, -lift},
        {"down raises below maxHigh", 2.0f, 0, -60, -turn, lift},
        {"down at maxHigh does nothing to height", 3.0f, 0, -60, -turn, 0.0f},
        {"up lowers at exactly minHigh", 1.0f, 0, 60, -turn, -lift},
        {"up below minHigh does nothing to height", 0.9f, 0, 60, -turn, 0.0f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        pivot->placement().setPosition({0, r.pivotHeight, 0});
        const float yaw = s.rig->angleCam, high = CamMove::highCam;
        drag(r.dx, r.dy, 6);
        EXPECT_NEAR(s.rig->angleCam - yaw, 6 * r.yawChange, 1e-3f);
        EXPECT_NEAR(CamMove::highCam - high, 6 * r.heightChange, 1e-4f);
    }
}

TEST_F(Following, ADragInTheCockpitChangesNothing) {
    s.tap("CameraModeButton");
    s.tap("CameraModeButton");
    ASSERT_EQ(CamMove::curMode, 3);
    const float yaw = s.rig->angleCam, high = CamMove::highCam;
    drag(150, 80, 10);
    EXPECT_FLOAT_EQ(s.rig->angleCam, yaw);
    EXPECT_FLOAT_EQ(CamMove::highCam, high);
}

TEST(CarSearch, WithNoCarTheGarageIsAskedOnEveryStepAfterTheFirstSecond) {
    ControlsScene s;
    auto& garage = s.script.add<CountingGarage>();
    s.seconds(0.9f);
    EXPECT_EQ(garage.requests, 0);
    s.seconds(0.5f);  // steps at 1.02 .. 1.40 s
    EXPECT_NEAR(garage.requests, 20, 1);
    EXPECT_FALSE(CamMove::premPlayer);

    s.scene.create("player");
    const int asked = garage.requests;
    s.seconds(0.5f);
    EXPECT_EQ(garage.requests, asked);  // found on the next step
    EXPECT_TRUE(CamMove::premPlayer);
    EXPECT_NEAR(CamMove::allTime, 1.4f + 1.0f, 0.05f);
}

TEST(CarSearch, WithoutAGarageTheRigSaysSoOnceAndKeepsLooking) {
    ControlsScene s;
    s.seconds(3.0f);
    EXPECT_EQ(s.log.count("no garage with createCarGarage"), 1);
    EXPECT_EQ(s.engine.faultCount(), 0);
    s.scene.create("player");
    s.frames(3);
    EXPECT_TRUE(CamMove::premPlayer);
}

TEST(CarSearch, TheGaragesSavedCameraPoseIsRestoredOnce) {
    ControlsScene s;
    CamMove::posCam = {1, 2, -6};
    CamMove::rotCam = {10, 20, 0};
    Garage::btn = true;
    s.scene.create("player");
    s.seconds(1.2f);
    sr::Placement& cam = s.named("Main Camera").placement();
    EXPECT_NEAR(cam.localPosition().z, -6.0f, 1e-4f);
    EXPECT_NEAR(cam.localEulerAngles().y, 20.0f, 1e-3f);
    EXPECT_FALSE(Garage::btn);
}

TEST(CarSearch, ACarRemovedBehindTheRigsBackSendsItSearchingAgain) {
    ControlsScene s;
    sr::SceneObject& car = s.scene.create("player");
    s.seconds(1.2f);
    ASSERT_TRUE(CamMove::premPlayer);
    s.scene.destroy(&car);
    s.frames(3);
    EXPECT_FALSE(CamMove::premPlayer);
    EXPECT_EQ(s.engine.faultCount(), 0);
}

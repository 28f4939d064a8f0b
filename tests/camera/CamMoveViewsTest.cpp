// The camera rig's views behind the mode button, and the cockpit seats.
#include <gtest/gtest.h>

#include <ostream>

#include "support/ControlsScene.h"
#include "garage/Garage.h"

using controlstest::ControlsScene;

namespace {

// A scene whose rig has found a car standing at the origin.
struct FoundCar : ::testing::Test {
    ControlsScene s;
    sr::SceneObject* car = nullptr;
    // The car has to exist before the seconds run, since it is during those frames that the rig
    // finds it. The fatal check on premPlayer stops a test here, before its body runs against a
    // rig with no car.
    void SetUp() override {
        car = &s.scene.create("player");
        Garage::numCarGame = 1;
        s.seconds(1.2f);
        ASSERT_TRUE(CamMove::premPlayer);
    }
    sr::SceneObject& camera() { return s.named("Main Camera"); }
    std::string label() { return s.widget<sr::UiText>("CameraModeLabel").text; }
};

void expectNear(sr::Vec3 a, sr::Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

}  // namespace

TEST_F(FoundCar, ANewlyFoundCarIsSeenFromTheFarChaseViewWithTheLowPivot) {
    EXPECT_EQ(camera().parent(), s.scene.find("emptyCamObj"));
    EXPECT_EQ(CamMove::curMode, 1);
    EXPECT_EQ(label(), "x2");
    EXPECT_FLOAT_EQ(CamMove::highCam, 1.8f);
    expectNear(camera().placement().localPosition(), {0, 4.06f, -10.28f});
}

TEST_F(FoundCar, FourPressesStepThroughTheViewsAndBack) {
    struct Row {
        const char* label;
        int mode;
        bool onCar;
        sr::Vec3 local;
    };
    // The rows are cumulative: each press starts from the view the last one left, beginning at
    // mode 1, so reordering them breaks the test. The M offset is measured from the car, the other
    // three from the pivot.
    const Row rows[] = {{"x1", 2, false, {0, 2.2f, -7.18f}},
                        {"M", 3, true, {-0.5f, 0.61f, -0.3f}},
                        {"O", 4, false, {0, 4.06f, -10.28f}},
                        {"x2", 1, false, {0, 4.06f, -10.28f}}};
    for (const Row& r : rows) {
        s.tap("CameraModeButton");
        SCOPED_TRACE(r.label);
        EXPECT_EQ(label(), r.label);
        EXPECT_EQ(CamMove::curMode, r.mode);
        EXPECT_EQ(camera().parent(), r.onCar ? car : s.scene.find("emptyCamObj"));
        expectNear(camera().placement().localPosition(), r.local);
        // A press back to x2 gives mode 1 the high pivot of 3.0, whereas a newly found car starts
        // it at 1.8. The cockpit row makes no claim about the pivot height.
        if (!r.onCar) {
            EXPECT_FLOAT_EQ(CamMove::highCam, 3.0f);
        }
    }
}

TEST_F(FoundCar, TheModeButtonDoesNothingAfterTheLakeDisabledIt) {
    CamMove::premButton = false;
    s.tap("CameraModeButton");
    EXPECT_EQ(CamMove::curMode, 1);
    EXPECT_EQ(label(), "x2");
}

TEST_F(FoundCar, TheCockpitSeatBelongsToTheChosenCar) {
    struct Seat {
        int car;
        sr::Vec3 pos;
    };
    // The game's rig seats each car's view at that car's driver's eyes.
    const Seat seats[] = {{1, {-0.5f, 0.61f, -0.3f}},      {2, {-0.62f, 1.05f, 0.77f}},   {3, {-0.331f, 1.115f, -1.811f}},
                          {4, {-0.867f, 1.6f, 0.093f}},    {5, {-0.82f, 1.65f, -0.97f}},  {6, {-0.494f, 0.254f, 1.47f}},
                          {9, {-0.494f, 0.254f, 1.47f}}};  // an unknown car keeps the last seat
    for (const Seat& seat : seats) {
        SCOPED_TRACE(seat.car);
        Garage::numCarGame = seat.car;
        // Calling camX0 directly takes the seat from numCarGame at that moment, with no button
        // press or frame in between. Zero local angles mean the view looks straight along its
        // parent's axes.
        s.rig->camX0();
        expectNear(camera().placement().localPosition(), seat.pos);
        expectNear(camera().placement().localEulerAngles(), {0, 0, 0});
    }
}

TEST_F(FoundCar, AttachingKeepsTheCamerasPlaceInTheWorld) {
    // The car is moved and turned after the rig found it, so its frame no longer matches the
    // world's. A reparenting that kept the local offset instead of the world position would make
    // the camera jump, and this test would fail.
    car->placement().setPosition({5, 0, 5});
    car->placement().setEulerAngles({0, 90, 0});
    const sr::Vec3 before = camera().placement().position();
    s.rig->parentCar();
    EXPECT_EQ(camera().parent(), car);
    expectNear(camera().placement().position(), before);
    // No frame has run since the position was taken, so the same value still holds for the step
    // back off the car.
    s.rig->aroundCam();
    expectNear(camera().placement().position(), before);
}

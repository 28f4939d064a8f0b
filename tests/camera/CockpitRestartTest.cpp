// Driving the proving ground again (R) from the cockpit view: the camera rides on
// the car in that view, so it must come off before the car is removed. After the
// restart the camera, its mode button and the speed needle all still work.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/GameSession.h"
#include "app/CourseRun.h"
#include "camera/CamMove.h"
#include "platform/Render.h"
#include "platform/Ui.h"
#include "state/SharedState.h"
#include "support/LogCapture.h"
#include "support/ProvingGroundSession.h"
#include "vehicle/ButtonManager.h"

namespace {


struct Ground : testsupport::ProvingGroundSession {
    Ground() : ProvingGroundSession(2, "sr-cockpit-restart") {}
    sr::SceneObject* camera() { return scene().find("Main Camera"); }
    std::string modeLabel() { return scene().find("CameraModeButton")->getInChildren<sr::UiText>()->text; }
    float needleAngle() { return scene().find("SpeedNeedle")->placement().localEulerAngles().z; }
};

TEST(CockpitRestart, TheCameraOutlivesTheCarAndKeepsWorking) {
    testsupport::LogCapture log;
    Ground g;
    g.frames(60);
    g.tap("CameraModeButton");  // near chase
    g.tap("CameraModeButton");  // cockpit
    ASSERT_EQ(CamMove::curMode, 3);
    ASSERT_NE(g.camera(), nullptr);
    ASSERT_EQ(g.camera()->parent(), g.scene().find("player")) << "the cockpit view rides on the car";

    g.run->restart();
    g.frames(2);
    sr::SceneObject* camera = g.camera();
    ASSERT_NE(camera, nullptr) << "the camera went with the old car";
    EXPECT_NE(camera->get<sr::Camera>(), nullptr);
    sr::SceneObject* fresh = g.scene().find("player");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(camera->parent(), g.scene().find("emptyCamObj")) << "back on the chase pivot";
    EXPECT_EQ(CamMove::curMode, 1);
    EXPECT_EQ(g.modeLabel(), "x2");

    // The mode button reaches the new car: the cockpit view rides on it.
    g.tap("CameraModeButton");
    EXPECT_EQ(g.modeLabel(), "x1");
    g.tap("CameraModeButton");
    EXPECT_EQ(CamMove::curMode, 3);
    EXPECT_EQ(g.modeLabel(), "M");
    EXPECT_EQ(g.camera()->parent(), fresh);

    // The needle follows the new car's speed.
    const float resting = g.needleAngle();
    int f = g.nextFinger++;
    g.session->ui().pointerDown(f, g.centre("GasPedal"));
    g.frames(240);
    EXPECT_GT(ButtonManager::speedCar, 3.0f);
    EXPECT_LT(g.needleAngle(), resting - 3.0f) << "the needle turned with speed";
    g.session->ui().pointerUp(f, g.centre("GasPedal"));
    EXPECT_EQ(log.count("gone"), 0) << "the rig was told, not left to find the car missing";
}

}  // namespace

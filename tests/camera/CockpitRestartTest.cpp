// Driving the proving ground again (R) from the cockpit view: the camera rides on
// the car in that view, so it must come off before the car is removed. After the
// restart the camera, its mode button and the speed needle all still work.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/GameSession.h"
#include "app/ProvingGroundRun.h"
#include "camera/CamMove.h"
#include "platform/Render.h"
#include "platform/Ui.h"
#include "state/SharedState.h"
#include "support/LogCapture.h"
#include "vehicle/ButtonManager.h"

namespace {

namespace fs = std::filesystem;

struct Ground {
    fs::path dir = fs::temp_directory_path() / ("sr-cockpit-restart-" + std::to_string(::getpid()));
    app::Options options;
    std::ostringstream out, err;
    std::unique_ptr<app::GameSession> session;
    std::unique_ptr<app::ProvingGroundRun> run;
    int finger = 1;

    Ground() {
        resetSharedState();
        options.car = 2;
        options.dataDir = dir.string();
        options.seed = 3;
        fs::create_directories(dir);
        session = std::make_unique<app::GameSession>(options, "test.db");
        run = std::make_unique<app::ProvingGroundRun>(*session, options, out, err);
        EXPECT_TRUE(run->setUp());
    }
    ~Ground() {
        run.reset();
        session.reset();
        resetSharedState();
        fs::remove_all(dir);
    }
    sr::Scene& scene() { return session->engine().scene(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            session->frame();
            run->afterFrame();
        }
    }
    sr::Vec2 centre(const char* control) {
        sr::UiControl* c = session->ui().control(control);
        EXPECT_NE(c, nullptr) << control;
        return c ? c->object().get<sr::UiRect>()->screenRect().center() : sr::Vec2{};
    }
    void tap(const char* control) {
        int f = finger++;
        session->ui().pointerDown(f, centre(control));
        frames(1);
        session->ui().pointerUp(f, centre(control));
        frames(1);
    }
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
    int f = g.finger++;
    g.session->ui().pointerDown(f, g.centre("GasPedal"));
    g.frames(240);
    EXPECT_GT(ButtonManager::speedCar, 3.0f);
    EXPECT_LT(g.needleAngle(), resting - 3.0f) << "the needle turned with speed";
    g.session->ui().pointerUp(f, g.centre("GasPedal"));
    EXPECT_EQ(log.count("gone"), 0) << "the rig was told, not left to find the car missing";
}

}  // namespace

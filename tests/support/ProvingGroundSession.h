#pragma once
// A real session for tests on the proving ground or, given a track number, on a
// track built around the car where the garage drops it: the game's own session and timed run,
// its store in a temporary folder of its own, driven frame by frame and through
// the on-screen controls as a finger would.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/GameSession.h"
#include "app/CourseRun.h"
#include "content/proving/Course.h"
#include "platform/Physics.h"
#include "platform/Ui.h"
#include "state/SharedState.h"

namespace testsupport {

struct ProvingGroundSession {
    std::filesystem::path dir;
    app::Options options;
    std::ostringstream out, err;
    std::unique_ptr<app::GameSession> session;
    std::unique_ptr<app::CourseRun> run;
    sr::SceneObject* car = nullptr;  // "player" as the run set it up
    int nextFinger = 1;

    // `folder` names the temporary folder (the process id is added).
    ProvingGroundSession(int carNumber, const std::string& folder, std::optional<int> track = {},
                         bool autopilot = false)
        : dir(std::filesystem::temp_directory_path() / (folder + "-" + std::to_string(::getpid()))) {
        resetSharedState();
        options.car = carNumber;
        options.track = track;
        options.autopilot = autopilot;
        options.dataDir = dir.string();
        options.seed = 3;
        std::filesystem::create_directories(dir);
        session = std::make_unique<app::GameSession>(options, "test.db");
        run = std::make_unique<app::CourseRun>(*session, options, out, err);
        EXPECT_TRUE(run->setUp());
        car = scene().find("player");
    }
    ~ProvingGroundSession() {
        run.reset();
        session.reset();
        resetSharedState();
        std::filesystem::remove_all(dir);
    }
    ProvingGroundSession(const ProvingGroundSession&) = delete;
    ProvingGroundSession& operator=(const ProvingGroundSession&) = delete;

    sr::Scene& scene() { return session->engine().scene(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            session->frame();
            run->afterFrame();
        }
    }
    void seconds(float s) { frames(static_cast<int>(s * 60.0f)); }

    // Puts the car at rest on the ground at (x, z), heading `yaw` degrees, and
    // lets it settle for `settleFrames`.
    void place(float x, float z, float yaw, int settleFrames) {
        car->placement().setPosition({x, content::proving::groundHeight(x, z) + 0.8f, z});
        car->placement().setRotation(sr::Quat::euler(0, yaw, 0));
        auto* body = car->get<sr::Body>();
        body->setVelocity({});
        body->setAngularVelocity({});
        body->syncFromPlacement();
        frames(settleFrames);
    }

    sr::Vec2 centre(const char* control) {
        sr::UiControl* c = session->ui().control(control);
        EXPECT_NE(c, nullptr) << control;
        return c ? c->object().get<sr::UiRect>()->screenRect().center() : sr::Vec2{};
    }
    // A finger of its own comes down on the control and stays there.
    void hold(const char* control) { session->ui().pointerDown(nextFinger++, centre(control)); }
    // Pressed for one frame and let go.
    void tap(const char* control) {
        int f = nextFinger++;
        session->ui().pointerDown(f, centre(control));
        frames(1);
        session->ui().pointerUp(f, centre(control));
        frames(1);
    }
};

}  // namespace testsupport

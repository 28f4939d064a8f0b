// The proving ground's hazards with a real car on real physics, driven through
// the gas pedal: the one-sided ramp rolls a car over and the watch gives it up;
// the hollow is deep enough that a car driven into it has sunk.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>

#include "../vehicle/CarMoveFixture.h"
#include "app/GameSession.h"
#include "app/ProvingGroundRun.h"
#include "content/ProvingGround.h"
#include "content/proving/Course.h"
#include "platform/Physics.h"
#include "platform/Ui.h"
#include "race/Scenario.h"
#include "state/SharedState.h"
#include "vehicle/CarMove.h"

namespace {

namespace fs = std::filesystem;
using content::proving::groundHeight;

struct Ground {
    fs::path dir = fs::temp_directory_path() / ("sr-pg-test-" + std::to_string(::getpid()));
    app::Options options;
    std::ostringstream out, err;
    std::unique_ptr<app::GameSession> session;
    std::unique_ptr<app::ProvingGroundRun> run;
    sr::SceneObject* car = nullptr;

    explicit Ground(int carNumber) {
        resetSharedState();
        options.car = carNumber;
        options.dataDir = dir.string();
        options.seed = 3;
        fs::create_directories(dir);
        session = std::make_unique<app::GameSession>(options, "test.db");
        run = std::make_unique<app::ProvingGroundRun>(*session, options, out, err);
        EXPECT_TRUE(run->setUp());
        car = session->engine().scene().find("player");
    }
    ~Ground() {
        run.reset();
        session.reset();
        resetSharedState();
        fs::remove_all(dir);
    }
    // Puts the car at rest at (x, z) on the ground, heading `yaw`.
    void place(float x, float z, float yaw) {
        car->placement().setPosition({x, groundHeight(x, z) + 0.8f, z});
        car->placement().setRotation(sr::Quat::euler(0, yaw, 0));
        auto* body = car->get<sr::Body>();
        body->setVelocity({});
        body->setAngularVelocity({});
        body->syncFromPlacement();
        frames(60);
    }
    void holdGas() {
        sr::UiControl* gas = session->ui().control("GasPedal");
        ASSERT_NE(gas, nullptr);
        session->ui().pointerDown(1, gas->object().get<sr::UiRect>()->screenRect().center());
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            session->frame();
            run->afterFrame();
        }
    }
    void seconds(float s) { frames(static_cast<int>(s * 60.0f)); }
    CarMoveProbe probe() const { return {*car->get<CarMove>()}; }
    float up() const { return (car->placement().rotation() * sr::Vec3{0, 1, 0}).y; }
};

TEST(ProvingGround, TheRampRollsACarOverAndTheWatchGivesItUp) {
    Ground g(1);
    using namespace content::proving;
    // Lined up so that only the left wheels run up the ramp.
    g.place(kRampX + 0.9f, kRampZ - 30.0f, 0.0f);
    g.holdGas();
    float lowestUp = 1.0f;
    for (int i = 0; i < 8 * 60; ++i) {
        g.frames(1);
        lowestUp = std::min(lowestUp, g.up());
    }
    EXPECT_LT(lowestUp, 0.0f) << "the car went past its side";
    g.seconds(22.0f);
    EXPECT_TRUE(g.probe().sentCrash()) << "given up within the watch's 10-19 s";
}

TEST(ProvingGround, ACarDrivenIntoTheHollowSinks) {
    Ground g(2);
    using namespace content::proving;
    g.place(kLakeX - kLakeRadius - 8.0f, kLakeZ, 90.0f);  // on the rim, facing the middle
    g.holdGas();
    g.seconds(8.0f);
    EXPECT_LT(g.car->placement().position().y, -7.5f);
    EXPECT_TRUE(g.probe().premLake());
    ASSERT_NE(g.probe().splash(), nullptr) << "one splash";
}

}  // namespace

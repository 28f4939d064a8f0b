// The proving ground's hazards with a real car on real physics, driven through
// the gas pedal: the one-sided ramp rolls a car over and the watch gives it up;
// the hollow is deep enough that a car driven into it has sunk.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>

#include "support/CarMoveFixture.h"
#include "support/LogCapture.h"
#include "support/ProvingGroundSession.h"
#include "app/GameSession.h"
#include "app/CourseRun.h"
#include "content/proving/ProvingGround.h"
#include "content/proving/Course.h"
#include "content/tracks/TrackKit.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/Ui.h"
#include "race/Scenario.h"
#include "state/SharedState.h"
#include "vehicle/CarMove.h"

namespace {

using content::proving::groundHeight;

struct Ground : testsupport::ProvingGroundSession {
    explicit Ground(int carNumber) : ProvingGroundSession(carNumber, "sr-pg-test") {}
    void place(float x, float z, float yaw) { ProvingGroundSession::place(x, z, yaw, 60); }
    void holdGas() { hold("GasPedal"); }
    CarMoveProbe probe() const { return {*car->get<CarMove>()}; }
    float up() const { return (car->placement().rotation() * sr::Vec3{0, 1, 0}).y; }
};

TEST(ProvingGround, CourseLayout) {
    testsupport::LogCapture quiet;  // the race component here has no texts or panel to connect
    resetSharedState();
    sr::Engine engine;
    content::ProvingGround g = content::buildProvingGround(engine);
    Scenario& race = engine.scene().create("race").add<Scenario>();
    engine.frame(1.0f / 60.0f);
    using namespace content::proving;
    ASSERT_EQ(g.terrain->terrainData->alphamapLayers(), 4);
    // The grip layer's weight under a world point, through the race's own surface
    // sampling, as the car reads it on every physics step.
    race.useTerrain(g.terrain, g.gripOffset, g.trailColor);
    ASSERT_TRUE(Scenario::alphas);
    auto roadWeight = [&](float x, float z) {
        Scenario::pos = {x, 0.0f, z};
        race.controlTextur();
        return Scenario::alphas->at(Scenario::xP, Scenario::zP, Scenario::numTexturResist);
    };
    for (float z : {-150.0f, -60.0f, 0.0f, 80.0f, 150.0f}) {
        EXPECT_GT(roadWeight(roadX(z), z), 0.95f) << "paved on the centre line at z " << z;
        EXPECT_LT(roadWeight(roadX(z) + 15.0f, z), 0.05f) << "grass beside it at z " << z;
    }
    sr::Vec3 bottom = g.lakeCentre;
    float bottomY = g.terrain->sampleHeight(bottom) + g.root->placement().position().y;
    EXPECT_LT(bottomY, -9.0f) << "deeper than a car survives (-7.5)";
    EXPECT_GT(roadDistance(kLakeX, kLakeZ) - kLakeRadius, 20.0f) << "the hollow is well off the road";

    // The gates are trigger volumes with the exact names, met in order along the waypoints.
    size_t w = 0;
    for (const char* name : kGateNames) {
        sr::SceneObject* gate = engine.scene().find(name);
        ASSERT_NE(gate, nullptr) << name;
        auto* box = gate->get<sr::BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isTrigger);
        float gz = gate->placement().position().z;
        while (w < g.waypoints.size() && g.waypoints[w].z < gz) ++w;
        EXPECT_LT(w, g.waypoints.size()) << "a waypoint beyond " << name;
    }
    EXPECT_LT(g.start.z, kGateZ[0]) << "the car starts before the Start gate";
    resetSharedState();
}

TEST(ProvingGround, GateBannersHangAsHighAsTheTracksAndTheVolumesStayLow) {
    sr::Engine engine;
    content::buildProvingGround(engine);
    // Far above the far chase view at its highest: the pivot 3 m over the car, the camera 4.06 m over that.
    ASSERT_GT(content::tracks::kBannerBottom, 3.0f + 4.06f + 1.0f);
    for (const char* name : content::proving::kGateNames) {
        SCOPED_TRACE(name);
        sr::SceneObject* frame = engine.scene().find(std::string(name) + " gate");
        ASSERT_NE(frame, nullptr);
        const sr::MeshRenderer* look = frame->get<sr::MeshRenderer>();
        ASSERT_TRUE(look && look->mesh);
        // What spans the road between the posts (a face reaching across its
        // middle) hangs no lower than the tracks' banners.
        const auto& vs = look->mesh->vertices;
        const auto& is = look->mesh->indices;
        float lowest = 1e9f;
        for (size_t i = 0; i + 2 < is.size(); i += 3) {
            float lo = 1e9f, hi = -1e9f, y = 1e9f;
            for (size_t k = i; k < i + 3; ++k) {
                const sr::Vec3 p = vs[is[k]].position;
                lo = std::fmin(lo, p.x), hi = std::fmax(hi, p.x), y = std::fmin(y, p.y);
            }
            if (lo < -1.0f && hi > 1.0f) lowest = std::fmin(lowest, y);
        }
        EXPECT_NEAR(lowest, content::tracks::kBannerBottom, 1e-4f);
        if (sr::SceneObject* letters = engine.scene().find(std::string(name) + " lettering")) {
            const float over = letters->placement().position().y - frame->placement().position().y;
            EXPECT_GT(over, content::tracks::kBannerBottom);
        }
        // The volume the car drives through is as it was: ground to 6 m, 2 m deep.
        const sr::SceneObject* volume = engine.scene().find(name);
        ASSERT_NE(volume, nullptr);
        const sr::BoxCollider* box = volume->get<sr::BoxCollider>();
        ASSERT_TRUE(box && box->isTrigger);
        EXPECT_EQ(box->size, (sr::Vec3{16.0f, 6.0f, 2.0f}));
        EXPECT_NEAR(volume->placement().position().y - frame->placement().position().y, 3.0f, 1e-4f);
    }
}

TEST(ProvingGround, AfterTheFinishARestartDrivesAgainAgainstTheStoredBest) {
    Ground g(5);
    g.options.autopilot = true;
    auto finish = [&] {
        for (int i = 0; i < 60 * 60 && !g.run->finished(); ++i) g.frames(1);
        return g.run->finished();
    };
    ASSERT_TRUE(finish()) << g.err.str();
    g.run->restart();
    EXPECT_FALSE(g.session->engine().scene().find("FinishPanel")->shown());
    sr::SceneObject* fresh = g.session->engine().scene().find("player");
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, g.car) << "a new copy of the car";
    EXPECT_LT(fresh->placement().position().z, content::proving::kGateZ[0]) << "before the Start gate";
    g.car = fresh;
    ASSERT_TRUE(finish()) << g.err.str();
    const std::string out = g.out.str();
    size_t first = out.find("First race.");
    ASSERT_NE(first, std::string::npos) << out;
    // "Best time: " or, after a faster run, "Best time (old): ".
    EXPECT_NE(out.find("Best time", first), std::string::npos) << "the second finish compares with the first:\n" << out;
}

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
    // Given up within the watch's 10-19 s; the way back to the garage then takes
    // the car away, so it is looked at only while it is there.
    bool givenUp = false;
    for (int i = 0; i < 22 * 60 && !givenUp; ++i) {
        g.frames(1);
        givenUp = g.probe().sentCrash();
    }
    EXPECT_TRUE(givenUp);
    g.seconds(3.5f);
    EXPECT_EQ(g.scene().find("player"), nullptr) << "the given-up car went with the return to the garage";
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

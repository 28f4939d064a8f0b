// The Stone-pit's lake with a real car on real physics: driven off the shore
// road toward the deep water, the car rolls down the bank and sinks, and the
// lake takes it once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "camera/CamMove.h"
#include "content/tracks/Tracks.h"
#include "platform/Physics.h"
#include "platform/Terrain.h"
#include "support/CarMoveFixture.h"
#include "support/ProvingGroundSession.h"
#include "vehicle/CarMove.h"

namespace {

using namespace content::tracks;

constexpr int kStonePit = 3;

float flatDistance(sr::Vec3 a, sr::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

TEST(StonePit, ACarDrivenOffTheShoreRoadIntoTheLakeSinksOnceWithASplash) {
    testsupport::ProvingGroundSession s(2, "sr-stonepit-lake", kStonePit);
    ASSERT_TRUE(trackCourse(kStonePit).lakeBottom.has_value());
    const sr::Vec3 corner = terrainCorner(kStonePit);
    const sr::Vec3 bottom = *trackCourse(kStonePit).lakeBottom + corner;
    sr::SceneObject* root = s.scene().findWithTag("Terrain");
    ASSERT_NE(root, nullptr);
    const sr::Terrain* terrain = root->get<sr::Terrain>();
    EXPECT_LT(terrain->sampleHeight(bottom) + corner.y, -10.0f) << "deep water at the lake bottom";

    // The route's point nearest the lake is on the shore road, well above the water.
    const std::vector<sr::Vec3> route = worldRoute(kStonePit);
    const sr::Vec3 shore =
        *std::min_element(route.begin(), route.end(),
                          [&](sr::Vec3 a, sr::Vec3 b) { return flatDistance(a, bottom) < flatDistance(b, bottom); });
    EXPECT_GT(shore.y, -7.5f + 5.0f);

    // Stood there facing the lake bottom, and driven straight at it.
    const float yaw = std::atan2(bottom.x - shore.x, bottom.z - shore.z) * sr::kRad2Deg;
    s.car->placement().setPosition({shore.x, terrain->sampleHeight(shore) + corner.y + 0.8f, shore.z});
    s.car->placement().setRotation(sr::Quat::euler(0, yaw, 0));
    auto* body = s.car->get<sr::Body>();
    body->setVelocity({});
    body->setAngularVelocity({});
    body->syncFromPlacement();
    s.frames(30);
    const CarMoveProbe probe{*s.car->get<CarMove>()};
    ASSERT_FALSE(probe.premLake()) << "dry on the road";

    s.hold("GasPedal");
    int frames = 0;
    for (; frames < 15 * 60 && !probe.premLake(); ++frames) s.frames(1);
    ASSERT_TRUE(probe.premLake()) << "the car never reached the water; it stopped at " << s.car->placement().position().x
                                  << ", " << s.car->placement().position().y << ", " << s.car->placement().position().z;
    EXPECT_LT(s.car->placement().position().y, -7.5f);
    EXPECT_GT(flatDistance(s.car->placement().position(), shore), 15.0f) << "off the road, out in the lake";
    sr::SceneObject* splash = probe.splash();
    ASSERT_NE(splash, nullptr) << "a splash where it went in";
    EXPECT_FALSE(CamMove::premButton) << "the view button is locked by the lake";

    // Sinking on, the lake does not take it again.
    CamMove::premButton = true;
    s.seconds(2.0f);
    EXPECT_TRUE(probe.premLake());
    EXPECT_EQ(probe.splash(), splash) << "one splash";
    EXPECT_TRUE(CamMove::premButton) << "the lake entry ran once";
    EXPECT_LT(s.car->placement().position().y, -7.5f);
}

}  // namespace

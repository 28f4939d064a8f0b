// The six tracks as a player meets them: built around the car where the garage
// drops it, the gates in course order along the road, and every car taken to
// the finish by the autopilot without leaving the terrain or being given up.
#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "content/tracks/Tracks.h"
#include "platform/Physics.h"
#include "platform/Terrain.h"
#include "race/TrackCatalogue.h"
#include "support/ProvingGroundSession.h"

namespace {

using testsupport::ProvingGroundSession;

struct Station {
    float along;     // m along the route polyline
    float distance;  // m from it, horizontally
};

// Where the route passes nearest to p.
Station stationOf(const std::vector<sr::Vec3>& route, sr::Vec3 p) {
    Station best{0.0f, 1e9f};
    float along = 0.0f;
    for (size_t i = 0; i + 1 < route.size(); ++i) {
        sr::Vec2 a{route[i].x, route[i].z}, b{route[i + 1].x, route[i + 1].z}, q{p.x, p.z};
        sr::Vec2 ab = b - a, aq = q - a;
        float len2 = ab.x * ab.x + ab.y * ab.y;
        float t = len2 > 0 ? std::clamp((aq.x * ab.x + aq.y * ab.y) / len2, 0.0f, 1.0f) : 0.0f;
        sr::Vec2 c = a + ab * t;
        float d = std::hypot(q.x - c.x, q.y - c.y);
        float seg = std::sqrt(len2);
        if (d < best.distance) best = {along + t * seg, d};
        along += seg;
    }
    return best;
}

struct Track {
    sr::SceneObject* root;
    sr::Terrain* terrain;
    float groundAt(float x, float z) const {
        return terrain->sampleHeight({x, 0, z}) + root->placement().position().y;
    }
};

Track trackOf(ProvingGroundSession& s) {
    sr::SceneObject* root = s.scene().findWithTag("Terrain");
    EXPECT_NE(root, nullptr);
    return {root, root ? root->get<sr::Terrain>() : nullptr};
}

class EveryTrack : public ::testing::TestWithParam<int> {};

TEST_P(EveryTrack, StandsAroundTheDroppedCarWithItsGatesInCourseOrder) {
    const int k = GetParam();
    ProvingGroundSession s(1, "sr-track-layout", k);
    Track t = trackOf(s);
    ASSERT_NE(t.terrain, nullptr);

    // Level ground under the drop point and round it.
    EXPECT_NEAR(t.groundAt(-4, 2), 0.0f, 0.5f);
    for (float a = 0; a < 360; a += 45)
        EXPECT_NEAR(t.groundAt(-4 + 8 * std::sin(a * sr::kDeg2Rad), 2 + 8 * std::cos(a * sr::kDeg2Rad)), 0.0f, 0.5f)
            << "8 m from the drop point at " << a << " degrees";

    // The car dropped there settles on it, upright.
    s.seconds(3.0f);
    sr::Vec3 car = s.car->placement().position();
    EXPECT_NEAR(car.x, -4.0f, 1.0f);
    EXPECT_NEAR(car.z, 2.0f, 1.0f);
    EXPECT_GT(car.y, t.groundAt(car.x, car.z) - 0.2f);
    EXPECT_LT(car.y, t.groundAt(car.x, car.z) + 1.5f);
    EXPECT_GT((s.car->placement().rotation() * sr::Vec3{0, 1, 0}).y, 0.95f);

    // The start gate lies ahead of the car as it stands.
    sr::SceneObject* start = s.scene().find("Start");
    ASSERT_NE(start, nullptr);
    sr::Vec3 gate = start->placement().position();
    float ahead = gate.z - 2.0f, aside = gate.x + 4.0f;
    EXPECT_GT(ahead, 20.0f);
    EXPECT_LT(std::hypot(ahead, aside), 90.0f);
    EXPECT_LT(std::fabs(std::atan2(aside, ahead)) * sr::kRad2Deg, 45.0f);

    // The route leaves from the car and passes every gate, each once, in course order.
    const std::vector<sr::Vec3> route = content::tracks::worldRoute(k);
    ASSERT_GE(route.size(), 10u);
    EXPECT_LT(std::hypot(route.front().x + 4, route.front().z - 2), 12.0f);
    float last = -1.0f;
    for (const char* name : {"Start", "Point1", "Point2", "Point3", "Point4", "Point5", "Finish"}) {
        sr::SceneObject* g = s.scene().find(name);
        ASSERT_NE(g, nullptr) << name;
        Station st = stationOf(route, g->placement().position());
        EXPECT_LT(st.distance, 4.0f) << name << " is off the route";
        EXPECT_GT(st.along, last) << name << " comes out of order";
        EXPECT_NEAR(g->placement().position().y - 3.0f, t.groundAt(g->placement().position().x, g->placement().position().z), 0.6f)
            << name << " stands off the ground";
        last = st.along;
    }
    float length = stationOf(route, s.scene().find("Finish")->placement().position()).along -
                   stationOf(route, gate).along;
    EXPECT_GT(length, 1000.0f) << "Start to Finish";
    EXPECT_LT(length, 3000.0f) << "Start to Finish";

    // Only the Stone-pit has ground low enough for a lake.
    const sr::TerrainData& d = *t.terrain->terrainData;
    float lowest = *std::min_element(d.heights().begin(), d.heights().end()) * d.size.y + t.root->placement().position().y;
    if (k == 3)
        EXPECT_LT(lowest, -7.5f);
    else
        EXPECT_GT(lowest, -7.5f);
}

INSTANTIATE_TEST_SUITE_P(Tracks, EveryTrack, ::testing::Range(0, kTrackCount),
                         [](const ::testing::TestParamInfo<int>& p) { return "Track" + std::to_string(p.param); });

class EveryTrackAndCar : public ::testing::TestWithParam<std::tuple<int, int>> {};

std::string driveName(const ::testing::TestParamInfo<std::tuple<int, int>>& p) {
    return "Track" + std::to_string(std::get<0>(p.param)) + "Car" + std::to_string(std::get<1>(p.param));
}

TEST_P(EveryTrackAndCar, AutopilotFinishesOnTheTerrainWithoutBeingGivenUp) {
    const auto [k, carNumber] = GetParam();
    ProvingGroundSession s(carNumber, "sr-track-drive", k, true);
    Track t = trackOf(s);
    ASSERT_NE(t.terrain, nullptr);
    const sr::Vec3 corner = t.root->placement().position(), size = t.terrain->terrainData->size;
    const int limit = static_cast<int>((app::kRunLimit + app::kAutopilotSettle) * 60.0f);
    int frame = 0;
    for (; frame < limit && !s.run->finished() && !s.run->givenUp(); ++frame) {
        s.frames(1);
        sr::Vec3 p = s.car->placement().position();
        ASSERT_TRUE(p.x > corner.x && p.x < corner.x + size.x && p.z > corner.z && p.z < corner.z + size.z)
            << "the car left the terrain at " << p.x << ", " << p.z << " after " << frame / 60 << " s";
        ASSERT_GT(p.y, -7.5f) << "the car sank at " << p.x << ", " << p.z;
    }
    EXPECT_FALSE(s.run->givenUp()) << "given up at " << s.car->placement().position().x << ", "
                                   << s.car->placement().position().z << "\n" << s.out.str();
    EXPECT_TRUE(s.run->finished()) << s.out.str();
    EXPECT_NE(s.out.str().find("Check-in time: "), std::string::npos) << s.out.str();
}

// All 36 in the plain build; under the sanitizers, which run many times slower,
// each track once and each car once.
#if defined(__SANITIZE_ADDRESS__)
INSTANTIATE_TEST_SUITE_P(Tracks, EveryTrackAndCar,
                         ::testing::Values(std::tuple{0, 1}, std::tuple{1, 2}, std::tuple{2, 3}, std::tuple{3, 4},
                                           std::tuple{4, 5}, std::tuple{5, 6}),
                         driveName);
#else
INSTANTIATE_TEST_SUITE_P(Tracks, EveryTrackAndCar, ::testing::Combine(::testing::Range(0, kTrackCount), ::testing::Range(1, 7)),
                         driveName);
#endif

}  // namespace

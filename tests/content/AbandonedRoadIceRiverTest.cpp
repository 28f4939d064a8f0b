// The Abandoned road and the Ice river as built: grip where the route runs and
// none off it, solid props clear of the road, nothing hanging into a camera's
// view over it, the river's banks rising beside the ice, and the distance field
// both painters read agreeing with the exact lookup.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/tracks/LineDistance.h"
#include "content/tracks/TrackKit.h"
#include "content/tracks/Tracks.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/Terrain.h"
#include "race/TrackCatalogue.h"

namespace {

using content::tracks::trackCourse;

// Horizontal distance from p to the route polyline (local metres).
float routeDistance(const std::vector<sr::Vec3>& route, float x, float z) {
    float best = 1e9f;
    for (size_t i = 0; i + 1 < route.size(); ++i) {
        float ax = route[i].x, az = route[i].z, bx = route[i + 1].x - ax, bz = route[i + 1].z - az;
        float l = bx * bx + bz * bz;
        float t = l > 0 ? std::clamp(((x - ax) * bx + (z - az) * bz) / l, 0.0f, 1.0f) : 0.0f;
        best = std::min(best, std::hypot(x - ax - bx * t, z - az - bz * t));
    }
    return best;
}

// The grip layer's weight in the cell under local (x, z).
float gripAt(const sr::TerrainData& d, float x, float z) {
    int col = std::clamp(static_cast<int>(x / d.size.x * d.alphamapWidth()), 0, d.alphamapWidth() - 1);
    int row = std::clamp(static_cast<int>(z / d.size.z * d.alphamapHeight()), 0, d.alphamapHeight() - 1);
    return d.alphamaps().at(row, col, 2);
}

struct Built {
    sr::Engine engine;
    sr::SceneObject* root;
    sr::Terrain* terrain;
    explicit Built(int k) : root(&trackCourse(k).map.build(engine.scene())), terrain(root->get<sr::Terrain>()) {}
};

// Half the driven width: the asphalt, or the ice at its narrowest.
float halfRoad(int k) { return k == 0 ? 6.5f : 7.0f; }

class RoadAndRiver : public ::testing::TestWithParam<int> {};

TEST_P(RoadAndRiver, GripUnderTheRouteAndNoneBesideIt) {
    const int k = GetParam();
    Built b(k);
    ASSERT_NE(b.terrain, nullptr);
    const sr::TerrainData& d = *b.terrain->terrainData;
    const std::vector<sr::Vec3>& route = trackCourse(k).route;
    int beside = 0;
    for (size_t i = 0; i + 1 < route.size(); ++i) {
        const sr::Vec3 p = route[i];
        EXPECT_GT(gripAt(d, p.x, p.z), 0.75f) << "route point " << i << " at " << p.x << ", " << p.z;
        // 20 m to either side: off the road, unless another stretch passes there.
        float dx = route[i + 1].x - p.x, dz = route[i + 1].z - p.z, l = std::hypot(dx, dz);
        for (float side : {-20.0f, 20.0f}) {
            float x = p.x + dz / l * side, z = p.z - dx / l * side;
            if (routeDistance(route, x, z) < 19.0f || x < 0 || z < 0 || x > d.size.x || z > d.size.z) continue;
            EXPECT_LT(gripAt(d, x, z), 0.05f) << "beside route point " << i << " at " << x << ", " << z;
            ++beside;
        }
    }
    EXPECT_GT(beside, static_cast<int>(route.size()));
}

TEST_P(RoadAndRiver, PropsStandClearOfTheRoadAndOutOfTheViewsOverIt) {
    const int k = GetParam();
    Built b(k);
    const std::vector<sr::Vec3>& route = trackCourse(k).route;
    int solids = 0, meshes = 0;
    for (sr::SceneObject* o : b.root->children()) {
        const std::string& name = o->name();
        if (name.size() > 5 && name.compare(name.size() - 5, 5, " gate") == 0) continue;  // the checkpoints
        if (auto* box = o->get<sr::BoxCollider>(); box && !box->isTrigger) {
            ++solids;
            sr::Vec3 c = o->placement().position();
            float reach = 0.5f * std::hypot(box->size.x, box->size.z);
            EXPECT_GT(routeDistance(route, c.x, c.z) - reach, halfRoad(k)) << name << " at " << c.x << ", " << c.z;
        }
        if (auto* r = o->get<sr::MeshRenderer>()) {
            ++meshes;
            // Over the road a prop is either on the ground beside it or above the banners' height.
            for (const sr::MeshVertex& v : r->mesh->vertices) {
                if (routeDistance(route, v.position.x, v.position.z) > halfRoad(k) - 0.5f) continue;
                float ground = b.terrain->sampleHeight(v.position);
                EXPECT_TRUE(v.position.y < ground + 0.05f || v.position.y > ground + content::tracks::kBannerBottom)
                    << name << " reaches into the view over the road at " << v.position.x << ", " << v.position.y << ", "
                    << v.position.z;
            }
        }
    }
    EXPECT_GT(solids, 30);
    EXPECT_GE(meshes, 4);
}

INSTANTIATE_TEST_SUITE_P(Tracks, RoadAndRiver, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& p) { return p.param == 0 ? "AbandonedRoad" : "IceRiver"; });

TEST(IceRiver, IceBetweenSnowyBanksThatRiseBesideIt) {
    Built b(1);
    const sr::TerrainData& d = *b.terrain->terrainData;
    ASSERT_GE(d.layerLooks.size(), 3u);
    EXPECT_EQ(d.layerLooks[0], sr::GroundLook::Snow);
    EXPECT_EQ(d.layerLooks[2], sr::GroundLook::Ice);
    const std::vector<sr::Vec3>& route = trackCourse(1).route;
    const float ice = kTracks[1].startGatePos.y;
    for (size_t i = 2; i + 1 < route.size(); ++i) {
        const sr::Vec3 p = route[i];
        EXPECT_NEAR(b.terrain->sampleHeight(p), ice, 0.05f) << "the ice is level at route point " << i;
        float dx = route[i + 1].x - p.x, dz = route[i + 1].z - p.z, l = std::hypot(dx, dz);
        for (float side : {-32.0f, 32.0f}) {
            sr::Vec3 q{p.x + dz / l * side, 0, p.z - dx / l * side};
            if (routeDistance(route, q.x, q.z) < 31.0f || q.x < 0 || q.z < 0 || q.x > d.size.x || q.z > d.size.z) continue;
            EXPECT_GT(b.terrain->sampleHeight(q), ice + 2.5f) << "the bank beside route point " << i;
        }
    }
}

TEST(LineDistance, AgreesWithTheExactLookup) {
    // An S of two half circles, 40 m in radius, so every point has a clear nearest stretch.
    std::vector<sr::Vec2> controls;
    for (int i = 0; i <= 12; ++i) {
        float a = 3.14159265f * static_cast<float>(i) / 12.0f;
        controls.push_back({60.0f - 40.0f * std::cos(a), 60.0f + 40.0f * std::sin(a)});
    }
    for (int i = 1; i <= 12; ++i) {
        float a = 3.14159265f * static_cast<float>(i) / 12.0f;
        controls.push_back({140.0f - 40.0f * std::cos(a), 60.0f - 40.0f * std::sin(a)});
    }
    auto line = std::make_shared<content::tracks::CentreLine>(controls);
    content::tracks::LineDistance field(line, {200.0f, 130.0f}, 30.0f);
    int near = 0;
    for (float z = 1.3f; z < 130.0f; z += 3.7f)
        for (float x = 0.7f; x < 200.0f; x += 3.3f) {
            auto exact = line->nearest({x, z}, 30.0f);
            auto quick = field.nearest({x, z}, 30.0f);
            if (exact.distance > 28.0f) {
                EXPECT_GT(quick.distance, 27.0f) << x << ", " << z;
                continue;
            }
            ++near;
            // Read between nodes, the distance's crease along the line itself rounds off.
            EXPECT_NEAR(quick.distance, exact.distance, exact.distance < 2.0f ? 1.0f : 0.15f) << x << ", " << z;
            // The station is the nearest node's: a metre or so off along a
            // stretch, more toward the inside of a bend.
            EXPECT_NEAR(quick.s, exact.s, 8.0f) << x << ", " << z;
        }
    EXPECT_GT(near, 300);
    // Beyond the reach asked for: the cap, and no station.
    auto far = field.nearest({100.0f, 125.0f}, 10.0f);
    EXPECT_FLOAT_EQ(far.distance, 10.0f);
    EXPECT_LT(far.s, 0.0f);
}

}  // namespace

// The Synchrophasotron and Asphalt: their solid props (the ring's magnet
// blocks and the fallen ones, the sheds and bare trees; the town's houses and
// its traffic light) are there to be hit, and none of them stands on the road
// the course drives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/tracks/Tracks.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Scene.h"

namespace {

// Horizontal metres from p to the route polyline.
float routeDistance(const std::vector<sr::Vec3>& route, sr::Vec2 p) {
    float best = 1e9f;
    for (size_t i = 0; i + 1 < route.size(); ++i) {
        sr::Vec2 a{route[i].x, route[i].z}, b{route[i + 1].x, route[i + 1].z};
        sr::Vec2 ab = b - a, ap = p - a;
        float l = ab.x * ab.x + ab.y * ab.y;
        float t = l > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / l, 0.0f, 1.0f) : 0.0f;
        sr::Vec2 c = a + ab * t;
        best = std::min(best, std::hypot(p.x - c.x, p.y - c.y));
    }
    return best;
}

// Metres from a box collider's footprint (its outline, walked every half metre) to the route.
float footprintDistance(const std::vector<sr::Vec3>& route, const sr::SceneObject& o, const sr::BoxCollider& box) {
    const sr::Vec3 c = o.placement().position();
    const sr::Quat q = o.placement().rotation();
    const float hx = box.size.x * 0.5f, hz = box.size.z * 0.5f;
    const sr::Vec2 corners[] = {{-hx, -hz}, {hx, -hz}, {hx, hz}, {-hx, hz}};
    float best = 1e9f;
    for (int k = 0; k < 4; ++k) {
        sr::Vec2 a = corners[k], b = corners[(k + 1) % 4];
        int steps = std::max(1, static_cast<int>(std::hypot(b.x - a.x, b.y - a.y) / 0.5f));
        for (int i = 0; i <= steps; ++i) {
            sr::Vec2 e = a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps));
            sr::Vec3 w = c + q * sr::Vec3{e.x, 0, e.y};
            best = std::min(best, routeDistance(route, {w.x, w.z}));
        }
    }
    return best;
}

struct PropKind {
    int track;
    const char* solid;  // the name of the kind's solid boxes under the track root
    size_t atLeast;     // solids of the kind
};

TEST(RingAndTownTracks, SolidPropsAreThereAndStandClearOfTheDrivenRoad) {
    const PropKind kinds[] = {
        {4, "Magnet block", 100}, {4, "Shed", 3}, {4, "Bare tree", 30},
        {5, "House", 100},        {5, "Traffic light", 1},
    };
    const float clearance = 7.0f;  // the road's half width: a car on the road touches none
    for (const PropKind& kind : kinds) {
        SCOPED_TRACE(std::string(kind.solid) + " on track " + std::to_string(kind.track));
        sr::Engine engine;
        // The template stands at the origin here, so world is the track's local frame.
        sr::SceneObject& root = content::tracks::trackCourse(kind.track).map.build(engine.scene());
        const std::vector<sr::Vec3>& route = content::tracks::trackCourse(kind.track).route;
        size_t solids = 0;
        float nearest = 1e9f;
        for (sr::SceneObject* o : root.children()) {
            if (o->name() != kind.solid) continue;
            const auto* box = o->get<sr::BoxCollider>();
            if (!box || box->isTrigger) continue;
            ++solids;
            nearest = std::min(nearest, footprintDistance(route, *o, *box));
        }
        EXPECT_GE(solids, kind.atLeast);
        EXPECT_GE(nearest, clearance) << "a solid stands on the road";
    }
}

}  // namespace

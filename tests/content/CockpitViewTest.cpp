// From the cockpit view every car's driver sees the road: the central part of
// the forward view is not blocked by the car's own meshes (body, wheels, lamps).
// Rays from the cockpit camera's pose over a grid in the central view are cast
// against every triangle the car draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "camera/CamMove.h"
#include "content/CameraRig.h"
#include "content/cars/CarTemplate.h"
#include "garage/Garage.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "support/LogCapture.h"

namespace {

using sr::Vec3;

struct Triangle {
    Vec3 a, b, c;
};

// Every triangle the car's renderers draw, in the car frame (the car stands at the origin, unturned).
void collect(const sr::SceneObject& o, std::vector<Triangle>& out) {
    if (const auto* r = o.get<sr::MeshRenderer>(); r && r->mesh) {
        const sr::Mesh& m = *r->mesh;
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            auto at = [&](size_t k) { return o.placement().transformPoint(m.vertices[m.indices[k]].position); };
            out.push_back({at(i), at(i + 1), at(i + 2)});
        }
    }
    for (const sr::SceneObject* ch : o.children()) collect(*ch, out);
}

// Möller-Trumbore, both faces: the distance along the unit `dir`, or a negative number.
float hitDistance(Vec3 from, Vec3 dir, const Triangle& t) {
    const Vec3 e1 = t.b - t.a, e2 = t.c - t.a;
    const Vec3 p = sr::cross(dir, e2);
    const float det = sr::dot(e1, p);
    if (std::fabs(det) < 1e-9f) return -1.0f;
    const float inv = 1.0f / det;
    const Vec3 s = from - t.a;
    const float u = sr::dot(s, p) * inv;
    if (u < 0.0f || u > 1.0f) return -1.0f;
    const Vec3 q = sr::cross(s, e1);
    const float v = sr::dot(dir, q) * inv;
    if (v < 0.0f || u + v > 1.0f) return -1.0f;
    return sr::dot(e2, q) * inv;
}

// The central view, where the road ahead lies: 18 degrees either side of the
// view's axis (the middle two fifths of a 16:9 frame), 5 below it and 8 above
// (the 60-degree vertical field shows 30 each way; further down a driver may
// well see his bonnet).
constexpr float kHalfYaw = 18.0f, kBelow = 5.0f, kAbove = 8.0f;  // degrees
constexpr int kColumns = 9, kRows = 6;                            // rays either side of the axis, over and under

TEST(CockpitView, EveryCarsDriverSeesTheRoadAhead) {
    testsupport::LogCapture quiet;  // the bare rig has no mode label to write
    for (int car = 1; car <= 6; ++car) {
        SCOPED_TRACE("car " + std::to_string(car));
        sr::Engine engine;
        sr::SceneObject& script = engine.scene().create("ScriptObject");
        CamMove& rig = content::buildCameraRig(engine.scene(), script);
        sr::SceneObject* root = engine.scene().instantiate(content::carTemplate(car), {}, sr::Quat{});
        ASSERT_NE(root, nullptr);
        std::vector<Triangle> tris;
        collect(*root, tris);
        ASSERT_GT(tris.size(), 100u);

        // The cockpit view as the mode button sets it: the camera rides on the car.
        Garage::numCarGame = car;
        rig.object().attachTo(root, false);
        rig.camX0();
        const sr::Placement& cam = rig.object().placement();
        const Vec3 eye = cam.position();

        int blocked = 0;
        std::string map;  // the central view as the driver sees it: '#' is the car's own
        for (int j = kRows; j >= -kRows; --j, map += '\n')
            for (int i = -kColumns; i <= kColumns; ++i) {
                const float yaw = kHalfYaw * i / kColumns * sr::kPi / 180.0f;
                const float pitch = (j >= 0 ? kAbove : kBelow) * j / kRows * sr::kPi / 180.0f;
                const Vec3 local{std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
                const Vec3 dir = cam.rotation() * local;
                bool hit = false;
                for (const Triangle& t : tris)
                    if (hitDistance(eye, dir, t) > 0.0f) {
                        hit = true;
                        break;
                    }
                blocked += hit;
                map += hit ? '#' : '.';
            }
        EXPECT_EQ(blocked, 0) << "of " << (2 * kColumns + 1) * (2 * kRows + 1) << " rays, from (" << eye.x << ", "
                              << eye.y << ", " << eye.z << "):\n"
                              << map;
    }
    Garage::numCarGame = 1;
}

}  // namespace

#pragma once
// A small scene for image tests: a 64 m terrain of grass with a painted road
// strip along z (x 28..36 m), a grey box on the grass left of the road, a red
// glowing box right of it, a sun and a camera behind it all looking along +z.
// The hidden window and the renderer that draws it.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/Effects.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/Terrain.h"
#include "platform/gl/GlMath.h"
#include "platform/gl/SceneRenderer.h"
#include "platform/gl/Screenshot.h"
#include "platform/sdl/GlWindow.h"

namespace rendertest {

using namespace sr;

inline constexpr int kWidth = 320, kHeight = 180;
inline constexpr float kGround = 2.0f;  // m, world height of the flat terrain

inline MeshRef boxMesh(Vec3 size, Color color) {
    auto m = std::make_shared<Mesh>();
    m->name = "box";
    Vec3 h = size * 0.5f;
    // Face normal n with in-plane axes u, v where u x v = n: corners wind outward.
    const Vec3 axes[6][3] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                             {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                             {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}};
    for (const auto& f : axes) {
        Vec3 n = f[0], u = f[1], v = f[2];
        Vec3 c{n.x * h.x, n.y * h.y, n.z * h.z}, du{u.x * h.x, u.y * h.y, u.z * h.z}, dv{v.x * h.x, v.y * h.y, v.z * h.z};
        auto base = static_cast<uint32_t>(m->vertices.size());
        for (Vec3 p : {c - du - dv, c + du - dv, c + du + dv, c - du + dv}) m->vertices.push_back({p, n, color});
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m->indices.push_back(base + i);
    }
    return m;
}

struct TestScene {
    Engine engine;
    SceneObject* camera = nullptr;
    SceneObject* box = nullptr;
    SceneObject* glow = nullptr;
    Light* sun = nullptr;

    TestScene() {
        sr::Scene& s = engine.scene();
        SceneObject& ground = s.create("ground");
        ground.setTag("Terrain");
        auto data = std::make_shared<TerrainData>();
        data->size = {64, 10, 64};
        data->setHeightmapResolution(65);
        data->setHeights(std::vector<float>(65 * 65, kGround / 10.0f));
        AlphaMap w(64, 64, 4);
        for (int row = 0; row < 64; ++row)
            for (int col = 0; col < 64; ++col) {
                bool road = col >= 28 && col < 36;
                w.set(row, col, road ? 2 : 0, 1.0f);
            }
        data->setAlphamaps(std::move(w));
        data->layerLooks = {GroundLook::Grass, GroundLook::Dirt, GroundLook::Road, GroundLook::Rock};
        ground.add<Terrain>().terrainData = data;

        box = &s.create("box");
        box->placement().setPosition({20, kGround + 1.5f, 24});
        auto& br = box->add<MeshRenderer>();
        br.mesh = boxMesh({3, 3, 3}, Color{0.6f, 0.6f, 0.6f, 1});

        glow = &s.create("lamp");
        glow->placement().setPosition({44, kGround + 1.0f, 24});
        auto& gr = glow->add<MeshRenderer>();
        gr.mesh = boxMesh({2, 2, 2}, Color::white());
        gr.material.kind = SurfaceKind::Glow;
        gr.material.color = Color{1.0f, 0.15f, 0.1f, 1};

        SceneObject& sunObj = s.create("Sun");
        sunObj.placement().setRotation(Quat::euler(50, 60, 0));
        sun = &sunObj.add<Light>();
        sun->type = LightType::Directional;
        sun->shadows = LightShadows::Soft;
        sun->shadowResolution = ShadowResolution::High;

        camera = &s.create("Main Camera");
        camera->placement().setPosition({32, 14, 2});
        camera->placement().setRotation(Quat::euler(25, 0, 0));
        camera->add<Camera>();
    }

    // Pixel (x from the left, y from the bottom, as glReadPixels gives them) of a world point.
    void project(Vec3 world, int& px, int& py) const {
        const Placement& p = camera->placement();
        const Camera& c = *camera->get<Camera>();
        gl::Mat4 vp = gl::perspective(c.fieldOfView, float(kWidth) / kHeight, c.nearClip, c.farClip) *
                      gl::viewMatrix(p.position(), p.rotation());
        Vec3 ndc = vp.transformPoint(world);
        px = static_cast<int>((ndc.x * 0.5f + 0.5f) * kWidth);
        py = static_cast<int>((ndc.y * 0.5f + 0.5f) * kHeight);
    }
};

// A frame read back; x from the left, y from the bottom (as project gives them).
struct Frame {
    gl::Image image;  // rows top first, RGB
    float c(int x, int y, int k) const {
        return image.rgb[(static_cast<size_t>(kHeight - 1 - y) * kWidth + x) * 3 + k] / 255.0f;
    }
    Vec3 at(int x, int y) const { return {c(x, y, 0), c(x, y, 1), c(x, y, 2)}; }
    static float luma(Vec3 c) { return 0.3f * c.x + 0.59f * c.y + 0.11f * c.z; }
    // Mean colour of a (2k+1)^2 block.
    Vec3 mean(int x, int y, int k = 3) const {
        Vec3 s;
        int n = 0;
        for (int j = y - k; j <= y + k; ++j)
            for (int i = x - k; i <= x + k; ++i)
                if (i >= 0 && j >= 0 && i < kWidth && j < kHeight) s += at(i, j), ++n;
        return n ? s / float(n) : s;
    }
};

}  // namespace rendertest

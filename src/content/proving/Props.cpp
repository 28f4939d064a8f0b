#include "content/proving/Props.h"

#include <cmath>

#include "content/mesh/Shapes.h"
#include "content/proving/Course.h"
#include "content/tracks/TrackKit.h"
#include "platform/Physics.h"
#include "platform/Scene.h"

namespace content::proving {
namespace {

constexpr float kPi = 3.14159265358979f;

sr::SceneObject& child(sr::SceneObject& parent, const std::string& name, sr::Vec3 worldPos, float yaw) {
    sr::SceneObject& o = parent.scene().create(name, &parent);
    o.placement().setPosition(worldPos);
    o.placement().setRotation(sr::Quat::euler(0, yaw, 0));
    return o;
}

void show(sr::SceneObject& o, sr::Mesh mesh, sr::Material material = {}) {
    auto& r = o.add<sr::MeshRenderer>();
    r.mesh = std::make_shared<const sr::Mesh>(std::move(mesh));
    r.material = material;
}

}  // namespace

sr::SceneObject& buildGate(sr::SceneObject& parent, const std::string& name, const std::string& lettering,
                           sr::Vec3 centre, float yaw, sr::Color banner) {
    const float span = 2.0f * 8.0f;  // m between the posts: the road and its shoulders
    // The banner hangs as high as the tracks' do, out of reach of every camera view.
    const float bannerH = 1.4f, bannerMid = tracks::kBannerBottom + bannerH * 0.5f;
    const float top = tracks::kBannerBottom + bannerH;
    sr::SceneObject& gate = child(parent, name + " gate", centre, yaw);

    sr::Mesh frame{name + " gate", {}, {}};
    const sr::Color post{0.35f, 0.33f, 0.3f, 1};
    shapes::addBox(frame, {-span * 0.5f, top * 0.5f, 0}, {0.5f, top, 0.5f}, post);
    shapes::addBox(frame, {span * 0.5f, top * 0.5f, 0}, {0.5f, top, 0.5f}, post);
    shapes::addBox(frame, {0, bannerMid, 0}, {span, bannerH, 0.3f}, banner);
    show(gate, std::move(frame));

    if (!lettering.empty()) {
        sr::SceneObject& letters = child(gate, name + " lettering", centre + sr::Vec3{0, bannerMid, 0}, yaw);
        sr::Mesh text{name + " lettering", {}, {}};
        addLettering(text, lettering, 0.17f, 0.1f, sr::Color::white());
        // In front of the banner on the side a driver comes from (-z), and behind it for the mirror.
        for (auto& v : text.vertices) v.position.z -= 0.2f;
        show(letters, std::move(text), {sr::Color::white(), {0.6f, 0.6f, 0.6f, 1}, sr::SurfaceKind::Opaque, 0.5f});
    }

    // The volume the car's colliders enter: named exactly as the race dispatch expects.
    sr::SceneObject& volume = child(gate, name, centre + sr::Vec3{0, 3.0f, 0}, yaw);
    auto& box = volume.add<sr::BoxCollider>();
    box.isTrigger = true;
    box.size = {span, 6.0f, 2.0f};
    return gate;
}

sr::SceneObject& buildRamp(sr::SceneObject& parent, sr::Vec3 foot, float yaw) {
    sr::SceneObject& ramp = child(parent, "Ramp", foot, yaw);
    const float w = kRampWidth * 0.5f, l = kRampLength, h = kRampHeight;
    // A wedge: the slope from the foot (z = 0) up to height h at z = l, then a sheer drop.
    std::vector<sr::Vec3> p = {{-w, 0, 0}, {w, 0, 0}, {w, 0, l}, {-w, 0, l}, {-w, h, l}, {w, h, l}};
    auto& shape = ramp.add<sr::MeshCollider>();
    shape.vertices = p;
    shape.triangles = {0, 4, 5, 0, 5, 1,  // slope
                       3, 5, 4, 3, 2, 5,  // back wall
                       0, 3, 4,  1, 5, 2,  // sides
                       0, 1, 2, 0, 2, 3};  // underside
    shape.friction = 0.9f;

    sr::Mesh look{"Ramp", {}, {}};
    const sr::Color wood{0.55f, 0.4f, 0.22f, 1}, stripe{0.95f, 0.75f, 0.1f, 1};
    const int* t = shape.triangles.data();
    for (size_t i = 0; i < shape.triangles.size(); i += 3) {
        sr::Vec3 a = p[t[i]], b = p[t[i + 1]], c = p[t[i + 2]];
        sr::Vec3 n = sr::cross(b - a, c - a).normalized();
        sr::Color col = i < 6 ? wood : stripe;
        auto base = static_cast<uint32_t>(look.vertices.size());
        look.vertices.push_back({a, n, col});
        look.vertices.push_back({b, n, col});
        look.vertices.push_back({c, n, col});
        look.indices.insert(look.indices.end(), {base, base + 1, base + 2});
    }
    show(ramp, std::move(look));
    return ramp;
}

sr::SceneObject& buildWater(sr::SceneObject& parent, sr::Vec3 centre, float radius) {
    sr::SceneObject& water = child(parent, "Water", centre, 0);
    sr::Mesh disc{"Water", {}, {}};
    const int segments = 48;
    const sr::Color blue{0.2f, 0.38f, 0.45f, 0.75f};
    disc.vertices.push_back({{0, 0, 0}, {0, 1, 0}, blue});
    for (int i = 0; i < segments; ++i) {
        float a = 2.0f * kPi * static_cast<float>(i) / segments;
        disc.vertices.push_back({{radius * std::cos(a), 0, radius * std::sin(a)}, {0, 1, 0}, blue});
    }
    for (int i = 0; i < segments; ++i) {
        auto b = static_cast<uint32_t>(1 + i), c = static_cast<uint32_t>(1 + (i + 1) % segments);
        disc.indices.insert(disc.indices.end(), {0u, c, b});  // (c - 0) x (b - 0) points up
    }
    sr::Material m;
    m.kind = sr::SurfaceKind::Water;
    m.roughness = 0.1f;
    show(water, std::move(disc), m);
    return water;
}

}  // namespace content::proving

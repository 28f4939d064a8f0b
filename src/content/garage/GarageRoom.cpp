// The garage's room pieces: floor bays with their roof, walls, lamps and the door.
#include "content/garage/GarageRoom.h"

#include "content/garage/RoomKit.h"
#include "platform/Effects.h"
#include "platform/Physics.h"

namespace content::garage {

using namespace kit;

namespace {

constexpr float kRoofY = 9.4f;                        // m, underside of the roof panels
constexpr float kBayX = 10.41f, kBayZ = 14.04f;       // m, one floor tile (the spacing of the tiles)
constexpr float kWallPlaneZ = 23.0f;                  // m, wall centre in its own frame (see the header)
constexpr float kWallFrom = -63.6f, kWallTo = -16.3f;  // m, wall extent along its own x
constexpr float kWallBaseY = -8.67f;                  // m, the floor, in the wall's frame

}  // namespace

// A bay of the workshop: the concrete slab (top at y = 0) with painted seams and
// an oil stain, and above it its share of the roof with a steel beam.
sr::Template floorTile() {
    return {"GarageFloor", [](sr::Scene& s) -> sr::SceneObject& {
                sr::SceneObject& root = s.create("GarageFloor");
                sr::Mesh m{"garage floor", {}, {}};
                const sr::Color concrete{0.46f, 0.45f, 0.42f, 1}, seam{0.3f, 0.29f, 0.27f, 1};
                // The slab's top at 0, its seams 1 cm lower; the stains stand 2 cm above it,
                // far enough apart for the depth buffer at any distance in the room.
                shapes::addBox(m, {0, -0.16f, 0}, {kBayX, 0.3f, kBayZ}, seam);
                shapes::addBox(m, {0, -0.15f, 0}, {kBayX - 0.08f, 0.3f, kBayZ - 0.08f}, concrete);
                shapes::addCylinder(m, {1.6f, 0.015f, -2.3f}, 0.8f, 0.01f, 14, {0.4f, 0.39f, 0.36f, 1}, turnZ(90));
                shapes::addCylinder(m, {-2.8f, 0.015f, 3.1f}, 0.45f, 0.01f, 12, {0.41f, 0.4f, 0.37f, 1}, turnZ(90));
                show(root, std::move(m), {sr::Color::white(), {}, sr::SurfaceKind::Opaque, 0.9f});

                sr::Mesh roof{"garage roof", {}, {}};
                shapes::addBox(roof, {0, kRoofY + 0.15f, 0}, {kBayX, 0.3f, kBayZ}, {0.36f, 0.36f, 0.38f, 1});
                shapes::addBox(roof, {0, kRoofY - 0.25f, -kBayZ * 0.5f + 0.2f}, {kBayX, 0.5f, 0.3f},
                               {0.42f, 0.2f, 0.12f, 1});
                shapes::addBox(roof, {-kBayX * 0.5f + 0.15f, kRoofY - 0.15f, 0}, {0.2f, 0.3f, kBayZ},
                               {0.3f, 0.3f, 0.32f, 1});
                sr::SceneObject& top = s.create("GarageRoof", &root);
                show(top, std::move(roof)).castShadows = false;

                auto& ground = root.add<sr::BoxCollider>();
                ground.center = {0, -0.25f, 0};
                ground.size = {kBayX, 0.5f, kBayZ};
                ground.friction = 0.8f;
                return root;
            }};
}

// A concrete plinth and a corrugated sheet-metal wall above it, up to the roof.
sr::Template wall() {
    return {"GarageWall", [](sr::Scene& s) -> sr::SceneObject& {
                sr::SceneObject& root = s.create("GarageWall");
                sr::Mesh m{"garage wall", {}, {}};
                const float length = kWallTo - kWallFrom, midX = (kWallFrom + kWallTo) * 0.5f;
                const float height = kRoofY + 0.4f;
                shapes::addBox(m, {midX, kWallBaseY + height * 0.5f, kWallPlaneZ}, {length, height, 0.3f},
                               {0.5f, 0.56f, 0.5f, 1});
                shapes::addBox(m, {midX, kWallBaseY + 0.6f, kWallPlaneZ}, {length, 1.2f, 0.6f}, {0.55f, 0.53f, 0.5f, 1});
                // Ribs of the corrugated sheets, on both faces, and a rust streak now and then.
                for (float x = kWallFrom + 0.5f; x < kWallTo; x += 0.8f) {
                    const bool rusty = static_cast<int>((x - kWallFrom) / 0.8f) % 7 == 3;
                    const sr::Color rib = rusty ? sr::Color{0.5f, 0.33f, 0.2f, 1} : sr::Color{0.44f, 0.5f, 0.45f, 1};
                    shapes::addBox(m, {x, kWallBaseY + 1.2f + (height - 1.2f) * 0.5f, kWallPlaneZ},
                                   {0.12f, height - 1.2f, 0.42f}, rib);
                }
                // A yellow safety stripe along the plinth.
                shapes::addBox(m, {midX, kWallBaseY + 1.25f, kWallPlaneZ}, {length, 0.1f, 0.64f}, {0.85f, 0.7f, 0.1f, 1});
                show(root, std::move(m), {sr::Color::white(), {}, sr::SurfaceKind::Opaque, 0.7f});
                auto& box = root.add<sr::BoxCollider>();
                box.center = {midX, kWallBaseY + height * 0.5f, kWallPlaneZ};
                box.size = {length, height, 0.6f};
                return root;
            }};
}

// A hanging lamp: a rod to the roof, an enamel shade, a bulb that glows and the
// light it gives (the room's only light: the sun is off in the garage).
sr::Template ceilingLamp() {
    return {"GarageLamp", [](sr::Scene& s) -> sr::SceneObject& {
                sr::SceneObject& root = s.create("GarageLamp");
                sr::Mesh m{"garage lamp", {}, {}};
                addPost(m, {0, (kRoofY - 7.0f) * 0.5f + 0.3f, 0}, 0.025f, kRoofY - 7.0f, 6, {0.2f, 0.2f, 0.2f, 1});
                shapes::addTaperedBox(m, {0, 0.15f, 0}, {0.9f, 0.3f, 0.9f}, {0.3f, 0.3f}, {0, 0}, {0.2f, 0.35f, 0.25f, 1});
                show(root, std::move(m));
                sr::Mesh b{"garage lamp bulb", {}, {}};
                shapes::addBox(b, {0, -0.02f, 0}, {0.22f, 0.16f, 0.22f}, sr::Color::white());
                sr::SceneObject& bulb = s.create("GarageLampBulb", &root);
                show(bulb, std::move(b), {{1.0f, 0.93f, 0.75f, 1}, {1.0f, 0.9f, 0.7f, 1}, sr::SurfaceKind::Glow, 0.5f})
                    .castShadows = false;
                auto& light = bulb.add<sr::Light>();
                light.type = sr::LightType::Point;
                light.color = {1.0f, 0.9f, 0.74f, 1};
                light.intensity = 1.6f;
                light.range = 24.0f;
                return root;
            }};
}

// A roller door 8 m wide in its frame, shut: slats, a handle and a warning stripe.
sr::Template door() {
    return {"GarageDoor", [](sr::Scene& s) -> sr::SceneObject& {
                sr::SceneObject& root = s.create("GarageDoor");
                sr::Mesh m{"garage door", {}, {}};
                const float w = 8.0f, h = 8.4f;
                const sr::Color frame{0.25f, 0.25f, 0.27f, 1};
                shapes::addBox(m, {-w * 0.5f - 0.2f, 0, 0}, {0.4f, h + 0.2f, 0.5f}, frame);
                shapes::addBox(m, {w * 0.5f + 0.2f, 0, 0}, {0.4f, h + 0.2f, 0.5f}, frame);
                shapes::addBox(m, {0, h * 0.5f + 0.3f, 0}, {w + 0.8f, 0.6f, 0.7f}, frame);
                for (int i = 0; i < 21; ++i) {
                    const float y = -h * 0.5f + 0.2f + static_cast<float>(i) * 0.4f;
                    const sr::Color slat = i % 2 ? sr::Color{0.62f, 0.3f, 0.16f, 1} : sr::Color{0.68f, 0.35f, 0.18f, 1};
                    shapes::addBox(m, {0, y, 0}, {w, 0.38f, 0.14f + (i % 2) * 0.04f}, slat);
                }
                shapes::addBox(m, {0, -h * 0.5f + 0.35f, -0.12f}, {w, 0.3f, 0.08f}, {0.85f, 0.7f, 0.1f, 1});
                shapes::addBox(m, {0, -h * 0.5f + 1.0f, -0.14f}, {0.9f, 0.12f, 0.12f}, {0.15f, 0.15f, 0.15f, 1});
                show(root, std::move(m), {sr::Color::white(), {}, sr::SurfaceKind::Opaque, 0.6f});
                return root;
            }};
}

}  // namespace content::garage

#pragma once
// What the renderer draws, as scene state: meshes with materials on scene
// objects, and the camera. Content builds meshes in code (no asset files); the
// GL backend uploads a mesh once per MeshRef and draws it with its object's
// world placement (position, rotation, localScale). Headless, nothing reads these.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace sr {

struct MeshVertex {
    Vec3 position;  // m, object frame
    Vec3 normal;    // unit
    Color color = Color::white();  // per-vertex albedo, multiplied by the material colour
};

// Triangles (a, b, c) are wound so that the plain cross product (b - a) x (c - a),
// computed on the game's coordinates, points out of the surface (along its outward
// normal). Seen from outside in the left-handed world that is clockwise, as in the
// usual left-handed engines. The backend converts handedness; content never does.
struct Mesh {
    std::string name;  // for log lines and tests
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // three per triangle
};
using MeshRef = std::shared_ptr<const Mesh>;

enum class SurfaceKind {
    Opaque,  // lit, casts and receives shadows
    Water,   // translucent, reflects the sky, animated ripples
    Glow,    // unlit, shows its colour at full brightness (lamps, brake lights when on)
};

struct Material {
    Color color = Color::white();      // multiplies the vertex colours
    Color emission{0, 0, 0, 0};        // added after lighting (rgb; a = 0 off)
    SurfaceKind kind = SurfaceKind::Opaque;
    float roughness = 0.8f;            // 0 mirror-like .. 1 matte
};

// Draws `mesh` at its object's world placement, while the object is shown in hierarchy.
class MeshRenderer : public Component {
public:
    std::string_view componentName() const override { return "MeshRenderer"; }
    MeshRef mesh;
    Material material;
    bool castShadows = true;
};

// The view the renderer draws from: the object's world position and rotation
// (looking along its forward, +z). The first shown camera in the scene wins.
class Camera : public Component {
public:
    std::string_view componentName() const override { return "Camera"; }
    float fieldOfView = 60.0f;  // degrees, vertical
    float nearClip = 0.3f;      // m
    float farClip = 1000.0f;    // m; quality levels may draw less far
    Color background{0.55f, 0.7f, 0.9f, 1.0f};  // sky colour at the horizon
};

}  // namespace sr

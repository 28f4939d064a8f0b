/*
 * Builds flat-shaded solids by appending vertices and indices to a mesh the caller owns. Boxes and
 * wedges become eight corners for addHexahedron, while cylinders, rods and wheel parts become
 * profiles for lathe; both end in addPolygon, which drops degenerate faces and computes the
 * normals. Corner order therefore decides which way a face looks, and it must survive any edit. A
 * wheel is assembled in a mesh of its own and then goes through merge, which can mirror it.
 */
#include "content/mesh/Shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace content::shapes {

using sr::Color;
using sr::Mesh;
using sr::Quat;
using sr::Vec2;
using sr::Vec3;

namespace {

Vec3 mul(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

// A surface of revolution about `axis` through `origin`; (axis, u, v) must be a
// right-handed-by-formula triple like (x, y, z), i.e. v = cross(axis, u).
void lathe(Mesh& mesh, Vec3 origin, Vec3 axis, Vec3 u, Vec3 v, const std::vector<Vec2>& profile, int sides,
           Color color) {
    sides = std::max(3, sides);
    auto at = [&](const Vec2& p, int i) {
        // The modulo sends the last facet back to angle 0 exactly, so the seam has no rounding
        // gap: with 14 sides, i + 1 = 14 gives the same point as 0.
        float a = 2.0f * sr::kPi * static_cast<float>(i % sides) / static_cast<float>(sides);
        return origin + axis * p.x + (u * std::cos(a) + v * std::sin(a)) * p.y;
    };
    // Each profile segment gives a ring of quads. Where one end has radius 0 its two corners
    // coincide and addPolygon makes a triangle; a profile of fewer than two points adds nothing.
    for (size_t k = 0; k + 1 < profile.size(); ++k)
        for (int i = 0; i < sides; ++i)
            addPolygon(mesh, {at(profile[k], i), at(profile[k], i + 1), at(profile[k + 1], i + 1), at(profile[k + 1], i)},
                       color);
}

}  // namespace

Vec3 Xform::point(Vec3 p) const { return position + rotation * mul(scale, p); }

Vec3 Xform::normal(Vec3 n) const {
    // Normals scale by the inverse so that they stay perpendicular: under scale (2, 1, 1) a normal
    // along (1, 1, 0) turns to (0.5, 1, 0) before normalizing. A zero scale gives 0 instead of a
    // division by zero.
    auto inv = [](float s) { return s != 0.0f ? 1.0f / s : 0.0f; };
    return (rotation * mul(n, {inv(scale.x), inv(scale.y), inv(scale.z)})).normalized();
}

void addPolygon(Mesh& mesh, const std::vector<Vec3>& corners, Color color) {
    // Drop repeated corners (a lathe's points on the axis, a wedge's sharp edge).
    std::vector<Vec3> c;
    for (Vec3 p : corners)
        if (c.empty() || (p - c.back()).lengthSquared() > 1e-12f) c.push_back(p);
    while (c.size() > 1 && (c.front() - c.back()).lengthSquared() <= 1e-12f) c.pop_back();
    // Returning before anything is appended leaves the mesh untouched, so callers may pass
    // collapsed faces freely.
    if (c.size() < 3) return;
    Vec3 n{};
    // The sum is an area-weighted normal, so a slightly bent quad gets one shared average. Its
    // length is twice the polygon's area.
    for (size_t i = 1; i + 1 < c.size(); ++i) n += cross(c[i] - c[0], c[i + 1] - c[0]);
    if (n.lengthSquared() < 1e-14f) return;  // no area
    n = n.normalized();
    // Taken before the vertices are pushed, because the indices count from the mesh's existing
    // end. Four corners give the triangles 0-1-2 and 0-2-3.
    auto base = static_cast<uint32_t>(mesh.vertices.size());
    for (Vec3 p : c) mesh.vertices.push_back({p, n, color});
    for (uint32_t i = 1; i + 1 < c.size(); ++i) {
        mesh.indices.push_back(base);
        mesh.indices.push_back(base + i);
        mesh.indices.push_back(base + i + 1);
    }
}

void addHexahedron(Mesh& mesh, const std::array<Vec3, 8>& k, Color color) {
    // Corner order: bottom 0..3, top 4..7, each (-x,-z), (+x,-z), (+x,+z), (-x,+z).
    addPolygon(mesh, {k[0], k[1], k[2], k[3]}, color);  // bottom
    addPolygon(mesh, {k[4], k[7], k[6], k[5]}, color);  // top
    addPolygon(mesh, {k[3], k[2], k[6], k[7]}, color);  // front
    addPolygon(mesh, {k[0], k[4], k[5], k[1]}, color);  // back
    addPolygon(mesh, {k[1], k[5], k[6], k[2]}, color);  // right
    addPolygon(mesh, {k[0], k[3], k[7], k[4]}, color);  // left
}

void addTaperedBox(Mesh& mesh, Vec3 centre, Vec3 size, Vec2 topScale, Vec2 topShift, Color color, Quat rotation) {
    Vec3 h = size * 0.5f;
    float tx = h.x * topScale.x, tz = h.z * topScale.y;
    std::array<Vec3, 8> k = {Vec3{-h.x, -h.y, -h.z}, Vec3{h.x, -h.y, -h.z}, Vec3{h.x, -h.y, h.z}, Vec3{-h.x, -h.y, h.z},
                             Vec3{topShift.x - tx, h.y, topShift.y - tz}, Vec3{topShift.x + tx, h.y, topShift.y - tz},
                             Vec3{topShift.x + tx, h.y, topShift.y + tz}, Vec3{topShift.x - tx, h.y, topShift.y + tz}};
    // Turning comes after the taper and shift, so topShift follows the box's own axes, not the
    // mesh's.
    for (Vec3& p : k) p = centre + rotation * p;
    addHexahedron(mesh, k, color);
}

void addBox(Mesh& mesh, Vec3 centre, Vec3 size, Color color, Quat rotation) {
    addTaperedBox(mesh, centre, size, {1.0f, 1.0f}, {0.0f, 0.0f}, color, rotation);
}

void addWedge(Mesh& mesh, Vec3 centre, Vec3 size, float frontHeight, Color color, Quat rotation) {
    Vec3 h = size * 0.5f;
    // For size.y = 2 and frontHeight = 0.25 the front edge is at -0.5. At 0 it meets the bottom
    // edge, the front face collapses and addPolygon skips it.
    float front = -h.y + size.y * std::clamp(frontHeight, 0.0f, 1.0f);
    std::array<Vec3, 8> k = {Vec3{-h.x, -h.y, -h.z}, Vec3{h.x, -h.y, -h.z}, Vec3{h.x, -h.y, h.z}, Vec3{-h.x, -h.y, h.z},
                             Vec3{-h.x, h.y, -h.z},  Vec3{h.x, h.y, -h.z},  Vec3{h.x, front, h.z}, Vec3{-h.x, front, h.z}};
    for (Vec3& p : k) p = centre + rotation * p;
    addHexahedron(mesh, k, color);
}

void addLathe(Mesh& mesh, Vec3 centre, const std::vector<Vec2>& profile, int sides, Color color, Quat rotation) {
    lathe(mesh, centre, rotation * Vec3::right(), rotation * Vec3::up(), rotation * Vec3::forward(), profile, sides,
          color);
}

void addCylinder(Mesh& mesh, Vec3 centre, float radius, float length, int sides, Color color, Quat rotation,
                 bool caps) {
    float h = length * 0.5f;
    std::vector<Vec2> profile;
    // The radius 0 points make the end discs; without them the tube is open at both ends.
    if (caps) profile.push_back({-h, 0.0f});
    profile.push_back({-h, radius});
    profile.push_back({h, radius});
    if (caps) profile.push_back({h, 0.0f});
    addLathe(mesh, centre, profile, sides, color, rotation);
}

void addRod(Mesh& mesh, Vec3 from, Vec3 to, float radius, int sides, Color color) {
    Vec3 d = to - from;
    float len = d.length();
    // Ends this close give no direction, and dividing by len below would blow up.
    if (len < 1e-6f) return;
    Vec3 a = d / len;
    // The helper must not be parallel to the rod or the cross product vanishes, so a nearly
    // vertical rod uses the x axis instead.
    Vec3 helper = std::fabs(a.y) < 0.9f ? Vec3::up() : Vec3::right();
    Vec3 u = cross(helper, a).normalized();
    Vec3 v = cross(a, u);
    lathe(mesh, from, a, u, v, {{0.0f, 0.0f}, {0.0f, radius}, {len, radius}, {len, 0.0f}}, sides, color);
}

void addWheel(Mesh& mesh, const WheelLook& w, float outward) {
    Mesh m;
    const float R = w.radius, hw = w.width * 0.5f;
    const float rim = R * w.rimShare;
    // The width limit leaves at least 0.4 of the width as flat tread between the two chamfers. The
    // default look gives min(0.075, 0.048) = 0.048 m.
    const float chamfer = std::min(0.3f * w.width, 0.12f * R);
    const float recess = 0.3f * w.width;  // the rim face sits this far inside the tyre's outer face
    const float face = hw - recess;
    // Tyre: inner sidewall, tread with chamfered shoulders, outer sidewall.
    addLathe(m, {}, {{-hw, rim}, {-hw, R - chamfer}, {-hw + chamfer, R}, {hw - chamfer, R}, {hw, R - chamfer}, {hw, rim}},
             w.sides, w.tyre);
    // Rim: the plain inner disc, and on the outer face a well down to the rim face.
    addLathe(m, {}, {{-hw, 0.0f}, {-hw, rim}}, w.sides, w.rim);
    // The profile runs back toward -x, which turns the well's wall to face the axle; the drop to
    // radius 0 then faces +x.
    addLathe(m, {}, {{hw, rim}, {face, rim}, {face, 0.0f}}, w.sides, w.rim);
    // Hub cap standing out of the rim face.
    const float hub = 0.32f * rim, cap = 0.45f * recess;
    addLathe(m, {face, 0.0f, 0.0f}, {{0.0f, hub}, {cap, hub * 0.85f}, {cap, 0.0f}}, std::max(6, w.sides / 2), w.hub);
    // Five lug bolts round the hub, and one painted spoke from hub to rim.
    const float lug = 0.07f * rim;
    for (int i = 0; i < 5; ++i) {
        // The half step puts the bolts at 36, 108, 180 degrees and so on, clear of the spoke at
        // angle 0.
        float a = 2.0f * sr::kPi * (static_cast<float>(i) + 0.5f) / 5.0f;
        float rr = 0.62f * rim;
        addBox(m, {face + lug * 0.5f, rr * std::cos(a), rr * std::sin(a)}, {lug, lug * 1.4f, lug * 1.4f}, w.hub);
    }
    // Tread blocks standing proud of the tread, alternating sides like a tractor's chevrons.
    for (int i = 0; i < w.lugs; ++i) {
        float a = 2.0f * sr::kPi * static_cast<float>(i) / static_cast<float>(w.lugs);
        // Each block is half the tyre's width and centred a quarter off the middle, so it covers
        // one half of the tread.
        float side = (i % 2 == 0 ? -0.25f : 0.25f) * w.width;
        // Blocks are 0.06 m high, so they span R - 0.01 to R + 0.05: sunk a little into the tread
        // and reaching past the nominal radius.
        Vec3 at{side, (R + 0.02f) * std::cos(a), (R + 0.02f) * std::sin(a)};
        Quat turn = Quat::axisAngle(Vec3::right(), a * sr::kRad2Deg);  // its y along the radius
        addBox(m, at, {0.5f * w.width, 0.06f, 0.1f * R}, w.tyre, turn);
    }
    float spokeLen = rim - hub;
    addBox(m, {face + 0.01f, hub + spokeLen * 0.5f, 0.0f}, {0.02f, spokeLen, 0.22f * rim}, w.spoke);
    // The wheel is left centred on the target mesh's origin. Zero counts as a right-hand wheel; a
    // negative value mirrors x, and merge then restores the winding.
    if (outward >= 0.0f)
        merge(mesh, m, {});
    else
        merge(mesh, m, {{}, {}, {-1.0f, 1.0f, 1.0f}});
}

// `part` must be a different mesh from `into`: the index loop reads part's size on each pass and
// would never catch up with its own additions.
void merge(Mesh& into, const Mesh& part, const Xform& xf) {
    auto base = static_cast<uint32_t>(into.vertices.size());
    into.vertices.reserve(into.vertices.size() + part.vertices.size());
    for (const sr::MeshVertex& v : part.vertices) into.vertices.push_back({xf.point(v.position), xf.normal(v.normal), v.color});
    bool flip = xf.mirrors();
    for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        uint32_t a = part.indices[i], b = part.indices[i + 1], c = part.indices[i + 2];
        // A mirror reverses the turn of every triangle, so swapping two corners makes it face
        // outward again. Two negative scales amount to a rotation and need no swap.
        if (flip) std::swap(b, c);
        into.indices.push_back(base + a);
        into.indices.push_back(base + b);
        into.indices.push_back(base + c);
    }
}

}  // namespace content::shapes

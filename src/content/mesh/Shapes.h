#pragma once
// Low-poly mesh builders for content made in code: boxes, tapered boxes, wedges,
// cylinders and lathed wheels, rods, and merging one mesh into another under a
// transform. Every face is flat-shaded (its own vertices and normal) and wound
// as Render.h asks: (b - a) x (c - a) points out of the surface.
//
// Frames: a shape is built in its own frame (centred on `centre`, turned by
// `rotation` about that centre) inside the mesh's frame, metres.
#include <array>
#include <cstddef>
#include <vector>

#include "platform/Math.h"
#include "platform/Render.h"

namespace content::shapes {

// Scale, then rotate, then move: where a part goes in the mesh it is merged into.
struct Xform {
    sr::Vec3 position{};
    sr::Quat rotation{};
    sr::Vec3 scale{1.0f, 1.0f, 1.0f};

    sr::Vec3 point(sr::Vec3 p) const;
    sr::Vec3 normal(sr::Vec3 n) const;  // unit; follows a non-uniform scale
    bool mirrors() const { return scale.x * scale.y * scale.z < 0.0f; }
};

// One flat polygon (3 or more corners, convex, listed so that the winding rule
// above holds); fanned from its first corner.
void addPolygon(sr::Mesh& mesh, const std::vector<sr::Vec3>& corners, sr::Color color);

// A six-faced solid from its corners: the bottom ring, then the top ring, each
// ring in the order (-x,-z), (+x,-z), (+x,+z), (-x,+z) of the shape's own frame.
// Faces need not be planar by much (each quad is split into two triangles).
void addHexahedron(sr::Mesh& mesh, const std::array<sr::Vec3, 8>& corners, sr::Color color);

// A box of full extents `size`.
void addBox(sr::Mesh& mesh, sr::Vec3 centre, sr::Vec3 size, sr::Color color, sr::Quat rotation = {});

// A box whose top face is narrowed to topScale (fractions of x and z) and moved by
// topShift (m along x and z): cabins, bonnets, fuel tanks.
void addTaperedBox(sr::Mesh& mesh, sr::Vec3 centre, sr::Vec3 size, sr::Vec2 topScale, sr::Vec2 topShift,
                   sr::Color color, sr::Quat rotation = {});

// A wedge: full height at its back (-z), its top sloping down to frontHeight
// (a fraction of the height, 0 = a sharp edge) at its front (+z).
void addWedge(sr::Mesh& mesh, sr::Vec3 centre, sr::Vec3 size, float frontHeight, sr::Color color,
              sr::Quat rotation = {});

// A prism of `sides` facets along the shape's x axis, `length` long, with flat
// end caps (a wheel's axle direction; turn it for anything else).
void addCylinder(sr::Mesh& mesh, sr::Vec3 centre, float radius, float length, int sides, sr::Color color,
                 sr::Quat rotation = {}, bool caps = true);

// A cylinder from one point to another (pipes, bars, posts).
void addRod(sr::Mesh& mesh, sr::Vec3 from, sr::Vec3 to, float radius, int sides, sr::Color color);

// A surface of revolution about the shape's x axis: the profile is a list of
// (x, radius) points from one end to the other, with the outside on the side the
// profile turns away from when walking from -x to +x at growing radius. Points
// of radius 0 close the surface there.
void addLathe(sr::Mesh& mesh, sr::Vec3 centre, const std::vector<sr::Vec2>& profile, int sides, sr::Color color,
              sr::Quat rotation = {});

// A road wheel along x: a chamfered tyre, a recessed rim, a hub cap and five
// lug bolts on the outer face, and one bright spoke so a turning wheel shows it.
// outward = +1 puts the detailed face at +x (a right-hand wheel), -1 at -x.
struct WheelLook {
    float radius = 0.4f;   // m, tyre outside
    float width = 0.25f;   // m
    sr::Color tyre{0.09f, 0.09f, 0.085f, 1.0f};
    sr::Color rim{0.45f, 0.45f, 0.47f, 1.0f};
    sr::Color hub{0.7f, 0.7f, 0.72f, 1.0f};
    sr::Color spoke{0.85f, 0.8f, 0.2f, 1.0f};
    float rimShare = 0.62f;  // rim radius as a share of the tyre radius
    int sides = 14;
    int lugs = 0;            // tread blocks round the tyre (tractor tyres); 0 for a plain tread
};
void addWheel(sr::Mesh& mesh, const WheelLook& look, float outward);

// Copies `part` into `into` under `xf`; a mirroring scale keeps the faces wound outward.
void merge(sr::Mesh& into, const sr::Mesh& part, const Xform& xf);

inline size_t triangleCount(const sr::Mesh& m) { return m.indices.size() / 3; }

}  // namespace content::shapes

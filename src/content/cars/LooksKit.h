#pragma once
// The junkyard's parts bin for the car bodies: colours of old paint and rust,
// and the pieces every one of these wrecks is bolted together from (bars,
// bumpers, racks, lamps, cans). All in the car frame, metres.
#include "content/mesh/Shapes.h"
#include "content/cars/CarSheets.h"
#include "platform/Math.h"
#include "platform/Render.h"

namespace content::looks {

using sr::Color;
using sr::Mesh;
using sr::Quat;
using sr::Vec3;

namespace paint {
constexpr Color rust{0.48f, 0.24f, 0.11f, 1.0f};
constexpr Color rustDark{0.3f, 0.15f, 0.08f, 1.0f};
constexpr Color rustLight{0.62f, 0.36f, 0.18f, 1.0f};
constexpr Color primer{0.52f, 0.52f, 0.5f, 1.0f};
constexpr Color black{0.08f, 0.08f, 0.08f, 1.0f};
constexpr Color iron{0.22f, 0.22f, 0.23f, 1.0f};
constexpr Color chrome{0.78f, 0.78f, 0.8f, 1.0f};
constexpr Color blue{0.3f, 0.42f, 0.55f, 1.0f};
constexpr Color green{0.33f, 0.45f, 0.28f, 1.0f};
constexpr Color red{0.62f, 0.18f, 0.13f, 1.0f};
constexpr Color brightRed{0.85f, 0.08f, 0.06f, 1.0f};
constexpr Color cream{0.86f, 0.8f, 0.64f, 1.0f};
constexpr Color yellow{0.85f, 0.68f, 0.15f, 1.0f};
constexpr Color orange{0.86f, 0.42f, 0.1f, 1.0f};
constexpr Color teal{0.2f, 0.52f, 0.5f, 1.0f};
constexpr Color wood{0.47f, 0.31f, 0.17f, 1.0f};
constexpr Color woodDark{0.33f, 0.21f, 0.11f, 1.0f};
constexpr Color copper{0.74f, 0.42f, 0.2f, 1.0f};
constexpr Color brass{0.78f, 0.63f, 0.3f, 1.0f};
constexpr Color fabric{0.62f, 0.44f, 0.2f, 1.0f};   // the granny's couch
constexpr Color velvet{0.35f, 0.1f, 0.32f, 1.0f};
constexpr Color glassGreen{0.35f, 0.9f, 0.3f, 1.0f};
constexpr Color lens{0.95f, 0.92f, 0.7f, 1.0f};     // headlamp glass
}  // namespace paint

// Darker (k < 1) or lighter (k > 1) shade of a colour.
inline Color shade(Color c, float k) { return {sr::clampf(c.r * k, 0, 1), sr::clampf(c.g * k, 0, 1), sr::clampf(c.b * k, 0, 1), c.a}; }

inline void box(Mesh& m, Vec3 c, Vec3 size, Color col, Quat rot = {}) { shapes::addBox(m, c, size, col, rot); }

// A round bar from a to b.
inline void bar(Mesh& m, Vec3 a, Vec3 b, float radius, Color col) { shapes::addRod(m, a, b, radius, 6, col); }

// A bumper bar across the car at z, height y, with two brackets back to the body.
void bumper(Mesh& m, float z, float y, float halfWidth, float back, Color col);

// A roof or deck rack: two side rails, three cross bars and four short legs.
void rack(Mesh& m, Vec3 centre, float width, float length, float legs, Color col);

// A round lamp looking along +z (forward) or -z, lens and rim.
void lamp(Mesh& m, Vec3 centre, float radius, bool forward);

// A jerrycan standing upright.
void jerrycan(Mesh& m, Vec3 centre, Color col);

// A cylinder standing on its end (cans, drums, boilers), axis along y.
void upright(Mesh& m, Vec3 centre, float radius, float height, int sides, Color col);

// A cylinder lying along z (barrels, tanks, pipes).
void lengthwise(Mesh& m, Vec3 centre, float radius, float length, int sides, Color col);

// An exhaust pipe from a to b with a wider, sooty tip at b.
void exhaust(Mesh& m, Vec3 a, Vec3 b, float radius);

// A spare wheel lying flat (on a roof or a deck).
void spareWheel(Mesh& m, Vec3 centre, float radius, float width);

// A steering wheel at `centre`, its column running down to the dash.
void steeringWheel(Mesh& m, Vec3 centre, float radius, float tiltDeg);

// The bodies, one per car; each returns the body mesh in the car frame.
Mesh body1(const CarSheet& s);
Mesh body2(const CarSheet& s);
Mesh body3(const CarSheet& s);
Mesh body4(const CarSheet& s);
Mesh body5(const CarSheet& s);
Mesh body6(const CarSheet& s);

}  // namespace content::looks

// Track 3, the Stone-pit: a worked-out salt mine on a lake shore. The road
// climbs from the shore plateau onto the top terrace under the mined hill,
// comes down into the quarry floor among the salt heaps, and runs back along
// the lake to the Finish. The lake is deep: a car that leaves the shore road
// toward it rolls down the bank into the water and sinks. A submarine's tower
// stands out of the water, as nobody knows why.
#include <algorithm>
#include <cmath>
#include <memory>

#include "content/mesh/Shapes.h"
#include "content/tracks/PropKit.h"
#include "content/tracks/RoadShaping.h"
#include "content/tracks/TrackKit.h"
#include "content/tracks/TrackMakers.h"
#include "platform/Scene.h"
#include "race/TrackCatalogue.h"

namespace content::tracks {
namespace {

constexpr int kTrack = 3;
constexpr float kSizeX = 660.0f, kSizeZ = 715.0f;  // m, from the catalogue's corner
constexpr float kHalfWidth = 6.5f;
constexpr float kHeightRange = 70.0f;  // the mined hill in the north-west corner stands highest
// Local heights: the terrain's base is at world -15.1, so local 7.6 is the
// world's -7.5 below which a car has sunk.
constexpr float kWaterY = 8.1f;     // the lake's surface, world -7.0
constexpr float kLakeBed = 1.0f;    // its deepest ground, world -14.1
constexpr float kShoreY = 7.9f;     // where the bank meets the lake shape's rim
constexpr float kPlateau = 16.0f;   // the shore plateau the mine stands on
constexpr float kQuarryFloor = 12.5f;
// The lake: an ellipse south of the shore road.
constexpr float kLakeX = 320.0f, kLakeZ = 92.0f, kLakeRX = 200.0f, kLakeRZ = 62.0f;
// The quarry pit: a rounded rectangle east of the middle.
constexpr float kPitX0 = 420.0f, kPitX1 = 625.0f, kPitZ0 = 205.0f, kPitZ1 = 515.0f;

// Mined faces: benches 4 m high, flat for most of their width, a steep riser between.
float terraced(float rise) {
    if (rise <= 0.0f) return rise;
    const float step = 4.0f, f = rise / step, whole = std::floor(f);
    return (whole + smoothstep(0.72f, 1.0f, f - whole)) * step;
}

float lakeShape(float x, float z) {
    const float dx = (x - kLakeX) / kLakeRX, dz = (z - kLakeZ) / kLakeRZ;
    return std::sqrt(dx * dx + dz * dz);  // 1 on the rim
}

float naturalGround(float x, float z) {
    // The hill the mine cut into rises north and west; low hills close the other edges.
    const float edge = std::min(std::min(x, kSizeX - x), std::min(z, kSizeZ - z));
    float rise = 22.0f * smoothstep(520.0f, 715.0f, z) + 16.0f * smoothstep(110.0f, 0.0f, x) +
                 12.0f * smoothstep(50.0f, 0.0f, edge) + 1.2f * std::sin(x * 0.05f) * std::cos(z * 0.043f);
    float h = kPlateau + terraced(rise);
    // The quarry pit, its walls cut in benches down to the floor.
    const float qx = std::max(std::max(kPitX0 - x, x - kPitX1), 0.0f), qz = std::max(std::max(kPitZ0 - z, z - kPitZ1), 0.0f);
    const float outside = std::hypot(qx, qz);
    const float wall = smoothstep(0.0f, 40.0f, outside);
    h = kQuarryFloor + terraced((h - kQuarryFloor) * wall);
    // The lake: a bank down to the rim, then deep water.
    const float e = lakeShape(x, z);
    if (e < 1.0f) return kShoreY - (kShoreY - kLakeBed) * smoothstep(1.0f, 0.8f, e);
    const float bank = smoothstep(1.0f, 1.4f, e);
    return kShoreY + (h - kShoreY) * bank;
}

struct Layout {
    std::shared_ptr<CentreLine> line;
    std::shared_ptr<Profile> base;
    float sStart = 0, sFinish = 0;
};

float groundHeight(const Layout& L, float x, float z) {
    const float nat = naturalGround(x, z);
    CentreLine::Nearest n = L.line->nearest({x, z}, 32.0f);
    if (n.s < 0.0f) return nat;
    const float road = L.base->at(n.s);
    const float t = smoothstep(kHalfWidth + 3.0f, 31.0f, n.distance);
    return road + (nat - road) * t;
}

const sr::Color kSalt{0.93f, 0.93f, 0.9f, 1}, kRust{0.45f, 0.26f, 0.15f, 1}, kSteel{0.2f, 0.22f, 0.23f, 1};

// The submarine: a hull just awash and its tower, in the lake's frame
// (the origin on the water surface), its bow toward +x.
void addSubmarine(sr::Mesh& m) {
    const sr::Color hull{0.16f, 0.18f, 0.18f, 1}, deck{0.24f, 0.25f, 0.24f, 1};
    shapes::addLathe(m, {0, -2.6f, 0}, {{-22, 0}, {-19, 1.6f}, {-13, 3.0f}, {14, 3.0f}, {19, 1.8f}, {22, 0}}, 14, hull);
    shapes::addBox(m, {-1.0f, 0.35f, 0}, {30, 0.3f, 2.2f}, deck);
    shapes::addTaperedBox(m, {2.0f, 2.6f, 0}, {8.0f, 5.2f, 2.8f}, {0.8f, 0.85f}, {0.6f, 0}, hull);
    shapes::addWedge(m, {5.0f, 4.2f, 0}, {1.0f, 0.8f, 6.0f}, 0.0f, hull, sr::Quat::euler(0, 90.0f, 0));
    shapes::addRod(m, {1.2f, 5.0f, 0}, {1.2f, 8.2f, 0}, 0.14f, 6, kSteel);  // periscope
    shapes::addRod(m, {0.2f, 5.0f, 0.3f}, {0.2f, 7.2f, 0.3f}, 0.1f, 6, kSteel);
    shapes::addBox(m, {1.2f, 8.2f, 0.15f}, {0.25f, 0.25f, 0.6f}, kSteel);
    for (float s : {-1.0f, 1.0f})  // the tower's dive planes
        shapes::addBox(m, {3.2f, 3.6f, s * 2.3f}, {1.6f, 0.15f, 1.8f}, hull);
}

// A salt heap, a rough cone with a slumped skirt.
void addSaltHeap(sr::Mesh& m, sr::Vec3 foot, float radius, float height, float yaw) {
    shapes::addLathe(m, foot + sr::Vec3{0, -0.3f, 0},
                     {{0, radius}, {height * 0.25f, radius * 0.72f}, {height * 0.8f, radius * 0.22f}, {height, 0}}, 11,
                     kSalt, sr::Quat::euler(0, yaw, 90.0f));
}

// A mine shed: walls, a pitched roof and a dark doorway, in its own frame.
void addShed(sr::Mesh& m, const shapes::Xform& xf) {
    sr::Mesh s{"Shed", {}, {}};
    const sr::Color wall{0.55f, 0.5f, 0.44f, 1}, roof{0.3f, 0.2f, 0.15f, 1};
    shapes::addBox(s, {0, 2.0f, 0}, {12, 4.5f, 7}, wall);
    shapes::addWedge(s, {0, 5.0f, -1.9f}, {12.4f, 1.8f, 3.8f}, 0.0f, roof, sr::Quat::euler(0, 180.0f, 0));
    shapes::addWedge(s, {0, 5.0f, 1.9f}, {12.4f, 1.8f, 3.8f}, 0.0f, roof);
    shapes::addBox(s, {-2.0f, 1.6f, -3.52f}, {3.0f, 3.2f, 0.1f}, {0.07f, 0.06f, 0.05f, 1});
    shapes::merge(m, s, xf);
}

// The headframe over the old shaft: a steel lattice tower with a wheel on top.
void addHeadframe(sr::Mesh& m, sr::Vec3 foot) {
    const float h = 18.0f, w = 3.0f, top = 1.2f;
    sr::Vec3 b[4] = {{-w, 0, -w}, {w, 0, -w}, {w, 0, w}, {-w, 0, w}};
    sr::Vec3 t[4] = {{-top, h, -top}, {top, h, -top}, {top, h, top}, {-top, h, top}};
    for (int i = 0; i < 4; ++i) {
        shapes::addRod(m, foot + b[i], foot + t[i], 0.22f, 5, kRust);
        for (float f : {0.0f, 0.33f, 0.66f}) {  // bracing
            float g = f + 0.33f;
            sr::Vec3 p0 = b[i] + (t[i] - b[i]) * f, p1 = b[(i + 1) % 4] + (t[(i + 1) % 4] - b[(i + 1) % 4]) * g;
            shapes::addRod(m, foot + p0, foot + p1, 0.09f, 4, kRust);
        }
    }
    shapes::addCylinder(m, foot + sr::Vec3{0, h + 1.6f, 0}, 1.8f, 0.3f, 12, kSteel);
    shapes::addBox(m, foot + sr::Vec3{0, h, 0}, {2.8f, 0.4f, 2.8f}, kRust);
}

}  // namespace

TrackCourse makeStonePit() {
    const TrackInfo& info = kTracks[kTrack];
    const sr::Vec3 drop = carDropLocal(kTrack);
    const sr::Vec2 startAt{info.startGatePos.x, info.startGatePos.z}, finishAt{info.finishGatePos.x, info.finishGatePos.z};
    const sr::Vec2 fd = directionOf(info.finishGateAngle + 180.0f);  // driven against the gate's heading

    // Clockwise: up the west side onto the top terrace, round and down into
    // the quarry, a chicane between the salt heaps, then west along the lake.
    const std::vector<Pose> poses{{drop.x, drop.z, -15.0f},
                                  {startAt.x, startAt.y, info.startGateAngle},
                                  {158, 440, -5},
                                  {165, 545, 18},
                                  {230, 628, 65},
                                  {345, 655, 90},
                                  {460, 642, 105},
                                  {548, 595, 140},
                                  {592, 510, 170},
                                  {598, 420, 185},
                                  {572, 350, 200},
                                  {585, 285, 170},
                                  {560, 215, 215},
                                  {475, 172, 250},
                                  {390, 170, 285},
                                  {finishAt.x - fd.x * 30.0f, finishAt.y - fd.y * 30.0f, info.finishGateAngle + 180.0f},
                                  {finishAt.x, finishAt.y, info.finishGateAngle + 180.0f},
                                  {finishAt.x + fd.x * 34.0f, finishAt.y + fd.y * 34.0f, info.finishGateAngle + 180.0f}};
    Layout L;
    L.line = std::make_shared<CentreLine>(posePath(poses));
    L.sStart = L.line->nearest(startAt).s;
    L.sFinish = L.line->nearest(finishAt).s;
    const float len = L.line->length();
    L.base = std::make_shared<Profile>(std::vector<sr::Vec2>{{0, drop.y},
                                                             {25, drop.y},
                                                             {L.sStart - 15.0f, info.startGatePos.y},
                                                             {L.sStart + 20.0f, info.startGatePos.y},
                                                             {380, 27.0f},
                                                             {640, 27.0f},
                                                             {900, 13.5f},
                                                             {1150, 13.5f},
                                                             {1260, 14.0f},
                                                             {L.sFinish - 50.0f, info.finishGatePos.y},
                                                             {len, info.finishGatePos.y}});
    const Layout lay = L;
    HeightFn height = [lay](float x, float z) { return groundHeight(lay, x, z); };

    TerrainRecipe recipe;
    recipe.size = {kSizeX, kSizeZ};
    recipe.heightRange = kHeightRange;
    recipe.looks = {sr::GroundLook::Rock, sr::GroundLook::Sand, sr::GroundLook::Road, sr::GroundLook::Snow};
    auto data = paintTerrain(recipe, height, [lay](float x, float z, float* w) {
        CentreLine::Nearest n = lay.line->nearest({x, z}, 16.0f);
        const float d = n.s < 0.0f ? 99.0f : n.distance;
        const float road = 1.0f - smoothstep(kHalfWidth - 0.3f, kHalfWidth + 0.7f, d);
        // The ground's height near enough for choosing a look (the road's within
        // the lookup's reach, the open ground's beyond).
        const float h = n.s < 0.0f ? naturalGround(x, z) : lay.base->at(n.s);
        // Salt crusts the quarry floor and the flats by the water; sand on the
        // plateau and the bench treads; bare rock on the higher benches.
        const float qx = std::max(std::max(kPitX0 - x, x - kPitX1), 0.0f), qz = std::max(std::max(kPitZ0 - z, z - kPitZ1), 0.0f);
        const float crust = smoothstep(-0.3f, 0.3f, std::sin(x * 0.045f + 0.8f) * std::sin(z * 0.052f) + 0.25f * std::sin(x * 0.17f + z * 0.13f));
        float salt = (1.0f - smoothstep(2.0f, 20.0f, std::hypot(qx, qz))) * (1.0f - smoothstep(14.5f, 16.0f, h)) * crust;
        salt += (1.0f - smoothstep(1.0f, 1.15f, lakeShape(x, z))) * smoothstep(5.0f, 8.5f, h);
        salt = std::min(1.0f, salt) * (0.75f + 0.25f * std::sin(x * 0.13f) * std::sin(z * 0.11f));
        const float sand = (1.0f - smoothstep(kPlateau + 1.5f, kPlateau + 6.0f, h)) * (1.0f - salt);
        w[2] = road;
        w[3] = (1.0f - road) * salt;
        w[1] = (1.0f - road) * sand;
        w[0] = std::max(0.0f, 1.0f - w[1] - w[2] - w[3]);
    });

    // Props, made once.
    auto right = [&](float s) { return rightOf(L.line->headingAt(s)); };
    auto clearOfRoad = [&](sr::Vec2 p, float m) { return L.line->nearest(p, m + 1.0f).distance > m; };
    auto clearOfCar = [&](sr::Vec2 p) { return std::hypot(p.x - drop.x, p.y - drop.z) > 15.0f; };
    Scenery props;

    sr::Mesh salt{"SaltHeaps", {}, {}};
    // Heaps on the quarry floor either side of the road, and a few by the shore.
    unsigned seed = 11;
    for (float s = 840.0f; s < 1230.0f; s += 24.0f) {
        for (float side : {-1.0f, 1.0f}) {
            seed = seed * 1664525u + 1013904223u;
            const float r = 5.0f + static_cast<float>(seed >> 16 & 0xff) / 255.0f * 5.0f;
            const float off = kHalfWidth + 8.0f + r + static_cast<float>(seed >> 8 & 0x1f);
            const sr::Vec2 p = L.line->at(s) + right(s) * (side * off);
            if (!clearOfRoad(p, r + 9.0f) || lakeShape(p.x, p.y) < 1.15f || p.x > kSizeX - 15.0f) continue;
            const float hgt = r * 0.75f;
            addSaltHeap(salt, {p.x, height(p.x, p.y), p.y}, r, hgt, s);
            props.addUprightSolid("Salt heap", {p.x, height(p.x, p.y) + hgt * 0.3f, p.y}, s, {r * 1.1f, hgt * 0.6f, r * 1.1f});
        }
    }

    sr::Mesh works{"Mine", {}, {}};
    // Sheds on the plateau inside the loop and by the quarry; the headframe between.
    const struct {
        sr::Vec2 p;
        float yaw;
    } sheds[] = {{{285, 330}, 20}, {{300, 362}, 20}, {{380, 300}, -35}, {{255, 470}, 80}, {{520, 260}, 0}};
    for (const auto& sh : sheds) {
        if (!clearOfRoad(sh.p, 20.0f) || !clearOfCar(sh.p)) continue;
        const float y = height(sh.p.x, sh.p.y);
        addShed(works, {{sh.p.x, y - 0.3f, sh.p.y}, sr::Quat::euler(0, sh.yaw, 0)});
        props.addUprightSolid("Mine shed", {sh.p.x, y + 2.5f, sh.p.y}, sh.yaw, {12, 5.0f, 7});
    }
    const sr::Vec2 shaft{340, 420};
    if (clearOfRoad(shaft, 20.0f)) {
        const float y = height(shaft.x, shaft.y);
        addHeadframe(works, {shaft.x, y, shaft.y});
        props.addUprightSolid("Mine shaft", {shaft.x, y + 9.0f, shaft.y}, 0, {6.2f, 18.0f, 6.2f});
    }
    // Rusted ore carts left beside the quarry road.
    for (float s : {930.0f, 1085.0f, 1180.0f}) {
        const sr::Vec2 p = L.line->at(s) + right(s) * 12.0f;
        if (!clearOfRoad(p, 10.0f)) continue;
        const float y = height(p.x, p.y);
        const float yaw = L.line->headingAt(s) + 20.0f;
        sr::Mesh cart{"Cart", {}, {}};
        shapes::addTaperedBox(cart, {0, 1.0f, 0}, {1.6f, 1.2f, 2.6f}, {1.2f, 1.15f}, {0, 0}, kRust);
        for (float fx : {-0.7f, 0.7f})
            for (float fz : {-0.8f, 0.8f}) shapes::addCylinder(cart, {fx, 0.35f, fz}, 0.35f, 0.15f, 8, kSteel);
        shapes::merge(works, cart, {{p.x, y, p.y}, sr::Quat::euler(0, yaw, 0)});
        props.addUprightSolid("Cart", {p.x, y + 0.9f, p.y}, yaw, {1.9f, 1.6f, 2.8f});
    }

    // Blocks fallen from the benches, outside the top terrace and along the quarry road.
    const sr::Color stone{0.5f, 0.49f, 0.47f, 1};
    for (float s = 300.0f; s < 1000.0f; s += 37.0f) {
        seed = seed * 1664525u + 1013904223u;
        const float size = 1.4f + static_cast<float>(seed >> 16 & 0xff) / 255.0f * 2.2f;
        const float side = s < 800.0f ? -1.0f : 1.0f;
        const sr::Vec2 p = L.line->at(s) + right(s) * (side * (kHalfWidth + 7.0f + static_cast<float>(seed >> 8 & 0xf)));
        if (!clearOfRoad(p, kHalfWidth + 5.0f + size) || p.x > kSizeX - 12.0f || p.y > kSizeZ - 12.0f) continue;
        const float y = height(p.x, p.y);
        const float yaw = static_cast<float>(seed >> 4 & 0xff);
        shapes::addTaperedBox(works, {p.x, y + size * 0.35f, p.y}, {size * 1.3f, size, size}, {0.7f, 0.8f}, {0.1f, 0.0f},
                              stone, sr::Quat::euler(0, yaw, 0));
        props.addUprightSolid("Fallen block", {p.x, y + size * 0.35f, p.y}, yaw, {size * 1.2f, size, size * 0.9f});
    }

    // A wooden jetty into the lake west of the shore road, its boat tied up.
    {
        const sr::Color plank{0.4f, 0.33f, 0.24f, 1};
        const sr::Vec2 land{205.0f, 150.0f};
        const float deckY = kWaterY + 0.7f, length = 26.0f;
        for (float z = 0.0f; z < length; z += 1.0f)
            shapes::addBox(works, {land.x, deckY, land.y - z - 0.5f}, {3.0f, 0.15f, 0.9f}, plank);
        for (float z = 2.0f; z < length; z += 4.0f)
            for (float sx : {-1.4f, 1.4f})
                shapes::addBox(works, {land.x + sx, deckY - 2.5f, land.y - z}, {0.25f, 5.0f, 0.25f}, kRust);
        props.addUprightSolid("Jetty", {land.x, deckY - 0.1f, land.y - length * 0.5f}, 0, {3.0f, 0.3f, length});
        sr::Mesh boat{"Boat", {}, {}};
        shapes::addWedge(boat, {0, 0.2f, 0}, {1.6f, 0.7f, 4.5f}, 0.35f, {0.3f, 0.36f, 0.3f, 1});
        shapes::merge(works, boat, {{land.x + 3.0f, kWaterY, land.y - length + 3.0f}, sr::Quat::euler(0, 176.0f, 0)});
    }

    // The submarine, out in the deep water, angled as it came to rest.
    sr::Mesh sub{"Submarine", {}, {}};
    addSubmarine(sub);
    const sr::Vec3 subAt{300.0f, kWaterY, 80.0f};
    const float subYaw = 62.0f;
    sr::Mesh subPlaced{"Submarine", {}, {}};
    shapes::merge(subPlaced, sub, {subAt, sr::Quat::euler(0, subYaw, 0)});
    props.addUprightSolid("Submarine hull", subAt + sr::Vec3{0, -1.0f, 0}, subYaw + 90.0f, {5.0f, 5.0f, 36.0f});
    props.addUprightSolid("Submarine tower", subAt + sr::Vec3{0, 2.5f, 0}, subYaw + 90.0f, {2.8f, 5.2f, 8.0f});

    // The lake's surface: an ellipse a little larger than the rim, so it meets
    // the banks all round.
    sr::Mesh water{"Water", {}, {}};
    {
        const int segments = 64;
        const sr::Color blue{0.16f, 0.32f, 0.36f, 0.8f};
        water.vertices.push_back({{kLakeX, kWaterY, kLakeZ}, {0, 1, 0}, blue});
        for (int i = 0; i < segments; ++i) {
            const float a = 2.0f * 3.14159265f * static_cast<float>(i) / segments;
            water.vertices.push_back(
                {{kLakeX + kLakeRX * 1.12f * std::cos(a), kWaterY, kLakeZ + kLakeRZ * 1.3f * std::sin(a)}, {0, 1, 0}, blue});
        }
        for (int i = 0; i < segments; ++i) {
            auto b = static_cast<uint32_t>(1 + i), c = static_cast<uint32_t>(1 + (i + 1) % segments);
            water.indices.insert(water.indices.end(), {0u, c, b});
        }
    }

    props.addMesh(std::move(salt), {sr::Color::white(), {0, 0, 0, 0}, sr::SurfaceKind::Opaque, 0.95f});
    props.addMesh(std::move(works));
    props.addMesh(std::move(subPlaced), {sr::Color::white(), {0, 0, 0, 0}, sr::SurfaceKind::Opaque, 0.4f});
    sr::Material wet;
    wet.kind = sr::SurfaceKind::Water;
    wet.roughness = 0.1f;
    props.addMesh(std::move(water), wet);
    auto scenery = std::make_shared<const Scenery>(std::move(props));

    TrackCourse c;
    c.terrain = data;
    c.map = {"Map3", [data, lay, height, scenery](sr::Scene& s) -> sr::SceneObject& {
                 sr::SceneObject& root = buildTrackRoot(s, "Map3", data, *lay.line, height, lay.sStart, lay.sFinish);
                 scenery->place(root);
                 // A high, white sun over the salt.
                 addSun(root, 62.0f, 150.0f, {0.93f, 0.96f, 1.0f, 1}, 1.2f);
                 return root;
             }};
    c.route = routeAlong(*L.line, height, 8.0f, std::min(len, L.sFinish + 25.0f));
    c.lakeBottom = sr::Vec3{kLakeX, naturalGround(kLakeX, kLakeZ), kLakeZ};
    return c;
}

}  // namespace content::tracks

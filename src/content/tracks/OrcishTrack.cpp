// Track 2, the Orcish track: a rough clockwise ring of dirt with banked
// bends, crude wooden stands, palisades round the outside of the bends, skull
// poles and a camp of huts to the west.
//
// The ring closes on itself: the car is dropped on it just before the Start
// gate, drives most of one lap to the Finish, and the stretch from the Finish
// round to the drop point closes the ring (only its first 30 m are driven).
// So every gate and checkpoint is met once: the checkpoints lie between the
// Start and the Finish, which the lap never passes twice.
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

constexpr int kTrack = 2;
constexpr float kSizeX = 940.0f, kSizeZ = 520.0f;  // m, from the catalogue's corner
constexpr float kHalfWidth = 6.5f;                  // m of dirt each side of the centre line
constexpr float kHeightRange = 32.0f;

const sr::Color kWood{0.42f, 0.29f, 0.16f, 1}, kDarkWood{0.28f, 0.19f, 0.11f, 1};
const sr::Color kBone{0.86f, 0.82f, 0.7f, 1}, kRag{0.55f, 0.08f, 0.05f, 1};

// Rolling ground away from the ring, rising into hills at the terrain's edges
// so the world does not stop at a flat rim.
float naturalGround(float x, float z) {
    float h = 2.0f + 1.6f * std::sin(x * 0.031f + 0.7f) * std::cos(z * 0.027f) + 1.1f * std::sin((x - z) * 0.013f) +
              0.5f * std::sin(x * 0.11f) * std::sin(z * 0.09f);
    float edge = std::min(std::min(x, kSizeX - x), std::min(z, kSizeZ - z));
    h += 14.0f * (1.0f - smoothstep(0.0f, 70.0f, edge));
    return std::max(0.0f, h);
}

struct Layout {
    std::shared_ptr<CentreLine> line;
    std::shared_ptr<Profile> base;
    std::shared_ptr<Banking> bank;
    float sStart = 0, sFinish = 0;
};

float roadHeight(const Layout& L, float x, float z) {
    const float nat = naturalGround(x, z);
    CentreLine::Nearest n = L.line->nearest({x, z}, 36.0f);
    if (n.s < 0.0f) return nat;
    const float lat = sideOffset(*L.line, {x, z}, n.s);
    const float d = n.distance, bank = L.bank->at(n.s), base = L.base->at(n.s);
    // The road is a tilted plane across; its edge carries on as the shoulder.
    const float edge = base - bank * std::clamp(lat, -kHalfWidth - 1.0f, kHalfWidth + 1.0f);
    // A dirt berm heaped up on the outside of a banked bend.
    float berm = 0.0f;
    if (-bank * lat > 0.0f)
        berm = std::min(1.0f, std::fabs(bank) / 0.06f) * 1.8f * smoothstep(kHalfWidth + 1.0f, kHalfWidth + 4.0f, d) *
               (1.0f - smoothstep(kHalfWidth + 7.0f, kHalfWidth + 16.0f, d));
    const float t = smoothstep(kHalfWidth + 4.0f, 35.0f, d);
    return std::max(0.0f, edge + berm + (nat - edge - berm) * t);
}

// A crude stand in its own frame: x along the road, +z away from it, the
// front edge's middle on the ground at the origin. Four tiers of planks on
// posts, a palisade at the back, red rags on poles and a crowd.
sr::Mesh standMesh(unsigned seed) {
    sr::Mesh m{"Stand", {}, {}};
    const float w = 22.0f, depth = 1.8f, rise = 0.9f;
    const sr::Color crowd[] = {{0.32f, 0.45f, 0.2f, 1}, {0.4f, 0.5f, 0.25f, 1}, {0.5f, 0.35f, 0.2f, 1}, {0.3f, 0.3f, 0.28f, 1}};
    const sr::Color skin{0.33f, 0.47f, 0.22f, 1};
    for (int i = 0; i < 4; ++i) {
        const float top = rise * static_cast<float>(i + 1) + 0.3f, z0 = depth * static_cast<float>(i);
        shapes::addBox(m, {0, top - 0.12f, z0 + depth * 0.5f}, {w, 0.25f, depth + 0.1f}, i % 2 ? kWood : kDarkWood);
        shapes::addBox(m, {0, top - rise * 0.5f, z0 + 0.05f}, {w, rise, 0.12f}, kDarkWood);
        for (float x = -w * 0.5f + 0.4f; x <= w * 0.5f; x += 3.6f)
            shapes::addBox(m, {x, (top - 2.0f) * 0.5f, z0 + depth - 0.2f}, {0.28f, top + 2.0f, 0.28f}, kDarkWood);
        for (float x = -w * 0.5f + 0.7f; x < w * 0.5f - 0.5f; x += 1.1f) {
            seed = seed * 1664525u + 1013904223u;
            if ((seed >> 12) % 10 < 4) continue;  // gaps in the crowd
            const sr::Color c = crowd[(seed >> 20) % 4];
            const float zc = z0 + depth * 0.55f;
            shapes::addBox(m, {x, top + 0.45f, zc}, {0.6f, 0.9f, 0.4f}, c);
            shapes::addBox(m, {x, top + 1.1f, zc}, {0.42f, 0.4f, 0.4f}, skin);
        }
    }
    const float back = depth * 4.0f + 0.3f;
    addPalisade(m, {-w * 0.5f, 0, back}, {w * 0.5f, 0, back}, 6.2f, 0.55f, kWood, [](float, float) { return -1.0f; }, seed);
    for (float x : {-w * 0.5f, 0.0f, w * 0.5f}) {
        shapes::addBox(m, {x, 4.5f, back - 0.4f}, {0.25f, 9.0f, 0.25f}, kDarkWood);
        shapes::addBox(m, {x + 0.8f, 7.8f, back - 0.4f}, {1.5f, 1.1f, 0.06f}, kRag);
    }
    return m;
}

// A skull on a pole, in its own frame (the pole's foot at the origin).
void addSkullPole(sr::Mesh& m, const shapes::Xform& xf) {
    sr::Mesh p{"SkullPole", {}, {}};
    shapes::addBox(p, {0, 2.2f, 0}, {0.25f, 4.8f, 0.25f}, kDarkWood);
    shapes::addBox(p, {0, 4.9f, 0}, {0.7f, 0.65f, 0.75f}, kBone);
    shapes::addBox(p, {0, 4.6f, -0.2f}, {0.5f, 0.3f, 0.5f}, kBone);  // jaw
    for (float s : {-1.0f, 1.0f}) {
        shapes::addBox(p, {s * 0.17f, 4.98f, -0.38f}, {0.18f, 0.16f, 0.04f}, {0.05f, 0.04f, 0.03f, 1});
        shapes::addWedge(p, {s * 0.55f, 5.3f, 0}, {0.25f, 0.25f, 0.7f}, 0.0f, kBone, sr::Quat::euler(-60.0f, s * 90.0f, 0));
    }
    shapes::addBox(p, {0.5f, 3.6f, 0}, {0.9f, 1.2f, 0.05f}, kRag);
    shapes::merge(m, p, xf);
}

// A round hut with a conical thatch roof, in its own frame.
void addHut(sr::Mesh& m, const shapes::Xform& xf) {
    sr::Mesh h{"Hut", {}, {}};
    const sr::Quat upright = sr::Quat::euler(0, 0, 90.0f);  // the lathe's x axis turned to y
    shapes::addLathe(h, {0, 0, 0}, {{-0.5f, 0}, {-0.5f, 3.2f}, {2.3f, 3.2f}, {2.4f, 3.9f}, {5.6f, 0}}, 10,
                     {0.45f, 0.37f, 0.22f, 1}, upright);
    shapes::addBox(h, {0, 0.9f, -3.1f}, {1.0f, 1.8f, 0.3f}, {0.08f, 0.06f, 0.05f, 1});  // door
    shapes::merge(m, h, xf);
}

}  // namespace

TrackCourse makeOrcishTrack() {
    const TrackInfo& info = kTracks[kTrack];
    const sr::Vec3 drop = carDropLocal(kTrack);
    const sr::Vec2 startAt{info.startGatePos.x, info.startGatePos.z}, finishAt{info.finishGatePos.x, info.finishGatePos.z};

    // Clockwise: up the west straight through the Start, a banked right-hander
    // onto the top straight, down the east side over a kink, a hard banked
    // right at the bottom, west to the Finish (driven against the gate's
    // heading) and round to the drop point again.
    const std::vector<Pose> poses{
        {drop.x, drop.z, 15.0f},  {startAt.x, startAt.y, 0.0f}, {427, 200, -2}, {410, 300, -6},
        {418, 395, 30},           {470, 440, 75},               {560, 455, 90}, {680, 452, 95},
        {790, 425, 125},          {858, 350, 165},              {868, 260, 180}, {880, 180, 170},
        {860, 110, 215},          {800, 78, 250},               {650, 42, 258}, {finishAt.x, finishAt.y, info.finishGateAngle + 180.0f},
        {440, 46, 300},           {413, 75, 345},               {drop.x, drop.z, 15.0f}};
    Layout L;
    L.line = std::make_shared<CentreLine>(posePath(poses));
    L.sStart = L.line->nearest(startAt).s;
    L.sFinish = L.line->nearest(finishAt).s;
    const float len = L.line->length();
    L.base = std::make_shared<Profile>(std::vector<sr::Vec2>{{0, 0},
                                                             {50, 0},
                                                             {250, 3.5f},
                                                             {420, 5.0f},
                                                             {600, 2.5f},
                                                             {800, 5.5f},
                                                             {960, 3.5f},
                                                             {1080, 5.0f},
                                                             {L.sFinish - 150.0f, 1.0f},
                                                             {L.sFinish - 50.0f, info.finishGatePos.y},
                                                             {L.sFinish + 30.0f, info.finishGatePos.y},
                                                             {len - 40.0f, 0}});
    // Level across at the start, the finish and each checkpoint, where gates stand.
    std::vector<sr::Vec2> level{{0, L.sStart + 25.0f}, {L.sFinish - 25.0f, len}};
    for (int i = 1; i <= 5; ++i) {
        float s = L.sStart + (L.sFinish - L.sStart) * static_cast<float>(i) / 6.0f;
        level.push_back({s - 6.0f, s + 6.0f});
    }
    L.bank = std::make_shared<Banking>(*L.line, 5.4f, 0.09f, 12.0f, level, 18.0f);

    const Layout lay = L;
    HeightFn height = [lay](float x, float z) { return roadHeight(lay, x, z); };

    TerrainRecipe recipe;
    recipe.size = {kSizeX, kSizeZ};
    recipe.heightRange = kHeightRange;
    recipe.looks = {sr::GroundLook::Grass, sr::GroundLook::Mud, sr::GroundLook::Dirt, sr::GroundLook::Rock};
    auto data = paintTerrain(recipe, height, [lay](float x, float z, float* w) {
        CentreLine::Nearest n = lay.line->nearest({x, z}, 20.0f);
        const float d = n.s < 0.0f ? 99.0f : n.distance;
        const float road = 1.0f - smoothstep(kHalfWidth - 0.3f, kHalfWidth + 0.7f, d);
        // Churned mud beside the dirt and in trampled patches of the infield.
        float mud = (1.0f - smoothstep(kHalfWidth + 2.0f, kHalfWidth + 9.0f, d)) +
                    smoothstep(0.55f, 0.8f, std::sin(x * 0.07f) * std::sin(z * 0.05f + 1.3f));
        const float edge = std::min(std::min(x, kSizeX - x), std::min(z, kSizeZ - z));
        float rock = smoothstep(40.0f, 15.0f, edge) + 0.6f * smoothstep(0.7f, 0.95f, std::sin(x * 0.021f + z * 0.034f));
        w[2] = road;
        w[1] = (1.0f - road) * std::min(1.0f, mud);
        w[3] = (1.0f - road) * (1.0f - std::min(1.0f, mud)) * std::min(1.0f, rock);
        w[0] = std::max(0.0f, 1.0f - w[1] - w[2] - w[3]);
    });

    // Props, made once. Nothing within 14 m of the drop point.
    auto clearOfCar = [&](sr::Vec2 p) { return std::hypot(p.x - drop.x, p.y - drop.z) > 14.0f; };
    auto inside = [](sr::Vec2 p, float margin) {
        return p.x > margin && p.x < kSizeX - margin && p.y > margin && p.y < kSizeZ - margin;
    };
    auto right = [&](float s) { return rightOf(L.line->headingAt(s)); };
    auto at3 = [&](sr::Vec2 p) { return sr::Vec3{p.x, height(p.x, p.y), p.y}; };

    // Palisades round the outside of the banked bends, 17 m from the centre line.
    sr::Mesh fence{"Palisades", {}, {}};
    Scenery props;
    {
        const float step = 6.0f;
        bool open = false;
        sr::Vec2 prev{};
        unsigned seed = 7;
        for (float s = L.sStart + 30.0f; s < L.sFinish - 20.0f; s += step) {
            const float b = L.bank->at(s);
            sr::Vec2 p = L.line->at(s) + right(s) * (b > 0.0f ? -17.0f : 17.0f);
            bool ok = std::fabs(b) > 0.05f && inside(p, 10.0f) && L.line->nearest(p, 30.0f).distance > 15.0f;
            if (ok && open) {
                addPalisade(fence, at3(prev), at3(p), 2.8f, 0.5f, kWood, height, seed += 13);
                const sr::Vec2 mid = (prev + p) * 0.5f;
                const float y = std::min(height(prev.x, prev.y), height(p.x, p.y));
                props.addUprightSolid("Palisade", {mid.x, y + 1.2f, mid.y}, headingOf(p - prev),
                                      {0.6f, 3.4f, std::hypot(p.x - prev.x, p.y - prev.y) + 0.3f});
            }
            open = ok;
            prev = p;
        }
    }

    // Stands facing the road: (station, side: -1 left, +1 right, m from the centre line).
    sr::Mesh stands{"Stands", {}, {}};
    const struct {
        float s, side, off;
    } standAt[] = {{L.sStart + 70.0f, -1, 24}, {L.sStart + 160.0f, 1, 24}, {560.0f, -1, 24},
                   {870.0f, -1, 26},           {L.sFinish - 70.0f, 1, 24}};
    unsigned standSeed = 3;
    for (const auto& st : standAt) {
        const float h = L.line->headingAt(st.s);
        const sr::Vec2 p = L.line->at(st.s) + right(st.s) * (st.side * st.off);
        if (!inside(p, 15.0f) || !clearOfCar(p) || L.line->nearest(p, 22.0f).distance < 20.0f) continue;
        const float yaw = h + st.side * 90.0f;  // the stand's +z away from the road
        const float y = height(p.x, p.y);
        shapes::merge(stands, standMesh(standSeed += 101), {{p.x, y, p.y}, sr::Quat::euler(0, yaw, 0)});
        const sr::Vec2 away = directionOf(yaw);
        const sr::Vec2 c = p + away * 3.8f;
        props.addUprightSolid("Stand", {c.x, y + 2.8f, c.y}, yaw, {22.4f, 5.6f, 7.8f});
    }

    // Skull poles beside the road on the inside of the ring, and the hut camp west of the start.
    sr::Mesh camp{"Camp", {}, {}};
    for (int i = 0; i < 14; ++i) {
        const float s = L.sStart + 40.0f + static_cast<float>(i) * (L.sFinish - L.sStart - 80.0f) / 13.0f;
        const float side = i % 3 == 0 ? -1.0f : 1.0f;
        const sr::Vec2 p = L.line->at(s) + right(s) * (side * 11.5f);
        if (!inside(p, 10.0f) || !clearOfCar(p) || L.line->nearest(p, 30.0f).distance < 10.5f) continue;
        addSkullPole(camp, {{p.x, height(p.x, p.y) - 0.3f, p.y}, sr::Quat::euler(0, L.line->headingAt(s) - side * 90.0f, 0)});
        props.addUprightSolid("Skull pole", {p.x, height(p.x, p.y) + 2.0f, p.y}, 0.0f, {0.4f, 4.6f, 0.4f});
    }
    const sr::Vec2 huts[] = {{330, 110}, {352, 150}, {318, 178}, {360, 205}, {300, 232}, {340, 262}, {290, 140}, {372, 290}};
    for (sr::Vec2 p : huts) {
        if (L.line->nearest(p, 40.0f).distance < 30.0f) continue;
        const float y = height(p.x, p.y);
        addHut(camp, {{p.x, y - 0.2f, p.y}, sr::Quat::euler(0, p.x * 3.0f, 0)});
        props.addUprightSolid("Hut", {p.x, y + 1.6f, p.y}, p.x * 3.0f, {4.6f, 3.2f, 4.6f});
    }

    props.addMesh(std::move(fence));
    props.addMesh(std::move(stands));
    props.addMesh(std::move(camp));
    auto scenery = std::make_shared<const Scenery>(std::move(props));

    TrackCourse c;
    c.terrain = data;
    c.map = {"Map2", [data, lay, height, scenery](sr::Scene& s) -> sr::SceneObject& {
                 sr::SceneObject& root = buildTrackRoot(s, "Map2", data, *lay.line, height, lay.sStart, lay.sFinish);
                 scenery->place(root);
                 // A low, smoky red sun over the ring.
                 addSun(root, 27.0f, -55.0f, {1.0f, 0.7f, 0.5f, 1}, 1.15f);
                 return root;
             }};
    c.route = routeAlong(*L.line, height, 8.0f, std::min(len, L.sFinish + 25.0f));
    return c;
}

}  // namespace content::tracks

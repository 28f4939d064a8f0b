// Track 0, "Abandoned road": a cracked old road through dry fields on a city's
// outskirts. It leaves a ruined filling station's forecourt, runs north on a
// long straight, sweeps east round a wide loop, snakes back west and drops
// through a hairpin onto the last straight to the Finish, where the road ends.
// Dead lamp posts line it, wrecks rust on the verges, and the city's towers
// stand beyond the fields.
#include <algorithm>
#include <cmath>
#include <memory>

#include "content/mesh/Shapes.h"
#include "content/tracks/LineDistance.h"
#include "content/tracks/PropKit.h"
#include "content/tracks/TrackKit.h"
#include "content/tracks/TrackMakers.h"
#include "race/TrackCatalogue.h"

namespace content::tracks {
namespace {

constexpr int kTrack = 0;
constexpr float kHalfWidth = 6.5f;                // m of asphalt each side of the centre line
constexpr sr::Vec2 kSize{620.0f, 460.0f};         // m, terrain along x and z
constexpr float kHeightRange = 24.0f;             // m
constexpr int kGrass = 0, kDirt = 1, kRoad = 2, kSand = 3;  // weight-map layers; kRoad grips

// The centre line, terrain-local. It starts at the car's drop point in the
// forecourt, bends right onto the Start gate's line (heading 0), and ends 30 m
// past the Finish gate, which it crosses heading west (270).
std::vector<sr::Vec2> controlPoints(sr::Vec2 car, sr::Vec2 start, sr::Vec2 finish) {
    std::vector<sr::Vec2> c{car, {82, 67}, {93, 79}, start, start + sr::Vec2{0, 12}};
    const std::vector<sr::Vec2> body{
        {96, 160},  {98, 230},  {112, 285}, {150, 320}, {210, 330}, {265, 318}, {310, 330}, {345, 370},
        {395, 400}, {455, 405}, {510, 385}, {545, 345}, {555, 290}, {540, 240}, {505, 210}, {450, 200},
        {400, 215}, {350, 225}, {300, 215}, {262, 185}, {250, 145}, {262, 112}, {290, 96},  {318, 94},
        {343, 84},  {352, 62},  {343, 40},  {318, 30.61f}, {285, 30.61f}, {250, 30.61f}};
    c.insert(c.end(), body.begin(), body.end());
    for (float ahead : {-12.0f, 0.0f, 12.0f, 30.0f}) c.push_back(finish + sr::Vec2{-ahead, 0});
    return c;
}

float segmentDistance(sr::Vec2 p, sr::Vec2 a, sr::Vec2 b) {
    sr::Vec2 ab = b - a, ap = p - a;
    float l = ab.x * ab.x + ab.y * ab.y;
    float t = l > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / l, 0.0f, 1.0f) : 0.0f;
    sr::Vec2 q = a + ab * t;
    return std::hypot(p.x - q.x, p.y - q.y);
}

// Everything the painter and the props read: the line and the fixed points.
struct Layout {
    std::shared_ptr<CentreLine> line;
    std::unique_ptr<LineDistance> away;
    sr::Vec2 car, start, finish;
    float sStart = 0, sFinish = 0;

    // Gently rolling land, held level where the catalogue fixes the ground's
    // height: 0 from the forecourt to past the Start, 0.12 m round the Finish.
    float level(float x, float z) const {
        sr::Vec2 p{x, z};
        float roll = 3.2f + 2.0f * std::sin(0.0105f * x + 0.7f) * std::cos(0.0085f * z - 0.4f) +
                     0.9f * std::sin(0.017f * (x + z));
        float nearStart = segmentDistance(p, car, start + sr::Vec2{0, 15});
        float nearFinish = segmentDistance(p, finish - sr::Vec2{-35, 0}, finish + sr::Vec2{-35, 0});
        float h = roll;
        h = 0.12f + (h - 0.12f) * smoothstep(30.0f, 120.0f, nearFinish);
        h = h * smoothstep(30.0f, 120.0f, nearStart);
        return h;
    }

    float height(float x, float z) const {
        float d = (*away)({x, z}, 30.0f);
        float h = level(x, z);
        // Lumpy fields and rubble mounds off the road, fading in past the verge.
        float lumps = 2.2f * (valueNoise(x / 38.0f, z / 38.0f, 3) - 0.5f) + 0.7f * (valueNoise(x / 9.0f, z / 9.0f, 4) - 0.5f);
        h += lumps * smoothstep(kHalfWidth + 4.0f, kHalfWidth + 22.0f, d);
        // An earth bank along the terrain's edges hides where the land stops.
        float edge = std::min({x, z, kSize.x - x, kSize.y - z});
        h += 7.0f * (1.0f - smoothstep(2.0f, 32.0f, edge)) * smoothstep(kHalfWidth + 1.0f, kHalfWidth + 10.0f, d);
        return std::max(h, 0.0f);
    }

    void weights(float x, float z, float* w) const {
        float d = (*away)({x, z}, 16.0f);
        float road = 1.0f - smoothstep(kHalfWidth - 0.4f, kHalfWidth + 0.6f, d);
        // The forecourt round the drop point: old concrete, paved like the road.
        float court = std::hypot(x - car.x, z - car.y);
        road = std::max(road, 1.0f - smoothstep(12.5f, 14.0f, court));
        // Dust blown onto the asphalt in drifts: a little less grip in them.
        float drift = smoothstep(0.62f, 0.82f, valueNoise(x / 13.0f, z / 13.0f, 7));
        float dust = road * 0.22f * drift;
        road -= dust;
        float rest = std::max(0.0f, 1.0f - road - dust);
        float verge = 1.0f - smoothstep(kHalfWidth + 2.0f, kHalfWidth + 4.0f + 2.5f * valueNoise(x / 6.0f, z / 6.0f, 8), d);
        float dirt = rest * verge;
        rest -= dirt;
        float sandy = smoothstep(0.42f, 0.7f, valueNoise(x / 42.0f, z / 42.0f, 9));
        w[kRoad] = road;
        w[kSand] = dust + rest * sandy * 0.8f;
        // Dry fields: bare earth shows through the grass in patches.
        w[kDirt] = dirt + rest * 0.5f * valueNoise(x / 11.0f, z / 11.0f, 10);
        w[kGrass] = rest * (1.0f - sandy * 0.8f);
    }
};

sr::Quat yawPitchRoll(float yaw, float pitch, float roll) { return sr::Quat::euler(pitch, yaw, roll); }

// A dead street lamp: a concrete-grey pole with an arm reaching over the road.
// Some lean, some lost their arm.
void addLamps(Scenery& sc, const Layout& L) {
    sr::Mesh m{"Lamp posts", {}, {}};
    const sr::Color pole{0.55f, 0.54f, 0.5f, 1}, rust{0.42f, 0.26f, 0.16f, 1}, glass{0.2f, 0.22f, 0.2f, 1};
    const float gates[] = {L.sStart, L.sFinish};
    int i = 0;
    for (float s = 18.0f; s < L.line->length() - 5.0f; s += 41.0f, ++i) {
        bool nearGate = false;
        for (float g : gates) nearGate = nearGate || std::fabs(s - g) < 14.0f;
        for (int k = 1; k <= 5; ++k)
            nearGate = nearGate || std::fabs(s - (L.sStart + (L.sFinish - L.sStart) * k / 6.0f)) < 14.0f;
        if (nearGate || hash01(i, 21) < 0.12f) continue;  // a few are gone altogether
        float heading = L.line->headingAt(s);
        sr::Vec2 side = rightOf(heading);
        sr::Vec2 p = L.line->at(s) + side * (kHalfWidth + 2.2f);
        if (L.line->nearest(p, 20.0f).distance < kHalfWidth + 1.5f) continue;  // inside a bend: on the road
        if (std::hypot(p.x - L.car.x, p.y - L.car.y) < 14.0f) continue;
        float lean = hash01(i, 22) < 0.2f ? 6.0f + 12.0f * hash01(i, 23) : 0.0f;
        bool arm = hash01(i, 24) > 0.15f;
        // The post's frame: y up its pole, -x toward the road.
        // A leaning post leans away from the road (a positive roll would tip it toward -x).
        shapes::Xform xf{{p.x, L.height(p.x, p.y) - 0.2f, p.y}, yawPitchRoll(heading, 0.0f, -lean), {1, 1, 1}};
        sr::Mesh post{"post", {}, {}};
        shapes::addRod(post, {0, 0, 0}, {0, 7.2f, 0}, 0.13f, 6, pole);
        shapes::addBox(post, {0, 0.4f, 0}, {0.4f, 0.8f, 0.4f}, pole);
        if (arm) {
            shapes::addRod(post, {0, 6.9f, 0}, {-1.9f, 7.3f, 0}, 0.06f, 5, rust);
            shapes::addBox(post, {-2.1f, 7.25f, 0}, {0.65f, 0.16f, 0.32f}, glass);
        }
        shapes::merge(m, post, xf);
        sc.addSolid("Lamp post", xf.point({0, 3.6f, 0}), xf.rotation, {0.4f, 7.2f, 0.4f});
    }
    sc.addMesh(std::move(m), {{1, 1, 1, 1}, {0, 0, 0, 0}, sr::SurfaceKind::Opaque, 0.9f});
}

// A stripped car body sitting on its sills: no wheels, no glass.
void addWreckShape(sr::Mesh& m, sr::Color paint) {
    const sr::Color dark{0.08f, 0.08f, 0.08f, 1}, rust{0.38f, 0.2f, 0.1f, 1};
    shapes::addBox(m, {0, 0.55f, 0}, {1.8f, 0.7f, 4.2f}, paint);
    shapes::addTaperedBox(m, {0, 1.2f, -0.2f}, {1.7f, 0.6f, 2.1f}, {0.85f, 0.7f}, {0, -0.1f}, paint);
    shapes::addBox(m, {0, 1.18f, -0.2f}, {1.72f, 0.32f, 1.7f}, dark);  // empty window frames
    shapes::addBox(m, {0, 0.3f, 1.6f}, {1.85f, 0.3f, 0.5f}, rust);
    for (float x : {-0.8f, 0.8f})
        for (float z : {-1.35f, 1.35f}) shapes::addCylinder(m, {x, 0.28f, z}, 0.3f, 0.2f, 8, dark);
}

void addWrecks(Scenery& sc, const Layout& L) {
    sr::Mesh m{"Wrecks", {}, {}};
    const sr::Color paints[] = {{0.46f, 0.24f, 0.12f, 1}, {0.3f, 0.38f, 0.46f, 1}, {0.5f, 0.54f, 0.42f, 1},
                                {0.68f, 0.66f, 0.58f, 1}, {0.55f, 0.18f, 0.14f, 1}};
    // Where along the course (share of the line) and how far off the road.
    struct Spot { float share, offset, turn, roll; };
    const Spot spots[] = {{0.08f, 5.5f, 35, 0},   {0.15f, -6.0f, -20, 0}, {0.24f, 7.0f, 80, 0},
                          {0.33f, -5.5f, 160, 0}, {0.41f, 6.0f, 10, 90},  {0.5f, -8.0f, -60, 0},
                          {0.58f, 5.5f, 25, 0},   {0.66f, -6.5f, 120, 0}, {0.74f, 7.5f, -30, 0},
                          {0.83f, -5.5f, 200, 0}, {0.9f, 6.5f, 75, 90},   {0.97f, -7.0f, 15, 0}};
    int i = 0;
    for (const Spot& sp : spots) {
        float s = sp.share * L.line->length();
        float heading = L.line->headingAt(s);
        float off = sp.offset + (sp.offset > 0 ? kHalfWidth : -kHalfWidth);
        sr::Vec2 p = L.line->at(s) + rightOf(heading) * off;
        if (L.line->nearest(p, 20.0f).distance < kHalfWidth + 3.0f) continue;
        bool onSide = sp.roll != 0;
        float ground = L.height(p.x, p.y);
        sr::Quat rot = yawPitchRoll(heading + sp.turn, 0.0f, sp.roll);
        // Rolled onto its side, its centre stands half the body's width above the ground.
        sr::Vec3 at{p.x, ground + (onSide ? 0.9f : -0.08f), p.y};
        sr::Mesh car{"wreck", {}, {}};
        addWreckShape(car, paints[i++ % 5]);
        shapes::Xform xf{at, rot, {1, 1, 1}};
        shapes::merge(m, car, xf);
        sc.addSolid("Wreck", xf.point({0, 0.75f, 0}), rot, {1.8f, 1.5f, 4.2f});
    }
    sc.addMesh(std::move(m), {{1, 1, 1, 1}, {0, 0, 0, 0}, sr::SurfaceKind::Opaque, 0.85f});
}

// Roofless brick and block shells set back from the road, and the ruined
// filling station by the forecourt.
void addRuins(Scenery& sc, const Layout& L) {
    sr::Mesh m{"Ruins", {}, {}};
    auto shell = [&](sr::Vec2 c, float yaw, sr::Vec2 size, float wall, sr::Color col) {
        float ground = L.height(c.x, c.y);
        for (float dz = -3; dz <= 3; dz += 3)
            for (float dx = -3; dx <= 3; dx += 3) ground = std::min(ground, L.height(c.x + dx, c.y + dz));
        shapes::Xform xf{{c.x, ground - 0.3f, c.y}, sr::Quat::euler(0, yaw, 0), {1, 1, 1}};
        sr::Mesh h{"shell", {}, {}};
        const float t = 0.35f, hx = size.x * 0.5f, hz = size.y * 0.5f;
        shapes::addBox(h, {0, wall * 0.5f, -hz}, {size.x, wall, t}, col);                     // back
        shapes::addBox(h, {-hx, wall * 0.45f, 0}, {t, wall * 0.9f, size.y}, col);              // sides
        shapes::addBox(h, {hx, wall * 0.35f, 0}, {t, wall * 0.7f, size.y}, col);
        shapes::addBox(h, {-hx * 0.55f, wall * 0.5f, hz}, {size.x * 0.45f, wall, t}, col);     // front, a gap for the door
        shapes::addBox(h, {hx * 0.7f, wall * 0.3f, hz}, {size.x * 0.3f, wall * 0.6f, t}, col);
        shapes::addBox(h, {-hx * 0.3f, wall, -hz * 0.4f}, {size.x * 0.7f, 0.25f, size.y * 0.6f},
                       {0.4f, 0.38f, 0.36f, 1});  // what is left of the roof
        shapes::merge(m, h, xf);
        sc.addSolid("Ruin", xf.point({0, wall * 0.5f, 0}), xf.rotation, {size.x + t, wall + 0.6f, size.y + t});
    };
    const sr::Color brick{0.52f, 0.3f, 0.22f, 1}, block{0.6f, 0.58f, 0.54f, 1}, plaster{0.7f, 0.64f, 0.52f, 1};
    // Filling station: the shop, and its canopy on four posts over the old pumps.
    shell({48, 36}, 15, {14, 9}, 3.4f, plaster);
    {
        const float ground = 0.0f;
        sr::Vec2 c{52, 62};
        for (float dx : {-5.0f, 5.0f})
            for (float dz : {-4.0f, 4.0f}) {
                shapes::addBox(m, {c.x + dx, ground + 2.3f, c.y + dz}, {0.4f, 4.6f, 0.4f}, block);
                sc.addSolid("Canopy post", {c.x + dx, ground + 2.3f, c.y + dz}, {}, {0.4f, 4.6f, 0.4f});
            }
        shapes::addBox(m, {c.x, ground + 4.8f, c.y}, {12.5f, 0.5f, 10.0f}, {0.75f, 0.72f, 0.66f, 1});
        shapes::addBox(m, {c.x, ground + 4.6f, c.y - 5.0f}, {12.5f, 0.9f, 0.2f}, {0.6f, 0.2f, 0.15f, 1});
        for (float dx : {-2.0f, 2.0f}) {
            shapes::addBox(m, {c.x + dx, ground + 0.7f, c.y}, {0.7f, 1.4f, 0.5f}, {0.55f, 0.2f, 0.15f, 1});
            sc.addSolid("Pump", {c.x + dx, ground + 0.7f, c.y}, {}, {0.7f, 1.4f, 0.5f});
        }
    }
    // Houses along the way, facing the road from 20-odd metres back.
    const struct { float share, side, depth, yawTurn; sr::Vec2 size; float wall; int colour; } houses[] = {
        {0.12f, -1, 24, 0, {10, 8}, 3.0f, 0},  {0.2f, 1, 28, 10, {8, 7}, 2.6f, 1},  {0.36f, -1, 26, -8, {12, 8}, 3.2f, 2},
        {0.47f, 1, 30, 5, {9, 9}, 2.8f, 0},    {0.55f, -1, 22, 0, {8, 6}, 2.5f, 1}, {0.69f, 1, 25, -12, {11, 7}, 3.0f, 2},
        {0.78f, -1, 27, 4, {9, 8}, 2.7f, 0},   {0.88f, 1, 24, 0, {10, 7}, 3.1f, 1}};
    const sr::Color cols[] = {brick, block, plaster};
    for (const auto& h : houses) {
        float s = h.share * L.line->length();
        float heading = L.line->headingAt(s);
        sr::Vec2 c = L.line->at(s) + rightOf(heading) * (h.side * (kHalfWidth + h.depth));
        if (L.line->nearest(c, 40.0f).distance < kHalfWidth + h.depth - 4.0f) continue;  // another stretch is nearer
        if (std::min({c.x, c.y, kSize.x - c.x, kSize.y - c.y}) < 30.0f) continue;         // on the edge bank
        shell(c, heading + (h.side > 0 ? 180.0f : 0.0f) + h.yawTurn, h.size, h.wall, cols[h.colour]);
    }
    sc.addMesh(std::move(m), {{1, 1, 1, 1}, {0, 0, 0, 0}, sr::SurfaceKind::Opaque, 0.95f});
}

// The city's edge: plain tower blocks beyond the fields, well outside the walls.
void addSkyline(Scenery& sc) {
    sr::Mesh m{"Skyline", {}, {}};
    int i = 0;
    auto tower = [&](float x, float z) {
        float w = 14.0f + 16.0f * hash01(i, 31), d = 12.0f + 14.0f * hash01(i, 32);
        float h = 14.0f + 24.0f * hash01(i, 33);
        float shade = 0.38f + 0.12f * hash01(i, 34);
        sr::Color c{shade, shade + 0.02f, shade + 0.06f, 1};
        float yaw = 25.0f * (hash01(i, 35) - 0.5f);
        shapes::addBox(m, {x, h * 0.5f - 12.0f, z}, {w, h + 24.0f, d}, c, sr::Quat::euler(0, yaw, 0));
        if (hash01(i, 36) < 0.3f)
            shapes::addBox(m, {x, h + 3.0f, z}, {w * 0.5f, 6.0f, d * 0.5f}, c, sr::Quat::euler(0, yaw, 0));
        ++i;
    };
    for (float x = -160; x < kSize.x + 200; x += 34.0f) tower(x + 18.0f * hash01(i, 37), kSize.y + 70.0f + 160.0f * hash01(i, 38));
    for (float z = -40; z < kSize.y + 40; z += 40.0f) tower(-70.0f - 150.0f * hash01(i, 39), z + 20.0f * hash01(i, 40));
    for (float z = 120; z < kSize.y + 40; z += 55.0f) tower(kSize.x + 80.0f + 150.0f * hash01(i, 41), z);
    sc.addMesh(std::move(m), {{1, 1, 1, 1}, {0, 0, 0, 0}, sr::SurfaceKind::Opaque, 1.0f}, false);
}

// Concrete blocks where the road ends, past the Finish.
void addRoadEnd(Scenery& sc, const Layout& L) {
    sr::Mesh m{"Road end", {}, {}};
    sr::Vec2 end = L.finish + sr::Vec2{-70.0f, 0};
    for (float dz : {-6.0f, -2.5f, 4.0f}) {
        sr::Vec3 c{end.x, L.height(end.x, end.y + dz) + 0.45f, end.y + dz};
        sr::Quat r = sr::Quat::euler(0, 90.0f + 12.0f * dz, 0);
        shapes::addTaperedBox(m, c, {0.6f, 0.9f, 2.8f}, {0.5f, 0.95f}, {0, 0}, {0.66f, 0.64f, 0.6f, 1}, r);
        sc.addSolid("Road block", c, r, {0.6f, 0.9f, 2.8f});
    }
    sc.addMesh(std::move(m));
}

}  // namespace

TrackCourse makeAbandonedRoad() {
    const TrackInfo& t = kTracks[kTrack];
    const sr::Vec3 drop = carDropLocal(kTrack);
    auto L = std::make_shared<Layout>();
    L->car = {drop.x, drop.z};
    L->start = {t.startGatePos.x, t.startGatePos.z};
    L->finish = {t.finishGatePos.x, t.finishGatePos.z};
    L->line = std::make_shared<CentreLine>(controlPoints(L->car, L->start, L->finish));
    L->away = std::make_unique<LineDistance>(L->line, kSize);
    L->sStart = L->line->nearest(L->start).s;
    L->sFinish = L->line->nearest(L->finish).s;

    HeightFn height = [L](float x, float z) { return L->height(x, z); };
    TerrainRecipe recipe;
    recipe.size = kSize;
    recipe.heightRange = kHeightRange;
    recipe.looks = {sr::GroundLook::Grass, sr::GroundLook::Dirt, sr::GroundLook::Road, sr::GroundLook::Sand};
    auto data = paintTerrain(recipe, height, [L](float x, float z, float* w) { L->weights(x, z, w); });

    auto scenery = std::make_shared<Scenery>();
    addLamps(*scenery, *L);
    addWrecks(*scenery, *L);
    addRuins(*scenery, *L);
    addRoadEnd(*scenery, *L);
    addSkyline(*scenery);

    TrackCourse c;
    c.terrain = data;
    c.map = {"Map0", [L, data, height, scenery](sr::Scene& s) -> sr::SceneObject& {
                 sr::SceneObject& root = buildTrackRoot(s, "Map0", data, *L->line, height, L->sStart, L->sFinish);
                 scenery->place(root);
                 // A low, warm afternoon sun from the south-west, through the dust.
                 addSun(root, 32.0f, 55.0f, {1.0f, 0.87f, 0.68f, 1}, 1.15f);
                 return root;
             }};
    c.route = routeAlong(*L->line, height, 8.0f, L->sFinish + 25.0f);
    return c;
}

}  // namespace content::tracks

// "Asphalt": an abandoned small town. The streets run on a grid turned to the
// start's heading; the course goes up the main street, zigzags through the
// western blocks, back along the northern avenue and down the long eastern
// street to the finish. Empty houses line the streets; one dead traffic light
// stands on the corner of the main street.
#include <algorithm>
#include <cmath>
#include <memory>

#include "content/mesh/Shapes.h"
#include "content/tracks/PropKit.h"
#include "content/tracks/RoadLayout.h"
#include "content/tracks/TrackKit.h"
#include "content/tracks/TrackMakers.h"
#include "platform/Scene.h"
#include "race/TrackCatalogue.h"

namespace content::tracks {
namespace {

constexpr int kTrack = 5;
constexpr int kGrass = 0, kYard = 1, kAsphalt = 2, kPavement = 3;  // weight-map layers; kAsphalt is the grip layer

constexpr float kHalfRoad = 7.0f;   // m: a 14 m street, narrower than the gates' 16 m
constexpr float kWalk = 3.0f;       // m of pavement each side
constexpr float kCornerR = 24.0f;   // m, the street corners' radius
constexpr float kTownY = 0.06f;     // local height of the town's level ground
constexpr float kOutskirts = 60.0f; // m from the streets where the ground starts to roll

// The town's grid: u across (east-ish), v along the main street (the start's
// heading), both from the start gate.
struct Grid {
    sr::Vec2 origin;
    sr::Vec2 u, v;
    sr::Vec2 at(float gu, float gv) const { return origin + u * gu + v * gv; }
    sr::Vec2 of(sr::Vec2 p) const {
        sr::Vec2 d = p - origin;
        return {d.x * u.x + d.y * u.y, d.x * v.x + d.y * v.y};
    }
};

Grid townGrid(const TrackInfo& t) {
    sr::Vec2 v = directionOf(t.startGateAngle), u = directionOf(t.startGateAngle + 90.0f);
    return {{t.startGatePos.x, t.startGatePos.z}, u, v};
}

std::vector<PlanCorner> coursePlan(const TrackInfo& t, const Grid& g, sr::Vec3 car) {
    const sr::Vec2 finish{t.finishGatePos.x, t.finishGatePos.z};
    const sr::Vec2 along = directionOf(t.finishGateAngle);  // the finish is driven along its heading
    // The last bend: the eastern street comes down the grid and swings a few
    // degrees onto the finish straight 70 m before the gate.
    const sr::Vec2 kink = finish - along * 70.0f;
    const float eastU = g.of(kink).x;
    std::vector<PlanCorner> plan = {
        {{car.x, car.z - 6.0f}},
        {g.at(0, -22), 20.0f},
        {g.at(0, 150), kCornerR},       // left by the traffic light
        {g.at(-130, 150), kCornerR},    // right
        {g.at(-130, 300), kCornerR},    // left
        {g.at(-260, 300), kCornerR},    // right
        {g.at(-260, 430), kCornerR},    // right onto the northern avenue
        {g.at(120, 430), kCornerR},     // right
        {g.at(120, 250), kCornerR},     // right
        {g.at(eastU, 250), kCornerR},   // left down the eastern street
        {kink, 60.0f},
        {finish + along * 40.0f},
    };
    return plan;
}

struct Layout {
    Grid grid;
    std::shared_ptr<const RoadPlan> plan;
    std::shared_ptr<CentreLine> line;
    HeightFn height;
    sr::Vec2 size;
    sr::Vec2 trafficLight;
    float sCar = 0, sStart = 0, sFinish = 0;
};

Layout layOut() {
    const TrackInfo& t = kTracks[kTrack];
    const sr::Vec3 car = carDropLocal(kTrack);
    Layout l;
    l.grid = townGrid(t);
    l.plan = std::make_shared<const RoadPlan>(coursePlan(t, l.grid, car));
    l.line = std::make_shared<CentreLine>(l.plan->points());
    sr::Vec2 hi{0, 0};
    for (sr::Vec2 p : l.line->points()) hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    // Room for the houses and the rolling outskirts before the edge banks.
    l.size = {std::max(hi.x + 90.0f, 880.0f), hi.y + 90.0f};
    const sr::Vec2 size = l.size;
    std::shared_ptr<const RoadPlan> plan = l.plan;
    l.height = [plan, size](float x, float z) {
        float d = plan->distance({x, z}, kOutskirts + 40.0f);
        float hills = 1.5f + 1.2f * std::sin(x * 0.021f) * std::cos(z * 0.026f + 0.7f) +
                      1.0f * (groundNoise(x, z, 90.0f, 51) - 0.5f);
        float h = kTownY + std::max(0.0f, hills) * smoothstep(kOutskirts, kOutskirts + 40.0f, d);
        float edge = std::min({x, z, size.x - x, size.y - z});
        return h + 6.0f * (1.0f - smoothstep(3.0f, 30.0f, edge));
    };
    // On the main street's pavement, just before the first corner, facing the traffic.
    l.trafficLight = l.grid.at(kHalfRoad + 2.2f, 150.0f - kCornerR - 6.0f);
    l.sCar = l.line->nearest({car.x, car.z}).s;
    l.sStart = l.line->nearest({t.startGatePos.x, t.startGatePos.z}).s;
    l.sFinish = l.line->nearest({t.finishGatePos.x, t.finishGatePos.z}).s;
    return l;
}

std::shared_ptr<sr::TerrainData> paint(const Layout& l) {
    TerrainRecipe recipe;
    recipe.size = l.size;
    recipe.heightRange = 12.0f;
    recipe.alphaRes = 512;
    recipe.looks = {sr::GroundLook::Grass, sr::GroundLook::Dirt, sr::GroundLook::Road, sr::GroundLook::Rock};
    const RoadPlan& plan = *l.plan;
    return paintTerrain(recipe, l.height, [&plan](float x, float z, float* w) {
        float d = plan.distance({x, z}, 40.0f);
        float road = 1.0f - smoothstep(kHalfRoad - 0.3f, kHalfRoad + 0.3f, d);
        float walk = (1.0f - road) * (1.0f - smoothstep(kHalfRoad + kWalk - 0.3f, kHalfRoad + kWalk + 0.3f, d));
        // Trodden yards round the houses, the weeds taking them back.
        float yard = (1.0f - road - walk) * (1.0f - smoothstep(22.0f, 34.0f, d)) *
                     (0.45f + 0.55f * groundNoise(x, z, 9.0f, 52));
        w[kAsphalt] = road;
        w[kPavement] = walk;
        w[kYard] = yard;
        w[kGrass] = std::max(0.0f, 1.0f - road - walk - yard);
    });
}

void addHouse(sr::Mesh& m, PropDice& dice, sr::Vec3 base, float yaw, float facing, sr::Vec3 size, bool twoFloors) {
    const sr::Color walls[] = {{0.72f, 0.66f, 0.55f, 1}, {0.6f, 0.62f, 0.58f, 1}, {0.68f, 0.55f, 0.45f, 1},
                               {0.55f, 0.58f, 0.62f, 1}, {0.76f, 0.73f, 0.66f, 1}};
    const sr::Color roofs[] = {{0.36f, 0.18f, 0.14f, 1}, {0.25f, 0.25f, 0.27f, 1}, {0.4f, 0.31f, 0.2f, 1}};
    const sr::Color glass{0.05f, 0.06f, 0.07f, 1}, boards{0.36f, 0.26f, 0.16f, 1}, door{0.2f, 0.14f, 0.1f, 1};
    sr::Quat q = sr::Quat::euler(0, yaw, 0);
    auto at = [&](float x, float y, float z) { return base + q * sr::Vec3{x, y, z}; };
    // Local frame: x across the street (the front wall at x = facing * depth/2), z along it.
    const float depth = size.x, high = size.y, wide = size.z;
    shapes::addBox(m, at(0, high * 0.5f, 0), size, walls[static_cast<int>(dice.next() * 4.99f)], q);
    const float roofH = dice.range(1.8f, 3.0f);
    shapes::addTaperedBox(m, at(0, high + roofH * 0.5f, 0), {depth + 0.8f, roofH, wide + 0.6f}, {0.04f, 1.0f}, {0, 0},
                          roofs[static_cast<int>(dice.next() * 2.99f)], q);
    // Dark windows on the street side, some boarded up, and a door.
    const float front = facing * (depth * 0.5f + 0.06f);
    const int floors = twoFloors ? 2 : 1;
    const int across = std::max(2, static_cast<int>(wide / 3.2f));
    const float doorAt = (dice.next() < 0.5f ? -1.0f : 1.0f) * wide * 0.22f;
    for (int f = 0; f < floors; ++f)
        for (int k = 0; k < across; ++k) {
            float z = -wide * 0.5f + wide * (static_cast<float>(k) + 0.5f) / static_cast<float>(across);
            if (f == 0 && std::fabs(z - doorAt) < 1.3f) continue;
            float y = 1.6f + 2.9f * static_cast<float>(f);
            shapes::addBox(m, at(front, y, z), {0.12f, 1.3f, 1.1f}, dice.next() < 0.2f ? boards : glass, q);
        }
    shapes::addBox(m, at(front, 1.05f, doorAt), {0.12f, 2.1f, 1.1f}, door, q);
    // A window in each gable end.
    for (float end : {-1.0f, 1.0f})
        shapes::addBox(m, at(0, high - 1.3f, end * (wide * 0.5f + 0.06f)), {1.0f, 1.1f, 0.12f}, glass, q);
}

Scenery makeProps(const Layout& l) {
    Scenery out;
    const CentreLine& line = *l.line;
    const RoadPlan& plan = *l.plan;
    const sr::Vec3 car = carDropLocal(kTrack);
    PropDice dice(55);

    {  // Houses along both sides of every street, set back behind the pavement.
        sr::Mesh m{"Houses", {}, {}};
        struct Placed { sr::Vec2 at; float radius; };
        std::vector<Placed> placed;
        for (float side : {-1.0f, 1.0f}) {
            float s = 0.0f;
            while (s < line.length()) {
                const float wide = dice.range(9.0f, 13.0f), depth = dice.range(8.0f, 10.5f);
                const bool two = dice.next() < 0.45f;
                const float high = two ? dice.range(5.6f, 6.4f) : dice.range(3.0f, 3.6f);
                const float gap = dice.range(3.0f, 9.0f);
                const float mid = s + wide * 0.5f;
                s += wide + gap;
                if (mid > line.length()) break;
                sr::Vec2 p = line.at(mid), d = directionOf(line.headingAt(mid));
                sr::Vec2 right{d.y, -d.x};
                const float setback = kHalfRoad + kWalk + dice.range(1.0f, 3.0f) + depth * 0.5f;
                sr::Vec2 c = p + right * (side * setback);
                // Clear of every street (corners and the other side of a block
                // too), of the car's start, the traffic light and the other houses.
                bool clear = true;
                for (float cx : {-0.5f, 0.5f})
                    for (float cz : {-0.5f, 0.5f}) {
                        sr::Vec2 corner = c + right * (cx * depth) + d * (cz * wide);
                        clear &= plan.distance(corner, 20.0f) >= kHalfRoad + kWalk + 0.5f;
                    }
                const float radius = 0.5f * std::sqrt(wide * wide + depth * depth);
                sr::Vec2 toCar = c - sr::Vec2{car.x, car.z}, toLight = c - l.trafficLight;
                clear &= toCar.x * toCar.x + toCar.y * toCar.y > 30.0f * 30.0f;
                clear &= toLight.x * toLight.x + toLight.y * toLight.y > (radius + 4.0f) * (radius + 4.0f);
                for (const Placed& o : placed) {
                    sr::Vec2 dd = o.at - c;
                    clear &= dd.x * dd.x + dd.y * dd.y > (o.radius + radius + 1.0f) * (o.radius + radius + 1.0f);
                }
                if (!clear) continue;
                placed.push_back({c, radius});
                float yaw = line.headingAt(mid);
                // The front faces the street: toward -x local for houses on the right.
                float facing = -side;
                float ground = l.height(c.x, c.y);
                addHouse(m, dice, {c.x, ground - 0.15f, c.y}, yaw, facing, {depth, high, wide}, two);
                out.addUprightSolid("House", {c.x, ground + high * 0.5f, c.y}, yaw, {depth, high + 0.3f, wide});
            }
        }
        out.addMesh(std::move(m));
    }

    {  // Faded centre dashes on the streets.
        sr::Mesh m{"Road paint", {}, {}};
        const sr::Color paint{0.78f, 0.77f, 0.7f, 1};
        for (float s = l.sCar + 6.0f; s + 3.0f < line.length(); s += 9.0f) {
            sr::Vec2 a = line.at(s), b = line.at(s + 3.0f);
            sr::Vec2 d = directionOf(line.headingAt(s + 1.5f)), n{d.y * 0.09f, -d.x * 0.09f};
            float y = l.height(a.x, a.y) + 0.04f;
            // Clockwise seen from above, so the face points up.
            shapes::addPolygon(m, {{a.x - n.x, y, a.y - n.y}, {b.x - n.x, y, b.y - n.y}, {b.x + n.x, y, b.y + n.y},
                                   {a.x + n.x, y, a.y + n.y}},
                               paint);
        }
        out.addMesh(std::move(m), {}, false);
    }

    {  // The traffic light: a pole, an arm and a three-lamp head facing the main street's traffic.
        sr::Mesh m{"Traffic light", {}, {}};
        const sr::Color pole{0.22f, 0.24f, 0.22f, 1}, housing{0.12f, 0.13f, 0.12f, 1};
        const sr::Color red{0.35f, 0.06f, 0.05f, 1}, green{0.05f, 0.2f, 0.08f, 1};
        const sr::Vec2 p = l.trafficLight;
        const float y = l.height(p.x, p.y), yaw = headingOf(l.grid.v);
        sr::Quat q = sr::Quat::euler(0, yaw, 0);
        auto at = [&](float x, float yy, float z) { return sr::Vec3{p.x, y, p.y} + q * sr::Vec3{x, yy, z}; };
        shapes::addRod(m, at(0, 0, 0), at(0, 4.6f, 0), 0.11f, 8, pole);
        shapes::addRod(m, at(0, 4.4f, 0), at(-2.2f, 4.4f, 0), 0.06f, 6, pole);  // the arm reaches over the kerb
        shapes::addBox(m, at(-2.2f, 3.85f, 0), {0.42f, 1.25f, 0.36f}, housing, q);
        // Lenses face the oncoming traffic (local -z); red and green dead, amber lit.
        shapes::addBox(m, at(-2.2f, 4.25f, -0.2f), {0.26f, 0.26f, 0.06f}, red, q);
        shapes::addBox(m, at(-2.2f, 3.45f, -0.2f), {0.26f, 0.26f, 0.06f}, green, q);
        shapes::addBox(m, at(0, 1.1f, 0), {0.3f, 0.4f, 0.25f}, housing, q);  // the push-button box
        out.addUprightSolid("Traffic light", at(0, 2.3f, 0), yaw, {0.4f, 4.6f, 0.4f});
        out.addMesh(std::move(m));

        sr::Mesh lamp{"Traffic light amber", {}, {}};
        shapes::addBox(lamp, at(-2.2f, 3.85f, -0.2f), {0.26f, 0.26f, 0.06f}, {1.0f, 0.62f, 0.1f, 1}, q);
        sr::Material glow;
        glow.kind = sr::SurfaceKind::Glow;
        out.addMesh(std::move(lamp), glow, false);
    }
    return out;
}

}  // namespace

TrackCourse makeAsphalt() {
    Layout l = layOut();
    auto data = paint(l);
    auto props = std::make_shared<const Scenery>(makeProps(l));
    TrackCourse c;
    c.terrain = data;
    const std::string name = "Map" + std::to_string(kTrack);
    std::shared_ptr<CentreLine> line = l.line;
    HeightFn height = l.height;
    const float sStart = l.sStart, sFinish = l.sFinish;
    c.map = {name, [name, data, line, height, sStart, sFinish, props](sr::Scene& s) -> sr::SceneObject& {
                 sr::SceneObject& root = buildTrackRoot(s, name, data, *line, height, sStart, sFinish);
                 props->place(root);
                 // A pale, high sun through thin cloud.
                 addSun(root, 58.0f, -35.0f, {0.88f, 0.9f, 0.95f, 1}, 0.95f);
                 return root;
             }};
    c.route = routeAlong(*line, height, l.sCar + 8.0f, std::min(line->length(), sFinish + 25.0f));
    return c;
}

}  // namespace content::tracks

// "Synchrophasotron": the stone ring road of an old accelerator in autumn. A
// run-in from the start joins the ring at its top, the course sweeps clockwise
// round most of it past the magnet blocks that line its inner edge, and leaves
// it at the south-west for the finish. The rest of the ring is still paved.
#include <algorithm>
#include <cmath>
#include <memory>

#include "content/mesh/Shapes.h"
#include "content/tracks/PropKit.h"
#include "content/tracks/RoadLayout.h"
#include "content/tracks/TrackKit.h"
#include "content/tracks/TrackMakers.h"
#include "platform/Effects.h"
#include "platform/Scene.h"
#include "race/TrackCatalogue.h"

namespace content::tracks {
namespace {

constexpr int kTrack = 4;
constexpr float kPi = 3.14159265358979f;
constexpr int kGrass = 0, kLeaves = 1, kStone = 2, kDust = 3;  // weight-map layers; kStone is the grip layer

constexpr float kSizeX = 720.0f, kSizeZ = 660.0f;  // m
constexpr float kHalfRoad = 7.0f;                  // m: a 14 m road, narrower than the gates' 16 m
const sr::Vec2 kRingCentre{380.0f, 320.0f};
constexpr float kRingRadius = 260.0f;  // m, to the road's centre
constexpr float kRoadY = 0.3f;         // local height of the paving
constexpr float kEntryDeg = 90.0f;     // where the run-in meets the ring: its top
constexpr float kExitDeg = -135.0f;    // where the course leaves it: the south-west
constexpr float kMagnetInset = 11.5f;  // m from the road's centre line in to a magnet block's centre
// Two magnet blocks have toppled onto the ring's inner lane; the way round each
// swings out onto the verge and back: a chicane that wants braking at speed.
constexpr float kFallenDeg[] = {20.0f, -105.0f};  // ring angles, between the checkpoints
constexpr float kSwerve = 6.5f;                   // m outward at a fallen block
constexpr float kSwerveHalfDeg = 7.7f;            // ring degrees from a block to the end of its swerve

float deg2rad(float d) { return d * kPi / 180.0f; }
sr::Vec2 onRing(float angleDeg, float radius = kRingRadius) {
    return kRingCentre + sr::Vec2{std::cos(deg2rad(angleDeg)), std::sin(deg2rad(angleDeg))} * radius;
}
// Heading of the road at a ring angle, driven clockwise (seen from above).
float ringHeading(float angleDeg) {
    float a = deg2rad(angleDeg);
    return headingOf({std::sin(a), -std::cos(a)});
}
// How far the course swings out from the ring at ring direction `unitOut`.
float swerveAt(sr::Vec2 unitOut) {
    float best = 0.0f;
    for (float deg : kFallenDeg) {
        sr::Vec2 c{std::cos(deg2rad(deg)), std::sin(deg2rad(deg))};
        if (c.x * unitOut.x + c.y * unitOut.y < std::cos(deg2rad(kSwerveHalfDeg))) continue;
        float off = std::asin(std::clamp(c.x * unitOut.y - c.y * unitOut.x, -1.0f, 1.0f)) / deg2rad(kSwerveHalfDeg);
        best = std::max(best, kSwerve * 0.5f * (1.0f + std::cos(kPi * std::clamp(off, -1.0f, 1.0f))));
    }
    return best;
}

// Metres from p to the ring's paving, plus the half road: so it reads like a
// distance from a centre line. The paving widens outward at the chicanes.
float ringDistance(sr::Vec2 p) {
    sr::Vec2 d = p - kRingCentre;
    float r = std::sqrt(d.x * d.x + d.y * d.y);
    float across = r - kRingRadius;
    if (across < -kHalfRoad) return kHalfRoad + (-kHalfRoad - across);
    if (across <= kHalfRoad || across > kHalfRoad + kSwerve + 30.0f) return std::fabs(across);
    // The outer edge moves out by the swerve.
    return std::max(kHalfRoad - 1.0f, across - swerveAt(d * (1.0f / r)));
}
float ringRadiusOf(sr::Vec2 p) {
    sr::Vec2 d = p - kRingCentre;
    return std::sqrt(d.x * d.x + d.y * d.y);
}

// The driven line: from just behind the car, a jog into the start gate, north,
// a right-hander onto the ring, clockwise round it to the south-west, off it
// along the tangent and a right kink into the finish straight.
std::vector<PlanCorner> coursePlan(const TrackInfo& t, sr::Vec3 car) {
    const sr::Vec2 start{t.startGatePos.x, t.startGatePos.z}, finish{t.finishGatePos.x, t.finishGatePos.z};
    // The finish is driven northwards, the reverse of the gate's heading.
    const float finishHeading = t.finishGateAngle - 180.0f;
    std::vector<PlanCorner> plan;
    plan.push_back({{car.x, car.z - 6.0f}});
    plan.push_back({{car.x, car.z + 4.0f}, 12.0f});
    plan.push_back({{start.x, start.y - 15.0f}, 12.0f});
    const sr::Vec2 top = onRing(kEntryDeg);
    plan.push_back({meetOfLines(start, t.startGateAngle, top, ringHeading(kEntryDeg)), 40.0f});
    // The ring as a polygon round the circle whose corners are rounded with the
    // circle's own radius: the arcs meet at the sides' midpoints, exactly the circle.
    const float side = 15.0f;  // degrees of ring per polygon side
    const float corner = kRingRadius / std::cos(deg2rad(side * 0.5f));
    for (float a = kEntryDeg - side * 0.5f; a > kExitDeg; a -= side) plan.push_back({onRing(a, corner), kRingRadius});
    const sr::Vec2 leave = onRing(kExitDeg);
    plan.push_back({meetOfLines(leave, ringHeading(kExitDeg), finish, finishHeading), 50.0f});
    plan.push_back({finish + directionOf(finishHeading) * 40.0f});
    return plan;
}

struct Layout {
    std::shared_ptr<const RoadPlan> plan;
    std::shared_ptr<CentreLine> line;
    HeightFn height;
    float sCar = 0, sStart = 0, sFinish = 0;
};

// Metres to the nearest paving (the course or the rest of the ring); `reach`
// when both are farther.
float roadDistance(const RoadPlan& plan, sr::Vec2 p, float reach) {
    return std::min(plan.distance(p, reach), ringDistance(p));
}

Layout layOut() {
    const TrackInfo& t = kTracks[kTrack];
    const sr::Vec3 car = carDropLocal(kTrack);
    Layout l;
    l.plan = std::make_shared<const RoadPlan>(coursePlan(t, car));
    std::vector<sr::Vec2> points = l.plan->points();
    for (sr::Vec2& p : points) {
        sr::Vec2 d = p - kRingCentre;
        float r = std::sqrt(d.x * d.x + d.y * d.y);
        if (std::fabs(r - kRingRadius) < 1.0f) p = p + d * (swerveAt(d * (1.0f / r)) / r);
    }
    l.line = std::make_shared<CentreLine>(points);
    const sr::Vec2 start{t.startGatePos.x, t.startGatePos.z};
    const float startRise = t.startGatePos.y - kRoadY;  // the paving is a little higher at the start
    std::shared_ptr<const RoadPlan> plan = l.plan;
    l.height = [plan, start, startRise](float x, float z) {
        sr::Vec2 p{x, z};
        sr::Vec2 ds = p - start;
        float h = kRoadY + startRise * std::exp(-(ds.x * ds.x + ds.y * ds.y) / (2.0f * 18.0f * 18.0f));
        float d = roadDistance(*plan, p, kHalfRoad + 40.0f);
        // Low rolling ground off the road; inside the ring, where the accelerator
        // stood, it is nearly level.
        float hills = 1.4f + 1.1f * std::sin(x * 0.029f + 1.0f) * std::cos(z * 0.024f) +
                      0.5f * std::sin((x - z) * 0.047f) + 1.2f * (groundNoise(x, z, 70.0f, 4) - 0.5f);
        float r = ringRadiusOf(p);
        float inside = (1.0f - 0.8f * smoothstep(kRingRadius - 30.0f, kRingRadius - 60.0f, r)) * smoothstep(50.0f, 90.0f, r);
        h += std::max(0.0f, hills) * inside * smoothstep(kHalfRoad + 6.0f, kHalfRoad + 40.0f, d);
        // Banks at the terrain's edge.
        float edge = std::min({x, z, kSizeX - x, kSizeZ - z});
        h += 7.0f * (1.0f - smoothstep(3.0f, 32.0f, edge));
        return h;
    };
    l.sCar = l.line->nearest({car.x, car.z}).s;
    l.sStart = l.line->nearest(start).s;
    l.sFinish = l.line->nearest({t.finishGatePos.x, t.finishGatePos.z}).s;
    return l;
}

std::shared_ptr<sr::TerrainData> paint(const Layout& l) {
    TerrainRecipe recipe;
    recipe.size = {kSizeX, kSizeZ};
    recipe.heightRange = 16.0f;
    recipe.alphaRes = 512;
    // Stone for the ring, leaf litter, grass gone tawny, dust on the shoulders.
    recipe.looks = {sr::GroundLook::Grass, sr::GroundLook::Dirt, sr::GroundLook::Rock, sr::GroundLook::Sand};
    const RoadPlan& plan = *l.plan;
    return paintTerrain(recipe, l.height, [&plan](float x, float z, float* w) {
        float d = roadDistance(plan, {x, z}, kHalfRoad + 13.0f);
        float road = 1.0f - smoothstep(kHalfRoad - 0.4f, kHalfRoad + 0.4f, d);
        float dust = (1.0f - road) * (1.0f - smoothstep(kHalfRoad + 2.0f, kHalfRoad + 5.5f, d));
        // Drifts of fallen leaves, thickest in hollows away from the traffic.
        float drift = smoothstep(0.55f, 0.7f, groundNoise(x, z, 22.0f, 7) * 0.7f + groundNoise(x, z, 6.0f, 8) * 0.3f);
        float leaves = (1.0f - road) * drift * (0.6f + 0.4f * smoothstep(kHalfRoad, kHalfRoad + 12.0f, d));
        w[kStone] = road;
        w[kDust] = dust * (1.0f - leaves);
        w[kLeaves] = leaves;
        w[kGrass] = std::max(0.0f, 1.0f - road - dust - leaves);
    });
}

// The magnet blocks round the ring's inner edge, a few control sheds in the
// middle, bare trees, and leaves lying on and by the road.
Scenery makeProps(const Layout& l) {
    Scenery out;
    const CentreLine& line = *l.line;
    PropDice dice(44);

    {  // Magnet blocks: a concrete yoke, a copper coil facing the road, a capping slab.
        sr::Mesh m{"Magnet blocks", {}, {}};
        const sr::Color concrete{0.56f, 0.55f, 0.51f, 1}, cap{0.42f, 0.42f, 0.4f, 1}, coil{0.62f, 0.36f, 0.16f, 1};
        const float len = 7.5f, width = 3.6f, high = 2.8f;
        for (float a = 0.0f; a < 360.0f; a += 3.0f) {
            bool fell = false;
            for (float deg : kFallenDeg) fell |= std::fabs(std::remainder(a - deg, 360.0f)) < 2.0f;
            if (fell) continue;
            sr::Vec2 p = onRing(a, kRingRadius - kMagnetInset);
            float yaw = ringHeading(a);
            float y = l.height(p.x, p.y);
            sr::Quat q = sr::Quat::euler(0, yaw, 0);
            sr::Vec3 c{p.x, y + high * 0.5f - 0.2f, p.y};
            shapes::addBox(m, c, {width, high, len}, concrete, q);
            shapes::addBox(m, c + sr::Vec3{0, high * 0.5f + 0.15f, 0}, {width + 0.3f, 0.3f, len + 0.2f}, cap, q);
            // The coil bulges on the road side: outward from the ring's centre.
            sr::Vec2 out2 = (p - kRingCentre) * (1.0f / (kRingRadius - kMagnetInset));
            sr::Vec3 outward{out2.x, 0, out2.y};
            shapes::addBox(m, c + outward * (width * 0.5f + 0.2f) + sr::Vec3{0, 0.1f, 0}, {0.4f, 1.2f, len * 0.8f},
                           coil, q);
            out.addUprightSolid("Magnet block", c, yaw, {width + 0.8f, high + 0.6f, len});
        }
        // The fallen ones: skewed across the inner lane, tipped onto one edge.
        for (float deg : kFallenDeg) {
            sr::Vec2 p = onRing(deg, kRingRadius - 4.2f);
            float yaw = ringHeading(deg) + 25.0f;
            float y = l.height(p.x, p.y);
            sr::Quat q = sr::Quat::euler(0, yaw, 9.0f);
            sr::Vec3 c{p.x, y + high * 0.5f - 0.35f, p.y};
            shapes::addBox(m, c, {width, high, len}, concrete, q);
            shapes::addBox(m, c + q * sr::Vec3{width * 0.5f + 0.2f, 0.1f, 0}, {0.4f, 1.2f, len * 0.8f}, coil, q);
            out.addUprightSolid("Magnet block", c, yaw, {width, high, len});
        }
        out.addMesh(std::move(m));
    }

    {  // Control sheds by the ring's centre, where the injector once was.
        sr::Mesh m{"Sheds", {}, {}};
        const sr::Color wall{0.62f, 0.6f, 0.55f, 1}, roof{0.3f, 0.3f, 0.32f, 1}, dark{0.07f, 0.08f, 0.09f, 1};
        struct Shed { sr::Vec2 at; sr::Vec3 size; float yaw; };
        const Shed sheds[] = {{{360, 330}, {34, 9, 18}, 20}, {{410, 290}, {14, 6, 10}, -15}, {{335, 270}, {20, 7, 12}, 75}};
        for (const Shed& s : sheds) {
            float y = l.height(s.at.x, s.at.y);
            sr::Quat q = sr::Quat::euler(0, s.yaw, 0);
            sr::Vec3 c{s.at.x, y + s.size.y * 0.5f - 0.3f, s.at.y};
            shapes::addBox(m, c, s.size, wall, q);
            shapes::addBox(m, c + sr::Vec3{0, s.size.y * 0.5f + 0.2f, 0}, {s.size.x + 0.6f, 0.4f, s.size.z + 0.6f}, roof, q);
            // A band of dark window holes on both long sides.
            for (float side : {-1.0f, 1.0f})
                shapes::addBox(m, c + q * sr::Vec3{0, s.size.y * 0.15f, side * (s.size.z * 0.5f + 0.05f)},
                               {s.size.x * 0.8f, 1.4f, 0.12f}, dark, q);
            out.addUprightSolid("Shed", c, s.yaw, s.size);
        }
        out.addMesh(std::move(m));
    }

    std::vector<sr::Vec2> trees;
    {  // Bare trees: a trunk and a few forked limbs, off the road.
        sr::Mesh m{"Bare trees", {}, {}};
        const sr::Color bark{0.25f, 0.2f, 0.16f, 1};
        for (int tries = 0; tries < 2000 && trees.size() < 70; ++tries) {
            sr::Vec2 p{dice.range(40.0f, kSizeX - 40.0f), dice.range(40.0f, kSizeZ - 40.0f)};
            if (roadDistance(*l.plan, p, 30.0f) < kHalfRoad + 14.0f) continue;
            bool crowded = false;
            for (sr::Vec2 o : trees) crowded |= (o - p).x * (o - p).x + (o - p).y * (o - p).y < 18.0f * 18.0f;
            if (crowded || ringRadiusOf(p) < 70.0f) continue;  // the sheds' yard is open
            trees.push_back(p);
            float y = l.height(p.x, p.y) - 0.3f;
            float tall = dice.range(6.0f, 10.0f), girth = dice.range(0.22f, 0.35f);
            sr::Vec3 base{p.x, y, p.y}, crown = base + sr::Vec3{0, tall, 0};
            shapes::addRod(m, base, crown, girth, 5, bark);
            int limbs = 3 + static_cast<int>(dice.next() * 3.0f);
            for (int k = 0; k < limbs; ++k) {
                float a = dice.range(0.0f, 2.0f * kPi), up = dice.range(0.45f, 0.8f) * tall;
                float reach = dice.range(2.0f, 3.5f);
                sr::Vec3 from = base + sr::Vec3{0, up, 0};
                sr::Vec3 to = from + sr::Vec3{std::cos(a) * reach, dice.range(1.5f, 3.0f), std::sin(a) * reach};
                shapes::addRod(m, from, to, girth * 0.45f, 4, bark);
                sr::Vec3 twig = to + sr::Vec3{std::cos(a + 0.7f) * 1.2f, 1.4f, std::sin(a + 0.7f) * 1.2f};
                shapes::addRod(m, to, twig, girth * 0.25f, 3, bark);
            }
            out.addUprightSolid("Bare tree", base + sr::Vec3{0, 2.0f, 0}, 0.0f, {girth * 2.2f, 4.0f, girth * 2.2f});
        }
        out.addMesh(std::move(m));
    }

    {  // Leaves in flat drifts: on the shoulders, across the stones, under the trees.
        sr::Mesh m{"Leaves", {}, {}};
        const sr::Color tones[] = {{0.78f, 0.42f, 0.1f, 1}, {0.84f, 0.66f, 0.18f, 1}, {0.55f, 0.3f, 0.12f, 1},
                                   {0.66f, 0.2f, 0.08f, 1}};
        auto patch = [&](sr::Vec2 c, float size) {
            sr::Color tone = tones[static_cast<int>(dice.next() * 3.99f)];
            std::vector<sr::Vec3> ring;
            const int n = 7;
            float turn = dice.range(0.0f, 2.0f * kPi);
            // Listed clockwise seen from above, so the face points up.
            for (int k = n - 1; k >= 0; --k) {
                float a = turn + 2.0f * kPi * static_cast<float>(k) / n;
                float r = size * dice.range(0.55f, 1.0f);
                float x = c.x + std::cos(a) * r, z = c.y + std::sin(a) * r;
                ring.push_back({x, l.height(x, z) + 0.04f, z});
            }
            shapes::addPolygon(m, ring, tone);
        };
        for (int k = 0; k < 420; ++k) {
            float s = dice.range(0.0f, line.length());
            sr::Vec2 p = line.at(s), d = directionOf(line.headingAt(s));
            float off = dice.range(-kHalfRoad - 5.0f, kHalfRoad + 5.0f);
            patch(p + sr::Vec2{d.y, -d.x} * off, dice.range(0.5f, 1.5f));
        }
        for (sr::Vec2 t : trees)
            for (int k = 0; k < 3; ++k) patch(t + sr::Vec2{dice.range(-4.0f, 4.0f), dice.range(-4.0f, 4.0f)}, 1.6f);
        sr::Material leafy;
        leafy.roughness = 1.0f;
        out.addMesh(std::move(m), leafy, false);
    }
    return out;
}

// Where the wind lifts leaves off the verge and across the road: beside the
// course every 150 m or so, on the side the wind comes from.
struct Gust {
    sr::Vec3 at;
    float yaw;
};
constexpr float kWindDeg = 70.0f;  // the wind blows toward east-north-east

std::vector<Gust> gusts(const Layout& l) {
    std::vector<Gust> out;
    const CentreLine& line = *l.line;
    const sr::Vec2 wind = directionOf(kWindDeg);
    for (float s = l.sStart + 60.0f; s < l.sFinish; s += 150.0f) {
        sr::Vec2 p = line.at(s), d = directionOf(line.headingAt(s));
        sr::Vec2 right{d.y, -d.x};
        float upwind = right.x * wind.x + right.y * wind.y > 0 ? -1.0f : 1.0f;
        sr::Vec2 g = p + right * (upwind * (kHalfRoad + 5.0f));
        out.push_back({{g.x, l.height(g.x, g.y) + 0.8f, g.y}, kWindDeg});
    }
    return out;
}

void addGusts(sr::SceneObject& root, const std::vector<Gust>& list) {
    for (const Gust& g : list) {
        sr::SceneObject& o = root.scene().create("Leaf gust", &root);
        o.placement().setLocalPosition(g.at);
        o.placement().setLocalRotation(sr::Quat::euler(-12.0f, g.yaw, 0));  // a little upward
        auto& p = o.add<sr::Particles>();
        p.maxParticles = 40;
        p.emissionRateOverTime = 7.0f;
        p.startLifetime = 5.0f;  // s: some 15 m downwind
        p.startSize = 0.28f;
        p.startSpeed = 3.0f;
        p.coneAngle = 40.0f;
        p.gravityModifier = 0.03f;  // they sink slowly as they drift
        p.startColor = {0.8f, 0.48f, 0.14f, 0.9f};
    }
}

}  // namespace

TrackCourse makeSynchrophasotron() {
    Layout l = layOut();
    auto data = paint(l);
    auto props = std::make_shared<const Scenery>(makeProps(l));
    auto leafGusts = std::make_shared<const std::vector<Gust>>(gusts(l));
    TrackCourse c;
    c.terrain = data;
    const std::string name = "Map" + std::to_string(kTrack);
    std::shared_ptr<CentreLine> line = l.line;
    HeightFn height = l.height;
    const float sStart = l.sStart, sFinish = l.sFinish;
    c.map = {name, [name, data, line, height, sStart, sFinish, props, leafGusts](sr::Scene& s) -> sr::SceneObject& {
                 sr::SceneObject& root = buildTrackRoot(s, name, data, *line, height, sStart, sFinish);
                 props->place(root);
                 addGusts(root, *leafGusts);
                 // A low autumn sun, golden, from the south-west.
                 addSun(root, 28.0f, 55.0f, {1.0f, 0.8f, 0.58f, 1}, 1.05f);
                 return root;
             }};
    c.route = routeAlong(*line, height, l.sCar + 8.0f, std::min(line->length(), sFinish + 25.0f));
    return c;
}

}  // namespace content::tracks

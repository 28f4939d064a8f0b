// Track 1, "Ice river": the frozen bed of a river that meanders east between
// snowy banks. The course is the ice itself, from a frozen pool where the car
// is dropped through five wide loops to the Finish. The ice grips less than
// any road, so every loop is wide (radius near 50 m) and the ice widens in
// them; pines stand on the banks, reeds at the shore, and an old iron bridge
// crosses high over one reach.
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

constexpr int kTrack = 1;
constexpr sr::Vec2 kSize{530.0f, 420.0f};  // m, terrain along x and z
constexpr float kHeightRange = 20.0f;      // m
constexpr float kBed = 0.24f;              // m, the ice, level from the pool to the Finish
constexpr float kGateHalfWidth = 7.0f;     // m of ice each side at the gates (the posts stand 8 m out)
constexpr float kBendWidening = 3.5f;      // m more each side where the river bends hardest
constexpr float kPoolHalfWidth = 13.0f;    // m round the drop point
constexpr float kBankFoot = 1.0f, kBankTop = 22.0f;  // m beyond the ice's edge where the bank starts and ends
constexpr int kSnow = 0, kRock = 1, kIce = 2, kDirt = 3;  // weight-map layers; kIce grips

// Points round a circle: heading-style angles (0 = +z, 90 = +x), from a0 to a1.
std::vector<sr::Vec2> arc(sr::Vec2 centre, float radius, float a0, float a1, int steps) {
    std::vector<sr::Vec2> p;
    for (int i = 0; i <= steps; ++i) p.push_back(centre + directionOf(a0 + (a1 - a0) * static_cast<float>(i) / steps) * radius);
    return p;
}

// The river's centre line: from the drop point through the Start (heading 30)
// up, down, up, down and up again through the Finish (heading 20), and 30 m on.
std::vector<sr::Vec2> controlPoints(sr::Vec2 car, sr::Vec2 start, sr::Vec2 finish, float startHeading, float finishHeading) {
    std::vector<sr::Vec2> c{car};
    auto add = [&c](const std::vector<sr::Vec2>& more) { c.insert(c.end(), more.begin(), more.end()); };
    add(through(start, startHeading, 14.0f));
    add({{72, 115}, {80, 170}, {74, 230}, {80, 290}});
    add(arc({127, 318}, 48, -90, 90, 8));
    add({{177, 262}, {170, 210}, {176, 160}});
    add(arc({222, 125}, 47, -90, -270, 8));
    add({{267, 180}, {274, 240}, {268, 290}});
    add(arc({316, 305}, 48, -90, 90, 8));
    add({{366, 250}, {360, 200}});
    add(arc({410, 172}, 47, -90, -270, 8));
    // A long, gentle S: the Finish gate stands a little east of the last reach, turned 20 degrees.
    add({{454, 214}, {454.5f, 242}});
    add(through(finish, finishHeading, 14.0f));
    c.push_back(finish + directionOf(finishHeading) * 30.0f);
    return c;
}

struct Layout {
    std::shared_ptr<CentreLine> line;
    std::unique_ptr<LineDistance> away;
    sr::Vec2 car;
    float sStart = 0, sFinish = 0;
    std::vector<float> halfWidth;  // m of ice each side, per metre of station

    float halfWidthAt(float s) const {
        if (halfWidth.empty()) return kGateHalfWidth;
        size_t i = static_cast<size_t>(std::clamp(s, 0.0f, static_cast<float>(halfWidth.size() - 1)));
        return halfWidth[i];
    }

    // The ice is narrow at the gates, widens where the river bends, and opens
    // into a pool round the drop point.
    void measureWidths() {
        const float length = line->length();
        std::vector<float> gates{sStart, sFinish};
        for (int k = 1; k <= 5; ++k) gates.push_back(sStart + (sFinish - sStart) * static_cast<float>(k) / 6.0f);
        halfWidth.resize(static_cast<size_t>(length) + 1);
        for (size_t i = 0; i < halfWidth.size(); ++i) {
            float s = static_cast<float>(i);
            float turn = std::fabs(std::remainder(line->headingAt(s + 10.0f) - line->headingAt(s - 10.0f), 360.0f));
            float bend = smoothstep(8.0f, 22.0f, turn);  // 20 m of a 50 m radius turn 23 degrees
            float nearGate = 0.0f;
            for (float g : gates) nearGate = std::max(nearGate, 1.0f - smoothstep(12.0f, 30.0f, std::fabs(s - g)));
            float w = kGateHalfWidth + kBendWidening * bend * (1.0f - nearGate);
            w = std::max(w, kGateHalfWidth + (kPoolHalfWidth - kGateHalfWidth) * (1.0f - smoothstep(10.0f, 26.0f, s)));
            halfWidth[i] = w;
        }
        // Smooth the width along the river so its banks do not kink.
        std::vector<float> smooth(halfWidth.size());
        for (size_t i = 0; i < halfWidth.size(); ++i) {
            float sum = 0;
            int n = 0;
            for (int d = -6; d <= 6; ++d) {
                long j = static_cast<long>(i) + d;
                if (j < 0 || j >= static_cast<long>(halfWidth.size())) continue;
                sum += halfWidth[static_cast<size_t>(j)];
                ++n;
            }
            smooth[i] = sum / static_cast<float>(n);
        }
        halfWidth = std::move(smooth);
    }

    // The snowfield above the banks: low swells, and a rise along the terrain's edges.
    float field(float x, float z) const {
        float h = 4.6f + 2.4f * (valueNoise(x / 48.0f, z / 48.0f, 51) - 0.5f) + 0.8f * (valueNoise(x / 13.0f, z / 13.0f, 52) - 0.5f);
        float edge = std::min({x, z, kSize.x - x, kSize.y - z});
        return h + 5.0f * (1.0f - smoothstep(2.0f, 30.0f, edge));
    }

    float height(float x, float z) const {
        CentreLine::Nearest n = away->nearest({x, z}, 36.0f);
        float up = field(x, z);
        if (n.s < 0.0f) return up;
        float hw = halfWidthAt(n.s);
        return kBed + (up - kBed) * smoothstep(hw + kBankFoot, hw + kBankTop, n.distance);
    }

    void weights(float x, float z, float* w) const {
        CentreLine::Nearest n = away->nearest({x, z}, 36.0f);
        float hw = n.s < 0.0f ? kGateHalfWidth : halfWidthAt(n.s);
        float d = n.distance;
        float ice = 1.0f - smoothstep(hw - 0.3f, hw + 0.5f, d);
        // Stones and frozen mud at the waterline, rock breaking through the steeper bank.
        float shore = (1.0f - ice) * (1.0f - smoothstep(hw + 1.0f, hw + 3.0f + 1.5f * valueNoise(x / 5.0f, z / 5.0f, 61), d));
        float slope = smoothstep(hw + 4.0f, hw + 8.0f, d) * (1.0f - smoothstep(hw + 15.0f, hw + 20.0f, d));
        float outcrop = slope * smoothstep(0.5f, 0.75f, valueNoise(x / 9.0f, z / 9.0f, 62));
        float rest = std::max(0.0f, 1.0f - ice - shore);
        w[kIce] = ice;
        w[kDirt] = shore * 0.35f;
        w[kRock] = shore * 0.65f + rest * outcrop * 0.8f;
        w[kSnow] = rest * (1.0f - outcrop * 0.8f);
    }
};

// Snow-laden pines on the banks, in clumps.
void addPines(Scenery& sc, const Layout& L) {
    sr::Mesh m{"Pines", {}, {}};
    const sr::Color bark{0.3f, 0.22f, 0.16f, 1};
    const float cell = 13.0f;
    int i = 0;
    for (float z = 6.0f; z < kSize.y - 6.0f; z += cell)
        for (float x = 6.0f; x < kSize.x - 6.0f; x += cell, ++i) {
            sr::Vec2 p{x + cell * (hash01(i, 71) - 0.5f), z + cell * (hash01(i, 72) - 0.5f)};
            float clump = valueNoise(p.x / 60.0f, p.y / 60.0f, 73);
            if (hash01(i, 74) > 1.2f * clump - 0.15f) continue;
            CentreLine::Nearest n = L.away->nearest(p, 40.0f);
            float hw = n.s < 0.0f ? kGateHalfWidth : L.halfWidthAt(n.s);
            if (n.distance < hw + kBankTop + 2.0f) continue;  // on the plateau only, clear of the banks
            if (std::min({p.x, p.y, kSize.x - p.x, kSize.y - p.y}) < 10.0f) continue;
            float tall = 6.0f + 6.0f * hash01(i, 75), girth = tall * (0.3f + 0.06f * hash01(i, 76));
            float green = 0.16f + 0.06f * hash01(i, 77);
            const sr::Color needles{green * 0.6f, green + 0.06f, green * 0.8f, 1}, snow{0.9f, 0.93f, 0.97f, 1};
            sr::Vec3 base{p.x, L.height(p.x, p.y) - 0.3f, p.y};
            sr::Quat turn = sr::Quat::euler(0, 90.0f * hash01(i, 78), 0);
            shapes::addBox(m, base + sr::Vec3{0, tall * 0.15f, 0}, {0.45f, tall * 0.3f, 0.45f}, bark, turn);
            // Three tiers, each narrower; the top tier snow-white.
            for (int tier = 0; tier < 3; ++tier) {
                float f = static_cast<float>(tier) / 3.0f;
                float y = tall * (0.25f + 0.25f * static_cast<float>(tier)), h = tall * 0.38f, r = girth * (1.0f - 0.3f * f);
                shapes::addTaperedBox(m, base + sr::Vec3{0, y + h * 0.5f, 0}, {r, h, r}, {0.08f, 0.08f}, {0, 0},
                                      tier == 2 ? snow : needles, turn);
            }
            sc.addSolid("Pine", base + sr::Vec3{0, 1.5f, 0}, turn, {0.6f, 3.0f, 0.6f});
        }
    sc.addMesh(std::move(m), {{1, 1, 1, 1}, {0, 0, 0, 0}, sr::SurfaceKind::Opaque, 0.9f});
}

// Boulders down the banks and frozen reeds at the shore.
void addShore(Scenery& sc, const Layout& L) {
    sr::Mesh stones{"Boulders", {}, {}}, reeds{"Reeds", {}, {}};
    const float length = L.line->length();
    int i = 0;
    for (float s = 20.0f; s < length - 10.0f; s += 17.0f, ++i) {
        float heading = L.line->headingAt(s);
        float side = hash01(i, 81) < 0.5f ? -1.0f : 1.0f;
        float hw = L.halfWidthAt(s);
        if (hash01(i, 82) < 0.55f) {
            // A reed bed right at the waterline: soft, so nothing to collide with.
            sr::Vec2 c = L.line->at(s) + rightOf(heading) * (side * (hw + 1.8f));
            if (L.line->nearest(c, 20.0f).distance < hw + 0.8f) continue;
            for (int k = 0; k < 6; ++k) {
                sr::Vec2 q = c + sr::Vec2{2.4f * (hash01(i * 7 + k, 83) - 0.5f), 2.4f * (hash01(i * 7 + k, 84) - 0.5f)};
                sr::Vec3 foot{q.x, L.height(q.x, q.y) - 0.1f, q.y};
                float tall = 1.0f + 0.8f * hash01(i * 7 + k, 85);
                sr::Vec3 tip = foot + sr::Vec3{0.3f * (hash01(i * 7 + k, 86) - 0.5f), tall, 0.3f * (hash01(i * 7 + k, 87) - 0.5f)};
                shapes::addRod(reeds, foot, tip, 0.035f, 4, {0.62f, 0.52f, 0.33f, 1});
            }
        } else {
            sr::Vec2 c = L.line->at(s) + rightOf(heading) * (side * (hw + 5.0f + 9.0f * hash01(i, 88)));
            if (L.line->nearest(c, 20.0f).distance < hw + 4.0f) continue;
            float r = 0.8f + 1.4f * hash01(i, 89);
            sr::Vec3 at{c.x, L.height(c.x, c.y) + r * 0.25f, c.y};
            std::array<sr::Vec3, 8> k{};
            const float sx[] = {-1, 1, 1, -1}, sz[] = {-1, -1, 1, 1};
            for (int j = 0; j < 4; ++j) {
                float jx = 0.7f + 0.5f * hash01(i * 8 + j, 90), jz = 0.7f + 0.5f * hash01(i * 8 + j, 91);
                k[static_cast<size_t>(j)] = at + sr::Vec3{sx[j] * r * jx, -r * 0.5f, sz[j] * r * jz};
                k[static_cast<size_t>(j + 4)] = at + sr::Vec3{sx[j] * r * jx * 0.55f, r * (0.4f + 0.3f * hash01(i * 8 + j, 92)), sz[j] * r * jz * 0.55f};
            }
            shapes::addHexahedron(stones, k, {0.42f, 0.42f, 0.44f, 1});
            sc.addSolid("Boulder", at, {}, {r * 1.6f, r, r * 1.6f});
        }
    }
    sc.addMesh(std::move(stones), {{1, 1, 1, 1}, {0, 0, 0, 0}, sr::SurfaceKind::Opaque, 0.95f});
    sc.addMesh(std::move(reeds), {{1, 1, 1, 1}, {0, 0, 0, 0}, sr::SurfaceKind::Opaque, 1.0f}, false);
}

// An old iron railway bridge across one reach, its girders far above the ice
// (higher than the gate banners, out of every camera's way), its piers on the banks.
void addBridge(Scenery& sc, const Layout& L, float s) {
    sr::Mesh m{"Bridge", {}, {}};
    const sr::Color iron{0.28f, 0.2f, 0.16f, 1}, stone{0.52f, 0.5f, 0.47f, 1};
    sr::Vec2 c = L.line->at(s);
    float heading = L.line->headingAt(s);
    sr::Vec2 across = rightOf(heading);
    float hw = L.halfWidthAt(s);
    float half = hw + kBankTop + 6.0f;  // the deck reaches over both banks
    const float deck = kBed + 12.5f;   // underside of the girders
    sr::Quat along = sr::Quat::euler(0, heading + 90.0f, 0);  // the deck's length across the river
    sr::Vec3 mid{c.x, deck, c.y};
    shapes::addBox(m, mid + sr::Vec3{0, 0.4f, 0}, {2.0f * half, 0.8f, 5.0f}, iron, along);
    for (float side : {-2.3f, 2.3f}) {
        sr::Vec3 off = sr::Vec3{-across.y, 0, across.x} * side;  // along the river, either edge of the deck
        shapes::addBox(m, mid + off + sr::Vec3{0, 2.2f, 0}, {2.0f * half, 0.35f, 0.35f}, iron, along);
        for (float t = -half; t < half - 1.0f; t += 5.0f) {
            sr::Vec3 a = mid + off + sr::Vec3{across.x * t, 0.8f, across.y * t};
            sr::Vec3 b = mid + off + sr::Vec3{across.x * (t + 5.0f), 2.2f, across.y * (t + 5.0f)};
            shapes::addRod(m, a, b, 0.12f, 4, iron);
            shapes::addRod(m, a + sr::Vec3{0, 1.4f, 0}, a, 0.1f, 4, iron);
        }
    }
    // Piers part-way down each bank and abutments where the deck meets the field.
    for (float side : {-1.0f, 1.0f})
        for (float out : {hw + 9.0f, half - 2.0f}) {
            sr::Vec2 p = c + across * (side * out);
            float ground = L.height(p.x, p.y) - 0.5f;
            float h = deck - ground;
            sr::Vec3 centre{p.x, ground + h * 0.5f, p.y};
            shapes::addBox(m, centre, {2.2f, h, 5.5f}, stone, along);
            sc.addSolid("Bridge pier", centre, along, {2.2f, h, 5.5f});
        }
    sc.addMesh(std::move(m), {{1, 1, 1, 1}, {0, 0, 0, 0}, sr::SurfaceKind::Opaque, 0.8f});
}

// Fishermen's huts up on the banks, and their boats drawn up on the shore.
void addHuts(Scenery& sc, const Layout& L) {
    sr::Mesh m{"Huts", {}, {}};
    const sr::Color plank{0.42f, 0.3f, 0.2f, 1}, roof{0.85f, 0.88f, 0.92f, 1}, hull{0.25f, 0.33f, 0.3f, 1};
    const struct { float share, side; } spots[] = {{0.18f, -1}, {0.45f, 1}, {0.63f, -1}, {0.86f, 1}};
    for (const auto& sp : spots) {
        float s = sp.share * L.line->length();
        float heading = L.line->headingAt(s);
        float hw = L.halfWidthAt(s);
        sr::Vec2 across = rightOf(heading) * sp.side;
        sr::Vec2 hut = L.line->at(s) + across * (hw + kBankTop + 6.0f);
        if (L.line->nearest(hut, 40.0f).distance < hw + kBankTop + 3.0f) continue;
        float g = L.height(hut.x, hut.y) - 0.3f;
        sr::Quat r = sr::Quat::euler(0, heading, 0);
        shapes::addBox(m, {hut.x, g + 1.3f, hut.y}, {3.2f, 2.6f, 4.0f}, plank, r);
        shapes::addWedge(m, {hut.x, g + 3.0f, hut.y}, {3.6f, 0.9f, 4.4f}, 0.1f, roof, r);
        sc.addSolid("Hut", {hut.x, g + 1.3f, hut.y}, r, {3.2f, 2.6f, 4.0f});
        sr::Vec2 boat = L.line->at(s + 6.0f) + across * (hw + 7.0f);
        if (L.line->nearest(boat, 20.0f).distance < hw + 5.0f) continue;
        float bg = L.height(boat.x, boat.y);
        sr::Quat br = sr::Quat::euler(0, heading + 20.0f * sp.side, 8.0f * sp.side);
        shapes::addTaperedBox(m, {boat.x, bg + 0.3f, boat.y}, {1.4f, 0.6f, 4.2f}, {1.0f, 1.0f}, {0, 0}, hull, br);
        shapes::addWedge(m, {boat.x, bg + 0.3f, boat.y}, {1.3f, 0.58f, 0.01f}, 1.0f, hull, br);
        sc.addSolid("Boat", {boat.x, bg + 0.3f, boat.y}, br, {1.4f, 0.6f, 4.2f});
    }
    sc.addMesh(std::move(m), {{1, 1, 1, 1}, {0, 0, 0, 0}, sr::SurfaceKind::Opaque, 0.9f});
}

}  // namespace

TrackCourse makeIceRiver() {
    const TrackInfo& t = kTracks[kTrack];
    const sr::Vec3 drop = carDropLocal(kTrack);
    auto L = std::make_shared<Layout>();
    L->car = {drop.x, drop.z};
    const sr::Vec2 start{t.startGatePos.x, t.startGatePos.z}, finish{t.finishGatePos.x, t.finishGatePos.z};
    L->line = std::make_shared<CentreLine>(controlPoints(L->car, start, finish, t.startGateAngle, t.finishGateAngle));
    L->away = std::make_unique<LineDistance>(L->line, kSize);
    L->sStart = L->line->nearest(start).s;
    L->sFinish = L->line->nearest(finish).s;
    L->measureWidths();

    HeightFn height = [L](float x, float z) { return L->height(x, z); };
    TerrainRecipe recipe;
    recipe.size = kSize;
    recipe.heightRange = kHeightRange;
    recipe.looks = {sr::GroundLook::Snow, sr::GroundLook::Rock, sr::GroundLook::Ice, sr::GroundLook::Dirt};
    auto data = paintTerrain(recipe, height, [L](float x, float z, float* w) { L->weights(x, z, w); });

    auto scenery = std::make_shared<Scenery>();
    addPines(*scenery, *L);
    addShore(*scenery, *L);
    addHuts(*scenery, *L);
    // Over the straight middle of the third reach, between the third and fourth checkpoints.
    addBridge(*scenery, *L, L->sStart + (L->sFinish - L->sStart) * 0.57f);

    TrackCourse c;
    c.terrain = data;
    c.map = {"Map1", [L, data, height, scenery](sr::Scene& s) -> sr::SceneObject& {
                 sr::SceneObject& root = buildTrackRoot(s, "Map1", data, *L->line, height, L->sStart, L->sFinish);
                 scenery->place(root);
                 // A low winter sun in the south-east, pale and cold.
                 addSun(root, 20.0f, -35.0f, {0.9f, 0.94f, 1.0f, 1}, 1.0f);
                 return root;
             }};
    c.route = routeAlong(*L->line, height, 8.0f, L->sFinish + 25.0f);
    return c;
}

}  // namespace content::tracks

/*
 * Turns a course's control points and two callbacks, one for ground height and one for layer
 * weights, into terrain data, a route and scene objects. CentreLine does its sampling and grid
 * sorting in the constructor and is only read afterwards; the station, its distance along the
 * line, is what the route and the checkpoints are placed by. The same height callback should go to
 * the painter, the route and the checkpoints, since each calls it separately and they agree on the
 * ground only through it. Gates share one builder, whether they stand along a line or come from a
 * template.
 */
#include "content/tracks/TrackKit.h"

#include <algorithm>
#include <cmath>

#include "content/Sunlight.h"
#include "content/mesh/EdgeWalls.h"
#include "content/mesh/Shapes.h"
#include "content/proving/Props.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/Scene.h"

namespace content::tracks {
namespace {

constexpr float kPi = 3.14159265358979f;

sr::Vec2 lerp2(sr::Vec2 a, sr::Vec2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
float len2(sr::Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// Centripetal-free (uniform) Catmull-Rom between p1 and p2.
sr::Vec2 catmull(sr::Vec2 p0, sr::Vec2 p1, sr::Vec2 p2, sr::Vec2 p3, float t) {
    // At t = 0 the polynomial gives p1 exactly and at t = 1 it gives p2, so neighbouring spans
    // meet at their shared control. The slope at p1 is half of p2 - p0, which is why the outer
    // points matter.
    float t2 = t * t, t3 = t2 * t;
    auto c = [&](float a, float b, float cc, float d) {
        return 0.5f * (2.0f * b + (-a + cc) * t + (2.0f * a - 5.0f * b + 4.0f * cc - d) * t2 +
                       (-a + 3.0f * b - 3.0f * cc + d) * t3);
    };
    return {c(p0.x, p1.x, p2.x, p3.x), c(p0.y, p1.y, p2.y, p3.y)};
}

// Projects p onto the segment and clamps the foot to its ends; t returns where that foot lies, 0
// at a and 1 at b. A segment of zero length yields t = 0, the distance to a, instead of a division
// by zero.
float segmentDistance(sr::Vec2 p, sr::Vec2 a, sr::Vec2 b, float& t) {
    sr::Vec2 ab{b.x - a.x, b.y - a.y}, ap{p.x - a.x, p.y - a.y};
    float l = ab.x * ab.x + ab.y * ab.y;
    t = l > 0.0f ? std::clamp((ap.x * ab.x + ap.y * ab.y) / l, 0.0f, 1.0f) : 0.0f;
    sr::Vec2 q = lerp2(a, b, t);
    return len2({p.x - q.x, p.y - q.y});
}

void show(sr::SceneObject& o, sr::Mesh mesh, sr::Material material = {}) {
    auto& r = o.add<sr::MeshRenderer>();
    r.mesh = std::make_shared<const sr::Mesh>(std::move(mesh));
    r.material = material;
}

sr::SceneObject& localChild(sr::SceneObject& parent, const std::string& name, sr::Vec3 local, float yaw) {
    sr::SceneObject& o = parent.scene().create(name, &parent);
    o.placement().setLocalPosition(local);
    o.placement().setLocalRotation(sr::Quat::euler(0, yaw, 0));
    return o;
}

}  // namespace

float smoothstep(float e0, float e1, float x) {
    // The edges must differ, or this divides by zero. For edges 0 and 10, x = 2.5 gives t = 0.25
    // and a result of about 0.156.
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// The x component goes first in atan2, which measures the angle from +z instead of from +x.
// directionOf undoes it with sine for x and cosine for z.
float headingOf(sr::Vec2 d) { return std::atan2(d.x, d.y) * 180.0f / kPi; }
sr::Vec2 directionOf(float h) { return {std::sin(h * kPi / 180.0f), std::cos(h * kPi / 180.0f)}; }
sr::Vec2 rightOf(float h) { return {std::cos(h * kPi / 180.0f), -std::sin(h * kPi / 180.0f)}; }

CentreLine::CentreLine(const std::vector<sr::Vec2>& c) {
    // A curve needs two controls. A single one is kept as a point at station 0 with length 0, and
    // none leaves the line empty; both are still valid to query.
    if (c.size() < 2) {
        points_ = c;
        stations_.assign(c.size(), 0.0f);
        bucket();
        return;
    }
    for (size_t i = 0; i + 1 < c.size(); ++i) {
        // The end spans lack an outer neighbour, so one is made by mirroring: controls (0, 0) and
        // (0, 10) get (0, -10) before them. The curve then leaves the first control straight
        // towards the second when there are only these two.
        sr::Vec2 p0 = i == 0 ? c[0] - (c[1] - c[0]) : c[i - 1];
        sr::Vec2 p3 = i + 2 < c.size() ? c[i + 2] : c[i + 1] + (c[i + 1] - c[i]);
        // One step per started metre of the straight distance between controls: 10.4 m gives 11
        // steps. At least one step keeps the division by steps valid when two controls coincide.
        // Each span omits its end point, which the next span adds as its start, so only the very
        // last control is pushed separately.
        int steps = std::max(1, static_cast<int>(std::ceil(len2(c[i + 1] - c[i]))));
        for (int k = 0; k < steps; ++k)
            points_.push_back(catmull(p0, c[i], c[i + 1], p3, static_cast<float>(k) / static_cast<float>(steps)));
    }
    points_.push_back(c.back());
    stations_.resize(points_.size());
    stations_[0] = 0.0f;
    // Stations sum the polyline's own segments, not the ideal curve, so that interpolating by
    // station in at() matches the stored points. They never decrease, which the binary search
    // there relies on.
    for (size_t i = 1; i < points_.size(); ++i) stations_[i] = stations_[i - 1] + len2(points_[i] - points_[i - 1]);
    bucket();
}

void CentreLine::bucket() {
    if (points_.empty()) return;
    sr::Vec2 lo = points_[0], hi = points_[0];
    for (sr::Vec2 p : points_) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    gridMin_ = lo;
    // The extra cell keeps the highest coordinate inside the grid: an extent of 40 m is 2.5 cells,
    // so indices 0 to 2 and three cells.
    gridX_ = static_cast<int>((hi.x - lo.x) / kCell) + 1;
    gridZ_ = static_cast<int>((hi.y - lo.y) / kCell) + 1;
    buckets_.assign(static_cast<size_t>(gridX_) * gridZ_, {});
    for (size_t i = 0; i + 1 < points_.size(); ++i) {
        sr::Vec2 a = points_[i], b = points_[i + 1];
        // A segment goes into every cell its bounding box touches, perhaps one it does not cross.
        // That costs a spare test in nearest() but cannot lose a segment lying across a cell
        // border.
        int x0 = static_cast<int>((std::min(a.x, b.x) - lo.x) / kCell), x1 = static_cast<int>((std::max(a.x, b.x) - lo.x) / kCell);
        int z0 = static_cast<int>((std::min(a.y, b.y) - lo.y) / kCell), z1 = static_cast<int>((std::max(a.y, b.y) - lo.y) / kCell);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) buckets_[static_cast<size_t>(z) * gridX_ + x].push_back(static_cast<int>(i));
    }
}

sr::Vec2 CentreLine::at(float s) const {
    if (points_.empty()) return {};
    if (s <= 0.0f) return points_.front();
    if (s >= length()) return points_.back();
    // upper_bound finds the first station beyond s, so the one before it starts the segment
    // holding s. With stations 0, 1, 2, 3 and s = 1.4 that is index 1, blended by 0.4. The early
    // returns above guarantee that i + 1 exists.
    size_t i = static_cast<size_t>(std::upper_bound(stations_.begin(), stations_.end(), s) - stations_.begin()) - 1;
    float seg = stations_[i + 1] - stations_[i];
    return lerp2(points_[i], points_[i + 1], seg > 0.0f ? (s - stations_[i]) / seg : 0.0f);
}

float CentreLine::headingAt(float s) const {
    // Looking 1.5 m to either side smooths the corners between polyline segments. Near an end at()
    // clamps one sample, so the heading there comes from a shorter stretch inside the line.
    sr::Vec2 a = at(s - 1.5f), b = at(s + 1.5f);
    return headingOf(b - a);
}

CentreLine::Nearest CentreLine::nearest(sr::Vec2 p, float reach) const {
    // Starting at reach with a strict comparison below means a point exactly reach metres away
    // does not count, and s stays -1. Callers must check s before using it as a station.
    Nearest best{reach, -1.0f};
    if (points_.size() < 2) return best;
    // Rounds down, not towards zero: a search box ending 5 m before the grid must give cell -1,
    // not 0. After the clamping below, a box wholly outside the grid has its first index above its
    // last and the loops do nothing.
    int x0 = static_cast<int>(std::floor((p.x - reach - gridMin_.x) / kCell));
    int x1 = static_cast<int>(std::floor((p.x + reach - gridMin_.x) / kCell));
    int z0 = static_cast<int>(std::floor((p.y - reach - gridMin_.y) / kCell));
    int z1 = static_cast<int>(std::floor((p.y + reach - gridMin_.y) / kCell));
    x0 = std::max(x0, 0), z0 = std::max(z0, 0);
    x1 = std::min(x1, gridX_ - 1), z1 = std::min(z1, gridZ_ - 1);
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x)
            for (int i : buckets_[static_cast<size_t>(z) * gridX_ + x]) {
                // A segment listed in several cells may be measured more than once; the strict
                // comparison makes the repeat harmless.
                float t = 0.0f;
                float d = segmentDistance(p, points_[i], points_[i + 1], t);
                if (d < best.distance) best = {d, stations_[i] + t * (stations_[i + 1] - stations_[i])};
            }
    return best;
}

std::vector<sr::Vec2> through(sr::Vec2 at, float headingDeg, float lead) {
    // Placed among other controls, the outer two are the neighbours of the middle one, so the
    // curve's slope there is exactly along the heading. At (50, 50), heading 90 and lead 12, the
    // points are (38, 50), (50, 50) and (62, 50).
    sr::Vec2 d = directionOf(headingDeg);
    return {at - d * lead, at, at + d * lead};
}

std::shared_ptr<sr::TerrainData> paintTerrain(const TerrainRecipe& recipe, const HeightFn& height,
                                              const WeightFn& weights) {
    auto data = std::make_shared<sr::TerrainData>();
    data->size = {recipe.size.x, recipe.heightRange, recipe.size.y};
    const int n = recipe.heightRes;
    data->setHeightmapResolution(n);
    std::vector<float> h(static_cast<size_t>(n) * n);
    // Height samples sit on the terrain's edges, so n samples span n - 1 gaps: 257 samples over
    // 256 m are 1 m apart. The resolution must therefore be at least 2. Heights outside the range
    // are clipped in the terrain only; the route and gates use the callback's raw value.
    const float cx = recipe.size.x / static_cast<float>(n - 1), cz = recipe.size.y / static_cast<float>(n - 1);
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x)
            h[static_cast<size_t>(z) * n + x] =
                std::clamp(height(static_cast<float>(x) * cx, static_cast<float>(z) * cz) / recipe.heightRange, 0.0f, 1.0f);
    data->setHeights(h);

    // At least one layer exists even without looks, because the fallback below writes to layer 0.
    const int layers = std::max<int>(1, static_cast<int>(recipe.looks.size()));
    const int a = recipe.alphaRes;
    sr::AlphaMap map(a, a, layers);
    // Cell centres, as the surface sampling reads a cell for the ground around it.
    const float ax = recipe.size.x / static_cast<float>(a), az = recipe.size.y / static_cast<float>(a);
    std::vector<float> w(static_cast<size_t>(layers));
    for (int row = 0; row < a; ++row)
        for (int col = 0; col < a; ++col) {
            std::fill(w.begin(), w.end(), 0.0f);
            weights((static_cast<float>(col) + 0.5f) * ax, (static_cast<float>(row) + 0.5f) * az, w.data());
            float sum = 0.0f;
            // Negative weights are cut to zero before they are summed, so they cannot cancel
            // others. Weights 1 and 3 end up as 0.25 and 0.75.
            for (float& v : w) sum += v = std::max(0.0f, v);
            if (sum <= 1e-6f) w[0] = sum = 1.0f;
            for (int l = 0; l < layers; ++l) map.set(row, col, l, w[static_cast<size_t>(l)] / sum);
        }
    data->setAlphamaps(std::move(map));
    data->layerLooks = recipe.looks;
    return data;
}

std::vector<sr::Vec3> routeAlong(const CentreLine& line, const HeightFn& height, float s0, float s1, float spacing) {
    std::vector<sr::Vec3> r;
    // The small tolerance keeps rounding from dropping a point due exactly at s1. Otherwise the
    // route may stop short of it: 0 to 100 by 9.5 ends at 95. Spacing must be positive or the loop
    // does not end.
    for (float s = s0; s <= s1 + 1e-3f; s += spacing) {
        sr::Vec2 p = line.at(s);
        r.push_back({p.x, height(p.x, p.y), p.y});
    }
    return r;
}

sr::SceneObject& buildGate(sr::SceneObject& parent, const std::string& volume, const std::string& lettering,
                           sr::Vec3 centre, float yaw, sr::Color banner, float span) {
    sr::SceneObject& gate = localChild(parent, volume + " gate", centre, yaw);
    const float bannerH = 1.4f, top = kBannerBottom + bannerH;

    sr::Mesh frame{volume + " gate", {}, {}};
    const sr::Color post{0.35f, 0.33f, 0.3f, 1}, stripe{0.9f, 0.75f, 0.15f, 1};
    for (float side : {-1.0f, 1.0f}) {
        shapes::addBox(frame, {side * span * 0.5f, top * 0.5f, 0}, {0.5f, top, 0.5f}, post);
        // Slightly thicker than the post, so its faces stand outside the post's instead of
        // coinciding with them.
        shapes::addBox(frame, {side * span * 0.5f, 1.0f, 0}, {0.56f, 0.5f, 0.56f}, stripe);  // seen at bumper height
    }
    shapes::addBox(frame, {0, kBannerBottom + bannerH * 0.5f, 0}, {span, bannerH, 0.3f}, banner);
    show(gate, std::move(frame));
    // The posts are solid; the banner is out of reach above.
    for (float side : {-1.0f, 1.0f}) {
        sr::SceneObject& p = localChild(gate, volume + " post", {side * span * 0.5f, top * 0.5f, 0}, 0);
        p.add<sr::BoxCollider>().size = {0.5f, top, 0.5f};
    }

    if (!lettering.empty()) {
        sr::SceneObject& letters = localChild(gate, volume + " lettering", {0, kBannerBottom + bannerH * 0.5f, 0}, 0);
        sr::Mesh text{volume + " lettering", {}, {}};
        proving::addLettering(text, lettering, 0.17f, 0.1f, sr::Color::white());
        // The gate is driven through along its own +z, so the driver sees the -z side. The shift
        // of 0.2 exceeds the banner's half depth of 0.15.
        for (auto& v : text.vertices) v.position.z -= 0.2f;  // in front of the banner, toward the driver
        show(letters, std::move(text), {sr::Color::white(), {0.6f, 0.6f, 0.6f, 1}, sr::SurfaceKind::Opaque, 0.5f});
    }

    // The volume the car's colliders enter: named exactly as the race dispatch expects.
    sr::SceneObject& v = localChild(gate, volume, {0, 3.0f, 0}, 0);
    auto& box = v.add<sr::BoxCollider>();
    box.isTrigger = true;
    // The posts' inner faces are span - 0.5 apart, so the trigger stops 0.05 m short of each: 15.4
    // m wide for a span of 16. Its centre at 3 m puts its bottom on the ground.
    box.size = {span - 0.6f, 6.0f, 2.0f};
    return gate;
}

void placeCheckpoints(sr::SceneObject& root, const CentreLine& line, const HeightFn& height, float sStart,
                      float sFinish, float span) {
    for (int i = 1; i <= 5; ++i) {
        // Five gates divide the stretch into six equal parts, leaving the two ends to the Start
        // and Finish gates. From 40 to 340 they stand at 90, 140, 190, 240 and 290.
        float s = sStart + (sFinish - sStart) * static_cast<float>(i) / 6.0f;
        sr::Vec2 p = line.at(s);
        buildGate(root, "Point" + std::to_string(i), std::to_string(i), {p.x, height(p.x, p.y), p.y},
                  line.headingAt(s), {0.15f, 0.35f, 0.75f, 1}, span);
    }
}

sr::SceneObject& buildTrackRoot(sr::Scene& scene, const std::string& name, std::shared_ptr<sr::TerrainData> data,
                                const CentreLine& line, const HeightFn& height, float sStart, float sFinish) {
    sr::SceneObject& root = scene.create(name);
    root.setTag("Terrain");
    auto& terrain = root.add<sr::Terrain>();
    terrain.terrainData = std::move(data);
    terrain.friction = 0.8f;
    // The edge banks slow a wandering car; the walls hold one that comes fast.
    buildEdgeWalls(terrain);
    placeCheckpoints(root, line, height, sStart, sFinish);
    return root;
}

void addSun(sr::SceneObject& root, float pitch, float yaw, sr::Color color, float intensity) {
    buildSun(root.scene(), "Sun", &root, pitch, yaw, color, intensity);
}

namespace {
sr::Template gateTemplate(const char* name, const char* volume, const char* lettering) {
    // The closure keeps the bare pointers and reads them at each build, so the strings must
    // outlive the template; the literals passed below do. The gate sits at the root's origin with
    // no turn, leaving its placing to whoever places the root.
    return {name, [name, volume, lettering](sr::Scene& s) -> sr::SceneObject& {
                sr::SceneObject& root = s.create(name);
                buildGate(root, volume, lettering, {}, 0.0f, {0.8f, 0.12f, 0.1f, 1});
                return root;
            }};
}
}  // namespace

sr::Template startGateTemplate() { return gateTemplate("StartGate", "Start", "Start"); }
sr::Template finishGateTemplate() { return gateTemplate("FinishGate", "Finish", "Finish"); }

}  // namespace content::tracks

/*
 * Turns a short list of headed points into a dense road line, and answers questions about height,
 * cross slope and side offset by station, the distance in metres along that line. The points from
 * posePath are meant to feed a CentreLine, which Banking samples once into a table and sideOffset
 * queries directly. Profile and Banking are read-only after construction, so a lookup depends only
 * on the station. The palisade builder stands apart and appends log geometry to a mesh the caller
 * owns.
 */
#include "content/tracks/RoadShaping.h"

#include <algorithm>
#include <cmath>

#include "content/mesh/Shapes.h"

namespace content::tracks {
namespace {
constexpr float kPi = 3.14159265358979f;
float wrapPi(float a) {
    while (a > kPi) a -= 2.0f * kPi;
    while (a < -kPi) a += 2.0f * kPi;
    return a;
}
}  // namespace

std::vector<sr::Vec2> posePath(const std::vector<Pose>& poses, float step) {
    std::vector<sr::Vec2> out;
    for (size_t i = 0; i + 1 < poses.size(); ++i) {
        const Pose &a = poses[i], &b = poses[i + 1];
        const float chord = std::hypot(b.x - a.x, b.z - a.z);
        const sr::Vec2 ta = directionOf(a.heading) * chord, tb = directionOf(b.heading) * chord;
        // The count comes from the chord, so a chord of 20 m at step 8 gives 3 points, at t = 0,
        // 1/3 and 2/3, and a bent piece is spaced a little wider. Coinciding poses still give one
        // point.
        const int n = std::max(1, static_cast<int>(std::ceil(chord / step)));
        for (int k = 0; k < n; ++k) {
            float t = static_cast<float>(k) / static_cast<float>(n), t2 = t * t, t3 = t2 * t;
            float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
            out.push_back({h00 * a.x + h10 * ta.x + h01 * b.x + h11 * tb.x, h00 * a.z + h10 * ta.y + h01 * b.z + h11 * tb.y});
        }
    }
    // Each piece leaves out its end because the next one starts there, so only the last pose has
    // to be added.
    if (!poses.empty()) out.push_back({poses.back().x, poses.back().z});
    return out;
}

float Profile::at(float s) const {
    if (keys_.empty()) return 0.0f;
    if (s <= keys_.front().x) return keys_.front().y;
    // Keys must be in ascending station order. Two keys at one station make a step: the strict
    // comparison skips the zero-width interval, and the later key's value holds from there.
    for (size_t i = 0; i + 1 < keys_.size(); ++i)
        if (s < keys_[i + 1].x) {
            float t = smoothstep(keys_[i].x, keys_[i + 1].x, s);
            return keys_[i].y + (keys_[i + 1].y - keys_[i].y) * t;
        }
    return keys_.back().y;
}

Banking::Banking(const CentreLine& line, float metresPerRadian, float maxSlope, float window,
                 const std::vector<sr::Vec2>& levelAt, float levelReach) {
    const int n = static_cast<int>(std::ceil(line.length())) + 1;
    slope_.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const float s = static_cast<float>(i);
        // Wrapping keeps a bend across the 0/360 seam small: from 350 to 10 degrees the raw
        // difference is -340, which becomes +20. The window must therefore span less than a half
        // turn of road.
        const float turn = wrapPi((line.headingAt(s + window) - line.headingAt(s - window)) * kPi / 180.0f);
        // Near the ends the window is cut off by the line, so the turn is divided by the metres
        // really covered.
        const float span = std::min(line.length(), s + window) - std::max(0.0f, s - window);
        float k = span > 1.0f ? turn / span : 0.0f;  // 1/m, positive turning right
        float v = std::clamp(k * metresPerRadian, -maxSlope, maxSlope);
        // Level stretches (x..y stations), eased in and out over levelReach.
        for (sr::Vec2 r : levelAt) {
            float d = std::max(r.x - s, s - r.y);  // <= 0 inside
            v *= smoothstep(0.0f, levelReach, d);
        }
        slope_[static_cast<size_t>(i)] = v;
    }
}

float Banking::at(float s) const {
    if (slope_.empty()) return 0.0f;
    float f = std::clamp(s, 0.0f, static_cast<float>(slope_.size() - 1));
    size_t i = static_cast<size_t>(f);
    // At the last entry j equals i, which keeps the read inside the table.
    size_t j = std::min(i + 1, slope_.size() - 1);
    float t = f - static_cast<float>(i);
    return slope_[i] + (slope_[j] - slope_[i]) * t;
}

float sideOffset(const CentreLine& line, sr::Vec2 p, float s) {
    sr::Vec2 c = line.at(s), r = rightOf(line.headingAt(s));
    return (p.x - c.x) * r.x + (p.y - c.y) * r.y;
}

void addPalisade(sr::Mesh& mesh, sr::Vec3 a, sr::Vec3 b, float height, float thick, sr::Color wood,
                 const HeightFn& ground, unsigned seed) {
    const sr::Vec3 ab = b - a;
    const float len = std::hypot(ab.x, ab.z);
    if (len < 0.1f) return;
    const float yaw = std::atan2(ab.x, ab.z) * 180.0f / kPi;
    const sr::Quat turn = sr::Quat::euler(0, yaw, 0);
    // Rounding down keeps the spacing at 1.1 thicknesses or more: 10 m of 0.3 m logs gives 30.
    const int logs = std::max(1, static_cast<int>(len / (thick * 1.1f)));
    for (int i = 0; i < logs; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const float jitter = static_cast<float>(seed >> 8 & 0xff) / 255.0f;  // 0..1
        const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(logs);
        const float x = a.x + ab.x * t, z = a.z + ab.z * t;
        const float y = ground(x, z) - 0.4f;  // sunk a little into the ground
        const float h = height * (0.85f + 0.3f * jitter);
        const sr::Color c{wood.r * (0.8f + 0.3f * jitter), wood.g * (0.8f + 0.3f * jitter),
                          wood.b * (0.8f + 0.3f * jitter), 1};
        // The spike takes the top 1.2 thicknesses, so `height` must be well above that or the
        // shaft shrinks to nothing.
        const float shaft = h - thick * 1.2f;
        shapes::addBox(mesh, {x, y + shaft * 0.5f, z}, {thick, shaft, thick}, c, turn);
        // The sharpened point: a four-sided spike on top of the shaft.
        const sr::Vec3 up{x, y + h, z};
        const float r = thick * 0.5f;
        sr::Vec3 q[4];
        const sr::Vec3 corners[4] = {{-r, 0, -r}, {r, 0, -r}, {r, 0, r}, {-r, 0, r}};
        for (int k = 0; k < 4; ++k) q[k] = sr::Vec3{x, y + shaft, z} + turn * corners[k];
        for (int k = 0; k < 4; ++k) shapes::addPolygon(mesh, {q[k], up, q[(k + 1) % 4]}, c);
    }
}

}  // namespace content::tracks

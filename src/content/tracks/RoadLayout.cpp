#include "content/tracks/RoadLayout.h"

#include <algorithm>
#include <cmath>

#include "content/tracks/TrackKit.h"
#include "platform/Log.h"

namespace content::tracks {
namespace {

float length(sr::Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
sr::Vec2 unit(sr::Vec2 v) {
    float l = length(v);
    return l > 1e-6f ? sr::Vec2{v.x / l, v.y / l} : sr::Vec2{0.0f, 1.0f};
}
float cross2(sr::Vec2 a, sr::Vec2 b) { return a.x * b.y - a.y * b.x; }

// Points from a to b (a included, b not) about `step` m apart.
void straight(std::vector<sr::Vec2>& out, sr::Vec2 a, sr::Vec2 b, float step) {
    float l = length(b - a);
    int n = std::max(1, static_cast<int>(std::ceil(l / step)));
    for (int i = 0; i < n; ++i) out.push_back(a + (b - a) * (static_cast<float>(i) / static_cast<float>(n)));
}

}  // namespace

RoadPlan::RoadPlan(const std::vector<PlanCorner>& plan) {
    if (plan.size() < 2) return;
    auto addStraight = [this](sr::Vec2 a, sr::Vec2 b) {
        if (length(b - a) < 1e-3f) return;  // a bend that took the whole straight
        Piece s;
        s.a = a, s.b = b;
        s.lo = {std::min(a.x, b.x), std::min(a.y, b.y)};
        s.hi = {std::max(a.x, b.x), std::max(a.y, b.y)};
        pieces_.push_back(s);
    };
    sr::Vec2 from = plan.front().at;  // where the current straight begins
    for (size_t i = 1; i + 1 < plan.size(); ++i) {
        sr::Vec2 p = plan[i].at;
        sr::Vec2 a = unit(p - plan[i - 1].at), b = unit(plan[i + 1].at - p);
        float turn = std::atan2(cross2(a, b), a.x * b.x + a.y * b.y);  // signed, rad
        float r = plan[i].radius;
        float t = r * std::tan(std::fabs(turn) * 0.5f);
        // The arc may use what is left of the straight in and half the straight out
        // (all of it when the road ends there).
        float out = length(plan[i + 1].at - p) * (i + 2 == plan.size() ? 1.0f : 0.5f);
        float room = std::min(length(p - from), out);
        if (t > room * 1.001f + 1e-3f) {
            sr::logLine("RoadLayout: the bend at corner " + std::to_string(i) + " does not fit; it is made tighter");
            t = room;
            r = t / std::max(1e-4f, std::tan(std::fabs(turn) * 0.5f));
        }
        sr::Vec2 t1 = p - a * t, t2 = p + b * t;
        addStraight(from, t1);
        if (std::fabs(turn) > 1e-4f && r > 0.0f) {
            Piece arc;
            arc.arc = true;
            arc.a = t1, arc.b = t2;
            // The centre lies to the side the road turns to.
            arc.centre = t1 + (turn > 0 ? sr::Vec2{-a.y, a.x} : sr::Vec2{a.y, -a.x}) * r;
            arc.radius = r;
            arc.sweep = turn;
            // The arc strays from its chord by at most its sagitta.
            float sag = r * (1.0f - std::cos(turn * 0.5f));
            arc.lo = sr::Vec2{std::min(t1.x, t2.x) - sag, std::min(t1.y, t2.y) - sag};
            arc.hi = sr::Vec2{std::max(t1.x, t2.x) + sag, std::max(t1.y, t2.y) + sag};
            pieces_.push_back(arc);
        }
        from = t2;
    }
    addStraight(from, plan.back().at);
}

std::vector<sr::Vec2> RoadPlan::points(float step) const {
    std::vector<sr::Vec2> out;
    for (const Piece& p : pieces_) {
        if (!p.arc) {
            straight(out, p.a, p.b, step);
            continue;
        }
        sr::Vec2 r0 = p.a - p.centre;
        int n = std::max(2, static_cast<int>(std::ceil(p.radius * std::fabs(p.sweep) / step)));
        for (int k = 0; k < n; ++k) {
            float ang = p.sweep * static_cast<float>(k) / static_cast<float>(n);
            float cs = std::cos(ang), sn = std::sin(ang);
            out.push_back(p.centre + sr::Vec2{r0.x * cs - r0.y * sn, r0.x * sn + r0.y * cs});
        }
    }
    if (!pieces_.empty()) out.push_back(pieces_.back().b);
    return out;
}

float RoadPlan::distance(sr::Vec2 p, float reach) const {
    float best = reach;
    for (const Piece& s : pieces_) {
        if (p.x < s.lo.x - best || p.x > s.hi.x + best || p.y < s.lo.y - best || p.y > s.hi.y + best) continue;
        float d;
        if (!s.arc) {
            sr::Vec2 ab = s.b - s.a, ap = p - s.a;
            float l = ab.x * ab.x + ab.y * ab.y;
            float t = l > 0.0f ? std::clamp((ap.x * ab.x + ap.y * ab.y) / l, 0.0f, 1.0f) : 0.0f;
            d = length(p - (s.a + ab * t));
        } else {
            // Within the arc's wedge (every bend is under a half turn): the distance
            // to the circle; outside it, to the nearer end.
            sr::Vec2 q = p - s.centre, r0 = s.a - s.centre, r1 = s.b - s.centre;
            float side = s.sweep > 0 ? 1.0f : -1.0f;
            if (cross2(r0, q) * side >= 0.0f && cross2(q, r1) * side >= 0.0f)
                d = std::fabs(length(q) - s.radius);
            else
                d = std::min(length(p - s.a), length(p - s.b));
        }
        best = std::min(best, d);
    }
    return best;
}

sr::Vec2 meetOfLines(sr::Vec2 a, float ha, sr::Vec2 b, float hb) {
    sr::Vec2 da = directionOf(ha), db = directionOf(hb);
    float d = cross2(da, db);
    if (std::fabs(d) < 1e-6f) return a;
    float s = cross2(b - a, db) / d;
    return a + da * s;
}

}  // namespace content::tracks

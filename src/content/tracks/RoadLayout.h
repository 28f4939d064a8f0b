#pragma once
// Helpers for courses laid out as straight roads joined by circular bends.
#include <vector>

#include "platform/Math.h"

namespace content::tracks {

// A corner of a road plan: the road runs straight from corner to corner and
// rounds each inner corner with an arc of `radius` m (the first and last
// corners are the road's ends; their radius is not used).
struct PlanCorner {
    sr::Vec2 at;
    float radius = 0.0f;
};

// The plan as straight pieces and arcs. Points along it, about `step` m apart,
// are control points for a CentreLine that follows it to within centimetres; its
// distance function is exact and cheap enough for every sample of a terrain.
// An arc that does not fit between its neighbours is made tighter, with a log line.
class RoadPlan {
public:
    explicit RoadPlan(const std::vector<PlanCorner>& plan);
    std::vector<sr::Vec2> points(float step = 4.0f) const;
    // Horizontal metres from p to the plan's line; `reach` when it is farther.
    float distance(sr::Vec2 p, float reach) const;

private:
    struct Piece {
        sr::Vec2 a, b;           // ends
        bool arc = false;
        sr::Vec2 centre{};       // arcs: centre, radius and signed sweep (rad; + turns left
        float radius = 0.0f;     //   seen from above, i.e. from +x toward +z)
        float sweep = 0.0f;
        sr::Vec2 lo{}, hi{};     // bounding box
    };
    std::vector<Piece> pieces_;
};

// Where two lines meet: the line through a along heading ha and the one through
// b along hb (degrees about y). Parallel lines give a.
sr::Vec2 meetOfLines(sr::Vec2 a, float ha, sr::Vec2 b, float hb);

}  // namespace content::tracks

#pragma once
// A field of distances to a course's centre line, made once by a track's
// maker for the painters and prop layouts that ask at every terrain sample.
#include <memory>
#include <vector>

#include "content/tracks/TrackKit.h"
#include "platform/Math.h"

namespace content::tracks {

// Distance to a centre line for a painter that asks at every terrain sample:
// a field of distances and stations on a grid of `cell` m, made once by
// sweeping every metre of the line over the nodes within `reach` of it, then
// read by interpolation. Much cheaper than an exact lookup per sample, and
// within a few centimetres of it.
class LineDistance {
public:
    LineDistance(std::shared_ptr<const CentreLine> line, sr::Vec2 size, float reach = 40.0f, float cell = 2.0f);
    // The distance from p to the line, capped at min(reach, the field's reach),
    // and the station of the nearest point (-1 at the cap).
    CentreLine::Nearest nearest(sr::Vec2 p, float reach) const;
    float operator()(sr::Vec2 p, float reach) const { return nearest(p, reach).distance; }
    const CentreLine& line() const { return *line_; }

private:
    std::shared_ptr<const CentreLine> line_;
    float reach_, cell_;
    int nx_, nz_;
    std::vector<float> distance_;  // per node, capped at reach_
    std::vector<float> station_;   // per node, -1 beyond reach_
};

}  // namespace content::tracks

#pragma once
// Shaping tools the Orcish track and the Stone-pit share on top of the track
// kit: a centre line laid through poses (point and heading), an elevation
// profile along it, the signed side offset from it, and crude wooden props.
#include <vector>

#include "content/tracks/TrackKit.h"
#include "platform/Render.h"

namespace content::tracks {

// A point the road passes and its heading there (degrees about y, 0 = +z).
struct Pose {
    float x, z, heading;
};

// Dense control points (about `step` m apart) along cubic Hermite pieces
// between successive poses, each tangent as long as its piece's chord: the
// road leaves every pose along its heading, so bends sit where the poses put
// them and nowhere else. Feed them to CentreLine.
std::vector<sr::Vec2> posePath(const std::vector<Pose>& poses, float step = 8.0f);

// A value keyed along the line: (station, value) pairs in station order,
// eased between keys (zero slope at each key; the steepest slope is 1.5 times
// the straight one). Before the first and after the last key: their values.
class Profile {
public:
    explicit Profile(std::vector<sr::Vec2> keys) : keys_(std::move(keys)) {}
    float at(float s) const;

private:
    std::vector<sr::Vec2> keys_;
};

// Per-metre table of a road's cross slope in its bends: positive where the
// line turns right (its left side is the outside and stands higher), at most
// `maxSlope`, from the curvature over +-`window` m, times `fade(s)` (0..1)
// where the road must stay level across.
class Banking {
public:
    Banking(const CentreLine& line, float metresPerRadian, float maxSlope, float window,
            const std::vector<sr::Vec2>& levelAt, float levelReach);
    float at(float s) const;

private:
    std::vector<float> slope_;
};

// The offset of p from the line's point at station s, m: positive to the
// right of the road's heading (heading + 90 degrees).
float sideOffset(const CentreLine& line, sr::Vec2 p, float s);

// A row of sharpened logs from a to b on the ground `groundY(x, z)`: `height`
// m tall, `thick` m across, close-set. Crude on purpose.
void addPalisade(sr::Mesh& mesh, sr::Vec3 a, sr::Vec3 b, float height, float thick, sr::Color wood,
                 const HeightFn& ground, unsigned seed);

}  // namespace content::tracks

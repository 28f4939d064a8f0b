#pragma once
// Tools shared by the six tracks made in code: a course's centre line, the
// terrain painter, the autopilot's route along the line, the checkpoints and
// the sun.
//
// "Local" below means terrain-local metres: x and z from the terrain's corner
// (its object's position), y above the terrain's base (normalized height 0).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/SceneObject.h"
#include "platform/Terrain.h"

namespace content::tracks {

// 0 below e0, 1 above e1, a smooth S between (zero slope at both ends).
float smoothstep(float e0, float e1, float x);
// Heading of a horizontal direction, degrees about y (0 = +z, 90 = +x).
float headingOf(sr::Vec2 direction);
// The unit direction of a heading.
sr::Vec2 directionOf(float headingDeg);
// The unit direction a right angle to the right of a heading (heading + 90).
sr::Vec2 rightOf(float headingDeg);

// A course's centre line: a Catmull-Rom curve through control points (local x,
// z), kept as a polyline of about 1 m steps. Station s is the arc length from
// the first control point.
class CentreLine {
public:
    explicit CentreLine(const std::vector<sr::Vec2>& controls);

    float length() const { return stations_.empty() ? 0.0f : stations_.back(); }
    sr::Vec2 at(float s) const;         // point at station s (clamped to the line)
    float headingAt(float s) const;     // degrees about y
    struct Nearest {
        float distance;  // m, horizontal; `reach` when nothing is nearer
        float s;         // station of the nearest point; -1 when nothing is within reach
    };
    // The nearest point of the line within `reach` m of p (a grid lookup: fast
    // enough for every sample of a terrain).
    Nearest nearest(sr::Vec2 p, float reach = 60.0f) const;
    const std::vector<sr::Vec2>& points() const { return points_; }

private:
    std::vector<sr::Vec2> points_;
    std::vector<float> stations_;
    // Segment indices bucketed on a square grid of kCell m.
    static constexpr float kCell = 16.0f;
    sr::Vec2 gridMin_{};
    int gridX_ = 0, gridZ_ = 0;
    std::vector<std::vector<int>> buckets_;
    void bucket();
};

// Control points that make the line pass through `at` along `headingDeg`: one
// `lead` m before it, the point itself and one `lead` m after it.
std::vector<sr::Vec2> through(sr::Vec2 at, float headingDeg, float lead = 12.0f);

// What the painter makes.
struct TerrainRecipe {
    sr::Vec2 size;              // m along x and z
    float heightRange = 40.0f;  // m from normalized 0 to 1
    int heightRes = 257;        // height samples per side
    int alphaRes = 256;         // weight-map cells per side
    // The look of each texture layer; layer 2 is the grip layer (the driven surface).
    std::vector<sr::GroundLook> looks;
};
// Local ground height at (x, z), m, 0..heightRange (clamped).
using HeightFn = std::function<float(float x, float z)>;
// Layer weights at (x, z): `w` holds looks.size() zeros on entry. The painter
// scales the weights to sum to 1 (all zero: layer 0).
using WeightFn = std::function<void(float x, float z, float* w)>;
std::shared_ptr<sr::TerrainData> paintTerrain(const TerrainRecipe& recipe, const HeightFn& height,
                                              const WeightFn& weights);

// Local points along the line from station s0 to s1 every `spacing` m, each at
// the ground's height: the autopilot's route.
std::vector<sr::Vec3> routeAlong(const CentreLine& line, const HeightFn& height, float s0, float s1,
                                 float spacing = 9.5f);

// A gate across the road: two posts, a banner with `lettering` hung high enough
// that no camera view reaches it, and a trigger volume named `volume` spanning
// `span` m of road from the ground to 6 m, 2 m deep. `centre` (on the ground)
// and `yaw` are local to `parent`.
sr::SceneObject& buildGate(sr::SceneObject& parent, const std::string& volume, const std::string& lettering,
                           sr::Vec3 centre, float yaw, sr::Color banner, float span = 16.0f);
// The metres from the ground to the banner's lower edge.
inline constexpr float kBannerBottom = 10.5f;

// The five checkpoint gates "Point1".."Point5" along the line, evenly spaced
// between the stations of the Start gate (sStart) and the Finish gate (sFinish).
void placeCheckpoints(sr::SceneObject& root, const CentreLine& line, const HeightFn& height, float sStart,
                      float sFinish, float span = 16.0f);

// The root of a track's terrain template: named `name`, tagged "Terrain",
// carrying the terrain (friction 0.8) with its edge walls and the five
// checkpoints along the line. The track adds its props and its sun.
sr::SceneObject& buildTrackRoot(sr::Scene& scene, const std::string& name, std::shared_ptr<sr::TerrainData> data,
                                const CentreLine& line, const HeightFn& height, float sStart, float sFinish);

// A directional light "Sun" under `root`: pitch and yaw in degrees.
void addSun(sr::SceneObject& root, float pitch, float yaw, sr::Color color, float intensity);

// The two gate templates the race component places on every track: "Start"
// and "Finish" volumes inside a red gate.
sr::Template startGateTemplate();
sr::Template finishGateTemplate();

}  // namespace content::tracks

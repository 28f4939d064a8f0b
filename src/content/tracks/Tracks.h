#pragma once
// The six tracks: their terrain templates (made in code, on first use, and
// kept), the gate templates, and what a test drive needs to know of each.
#include <memory>
#include <optional>
#include <vector>

#include "platform/Math.h"
#include "platform/Scene.h"
#include "platform/Terrain.h"

class Scenario;

namespace content::tracks {

// Where the garage drops the car (world), facing +z.
inline constexpr sr::Vec3 kCarDrop{-4.0f, 2.0f, 2.0f};

struct TrackCourse {
    // The terrain template: a root tagged "Terrain" carrying the terrain, its
    // edge walls, the checkpoints "Point1".."Point5", the props and the sun.
    sr::Template map;
    // The terrain's data, which map's copies share.
    std::shared_ptr<sr::TerrainData> terrain;
    // Local points about 10 m apart along the road's centre line, from the car's
    // drop point through the Start gate, the five checkpoints and the Finish
    // gate to some 25 m past it: the autopilot's route.
    std::vector<sr::Vec3> route;
    // Local point at the bottom of water deep enough to sink a car, if the track has one.
    std::optional<sr::Vec3> lakeBottom;
};

// Track k (0..5), made on first use (or taken from prepareTrack's worker,
// waiting for it if need be, and ending its head start) and kept. The game's
// thread only.
const TrackCourse& trackCourse(int k);
// Starts making track k's content on a worker thread, unless it is made or being
// made already, and what the backends make of its terrain (the collider, the
// drawn mesh: sr::prepareTerrain), again if a build has taken that since. Only
// data is made there (heights, weights, meshes, the route); the scene objects
// are made on the game's thread when the template is built. The worker holds
// back for a head start (0.6 s; less if trackCourse or finishPreparingTracks
// comes first), so that it does not run beside the frames that asked for it.
// The game's thread only; a value that is not a track is ignored.
void prepareTrack(int k);
// Waits for every track being made ahead: what the workers use must outlive them.
void finishPreparingTracks();
// Makes track k's content afresh, on any thread, sharing nothing with another
// call: what trackCourse keeps, and what prepareTrack makes ahead.
TrackCourse makeTrackCourse(int k);
// Its route in world coordinates, as the track stands at its catalogue position.
std::vector<sr::Vec3> worldRoute(int k);
// The car's drop point in track k's local coordinates, at the height the ground
// must have there: (-4, -terrain y, 2) less the terrain's corner.
sr::Vec3 carDropLocal(int k);
// The track's terrain corner (world) from the catalogue.
sr::Vec3 terrainCorner(int k);

// Gives the race component its eight templates: map0..map5, startGate, finishGate.
void assignTrackTemplates(Scenario& race);

}  // namespace content::tracks

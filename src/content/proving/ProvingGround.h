#pragma once
// The proving ground: not a shipped track, a test course. A 400 x 400 m terrain
// (tag "Terrain") with a paved strip on the grip layer along a gentle S-curve, a
// Start gate, checkpoints "Point1".."Point5" and a Finish gate as trigger volumes
// across the road, a water hollow beside the road (its bottom deeper than a car
// can survive) and a one-sided ramp off the racing line that rolls a car over.
#include <vector>

#include "platform/Engine.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"
#include "platform/Terrain.h"

namespace content {

struct ProvingGround {
    sr::SceneObject* root = nullptr;  // the terrain object; everything else hangs below it
    sr::Terrain* terrain = nullptr;   // its terrain component
    sr::Vec3 start;                   // m, world: drop point of the car, a little above the road before the Start gate
    float startYaw = 0.0f;            // degrees about y: the road's heading there
    // From the start through the Start gate, the five checkpoints and the Finish
    // gate to a little past it, world, along the road's centre line (about 10 m apart).
    std::vector<sr::Vec3> waypoints;
    float gripOffset = 0.0f;          // grip added everywhere (Scenario::resist); neutral here
    sr::Color trailColor{0.91f, 0.81f, 0.592f, 0.121f};  // skid trail colour: dry dust
    sr::Vec3 lakeCentre;              // m, world: the deepest point of the water hollow
    // The ramp and the hollow's size are in content/proving/Course.h.
};

// Builds the proving ground into the engine's scene.
ProvingGround buildProvingGround(sr::Engine& engine);

}  // namespace content

#pragma once
// Invisible walls round a terrain, so that no car leaves it however it comes at
// the edge: flat out, reversing, or launched off a bank. Every course (the
// proving ground, the tracks) puts them round its terrain.
#include "platform/SceneObject.h"
#include "platform/Terrain.h"

namespace content {

// How far the walls reach, m.
inline constexpr float kEdgeWallThickness = 20.0f;  // a car would need 500 m/s to cross half of it in one 0.02 s step
inline constexpr float kEdgeWallAbove = 250.0f;     // above the terrain's top: higher than any jump goes
inline constexpr float kEdgeWallBelow = 20.0f;      // below its base: no gap under the lowest edge

// Four static box colliders ("EdgeWallW", "EdgeWallE", "EdgeWallS", "EdgeWallN")
// under the terrain's object, their inner faces on the terrain rectangle's edges
// and their ends overlapping at the corners. No renderer: nothing is drawn.
// Returns the holder object "EdgeWalls"; null (with a content-error line) when
// the terrain has no data to take the size from.
sr::SceneObject* buildEdgeWalls(sr::Terrain& terrain);

}  // namespace content

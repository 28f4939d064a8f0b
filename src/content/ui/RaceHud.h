#pragma once
// The race display (timer, screen message) and the finish panel, under the canvas.
namespace sr {
class SceneObject;
}
class Scenario;

namespace content {

// Builds the objects and assigns them to the race component's references.
void buildRaceHud(sr::SceneObject& canvas, Scenario& scenario);

}  // namespace content

#pragma once
// The game camera "Main Camera" with its rig component.
namespace sr {
class Scene;
class SceneObject;
}  // namespace sr
class CamMove;

namespace content {

// Creates "Main Camera" with CamMove, and CamClearance keeping its chase views
// out of solid scenery; `scriptObject` carries the garage the rig asks for a car.
// The needle and the mode label are assigned by the controls' builder.
CamMove& buildCameraRig(sr::Scene& scene, sr::SceneObject& scriptObject);

}  // namespace content

#pragma once
// The sun every outdoor scene and the garage's switched-off daylight share: a
// directional light with soft, high-resolution shadows.
#include <string>

#include "platform/Math.h"
#include "platform/SceneObject.h"

namespace content {

// A directional light named `name` (under `parent`, or at the top of the scene),
// turned to `pitch` and `yaw` degrees, of `color` and `intensity`.
sr::SceneObject& buildSun(sr::Scene& scene, const std::string& name, sr::SceneObject* parent, float pitch, float yaw,
                          sr::Color color, float intensity);

}  // namespace content

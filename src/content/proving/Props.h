#pragma once
// The proving ground's props: gates with trigger volumes and lettering, the
// roll-over ramp, the water surface and the sun.
#include <string>

#include "platform/Math.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"

namespace content::proving {

// A gate across the road at `centre` (on the ground) facing along `yaw`: two
// posts, a banner with `lettering` hung as high as the tracks' banners
// (tracks::kBannerBottom), and a trigger volume named `name` that spans the road
// from the ground to 6 m, 2 m deep.
sr::SceneObject& buildGate(sr::SceneObject& parent, const std::string& name, const std::string& lettering,
                           sr::Vec3 centre, float yaw, sr::Color banner);

// A wedge ramp whose foot is at `foot` (its centre line), rising along `yaw`.
sr::SceneObject& buildRamp(sr::SceneObject& parent, sr::Vec3 foot, float yaw);

// A flat translucent disc at world height y.
sr::SceneObject& buildWater(sr::SceneObject& parent, sr::Vec3 centre, float radius);

// Block letters (5 x 7 cells of `cell` metres) for `text` in the x-y plane,
// centred on the origin, facing -z (toward a driver coming along +z).
void addLettering(sr::Mesh& mesh, const std::string& text, float cell, float depth, sr::Color color);

}  // namespace content::proving

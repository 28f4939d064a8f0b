#pragma once
// The tuning controls of the garage's info panel: the suspension sliders, the
// axle selector, the steering-curve slider, the help buttons and the help panel.
namespace sr {
class SceneObject;
}

namespace content {

// Builds the tuning controls inside `area` (a UI rectangle the info panel keeps
// for them) and connects them to the tuning component on `scriptObject`.
void buildTuningControls(sr::SceneObject& area, sr::SceneObject& scriptObject);

}  // namespace content

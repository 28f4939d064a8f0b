#pragma once
// The tuning controls of the garage's info panel: the suspension sliders, the
// axle selector, the steering-curve slider, the help buttons and the help panel.
//
// Named controls (scripts press them by name): "AxleDropdown", "SpringSlider",
// "DamperSlider", "TravelSlider", "SteeringCurveSlider", "SpringHelpButton",
// "DamperHelpButton", "TravelHelpButton", "SteeringCurveHelpButton" and, on the
// help panel "TuningHelpPanel", "TuningHelpClose". Texts: "TuningTitle",
// "SpringLabel", "SpringValue", "DamperLabel", "DamperValue", "TravelLabel",
// "TravelValue", "SteeringCurveLabel", "SteeringCurveLinear", "SteeringCurveLog",
// "TuningHelpText".
#include "platform/Math.h"

namespace sr {
class SceneObject;
}

namespace content {

// Canvas units the controls need: they are laid out from the area's top edge
// down and stretch with its width; the help panel covers the whole area.
inline constexpr sr::Vec2 kTuningAreaMinSize{680, 540};

// Builds the tuning controls inside `area` (a UI rectangle the info panel keeps
// for them) and connects them to the tuning component on `scriptObject`, which
// must already carry it.
void buildTuningControls(sr::SceneObject& area, sr::SceneObject& scriptObject);

}  // namespace content

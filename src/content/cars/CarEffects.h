#pragma once
// The particle effects a car carries or leaves behind: the skid-trail template
// (prefSled), the splash template (vsplesk) and the dust its rear wheels kick up
// (the fog emitters). CarMove sets their limits, emission and colours as it drives.
#include "platform/Effects.h"
#include "platform/Scene.h"

namespace content {

// Tyre tracks: particles that lie where they are dropped and fade slowly. CarMove
// attaches two copies to the car and sets their limit and emission per metre.
sr::Template skidTemplate();

// The splash of a car falling into water: a burst of spray that has died down
// within the 5 s after which CarMove removes it.
sr::Template splashTemplate();

// Dust behind a rear wheel; CarMove sets its limit from the speed.
void setUpFog(sr::Particles& fog);

}  // namespace content

#pragma once
// The six car templates. A copy is a complete car: a Body with its chassis boxes,
// the wheel mounts "wheels/FL", "wheels/FR", "wheels/BL", "wheels/BR" with their
// wheel colliders, the visible wheels under "visuals", the centre-of-mass marker
// "center", two brake lights, the engine, starter, rolling-noise and splash audio
// objects, two fog emitters, and a CarMove with every reference assigned. Whoever
// places a copy renames it "player" and sets Garage::numCarGame to its number
// before its first frame (CarMove reads its per-car values from it).
#include "platform/Scene.h"

namespace content {

// The template of car n (1..6), named "Car1".."Car6". Any other n is logged and
// gives car 1.
sr::Template carTemplate(int n);

// Height of car n's origin above flat ground at rest, m (car 1's for a bad n).
float carRestHeight(int n);

}  // namespace content

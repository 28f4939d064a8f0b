#pragma once
// The axle-list car body: a test car for CarController1, not one the player can
// choose. A 1000 kg box chassis on a front steering axle and a rear driven axle
// ("wheels/FL", "FR", "BL", "BR", each wheel object with its visible model as
// its one child "model"), a centre-of-mass marker, one brake light "stopFar",
// and the engine and starter audio objects with synthesised clips.
#include "platform/Audio.h"
#include "platform/Scene.h"

namespace content {

// With radius 0.38 and half the 0.3 m travel taken at rest, the body origin
// rests this far above flat ground (m).
constexpr float kAxleCarRestHeight = 0.38f;

// Copies are named "AxleCar (copy)"; nothing is created until the next frame, so
// a test may still change the controller's axles and scales.
sr::Template axleCar();

// The car's synthesised sounds: a seamless engine loop and a starter that cranks
// for about as long as the controller lets it play.
sr::ClipRef axleCarEngineLoop();
sr::ClipRef axleCarStarter();

}  // namespace content

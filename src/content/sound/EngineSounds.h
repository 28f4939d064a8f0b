#pragma once
// The engine voices behind the cars' engine loops and starters (CarSounds.h
// hands them out as clips). Voice 1 is a rough four-cylinder, 2 a deep V8
// burble, 3 a high, buzzy two-stroke single.
#include <vector>

namespace content::engines {

constexpr float kLoopSeconds = 2.0f;

// A seamless loop of the voice at its middle revs (pitch 1), kLoopSeconds long.
std::vector<float> loopSamples(int voice);

// The starter of the voice: the starter motor cranks against compression, the
// engine catches, flares and settles at the idle the loop plays at pitch 0.5.
std::vector<float> starterSamples(int voice);

// Length of the voice's starter, s.
float starterSeconds(int voice);

}  // namespace content::engines

#pragma once
// The cars' synthesised sounds: mono float clips at 44.1 kHz, the same samples
// on every run (fixed seeds). Built once and shared.
//
// CarMove picks them by car number: car 1 uses engine and starter 1, cars 2, 4
// and 6 use 2, cars 3 and 5 use 3. The engine loops are made to sound right at
// pitch 1 and are played from 0.5 (idle) to 2.0 (flat out).
#include "platform/Audio.h"

namespace content {

constexpr int kCarSoundRate = 44100;  // Hz

// Seamless engine loops (the last sample runs into the first):
//   1: a rough, uneven four-cylinder;
//   2: a deep V8 burble, lumpy firing;
//   3: a high, buzzy two-stroke.
// Any other n gives loop 1.
sr::ClipRef engineLoop(int n);

// Starters, 1.35 s (1.55 s for starter 3, whose cars wait longer for the loop):
// the starter motor cranks against compression, the engine catches and
// runs up to idle in that engine's voice. Any other n gives starter 1.
sr::ClipRef starterClip(int n);

// Tyre roar: band-limited noise with a slow rumble, a seamless loop.
sr::ClipRef rollingNoise();

// A car hitting water: a thump, a rush of spray, bubbling as it settles; about 2 s.
sr::ClipRef splashClip();

}  // namespace content

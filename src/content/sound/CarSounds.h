#pragma once
// The cars' synthesised sounds: mono clips at 44.1 kHz, kept 16-bit as the mixer
// plays them (sr::packClip), the same samples on every run (fixed seeds). Built
// once and shared.
//
// Each car has its own engine and starter, numbered as the cars are (1..6);
// EngineSounds.h says what each engine is. The engine loops are made to sound
// right at pitch 1 and are played from 0.5 (idle) to 2.0 (flat out).
#include "platform/Audio.h"

namespace content {

constexpr int kCarSoundRate = 44100;  // Hz

// Car n's engine loop, seamless (the last sample runs into the first). Any
// other n gives car 1's.
sr::ClipRef engineLoop(int n);

// Car n's starter, 1.35 s (1.55 s for cars 3 and 5, which wait longer for the
// loop): the engine is started and runs up to idle in its own voice. Any other
// n gives car 1's.
sr::ClipRef starterClip(int n);

// Tyres on dirt: a low roar, the hiss of grit and the crunch of pebbles, a
// seamless loop.
sr::ClipRef rollingNoise();

// A car hitting water: a thump, a rush of spray, bubbling as it settles; about 2 s.
sr::ClipRef splashClip();

}  // namespace content

#pragma once
// The six engine voices behind the cars' engine loops and starters (CarSounds.h
// hands them out as clips), one per car, each what that car carries:
//   1 the couch roadster: a tired inline four with a holed silencer, raspy;
//   2 the milk-can truck: a slow, smooth old inline six up a tall stack;
//   3 the hot rod: a blown cross-plane V8, lumpy cam and blower whine;
//   4 the tractor wreck: a two-cylinder diesel, thumping and knocking;
//   5 the alchemist's apparatus: a double-acting twin steam engine, chuffing;
//   6 the buggy: an air-cooled flat four out in the open, its fan whirring.
#include <vector>

namespace content::engines {

constexpr int kVoices = 6;
constexpr float kLoopSeconds = 2.0f;

// What a voice is, for the clips and for anyone measuring them.
struct EngineFacts {
    int cylinders;        // firings (or steam exhausts) per engine cycle
    int revsPerCycle;     // 2 for a four-stroke, 1 for a two-stroke or steam engine
    float idleRpm;        // crankshaft rev/min at idle: the loop played at pitch 0.5
};
// Voice n (1..6; any other n gives voice 1).
EngineFacts facts(int voice);

// A seamless loop of the voice at twice its idle revs (pitch 1), kLoopSeconds
// long; the cars play it from pitch 0.5 (idle) to 2.0 (flat out). Every voice
// is levelled to the same A-weighted loudness, idle and flat out taken together.
std::vector<float> loopSamples(int voice);

// The starter of the voice: the starter motor cranks against compression (the
// steam engine blows its whistle and opens its regulator instead), the engine
// catches, flares and settles at the idle the loop plays at pitch 0.5, as loud
// as that loop heard at the car's volumes.
std::vector<float> starterSamples(int voice);

// Length of the voice's starter, s: a little past the moment the car swaps in
// the loop (1.3 s, or 1.5 s for cars 3 and 5).
float starterSeconds(int voice);

}  // namespace content::engines

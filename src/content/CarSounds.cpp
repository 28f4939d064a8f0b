/*
 * Each kind of car sound is one silent clip of 4410 zero samples, built on the first call and
 * shared by later calls, whatever the car number `n`.
 */
#include "content/CarSounds.h"

#include <memory>

namespace content {
namespace {
sr::ClipRef silent(const char* name) {
    auto c = std::make_shared<sr::AudioClip>();
    c->name = name;
    c->samples.assign(4410, 0.0f);
    return c;
}
}  // namespace
sr::ClipRef engineLoop(int n) { static auto c = silent("engine"); return c; }
sr::ClipRef starterClip(int n) { static auto c = silent("starter"); return c; }
sr::ClipRef rollingNoise() { static auto c = silent("shum"); return c; }
sr::ClipRef splashClip() { static auto c = silent("splash"); return c; }
}  // namespace content

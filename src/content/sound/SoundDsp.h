#pragma once
// Small signal tools for the game's synthesised sounds: a seeded noise source,
// biquad filters (the usual cookbook forms), pulse rendering that can wrap round
// a loop, loop-aware filtering and normalising. Samples are mono floats.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Audio.h"

#include "platform/Math.h"

namespace content::dsp {

constexpr int kRate = 44100;  // Hz

// xorshift32: the same numbers for the same seed on every machine.
struct Noise {
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed ? seed : 0x1234567u) {}
    float unit() {  // 0..1
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
    float bipolar() { return 2.0f * unit() - 1.0f; }  // -1..1
};

struct Biquad {
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    float run(float x) {
        float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
    static Biquad make(float b0, float b1, float b2, float a0, float a1, float a2) {
        Biquad f;
        f.b0 = b0 / a0;
        f.b1 = b1 / a0;
        f.b2 = b2 / a0;
        f.a1 = a1 / a0;
        f.a2 = a2 / a0;
        return f;
    }
    static Biquad lowpass(float hz, float q = 0.7071f) {
        float w = 2.0f * sr::kPi * hz / kRate, c = std::cos(w), al = std::sin(w) / (2.0f * q);
        return make((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + al, -2 * c, 1 - al);
    }
    static Biquad highpass(float hz, float q = 0.7071f) {
        float w = 2.0f * sr::kPi * hz / kRate, c = std::cos(w), al = std::sin(w) / (2.0f * q);
        return make((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + al, -2 * c, 1 - al);
    }
    // Unity gain at the centre.
    static Biquad bandpass(float hz, float q) {
        float w = 2.0f * sr::kPi * hz / kRate, c = std::cos(w), al = std::sin(w) / (2.0f * q);
        return make(al, 0, -al, 1 + al, -2 * c, 1 - al);
    }
};

// Runs `f` over a clip that repeats: one pass warms the filter up on the loop
// itself, so the real pass starts in the state the loop's end leaves, and the
// seam carries no jump.
inline void filterLoop(std::vector<float>& x, Biquad f) {
    for (float v : x) f.run(v);
    for (float& v : x) v = f.run(v);
}

// Runs `f` over a one-shot clip from silence.
inline void filterOnce(std::vector<float>& x, Biquad f) {
    for (float& v : x) v = f.run(v);
}

// A decaying burst at time t (s): a tone and noise under an attack of ~0.5 ms and
// an exponential tail of `decay` s. With `wrap` the tail runs on from the start.
inline void addPulse(std::vector<float>& buf, double t, float amp, float decay, float toneHz, float noiseMix,
                     Noise& noise, bool wrap) {
    const int n = static_cast<int>(buf.size());
    if (n == 0) return;
    const int start = static_cast<int>(std::floor(t * kRate));
    const int len = static_cast<int>(decay * 7.0f * kRate) + 1;
    for (int i = 0; i < len; ++i) {
        int at = start + i;
        if (wrap) at = ((at % n) + n) % n;
        else if (at < 0 || at >= n) continue;
        float tau = static_cast<float>(i) / kRate;
        float env = amp * std::exp(-tau / decay) * std::min(1.0f, tau / 0.0005f);
        float tone = std::sin(2.0f * sr::kPi * toneHz * tau);
        buf[at] += env * ((1.0f - noiseMix) * tone + noiseMix * noise.bipolar());
    }
}

inline void normalise(std::vector<float>& x, float peak) {
    float m = 0.0f;
    for (float v : x) m = std::max(m, std::fabs(v));
    if (m > 0.0f)
        for (float& v : x) v *= peak / m;
}

// A silent clip of `seconds` at the mixer's rate, to be written into.
inline std::shared_ptr<sr::AudioClip> blank(const char* name, float seconds, int rate = kRate) {
    auto c = std::make_shared<sr::AudioClip>();
    c->name = name;
    c->sampleRate = rate;
    c->samples.assign(static_cast<size_t>(seconds * static_cast<float>(rate)), 0.0f);
    return c;
}

// Removes any standing offset (filters and pulses leave a little).
inline void removeOffset(std::vector<float>& x) {
    if (x.empty()) return;
    double sum = 0.0;
    for (float v : x) sum += v;
    float mean = static_cast<float>(sum / static_cast<double>(x.size()));
    for (float& v : x) v -= mean;
}

}  // namespace content::dsp

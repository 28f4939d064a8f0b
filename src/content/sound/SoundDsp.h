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

// Runs `f` over a clip that repeats: a pass over the loop's last quarter second
// warms the filter up (long enough for any filter here to forget its start), so
// the real pass starts in the state the loop's end leaves, and the seam carries
// no jump.
inline void filterLoop(std::vector<float>& x, Biquad f) {
    const size_t warm = std::min(x.size(), static_cast<size_t>(kRate / 4));
    for (size_t i = x.size() - warm; i < x.size(); ++i) f.run(x[i]);
    for (float& v : x) v = f.run(v);
}

// Runs `f` over a one-shot clip from silence.
inline void filterOnce(std::vector<float>& x, Biquad f) {
    for (float& v : x) v = f.run(v);
}

// A decaying burst at time t (s): a tone and noise under an attack of `attack` s
// and an exponential tail of `decay` s. With `wrap` the tail runs on from the start.
// The tail and the tone run as recurrences (a decay factor and a turning phasor):
// engines fire hundreds of these a second, and this keeps making them cheap.
inline void addPulse(std::vector<float>& buf, double t, float amp, float decay, float toneHz, float noiseMix,
                     Noise& noise, bool wrap, float attack = 0.0005f) {
    const int n = static_cast<int>(buf.size());
    if (n == 0) return;
    const int start = static_cast<int>(std::floor(t * kRate));
    const int len = static_cast<int>(decay * 7.0f * kRate) + 1;
    const float fall = std::exp(-1.0f / (decay * kRate));
    const float w = 2.0f * sr::kPi * toneHz / kRate, cw = std::cos(w), sw = std::sin(w);
    const float rise = 1.0f / (attack * kRate), tone = 1.0f - noiseMix;
    float env = amp, re = 1.0f, im = 0.0f;  // im: the tone, sin(w i)
    int at = wrap ? ((start % n) + n) % n : start;
    for (int i = 0; i < len; ++i, ++at) {
        if (wrap && at == n) at = 0;
        float e = env * std::min(1.0f, static_cast<float>(i) * rise);
        float nz = noise.bipolar();
        if (at >= 0 && at < n) buf[static_cast<size_t>(at)] += e * (tone * im + noiseMix * nz);
        env *= fall;
        float r2 = re * cw - im * sw;
        im = re * sw + im * cw;
        re = r2;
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

// The signal as an ear weighs it (the A-weighting curve, two biquads' worth:
// -30 dB at 50 Hz, -11 dB at 200 Hz, level from 1 to 5 kHz), for a clip played
// back at `pitch`: what sits at f in the clip is heard at f x pitch.
inline std::vector<float> aWeighted(const std::vector<float>& x, float pitch = 1.0f) {
    std::vector<float> y = x;
    filterOnce(y, Biquad::highpass(20.6f / pitch, 0.5f));
    filterOnce(y, Biquad::highpass(282.0f / pitch, 0.333f));  // the poles at 108 and 738 Hz
    float top = 12194.0f / pitch;
    if (top < 0.45f * kRate) filterOnce(y, Biquad::lowpass(top, 0.5f));
    return y;
}

inline float rms(const std::vector<float>& x) {
    double e = 0.0;
    for (float v : x) e += static_cast<double>(v) * v;
    return x.empty() ? 0.0f : static_cast<float>(std::sqrt(e / static_cast<double>(x.size())));
}

// A-weighted rms of a clip played back at `pitch` (relative units: the same
// for every clip, so levels compare).
inline float loudness(const std::vector<float>& x, float pitch = 1.0f) { return rms(aWeighted(x, pitch)); }

// Leaves samples below `knee` alone and bends those above smoothly towards
// `ceiling`: the odd peak of a pulse train tamed without a hard clip.
inline void softLimit(std::vector<float>& x, float knee, float ceiling) {
    const float room = ceiling - knee;
    for (float& v : x) {
        float a = std::fabs(v);
        if (a > knee) v = std::copysign(knee + room * std::tanh((a - knee) / room), v);
    }
}

}  // namespace content::dsp

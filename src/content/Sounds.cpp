/*
 * Synthesises the interface, finish and brake sounds as arithmetic on float samples. Each public
 * function gets a zeroed clip from `blank`, writes or adds its waves into it and scales it with
 * `normalise` last, because the summed waves have no fixed peak until then. Nothing is cached
 * here, so every call computes a new clip; the noise seeds are constants, so repeated calls give
 * the same samples.
 */
#include "content/Sounds.h"

#include <cmath>
#include <cstdint>

#include "platform/Math.h"

namespace content::sounds {
namespace {

constexpr int kRate = 22050;  // Hz; plenty for interface sounds

std::shared_ptr<sr::AudioClip> blank(const char* name, float seconds) {
    auto c = std::make_shared<sr::AudioClip>();
    c->name = name;
    c->sampleRate = kRate;
    c->samples.assign(static_cast<size_t>(seconds * kRate), 0.0f);
    return c;
}

// A struck bell: a few inharmonic partials with exponential decay.
void addBell(sr::AudioClip& c, float start, float freq, float gain) {
    // Each row holds a frequency ratio, a gain and a decay rate per second; for a 1320 Hz bell the
    // second row sounds at about 3643 Hz.
    const float partials[][3] = {{1.0f, 1.0f, 3.0f}, {2.76f, 0.5f, 5.0f}, {5.40f, 0.25f, 8.0f}, {0.5f, 0.3f, 2.0f}};
    size_t s0 = static_cast<size_t>(start * kRate);
    for (size_t i = s0; i < c.samples.size(); ++i) {
        float t = static_cast<float>(i - s0) / kRate;
        float v = 0;
        for (auto& p : partials) v += p[1] * std::exp(-p[2] * t) * std::sin(2 * sr::kPi * freq * p[0] * t);
        // The gain climbs from 0 to full in 1/400 s, about 55 samples, which softens the onset.
        float attack = std::min(1.0f, t * 400.0f);
        c.samples[i] += gain * attack * v * 0.5f;
    }
}

void normalise(sr::AudioClip& c, float peak) {
    float m = 0;
    for (float s : c.samples) m = std::max(m, std::fabs(s));
    // An all-zero clip stays as it is, which avoids a division by zero.
    if (m > 0)
        for (float& s : c.samples) s *= peak / m;
}

}  // namespace

sr::ClipRef click() {
    auto c = blank("click", 0.04f);
    uint32_t noise = 12345;
    for (size_t i = 0; i < c->samples.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        noise = noise * 1664525u + 1013904223u;
        // The top 24 bits, 0 to 16777215, are mapped to the range from -1 to just below 1.
        float n = (static_cast<float>(noise >> 8) / 8388608.0f) - 1.0f;
        c->samples[i] = std::exp(-t * 180.0f) * (0.6f * std::sin(2 * sr::kPi * 1800 * t) + 0.4f * n);
    }
    normalise(*c, 0.8f);
    return c;
}

sr::ClipRef bells() {
    auto c = blank("bells", 1.2f);
    addBell(*c, 0.0f, 1320.0f, 1.0f);
    addBell(*c, 0.12f, 1760.0f, 0.9f);
    normalise(*c, 0.8f);
    return c;
}

sr::ClipRef bellOne() {
    auto c = blank("bellsOne", 0.9f);
    addBell(*c, 0.0f, 1100.0f, 1.0f);
    normalise(*c, 0.8f);
    return c;
}

sr::ClipRef blues() {
    // E, G, A, Bb, A, G, E: a blues-scale lick, each note gliding up from below.
    const float notes[] = {329.6f, 392.0f, 440.0f, 466.2f, 440.0f, 392.0f, 329.6f};
    const float len = 0.22f;
    auto c = blank("blues", len * 7 + 0.6f);
    for (int n = 0; n < 7; ++n) {
        size_t s0 = static_cast<size_t>(n * len * kRate);
        float dur = n == 6 ? len + 0.6f : len;
        // Phase is accumulated per sample because the pitch moves within a note; the harmonics,
        // taken from the same phase, follow the glide.
        double phase = 0;
        for (size_t i = s0; i < s0 + static_cast<size_t>(dur * kRate) && i < c->samples.size(); ++i) {
            float t = static_cast<float>(i - s0) / kRate;
            float f = notes[n] * (1.0f - 0.06f * std::exp(-t * 30.0f));  // slide into the note
            phase += 2 * sr::kPi * f / kRate;
            float env = std::min(1.0f, t * 60.0f) * std::exp(-t * 3.0f);
            float s = std::sin(phase) + 0.5f * std::sin(2 * phase) + 0.25f * std::sin(3 * phase);
            c->samples[i] += env * static_cast<float>(s);
        }
    }
    normalise(*c, 0.8f);
    return c;
}

sr::ClipRef brake() {
    auto c = blank("brake", 1.0f);
    uint32_t noise = 777;
    float lp = 0;
    for (size_t i = 0; i < c->samples.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        noise = noise * 1664525u + 1013904223u;
        float n = (static_cast<float>(noise >> 8) / 8388608.0f) - 1.0f;
        // A low-pass filter: each sample moves a fifth of the way to the new noise value, so 0.5
        // after 0 gives 0.1.
        lp += 0.2f * (n - lp);
        // A wavering squeal over road noise; a whole number of wobbles so the loop is seamless.
        float f = 2300.0f + 120.0f * std::sin(2 * sr::kPi * 6.0f * t);
        c->samples[i] = 0.5f * std::sin(2 * sr::kPi * f * t) + 0.5f * lp;
    }
    normalise(*c, 0.6f);
    return c;
}

}  // namespace content::sounds

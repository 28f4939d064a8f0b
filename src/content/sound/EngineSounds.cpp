// Engine voices: a train of exhaust pulses whose pattern repeats every engine
// cycle (two revolutions of a four-stroke, one of a two-stroke), with a little
// randomness in each firing's moment and strength, coloured by filters.
#include "content/sound/EngineSounds.h"

#include <cmath>
#include <functional>

#include "content/sound/SoundDsp.h"

namespace content::engines {
namespace {

using dsp::Biquad;
using dsp::kRate;
using dsp::Noise;

struct Voice {
    float cycleHz;                // engine cycles per second at pitch 1 (a whole number per loop)
    std::vector<float> fireAt;    // phases of the firings within a cycle, 0..1
    std::vector<float> fireAmp;   // and their strengths
    float jitterTime;             // spread of a firing's moment, share of the mean gap
    float jitterAmp;              // spread of its strength, share
    float weakChance;             // chance a firing comes out weak (lean or missed)
    float decay, toneHz, noiseMix;  // one exhaust pulse: tail (s), ring (Hz), share of noise
    float lowpassHz;              // exhaust and body colouring
    float bodyHz, bodyQ, bodyMix; // a resonance mixed in
    float buzz;                   // sawtooth at the firing rate mixed in
    float crankHz;                // compressions per second while the starter cranks
    float catchAt;                // s into the starter when the engine catches
    uint32_t seed;
};

const Voice& voice(int n) {
    static const Voice v[3] = {
        // 1: four cylinders at 1800 rpm (60 firings a second), one of them weak and uneven.
        {15.0f, {0.0f, 0.25f, 0.5f, 0.75f}, {1.0f, 0.8f, 1.05f, 0.6f}, 0.05f, 0.22f, 0.06f, 0.0045f, 150.0f, 0.55f,
         1300.0f, 260.0f, 2.0f, 0.5f, 0.0f, 8.5f, 0.62f, 0x51a7u},
        // 2: a cross-plane V8 at 1500 rpm: eight firings a cycle, the banks' uneven
        // pattern gives the lope.
        {12.5f, {0.0f, 0.11f, 0.25f, 0.39f, 0.5f, 0.625f, 0.76f, 0.87f},
         {1.2f, 0.4f, 0.9f, 1.4f, 0.45f, 1.0f, 0.6f, 0.5f}, 0.03f, 0.12f, 0.02f, 0.0055f, 65.0f, 0.5f, 700.0f,
         115.0f, 1.5f, 0.6f, 0.0f, 13.0f, 0.7f, 0xb8b8u},
        // 3: a two-stroke single at 6000 rpm: a firing every turn, ringing high, now
        // and then a stroke that does not fire.
        {100.0f, {0.0f}, {1.0f}, 0.03f, 0.2f, 0.1f, 0.0028f, 950.0f, 0.5f, 5200.0f, 2300.0f, 1.3f, 0.8f, 0.25f, 5.5f,
         0.85f, 0x2f2fu},
    };
    return v[(n >= 1 && n <= 3) ? n - 1 : 0];
}

// Firings from t0 to t1 (s) at the rate rate(t) (cycles/s), strength scale(t).
void fire(std::vector<float>& buf, const Voice& v, const std::function<float(double)>& rate,
          const std::function<float(double)>& scale, double t0, double t1, bool wrap, Noise& noise) {
    const int per = static_cast<int>(v.fireAt.size());
    double phase = 0.0;  // cycles since t0
    int next = 0;        // index of the next firing
    for (double t = t0; t < t1; t += 1.0 / kRate) {
        phase += rate(t) / kRate;
        while (static_cast<double>(next / per) + v.fireAt[next % per] <= phase) {
            int k = next % per;
            float gap = 1.0f / (std::max(rate(t), 1.0f) * per);
            double at = t + v.jitterTime * gap * noise.bipolar();
            float amp = v.fireAmp[k] * (1.0f + v.jitterAmp * noise.bipolar()) * scale(t);
            if (noise.unit() < v.weakChance) amp *= 0.25f;
            dsp::addPulse(buf, at, amp, v.decay, v.toneHz, v.noiseMix, noise, wrap);
            ++next;
        }
    }
}

// Sawtooth at the firing rate, from a running phase.
void addBuzz(std::vector<float>& buf, const Voice& v, const std::function<float(double)>& rate, double t0,
             const std::function<float(double)>& scale) {
    if (v.buzz <= 0.0f) return;
    double phase = 0.0;
    const float per = static_cast<float>(v.fireAt.size());
    for (size_t i = 0; i < buf.size(); ++i) {
        double t = t0 + static_cast<double>(i) / kRate;
        phase += rate(t) * per / kRate;
        phase -= std::floor(phase);
        buf[i] += v.buzz * scale(t) * static_cast<float>(2.0 * phase - 1.0);
    }
}

// The exhaust and body colouring, as a loop or from silence.
void colour(std::vector<float>& x, const Voice& v, bool loop) {
    std::vector<float> body = x;
    auto run = [&](std::vector<float>& s, Biquad f) { loop ? dsp::filterLoop(s, f) : dsp::filterOnce(s, f); };
    run(x, Biquad::lowpass(v.lowpassHz));
    run(x, Biquad::lowpass(v.lowpassHz * 1.3f));
    run(body, Biquad::bandpass(v.bodyHz, v.bodyQ));
    for (size_t i = 0; i < x.size(); ++i) x[i] += v.bodyMix * body[i];
    run(x, Biquad::highpass(25.0f));
}

}  // namespace

std::vector<float> loopSamples(int n) {
    const Voice& v = voice(n);
    std::vector<float> buf(static_cast<size_t>(kLoopSeconds * kRate), 0.0f);
    Noise noise(v.seed);
    auto rate = [&](double) { return v.cycleHz; };
    auto full = [](double) { return 1.0f; };
    fire(buf, v, rate, full, 0.0, kLoopSeconds, true, noise);
    addBuzz(buf, v, rate, 0.0, full);
    colour(buf, v, true);
    dsp::removeOffset(buf);
    dsp::normalise(buf, 0.85f);
    return buf;
}

// A little past the moment CarMove swaps in the engine loop (1.3 s, or 1.5 s for
// voice 3), so the starter never falls silent before it.
float starterSeconds(int n) { return n == 3 ? 1.55f : 1.35f; }

std::vector<float> starterSamples(int n) {
    const Voice& v = voice(n);
    const float len = starterSeconds(n), caught = v.catchAt;
    std::vector<float> buf(static_cast<size_t>(len * kRate), 0.0f);
    Noise noise(v.seed ^ 0x5eedu);

    // The starter motor: a geared whine that sags at every compression, and the
    // thud of the compressions themselves; it lets go just after the catch.
    Biquad grind = Biquad::bandpass(1800.0f, 2.0f), thud = Biquad::lowpass(260.0f);
    double whine = 0.0;
    for (size_t i = 0; i < buf.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float stroke = std::sin(sr::kPi * v.crankHz * t);
        float load = stroke * stroke * stroke * stroke;  // peaks at each compression
        float env = std::min(1.0f, t / 0.03f) * std::clamp(1.0f - (t - caught - 0.05f) / 0.12f, 0.0f, 1.0f);
        whine += 2.0 * sr::kPi * 190.0 * (1.0 - 0.22 * load) / kRate;
        float tone = 0.0f;
        for (int h = 1; h <= 5; ++h) tone += std::sin(static_cast<float>(h * whine)) / static_cast<float>(h);
        float n1 = noise.bipolar();
        buf[i] = env * ((0.12f + 0.16f * load) * tone + 0.3f * grind.run(n1) + 2.5f * load * thud.run(noise.bipolar()));
    }

    // The engine: from a stumble just after the catch, a flare above idle, then idle.
    const float idle = 0.5f * v.cycleHz;
    auto rate = [&](double t) {
        float s = static_cast<float>(t) - caught;
        float flare = 1.55f - 1.25f * std::exp(-s / 0.08f);       // 0.3 -> 1.55 x idle
        float settle = 1.0f + (flare - 1.0f) * std::exp(-std::max(0.0f, s - 0.22f) / 0.15f);
        return idle * settle;
    };
    auto strength = [&](double t) { return std::min(1.0f, 0.55f + 0.45f * (static_cast<float>(t) - caught) / 0.2f); };
    std::vector<float> engine(buf.size(), 0.0f);
    fire(engine, v, rate, strength, caught, len, false, noise);
    // The buzz runs from the catch on.
    std::vector<float> buzz(buf.size() - static_cast<size_t>(caught * kRate), 0.0f);
    addBuzz(buzz, v, rate, caught, strength);
    for (size_t i = 0; i < buzz.size(); ++i) engine[buf.size() - buzz.size() + i] += buzz[i];
    colour(engine, v, false);
    dsp::normalise(engine, 1.0f);
    dsp::normalise(buf, 0.6f);
    for (size_t i = 0; i < buf.size(); ++i) buf[i] += engine[i];

    // A short fade at the very end, where the engine loop takes over.
    dsp::removeOffset(buf);
    const size_t fade = kRate / 50;
    for (size_t i = 0; i < fade && i < buf.size(); ++i) buf[buf.size() - 1 - i] *= static_cast<float>(i) / fade;
    dsp::normalise(buf, 0.85f);
    return buf;
}

}  // namespace content::engines

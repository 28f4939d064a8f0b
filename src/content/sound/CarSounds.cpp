// The cars' clips: engines and starters from the engine voices, and the tyre
// roar and the splash made here. Each is built on first use and shared.
#include "content/sound/CarSounds.h"

#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "content/sound/EngineSounds.h"
#include "content/sound/SoundDsp.h"

namespace content {
namespace {

using dsp::Biquad;
using dsp::kRate;

sr::ClipRef clip(std::string name, std::vector<float> samples) {
    auto c = std::make_shared<sr::AudioClip>();
    c->name = std::move(name);
    c->sampleRate = kCarSoundRate;
    c->samples = std::move(samples);
    return sr::packClip(c);  // kept for the run: as the mixer plays it, at half the size
}

int voiceOf(int n) { return n >= 1 && n <= engines::kVoices ? n : 1; }

std::vector<float> tyreRoar() {
    // Tyres on dirt and gravel: a low roar of rubber on the ground, the hiss of
    // grit and the crunch of pebbles, hundreds a second, with a slow swell
    // (four per loop, so the loop closes on itself); filtered as a loop so the
    // seam does not show. The car plays it at a twelfth or less of full volume
    // even flat out, under an engine several times louder: the roar alone would
    // drown, so most of the sound sits above the engines, where the grit is.
    const float seconds = 3.0f;
    const size_t n = static_cast<size_t>(seconds * kRate);
    dsp::Noise noise(0x7a7eu);
    std::vector<float> roar(n), grit(n), crunch(n, 0.0f);
    for (float& v : roar) v = noise.bipolar();
    for (float& v : grit) v = noise.bipolar();
    dsp::filterLoop(roar, Biquad::lowpass(700.0f));
    dsp::filterLoop(roar, Biquad::lowpass(900.0f));
    dsp::filterLoop(grit, Biquad::highpass(3000.0f));
    dsp::filterLoop(grit, Biquad::lowpass(9000.0f));
    for (int k = 0; k < static_cast<int>(350.0f * seconds); ++k) {
        float a = 0.3f + 0.7f * noise.unit();
        dsp::addPulse(crunch, seconds * noise.unit(), a * a, 0.0004f + 0.0008f * noise.unit(), 3500.0f + 3500.0f * noise.unit(),
                      0.7f, noise, true, 0.0001f);
    }
    dsp::filterLoop(crunch, Biquad::highpass(2000.0f));
    const float r = dsp::rms(roar), g = dsp::rms(grit), c = dsp::rms(crunch);
    for (size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        float swell = 1.0f + 0.25f * std::sin(2.0f * sr::kPi * 4.0f * t / seconds) +
                      0.1f * std::sin(2.0f * sr::kPi * 11.0f * t / seconds);
        roar[i] = swell * (0.35f * roar[i] / r + 0.7f * grit[i] / g + 0.7f * crunch[i] / c);
    }
    dsp::removeOffset(roar);
    // As loud as a clip may be: rms 0.35, the rare peak bent under full scale.
    const float now = dsp::rms(roar);
    for (float& v : roar) v *= 0.35f / now;
    dsp::softLimit(roar, 0.6f, 0.95f);
    return roar;
}

std::vector<float> splash() {
    // A thump as the car meets the water, a rush of spray, then bubbles rising
    // ever more rarely as it sinks.
    const float seconds = 2.2f;
    std::vector<float> out(static_cast<size_t>(seconds * kRate), 0.0f);
    dsp::Noise noise(0x59a5u);
    Biquad spray = Biquad::highpass(900.0f), body = Biquad::lowpass(2500.0f);
    double thump = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        thump += 2.0 * sr::kPi * (40.0 + 90.0 * std::exp(-t / 0.05f)) / kRate;
        float low = std::sin(static_cast<float>(thump)) * std::exp(-t / 0.12f);
        float rush = body.run(spray.run(noise.bipolar())) * std::min(1.0f, t / 0.01f) * std::exp(-t / 0.35f);
        out[i] = 0.9f * low + 0.8f * rush;
    }
    // Bubbles: short rising chirps, 30 at first, thinning out.
    for (int b = 0; b < 40; ++b) {
        float start = 0.15f + 1.8f * std::pow(noise.unit(), 1.8f);
        float f0 = 300.0f + 900.0f * noise.unit(), dur = 0.02f + 0.03f * noise.unit();
        float amp = 0.25f * (1.0f - start / seconds);
        double ph = 0.0;
        for (int i = 0; i < static_cast<int>(dur * kRate); ++i) {
            size_t at = static_cast<size_t>(start * kRate) + static_cast<size_t>(i);
            if (at >= out.size()) break;
            float u = static_cast<float>(i) / (dur * kRate);
            ph += 2.0 * sr::kPi * f0 * (1.0f + 0.8f * u) / kRate;
            out[at] += amp * std::sin(static_cast<float>(ph)) * std::sin(sr::kPi * u);
        }
    }
    dsp::removeOffset(out);
    const size_t fade = kRate / 20;
    for (size_t i = 0; i < fade; ++i) out[out.size() - 1 - i] *= static_cast<float>(i) / fade;
    dsp::normalise(out, 0.9f);
    return out;
}

}  // namespace

// Each voice's loop and starter on its own, so that several threads can make
// them side by side; call_once makes a caller that comes while one is being
// made wait for it rather than make it again.
namespace {
struct Kept {
    std::once_flag once;
    sr::ClipRef clip;
};
Kept loops[engines::kVoices], starters[engines::kVoices];
}  // namespace

sr::ClipRef engineLoop(int n) {
    const int v = voiceOf(n);
    Kept& k = loops[v - 1];
    std::call_once(k.once, [&] { k.clip = clip("motorSound_" + std::to_string(v), engines::loopSamples(v)); });
    return k.clip;
}

sr::ClipRef starterClip(int n) {
    const int v = voiceOf(n);
    Kept& k = starters[v - 1];
    std::call_once(k.once, [&] {
        // The starter ends on the loop's idle level, which making the loop measures:
        // made (or waited for) first, it is not measured twice.
        (void)engineLoop(v);
        k.clip = clip("strt_" + std::to_string(v), engines::starterSamples(v));
    });
    return k.clip;
}

sr::ClipRef rollingNoise() {
    static const sr::ClipRef c = clip("shum", tyreRoar());
    return c;
}

sr::ClipRef splashClip() {
    static const sr::ClipRef c = clip("vsplSound", splash());
    return c;
}

}  // namespace content

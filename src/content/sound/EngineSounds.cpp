// Engine voices: a train of exhaust pulses whose pattern repeats every engine
// cycle (two revolutions of a four-stroke, one of a two-stroke or a steam
// engine), with a little randomness in each firing's moment and strength,
// coloured by filters; on top, what makes each engine itself: a blower's or a
// fan's whine locked to the crank, a diesel's knock, a steam engine's hiss.
#include "content/sound/EngineSounds.h"

#include <cmath>
#include <algorithm>
#include <atomic>

#include "content/sound/SoundDsp.h"

namespace content::engines {
namespace {

using dsp::Biquad;
using dsp::kRate;
using dsp::Noise;

// A-weighted rms of every loop, idle (pitch 0.5) and flat out (pitch 2.0) taken
// together, idle weighing more (0.65 of the mean in dB): the cars are compared
// side by side in the garage. A deep engine gains more as its revs rise into
// what the ear hears best, so flat out they lie a little further apart. Set so
// the spikiest voice, the diesel, still fits under the limiter's knee nearly
// everywhere.
constexpr float kLoudness = 0.036f;
// The car plays the loop at volume 0.9 and the starter at 0.8: a starter ends
// this much louder in itself, so the swap to the loop does not jump.
constexpr float kStarterGain = 0.9f / 0.8f;

struct Voice {
    EngineFacts facts;
    std::vector<float> fireAt;    // phases of the firings within a cycle, 0..1
    std::vector<float> fireAmp;   // and their strengths
    float jitterTime;             // spread of a firing's moment, share of the mean gap
    float jitterAmp;              // spread of its strength, share
    float weakChance;             // chance a firing comes out weak (lean or missed)
    float decay, attack;          // one exhaust pulse: tail and rise, s
    float toneHz, noiseMix;       // its ring (Hz) and share of noise
    float lowpassHz;              // exhaust and body colouring
    float bodyHz, bodyQ, bodyMix; // a resonance mixed in (pipe, stack, tinware)
    float buzz;                   // sawtooth at the firing rate mixed in
    float whineHz, whineAmp;      // a tone geared to the crank, at pitch 1 (whole cycles per loop)
    float knockHz, knockAmp;      // a hard rung click at every firing (diesel knock)
    float hissHz, hissAmp;        // a steady band of noise (steam leaking past glands)
    // The start: the starter motor's whine (Hz) and compressions a second while
    // it cranks, the moment the engine catches (s) and how far above idle it
    // flares. A steam engine has no starter: it whistles and opens its regulator.
    bool steam;
    float motorHz, crankHz, catchAt, flare;
    uint32_t seed;
};

std::vector<float> even(int n) {
    std::vector<float> at;
    for (int i = 0; i < n; ++i) at.push_back(static_cast<float>(i) / static_cast<float>(n));
    return at;
}

const Voice& voice(int n) {
    static const Voice v[kVoices] = {
        // 1: the roadster's scrap inline four, idling at 1200 rpm (40 firings a
        // second); one tired cylinder, a silencer full of holes: raspy and tinny.
        {{4, 2, 1200.0f}, even(4), {1.0f, 0.8f, 1.05f, 0.6f}, 0.05f, 0.22f, 0.06f, 0.0035f, 0.0005f, 180.0f, 0.65f,
         2200.0f, 950.0f, 2.2f, 0.45f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
         false, 210.0f, 9.0f, 0.55f, 1.6f, 0x51a7u},
        // 2: the truck's old inline six at 450 rpm (22.5 firings a second): even,
        // smooth and deep, booming up the stack behind the cab.
        {{6, 2, 450.0f}, even(6), {1.0f, 0.95f, 1.02f, 0.97f, 1.0f, 0.96f}, 0.02f, 0.06f, 0.0f, 0.007f, 0.001f, 120.0f,
         0.45f, 1400.0f, 230.0f, 2.0f, 0.6f, 0.15f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
         false, 150.0f, 5.0f, 0.7f, 1.3f, 0x6c6cu},
        // 3: the hot rod's blown cross-plane V8 at 750 rpm (50 firings a second):
        // the banks' uneven pattern and a big cam give the lope; the Roots blower
        // on top whines at 24 times the crank.
        {{8, 2, 750.0f}, {0.0f, 0.11f, 0.25f, 0.39f, 0.5f, 0.625f, 0.76f, 0.87f},
         {1.25f, 0.5f, 0.9f, 1.4f, 0.55f, 1.05f, 0.65f, 0.6f}, 0.04f, 0.15f, 0.03f, 0.005f, 0.0005f, 125.0f, 0.5f,
         1500.0f, 160.0f, 1.5f, 0.5f, 0.0f, 600.0f, 0.05f, 0.0f, 0.0f, 0.0f, 0.0f,
         false, 240.0f, 11.0f, 0.75f, 2.3f, 0xb8b8u},
        // 4: the tractor's two-cylinder diesel at 750 rpm, firing once a turn
        // (12.5 a second): a slow heavy thump, and the clatter of diesel knock.
        {{2, 2, 750.0f}, {0.0f, 0.5f}, {1.0f, 0.85f}, 0.02f, 0.1f, 0.0f, 0.008f, 0.0015f, 95.0f, 0.35f, 1000.0f, 140.0f,
         2.0f, 0.5f, 0.0f, 0.0f, 0.0f, 2000.0f, 0.6f, 0.0f, 0.0f,
         false, 120.0f, 3.5f, 0.8f, 1.2f, 0xd1e5u},
        // 5: the apparatus's double-acting steam twin at 120 rpm: four exhausts a
        // turn (8 chuffs a second at idle), each a soft rush of steam; steam
        // hisses past the glands all the while.
        {{4, 1, 120.0f}, even(4), {1.0f, 0.7f, 0.9f, 0.65f}, 0.03f, 0.12f, 0.0f, 0.035f, 0.008f, 320.0f, 0.92f, 1700.0f,
         420.0f, 1.0f, 0.6f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 2400.0f, 0.035f,
         true, 0.0f, 0.0f, 0.55f, 1.0f, 0x57e4u},
        // 6: the buggy's air-cooled flat four at 900 rpm (30 firings a second):
        // the two banks pulse a little unevenly, the cooling fan whirs at 49
        // times the crank and the tinware rattles.
        {{4, 2, 900.0f}, even(4), {1.0f, 0.72f, 0.95f, 0.75f}, 0.03f, 0.12f, 0.02f, 0.004f, 0.0005f, 170.0f, 0.5f,
         2000.0f, 420.0f, 2.5f, 0.5f, 0.0f, 1470.0f, 0.025f, 0.0f, 0.0f, 0.0f, 0.0f,
         false, 260.0f, 10.0f, 0.5f, 1.7f, 0xf4f4u},
    };
    return v[(n >= 1 && n <= kVoices) ? n - 1 : 0];
}

// Engine cycles a second at pitch 1 (twice the idle revs).
float cycleHz(const Voice& v) { return 2.0f * v.facts.idleRpm / 60.0f / static_cast<float>(v.facts.revsPerCycle); }

// Firings from t0 to t1 (s) at the rate rate(t) (cycles/s), strength scale(t);
// the diesel's knocks go to `knock`.
template <class Rate, class Scale>
void fire(std::vector<float>& buf, std::vector<float>& knock, const Voice& v, const Rate& rate, const Scale& scale,
          double t0, double t1, bool wrap, Noise& noise) {
    const int per = static_cast<int>(v.fireAt.size());
    double phase = 0.0;  // cycles since t0
    int next = 0;        // index of the next firing
    double due = v.fireAt[0];  // its phase
    for (double t = t0; t < t1; t += 1.0 / kRate) {
        phase += rate(t) * (1.0 / kRate);
        while (due <= phase) {
            int k = next % per;
            float gap = 1.0f / (std::max(rate(t), 1.0f) * static_cast<float>(per));
            double at = t + v.jitterTime * gap * noise.bipolar();
            float amp = v.fireAmp[k] * (1.0f + v.jitterAmp * noise.bipolar()) * scale(t);
            if (noise.unit() < v.weakChance) amp *= 0.25f;
            dsp::addPulse(buf, at, amp, v.decay, v.toneHz, v.noiseMix, noise, wrap, v.attack);
            if (v.knockAmp > 0.0f)
                dsp::addPulse(knock, at + 0.0015, v.knockAmp * amp, 0.0012f, v.knockHz, 0.6f, noise, wrap);
            ++next;
            due = static_cast<double>(next / per) + v.fireAt[next % per];
        }
    }
}

// Sawtooth at the firing rate, from a running phase.
template <class Rate, class Scale>
void addBuzz(std::vector<float>& buf, const Voice& v, const Rate& rate, double t0, const Scale& scale) {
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

// The whine geared to the crank (with its octave, softer), following the revs.
template <class Rate, class Scale>
void addWhine(std::vector<float>& buf, const Voice& v, const Rate& rate, double t0, const Scale& scale) {
    if (v.whineAmp <= 0.0f) return;
    const double ratio = v.whineHz / cycleHz(v);
    double phase = 0.0;
    for (size_t i = 0; i < buf.size(); ++i) {
        double t = t0 + static_cast<double>(i) / kRate;
        float sn = std::sin(2.0f * sr::kPi * static_cast<float>(phase)), cs = std::cos(2.0f * sr::kPi * static_cast<float>(phase));
        buf[i] += v.whineAmp * scale(t) * (sn + 0.7f * sn * cs);  // sin + 0.35 sin(2x)
        phase += ratio * rate(t) / kRate;
        phase -= std::floor(phase);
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
    run(x, Biquad::highpass(70.0f));  // below 35 Hz at idle nothing is heard, on a phone far more
}

// The knock rings bright but not harsh.
void colourKnock(std::vector<float>& k, bool loop) {
    loop ? dsp::filterLoop(k, Biquad::lowpass(3500.0f)) : dsp::filterOnce(k, Biquad::lowpass(3500.0f));
}

// Steam leaking: a band of noise, as a loop (filtered round) or from silence.
std::vector<float> hiss(const Voice& v, size_t n, bool loop, Noise& noise) {
    std::vector<float> h(n);
    for (float& s : h) s = noise.bipolar();
    auto run = [&](Biquad f) { loop ? dsp::filterLoop(h, f) : dsp::filterOnce(h, f); };
    run(Biquad::bandpass(v.hissHz, 0.8f));
    run(Biquad::highpass(1200.0f));
    for (float& s : h) s *= v.hissAmp * 4.0f;
    return h;
}

void scaleTo(std::vector<float>& x, float now, float wanted) {
    if (now <= 0.0f) return;
    for (float& s : x) s *= wanted / now;
}

// Loudness of each voice's loop at idle, once made: its starter ends on it.
// Atomic, as voices are made on several threads at once: two that make the same
// loop side by side write the same value.
std::atomic<float>& idleLevel(int n) {
    static std::atomic<float> level[kVoices] = {};
    return level[(n >= 1 && n <= kVoices) ? n - 1 : 0];
}

// The limiter's knee and ceiling: peaks above the knee bend towards the ceiling.
constexpr float kKnee = 0.6f, kCeiling = 0.95f;

}  // namespace

EngineFacts facts(int n) { return voice(n).facts; }

std::vector<float> loopSamples(int n) {
    const Voice& v = voice(n);
    const size_t count = static_cast<size_t>(kLoopSeconds * kRate);
    std::vector<float> buf(count, 0.0f), knock(count, 0.0f);
    Noise noise(v.seed);
    const float hz = cycleHz(v);
    auto rate = [hz](double) { return hz; };
    auto full = [](double) { return 1.0f; };
    fire(buf, knock, v, rate, full, 0.0, kLoopSeconds, true, noise);
    addBuzz(buf, v, rate, 0.0, full);
    colour(buf, v, true);
    dsp::removeOffset(buf);
    dsp::normalise(buf, 0.85f);
    addWhine(buf, v, rate, 0.0, full);
    if (v.knockAmp > 0.0f) {
        colourKnock(knock, true);
        for (size_t i = 0; i < count; ++i) buf[i] += knock[i];
    }
    if (v.hissAmp > 0.0f) {
        std::vector<float> h = hiss(v, count, true, noise);
        for (size_t i = 0; i < count; ++i) buf[i] += h[i];
    }
    dsp::removeOffset(buf);
    const float idle = dsp::loudness(buf, 0.5f), level = std::pow(idle, 0.65f) * std::pow(dsp::loudness(buf, 2.0f), 0.35f);
    scaleTo(buf, level, kLoudness);
    dsp::softLimit(buf, kKnee, kCeiling);
    idleLevel(n) = idle * kLoudness / level;  // the limiter takes a fraction of a dB at most
    return buf;
}

float starterSeconds(int n) { return n == 3 || n == 5 ? 1.55f : 1.35f; }

namespace {

// The starter motor: a geared whine that sags at every compression, and the
// thud of the compressions themselves; it lets go just after the catch.
std::vector<float> cranking(const Voice& v, size_t count, Noise& noise) {
    std::vector<float> buf(count, 0.0f);
    const float caught = v.catchAt;
    Biquad grind = Biquad::bandpass(1800.0f, 2.0f), thud = Biquad::lowpass(260.0f);
    double whine = 0.0;
    for (size_t i = 0; i < count; ++i) {
        float t = static_cast<float>(i) / kRate;
        float stroke = std::sin(sr::kPi * v.crankHz * t);
        float load = stroke * stroke * stroke * stroke;  // peaks at each compression
        float env = std::min(1.0f, t / 0.03f) * std::clamp(1.0f - (t - caught - 0.05f) / 0.12f, 0.0f, 1.0f);
        whine += 2.0 * sr::kPi * v.motorHz * (1.0 - 0.22 * load) / kRate;
        if (whine > 2.0 * sr::kPi) whine -= 2.0 * sr::kPi;
        // Five harmonics, 1/h each: sin(h x) from sin x and cos x by the Chebyshev recurrence.
        float s1 = std::sin(static_cast<float>(whine)), c2 = 2.0f * std::cos(static_cast<float>(whine));
        float prev = 0.0f, cur = s1, tone = s1;
        for (int h = 2; h <= 5; ++h) {
            float next = c2 * cur - prev;
            prev = cur;
            cur = next;
            tone += cur / static_cast<float>(h);
        }
        float n1 = noise.bipolar();
        buf[i] = env * ((0.12f + 0.16f * load) * tone + 0.3f * grind.run(n1) + 2.5f * load * thud.run(noise.bipolar()));
    }
    return buf;
}

// The steam engine's start: a toot on its three-note whistle, then the
// regulator opens with a rush of steam that eases off as the chuffs come.
std::vector<float> whistleAndRegulator(const Voice& v, size_t count, Noise& noise) {
    std::vector<float> buf(count, 0.0f);
    const float notes[3] = {587.3f, 740.0f, 880.0f};
    Biquad breath = Biquad::bandpass(1400.0f, 1.5f), rush = Biquad::highpass(900.0f);
    for (size_t i = 0; i < count; ++i) {
        float t = static_cast<float>(i) / kRate;
        float toot = std::min(1.0f, t / 0.04f) * std::clamp((0.42f - t) / 0.06f, 0.0f, 1.0f);
        float s = 0.0f;
        for (int k = 0; k < 3; ++k) s += std::sin(2.0f * sr::kPi * notes[k] * t * (1.0f + 0.003f * std::sin(2.0f * sr::kPi * 5.0f * t)));
        float open = std::clamp((t - 0.32f) / 0.05f, 0.0f, 1.0f) * (0.3f + 0.7f * std::exp(-std::max(0.0f, t - v.catchAt) / 0.25f));
        buf[i] = toot * (0.3f * s + 0.6f * breath.run(noise.bipolar())) + open * 0.5f * rush.run(noise.bipolar());
    }
    return buf;
}

}  // namespace

std::vector<float> starterSamples(int n) {
    const Voice& v = voice(n);
    const float len = starterSeconds(n), caught = v.catchAt;
    if (idleLevel(n) <= 0.0f) loopSamples(n);
    const float idleLoudness = idleLevel(n);
    const size_t count = static_cast<size_t>(len * kRate);
    Noise noise(v.seed ^ 0x5eedu);
    std::vector<float> start = v.steam ? whistleAndRegulator(v, count, noise) : cranking(v, count, noise);

    // The engine: from a stumble just after the catch, a flare above idle, then
    // idle. Steam has no flare: it gathers way from a crawl.
    const float idle = 0.5f * cycleHz(v);
    auto rate = [&](double t) {
        float s = static_cast<float>(t) - caught;
        if (v.steam) return idle * (1.0f - 0.65f * std::exp(-std::max(0.0f, s) / 0.2f));
        float flare = v.flare - (v.flare - 0.3f) * std::exp(-s / 0.08f);  // 0.3 -> flare x idle
        float settle = 1.0f + (flare - 1.0f) * std::exp(-std::max(0.0f, s - 0.22f) / 0.15f);
        return idle * settle;
    };
    auto strength = [&](double t) { return std::min(1.0f, 0.55f + 0.45f * (static_cast<float>(t) - caught) / 0.2f); };
    std::vector<float> engine(count, 0.0f), knock(count, 0.0f);
    fire(engine, knock, v, rate, strength, caught, len, false, noise);
    const size_t from = static_cast<size_t>(caught * kRate);
    std::vector<float> extra(count - from, 0.0f);  // buzz and whine run from the catch on
    addBuzz(extra, v, rate, caught, strength);
    for (size_t i = 0; i < extra.size(); ++i) engine[from + i] += extra[i];
    colour(engine, v, false);
    dsp::normalise(engine, 0.85f);
    std::fill(extra.begin(), extra.end(), 0.0f);
    addWhine(extra, v, rate, caught, strength);
    for (size_t i = 0; i < extra.size(); ++i) engine[from + i] += extra[i];
    if (v.knockAmp > 0.0f) {
        colourKnock(knock, false);
        for (size_t i = 0; i < count; ++i) engine[i] += knock[i];
    }
    if (v.hissAmp > 0.0f) {
        std::vector<float> h = hiss(v, count, false, noise);
        for (size_t i = 0; i < count; ++i) engine[i] += h[i] * std::clamp((static_cast<float>(i) / kRate - 0.3f) / 0.1f, 0.0f, 1.0f);
    }
    // Level: the settled idle at the end as loud as the loop at idle, heard at
    // the car's volumes; the starter's own noise a little under it.
    const size_t tail = static_cast<size_t>(0.2f * kRate);
    std::vector<float> settled(engine.end() - static_cast<long>(tail) - kRate / 50, engine.end() - kRate / 50);
    scaleTo(engine, dsp::loudness(settled), idleLoudness * kStarterGain);
    std::vector<float> head(start.begin(), start.begin() + static_cast<long>(from));
    scaleTo(start, dsp::loudness(head), 0.8f * idleLoudness * kStarterGain);
    std::vector<float> buf(count);
    for (size_t i = 0; i < count; ++i) buf[i] = start[i] + engine[i];

    // A short fade at the very end, after the engine loop has taken over.
    dsp::removeOffset(buf);
    const size_t fade = kRate / 50;
    for (size_t i = 0; i < fade && i < buf.size(); ++i) buf[buf.size() - 1 - i] *= static_cast<float>(i) / fade;
    dsp::softLimit(buf, kKnee, kCeiling);
    return buf;
}

}  // namespace content::engines

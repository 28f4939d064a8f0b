#include "content/sound/Sounds.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "content/sound/SoundDsp.h"
#include "platform/Math.h"

namespace content::sounds {
namespace {

using dsp::blank;

constexpr int kRate = 44100;  // Hz, the mixer's output rate

// A fixed-seed generator: the same noise on every run.
struct Noise {
    uint32_t state;
    float next() {  // -1..1
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    }
};

float midiHz(int note) { return 440.0f * std::exp2((note - 69) / 12.0f); }

// One period of sine in a table, for the millions of partials of the music.
// A 32-bit phase wraps by itself; its top 14 bits pick the entry.
constexpr int kSineBits = 14;
const std::vector<float>& sineTable() {
    static const std::vector<float> table = [] {
        std::vector<float> t((1u << kSineBits) + 1);
        for (size_t i = 0; i < t.size(); ++i) t[i] = static_cast<float>(std::sin(2.0 * M_PI * i / (1u << kSineBits)));
        return t;
    }();
    return table;
}
inline float sineAt(const std::vector<float>& table, uint32_t phase) { return table[phase >> (32 - kSineBits)]; }
// Sine of `cycles` periods (any real number), with linear interpolation.
float sine01(double cycles) {
    const std::vector<float>& table = sineTable();
    double p = (cycles - std::floor(cycles)) * (1u << kSineBits);
    size_t i = static_cast<size_t>(p);
    float f = static_cast<float>(p - static_cast<double>(i));
    return table[i] + f * (table[i + 1] - table[i]);
}

// A struck bell: a few inharmonic partials with exponential decay.
void addBell(sr::AudioClip& c, float start, float freq, float gain) {
    const float partials[][3] = {{1.0f, 1.0f, 3.0f}, {2.76f, 0.5f, 5.0f}, {5.40f, 0.25f, 8.0f}, {0.5f, 0.3f, 2.0f}};
    size_t s0 = static_cast<size_t>(start * kRate);
    for (size_t i = s0; i < c.samples.size(); ++i) {
        float t = static_cast<float>(i - s0) / kRate;
        float v = 0;
        for (auto& p : partials) v += p[1] * std::exp(-p[2] * t) * std::sin(2 * sr::kPi * freq * p[0] * t);
        float attack = std::min(1.0f, t * 400.0f);
        c.samples[i] += gain * attack * v * 0.5f;
    }
}

void normalise(sr::AudioClip& c, float peak) { dsp::normalise(c.samples, peak); }

sr::ClipRef makeClick() {
    auto c = blank("click", 0.04f);
    Noise noise{12345};
    for (size_t i = 0; i < c->samples.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float n = noise.next();
        c->samples[i] = std::exp(-t * 180.0f) * (0.6f * std::sin(2 * sr::kPi * 1800 * t) + 0.4f * n);
    }
    normalise(*c, 0.8f);
    return c;
}

sr::ClipRef makeBells() {
    auto c = blank("bells", 1.2f);
    addBell(*c, 0.0f, 1320.0f, 1.0f);
    addBell(*c, 0.12f, 1760.0f, 0.9f);
    normalise(*c, 0.8f);
    return c;
}

sr::ClipRef makeBellOne() {
    auto c = blank("bellsOne", 0.9f);
    addBell(*c, 0.0f, 1100.0f, 1.0f);
    normalise(*c, 0.8f);
    return c;
}

sr::ClipRef makeBlues() {
    // E, G, A, Bb, A, G, E: a blues-scale lick, each note gliding up from below.
    const float notes[] = {329.6f, 392.0f, 440.0f, 466.2f, 440.0f, 392.0f, 329.6f};
    const float len = 0.22f;
    auto c = blank("blues", len * 7 + 0.6f);
    for (int n = 0; n < 7; ++n) {
        size_t s0 = static_cast<size_t>(n * len * kRate);
        float dur = n == 6 ? len + 0.6f : len;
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

sr::ClipRef makeBrake() {
    auto c = blank("brake", 1.0f);
    Noise noise{777};
    float lp = 0;
    for (size_t i = 0; i < c->samples.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        float n = noise.next();
        lp += 0.1f * (n - lp);  // about 700 Hz
        // A squeal wavering +-120 Hz six times a second over road noise. The phase is
        // integrated: whole wobbles make exactly 2300 cycles in the second, so the loop is seamless.
        double cycles = 2300.0 * t + 120.0 / (2 * M_PI * 6.0) * (1.0 - std::cos(2 * M_PI * 6.0 * t));
        c->samples[i] = 0.5f * sine01(cycles) + 0.5f * lp;
    }
    normalise(*c, 0.6f);
    return c;
}


// A looping track: every note is written modulo the loop length, so tails that
// run past the end come back in at the start and the loop has no seam.
struct Track {
    std::vector<float> mix;
    explicit Track(float seconds) : mix(static_cast<size_t>(seconds * kRate), 0.0f) {}

    // A pitched note of `partials` harmonics (amplitude 1/k^tilt), attack then exponential decay.
    void tone(float start, float len, float hz, float gain, int partials, float tilt, float decay, float attack) {
        size_t s0 = static_cast<size_t>(start * kRate) % mix.size();
        size_t count = std::min(mix.size(), static_cast<size_t>((len + 0.3f) * kRate));
        float amp[8];
        partials = std::min(partials, 8);
        for (int k = 1; k <= partials; ++k) amp[k - 1] = gain / std::pow(static_cast<float>(k), tilt);
        const float fall = std::exp(-decay / kRate), release = std::exp(-15.0f / kRate);
        const uint32_t step = static_cast<uint32_t>(static_cast<double>(hz) / kRate * 4294967296.0);
        const std::vector<float>& table = sineTable();
        float env = 1.0f, rel = 1.0f;
        uint32_t phase = 0;
        for (size_t i = 0, j = s0; i < count; ++i, env *= fall, phase += step) {
            float t = static_cast<float>(i) / kRate;
            if (t > len) rel *= release;
            float v = 0;
            for (int k = 0; k < partials; ++k) v += amp[k] * sineAt(table, phase * static_cast<uint32_t>(k + 1));
            mix[j] += std::min(1.0f, t / attack) * env * rel * v;
            if (++j == mix.size()) j = 0;
        }
    }
    void kick(float start) {
        size_t s0 = static_cast<size_t>(start * kRate);
        double ph = 0;
        for (size_t i = 0; i < static_cast<size_t>(0.3f * kRate); ++i) {
            float t = static_cast<float>(i) / kRate;
            ph += (45.0 + 90.0 * std::exp(-t * 30.0f)) / kRate;
            mix[(s0 + i) % mix.size()] += 0.7f * std::exp(-t * 12.0f) * sine01(ph);
        }
    }
    // Snare (long, with a body tone) or hi-hat (short, high-passed).
    void hit(float start, Noise& noise, bool snare) {
        size_t s0 = static_cast<size_t>(start * kRate);
        float len = snare ? 0.2f : 0.05f, prev = 0;
        for (size_t i = 0; i < static_cast<size_t>(len * kRate); ++i) {
            float t = static_cast<float>(i) / kRate;
            float n = noise.next(), hp = n - prev;
            prev = n;
            float v = snare ? 0.35f * n + 0.3f * sine01(185.0 * t) : 0.12f * hp;
            mix[(s0 + i) % mix.size()] += v * std::exp(-t * (snare ? 18.0f : 80.0f));
        }
    }
};

}  // namespace

sr::ClipRef music() {
    // 120 beats a minute, 16 bars of 2 s: Am F C G twice, F G Am Am, F G E E
    // (E turns back to Am at the top of the loop).
    constexpr float kBeat = 0.5f, kBar = 4 * kBeat;
    struct Chord {
        int bass, tones[3];
    };
    const Chord am{45, {57, 60, 64}}, f{41, {53, 57, 60}}, cM{48, {52, 55, 60}}, g{43, {55, 59, 62}},
        e{40, {56, 59, 64}};
    const Chord bars[16] = {am, f, cM, g, am, f, cM, g, f, g, am, am, f, g, e, e};
    Track tr(16 * kBar);
    Noise noise{2024};
    const int pentatonic[] = {69, 72, 74, 76, 79, 81};
    for (int b = 0; b < 16; ++b) {
        const Chord& ch = bars[b];
        float t0 = b * kBar;
        for (int tone : ch.tones) tr.tone(t0, kBar, midiHz(tone), 0.06f, 3, 1.5f, 0.3f, 0.25f);  // pad
        for (int q = 0; q < 8; ++q) {                                                             // bass in eighths
            int note = ch.bass + (q == 6 ? 7 : 0);
            tr.tone(t0 + q * kBeat / 2, kBeat / 2 * 0.9f, midiHz(note), 0.22f, 5, 1.0f, 6.0f, 0.005f);
        }
        if (b >= 4) {  // arpeggio
            const int order[8] = {0, 1, 2, 1, 0, 2, 1, 2};
            for (int q = 0; q < 8; ++q)
                tr.tone(t0 + q * kBeat / 2, kBeat / 2, midiHz(ch.tones[order[q]] + 12), 0.07f, 3, 2.0f, 8.0f, 0.003f);
        }
        if (b >= 8) {  // lead: pentatonic notes of one or two beats
            float t = 0;
            while (t < 4 * kBeat - 0.01f) {
                float len = (noise.next() > 0.2f) ? kBeat : 2 * kBeat;
                len = std::min(len, 4 * kBeat - t);
                int pick = static_cast<int>((noise.next() + 1.0f) * 2.999f);
                tr.tone(t0 + t, len * 0.95f, midiHz(pentatonic[pick]), 0.1f, 4, 1.2f, 1.5f, 0.01f);
                t += len;
            }
        }
        for (int beat = 0; beat < 4; ++beat) {
            if (beat % 2 == 0)
                tr.kick(t0 + beat * kBeat);
            else
                tr.hit(t0 + beat * kBeat, noise, true);
            tr.hit(t0 + beat * kBeat, noise, false);
            tr.hit(t0 + (beat + 0.5f) * kBeat, noise, false);
        }
    }
    auto c = blank("music", 0.0f);
    c->samples = std::move(tr.mix);
    normalise(*c, 0.8f);
    return c;
}

namespace {

sr::ClipRef makeHum() {
    // Mains at 50 Hz: the transformer's strong 100 Hz, a buzz of its odd and even
    // harmonics, a slow swell and a faint crackle. Every periodic part makes whole
    // cycles in the 2 s, so the loop joins cleanly.
    auto c = blank("hum", 2.0f);
    Noise noise{50};
    float crackle = 0;
    for (size_t i = 0; i < c->samples.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        float swell = 0.85f + 0.15f * sine01(0.5 * t);
        float v = 0.35f * sine01(50.0 * t) + 1.0f * sine01(100.0 * t);
        for (int k = 3; k <= 12; ++k) v += 0.25f / k * sine01(50.0 * k * t + 0.13 * k);
        float buzz = std::tanh(3.0f * sine01(100.0 * t));
        if (noise.next() > 0.9995f) crackle = 0.4f;  // a spark now and then
        float spark = crackle * noise.next();
        crackle *= 0.995f;
        c->samples[i] = swell * (0.6f * v + 0.25f * buzz) + spark;
    }
    normalise(*c, 0.7f);
    return c;
}

}  // namespace

// Each made on the first call, from whichever thread asks first, and kept: a
// caller that comes while it is being made waits for that one.
sr::ClipRef click() {
    static const sr::ClipRef c = sr::packClip(makeClick());
    return c;
}
sr::ClipRef bells() {
    static const sr::ClipRef c = sr::packClip(makeBells());
    return c;
}
sr::ClipRef bellOne() {
    static const sr::ClipRef c = sr::packClip(makeBellOne());
    return c;
}
sr::ClipRef blues() {
    static const sr::ClipRef c = sr::packClip(makeBlues());
    return c;
}
sr::ClipRef brake() {
    static const sr::ClipRef c = sr::packClip(makeBrake());
    return c;
}
sr::ClipRef hum() {
    static const sr::ClipRef c = sr::packClip(makeHum());
    return c;
}

}  // namespace content::sounds

// The menu music. Everything is written into loop-length tracks that wrap round
// the end (a tail that rings past the last bar comes back in under the first),
// and every filter, echo and room runs on the loop as a loop, so the clip joins
// end to start with nothing to hear.
//
// Time is counted in shuffle triplets: three to a beat, twelve to a bar; the
// swung eighths fall on triplets 0 and 2 of each beat.
//
// Making it is paid for at start-up, so the costly parts are made once and
// reused: each drum is struck once and its hit copied wherever it is played at
// whatever strength, each string note is plucked once, and the organ and the
// lead read their tones from tables.
#include "content/sound/MenuMusic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "content/sound/SoundDsp.h"
#include "platform/Math.h"

namespace content::sounds {
namespace {

using dsp::Biquad;
using dsp::kRate;
using dsp::Noise;

constexpr double kBeat = 60.0 / 96.0;  // s
constexpr double kTriplet = kBeat / 3.0;
constexpr int kBars = 12;
constexpr int kPerBar = 12;  // triplets
constexpr long kLength = static_cast<long>(kBars * 4 * kBeat * kRate + 0.5);  // samples
static_assert(kLength == static_cast<long>(kMenuMusicSeconds * kRate));

// Loudness of the finished clip (dsp::loudness units). At the menu's volume of
// 0.8 it is about as loud as an idling engine, well under the finish tune, and
// a button's click (at 0.2) stands out of it.
constexpr float kLoudness = 0.0314f;
// The parts' rms against the drum kit's, dB, and the room's share.
constexpr float kBassDb = 3.0f, kGuitarDb = -8.0f, kOrganDb = -11.0f, kLeadDb = -6.0f, kRoom = 0.6f;

double at(int bar, double triplet) { return (bar * kPerBar + triplet) * kTriplet; }
float midiHz(double note) { return static_cast<float>(440.0 * std::exp2((note - 69.0) / 12.0)); }
float dbGain(float db) { return std::pow(10.0f, db / 20.0f); }
float seconds(double triplets) { return static_cast<float>(triplets * kTriplet); }

// e^(-rate t) sample by sample as a running product: no exp per sample.
struct Fall {
    float v, k;
    explicit Fall(float rate, float from = 1.0f) : v(from), k(std::exp(-rate / kRate)) {}
    float next() {
        float r = v;
        v *= k;
        return r;
    }
};

// A smooth saturating curve, tanh's shape (a Pade form), flat at +-1 from +-3.
inline float saturate(float x) {
    x = std::clamp(x, -3.0f, 3.0f);
    const float x2 = x * x;
    return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

// A few samples' rise at the start of every sound, so that nothing starts on a step.
inline float rise(size_t i, float seconds) { return std::min(1.0f, static_cast<float>(i) / (seconds * kRate)); }

// One turn of a tone in a table; a 32-bit phase wraps by itself and its top
// bits pick the entry.
constexpr int kTableBits = 12;
using Table = std::array<float, (1u << kTableBits)>;
inline float read(const Table& t, uint32_t phase) { return t[phase >> (32 - kTableBits)]; }
// Phase step of `hz` per sample, in 2^32 to the turn.
inline uint32_t phaseStep(double hz) { return static_cast<uint32_t>(static_cast<int64_t>(hz / kRate * 4294967296.0)); }

// A table of harmonics 1..n of amplitude amp(k), each at phase(k) turns.
template <class Amp>
Table harmonics(int n, Amp amp, double phase = 0.0) {
    Table t{};
    for (int k = 1; k <= n; ++k) {
        const float a = amp(k);
        for (size_t i = 0; i < t.size(); ++i)
            t[i] += a * static_cast<float>(std::sin(2.0 * M_PI * (k * static_cast<double>(i) / t.size() + phase * k)));
    }
    return t;
}

const Table& sine() {
    static const Table t = harmonics(1, [](int) { return 1.0f; });
    return t;
}

// A loop-length track.
struct Track {
    std::vector<float> x = std::vector<float>(static_cast<size_t>(kLength), 0.0f);

    // Adds `sound` (from its start) at time t, times `gain`, wrapping round the end.
    void add(double t, const std::vector<float>& sound, float gain) {
        long start = std::lround(t * kRate) % kLength;
        if (start < 0) start += kLength;
        const size_t at = static_cast<size_t>(start), n = std::min(sound.size(), x.size());
        const size_t first = std::min(n, x.size() - at);  // up to the end, then on from the start
        for (size_t k = 0; k < first; ++k) x[at + k] += gain * sound[k];
        for (size_t k = first; k < n; ++k) x[k - first] += gain * sound[k];
    }
    void clear() { std::fill(x.begin(), x.end(), 0.0f); }
    // Rewrites the track in place, sample i becoming f(dry, i), where dry(back)
    // is the track as it was `back` samples before i (1 <= back < reach, linearly
    // interpolated, round the loop). Runs from the end back to the start, so what
    // is read is not yet rewritten; the loop's first samples read its last ones,
    // kept aside before they change.
    template <class F>
    void rewrite(size_t reach, F f) {
        const std::vector<float> tail(x.end() - static_cast<long>(reach), x.end());
        const long r = static_cast<long>(reach);
        auto at = [&](long p) { return p >= 0 ? x[static_cast<size_t>(p)] : tail[static_cast<size_t>(p + r)]; };
        for (long i = kLength - 1; i >= 0; --i) {
            auto dry = [&](double back) {
                const double p = static_cast<double>(i) - back, a = std::floor(p);
                const float fr = static_cast<float>(p - a);
                const long k = static_cast<long>(a);
                return at(k) * (1.0f - fr) + at(k + 1) * fr;
            };
            x[static_cast<size_t>(i)] = f(dry, i);
        }
    }
    // A valve stage: smooth odd harmonics, the louder parts squashed. An rms of
    // about 1/gain goes in clean.
    void drive(float gain) {
        const float norm = 1.0f / saturate(gain);
        for (float& v : x) v = saturate(gain * v) * norm;
    }
    // Not inlined: where the track's length is a known constant, GCC 12 misreads
    // the tail loop after the vectorised one as running past the end and warns.
    [[gnu::noinline]] float rms() const {
        float part[8] = {};  // eight running sums: the loop vectorises, and no sum grows too long for a float
        size_t i = 0;
        for (; i + 8 <= x.size(); i += 8)
            for (size_t k = 0; k < 8; ++k) part[k] += x[i + k] * x[i + k];
        double e = 0.0;
        for (float p : part) e += p;
        for (; i < x.size(); ++i) e += static_cast<double>(x[i]) * x[i];
        return static_cast<float>(std::sqrt(e / static_cast<double>(x.size())));
    }
    void rmsTo(float level) {
        const float now = rms();
        const float g = now > 0.0f ? level / now : 1.0f;
        for (float& v : x) v *= g;
    }
};

// --- drum kit -------------------------------------------------------------------

std::vector<float> kick() {
    std::vector<float> y(static_cast<size_t>(0.45f * kRate));
    Fall sweep(30.0f), body(7.0f), beater(280.0f, 0.3f);
    uint32_t phase = 0, click = 0;
    const uint32_t clickStep = phaseStep(1400.0);
    for (size_t i = 0; i < y.size(); ++i, click += clickStep) {
        phase += phaseStep(47.0 + 80.0 * sweep.next());  // the head's pitch drops as it settles
        y[i] = rise(i, 0.001f) * (body.next() * read(sine(), phase) + beater.next() * read(sine(), click));
    }
    return y;
}

std::vector<float> snare(Noise& noise) {
    std::vector<float> y(static_cast<size_t>(0.4f * kRate));
    Biquad wires = Biquad::highpass(1500.0f, 0.8f), top = Biquad::lowpass(7000.0f, 0.7f);
    Fall shell(26.0f), rattle(15.0f, 0.9f);
    uint32_t low = 0, high = 0;
    const uint32_t lowStep = phaseStep(182.0), highStep = phaseStep(331.0);
    for (size_t i = 0; i < y.size(); ++i, low += lowStep, high += highStep) {
        float head = (0.55f * read(sine(), low) + 0.3f * read(sine(), high)) * shell.next();
        y[i] = rise(i, 0.0007f) * (head + rattle.next() * top.run(wires.run(noise.bipolar())));
    }
    return y;
}

std::vector<float> hat(bool open, Noise& noise) {
    std::vector<float> y(static_cast<size_t>((open ? 0.55f : 0.1f) * kRate));
    Biquad hp = Biquad::highpass(6500.0f, 0.9f), ring = Biquad::bandpass(8800.0f, 2.0f);
    Fall fall(open ? 6.5f : 50.0f);
    for (size_t i = 0; i < y.size(); ++i) {
        float n = hp.run(noise.bipolar());
        y[i] = rise(i, 0.0005f) * (0.6f * n + ring.run(n)) * fall.next();
    }
    return y;
}

std::vector<float> crash(Noise& noise) {
    std::vector<float> y(static_cast<size_t>(3.0f * kRate));
    Biquad hp = Biquad::highpass(3200.0f, 0.7f), lp = Biquad::lowpass(11000.0f, 0.7f);
    Fall strike(18.0f, 0.35f), wash(1.6f);
    for (size_t i = 0; i < y.size(); ++i) y[i] = rise(i, 0.001f) * lp.run(hp.run(noise.bipolar())) * (strike.next() + wash.next());
    return y;
}

// A bent hubcap hit with a stick, where a band would have a cowbell: a handful
// of inharmonic modes ringing briefly, and the tick of the stick.
std::vector<float> hubcap(Noise& noise) {
    const float mode[][3] = {{1.0f, 1.0f, 11.0f}, {2.37f, 0.75f, 14.0f}, {3.81f, 0.5f, 19.0f},
                             {5.12f, 0.4f, 24.0f}, {6.93f, 0.25f, 30.0f}};  // ratio, level, decay 1/s
    const float base = 415.0f;  // Hz
    std::vector<float> y(static_cast<size_t>(0.5f * kRate), 0.0f);
    for (auto& m : mode) {
        Fall ring(m[2], m[1]);
        uint32_t phase = 0;
        const uint32_t step = phaseStep(base * m[0]);
        for (size_t i = 0; i < y.size(); ++i, phase += step) y[i] += ring.next() * read(sine(), phase);
    }
    Fall tick(400.0f, 0.5f);
    for (size_t i = 0; i < y.size(); ++i) y[i] = rise(i, 0.0005f) * (y[i] + tick.next() * noise.bipolar());
    return y;
}

// --- strings and keys ------------------------------------------------------------

// A plucked string (Karplus-Strong): a burst of noise round a loop of one period,
// averaged on every pass. `bright` 0..1 is the pick (a one-pole on the burst),
// `mute` the palm on the strings (1/s of extra decay), `len` how long it is held.
std::vector<float> pluck(float hz, float len, float bright, float mute, Noise& noise) {
    const double period = kRate / hz - 0.5;  // the averaging adds half a sample
    const long whole = static_cast<long>(period);
    const float frac = static_cast<float>(period - static_cast<double>(whole));
    std::vector<float> y(static_cast<size_t>((len + 0.05f) * kRate), 0.0f);
    std::vector<float> burst(static_cast<size_t>(whole));
    float lp = 0.0f, mean = 0.0f;
    for (float& b : burst) {
        lp += bright * (noise.bipolar() - lp);
        b = lp;
        mean += b;
    }
    mean /= static_cast<float>(burst.size());
    const float keep = 0.996f;
    for (long i = 0; i < static_cast<long>(y.size()); ++i) {
        float v = i < whole ? burst[static_cast<size_t>(i)] - mean : 0.0f;
        if (i >= whole + 2) {
            const float* p = &y[static_cast<size_t>(i - whole)];  // y[i - period] lies between p[0] and p[-1]
            float a = p[0] * (1.0f - frac) + p[-1] * frac, b = p[-1] * (1.0f - frac) + p[-2] * frac;
            v += keep * 0.5f * (a + b);
        }
        y[static_cast<size_t>(i)] = v;
    }
    const size_t held = static_cast<size_t>(len * kRate);
    Fall palm(mute), letGo(80.0f);
    for (size_t i = 0; i < y.size(); ++i) y[i] *= palm.next() * (i > held ? letGo.next() : 1.0f) * rise(i, 0.0015f);
    return y;
}

// Plucked notes by (note, length in samples), each plucked once.
class Strings {
public:
    Strings(float bright, float mute, uint32_t seed) : bright_(bright), mute_(mute), noise_(seed) {}
    const std::vector<float>& note(int midi, float len) {
        auto key = std::make_pair(midi, static_cast<long>(len * kRate));
        auto it = made_.find(key);
        if (it == made_.end()) it = made_.emplace(key, pluck(midiHz(midi), len, bright_, mute_, noise_)).first;
        return it->second;
    }

private:
    float bright_, mute_;
    Noise noise_;
    std::map<std::pair<int, long>, std::vector<float>> made_;
};

// A drawbar organ's tone at half the key's pitch: the sub-octave, unison, fifth,
// octave, twelfth and fifteenth drawn out (its harmonics 1, 2, 3, 4, 6 and 8),
// at the tone wheels' own phases.
const Table& organWave() {
    static const Table t = [] {
        const float drawbar[9] = {0.0f, 0.55f, 1.0f, 0.6f, 0.4f, 0.0f, 0.22f, 0.0f, 0.14f};
        return harmonics(8, [&](int k) { return drawbar[k]; }, 0.37);
    }();
    return t;
}

// An organ chord: every key at once, a click as the contacts close, held level
// until released.
std::vector<float> organChord(const std::vector<int>& keys, float len, Noise& noise) {
    std::vector<float> y(static_cast<size_t>((len + 0.08f) * kRate), 0.0f);
    for (int key : keys) {
        uint32_t phase = static_cast<uint32_t>(key) * 0x9E3779B9u;  // the wheels turn all the time: any phase
        const uint32_t step = phaseStep(0.5 * midiHz(key));
        for (size_t i = 0; i < y.size(); ++i, phase += step) y[i] += read(organWave(), phase);
    }
    const size_t held = static_cast<size_t>(len * kRate);
    Fall click(900.0f, 0.6f), letGo(60.0f);
    const float perKey = 1.0f / static_cast<float>(keys.size());
    for (size_t i = 0; i < y.size(); ++i)
        y[i] = rise(i, 0.006f) * (i > held ? letGo.next() : 1.0f) * perKey * y[i] + click.next() * noise.bipolar();
    return y;
}

// The lead guitar's bridge pickup: the harmonics of a string plucked a sixth of
// the way from the bridge, all twelve at the pluck and the lowest three once the
// top has died; a note fades from the one into the other.
const Table& leadBright() {
    static const Table t = harmonics(12, [](int k) { return std::fabs(std::sin(sr::kPi * k * 0.16f)) / std::pow(k, 0.85f); });
    return t;
}
const Table& leadDark() {
    static const Table t = harmonics(3, [](int k) { return std::fabs(std::sin(sr::kPi * k * 0.16f)) / std::pow(k, 0.85f); });
    return t;
}

struct LeadNote {
    int bar;
    double triplet, length;  // triplets
    int note;
    float slideFrom = 0.0f;  // semitones below the note it slides up from
    float bend = 0.0f;       // semitones it is bent up to
    bool vibrato = false;
    float vel = 1.0f;
};

std::vector<float> leadNote(const LeadNote& n) {
    const float len = seconds(n.length);
    std::vector<float> y(static_cast<size_t>((len + 0.08f) * kRate), 0.0f);
    const float base = midiHz(n.note);
    constexpr size_t kControl = 32;  // samples between updates of the pitch
    const size_t held = static_cast<size_t>(len * kRate);
    uint32_t phase = 0, step = 0;
    Fall string(2.5f), top(6.0f), letGo(60.0f);
    for (size_t i = 0; i < y.size(); ++i) {
        if (i % kControl == 0) {
            const float t = static_cast<float>(i) / kRate;
            float semis = 0.0f;
            if (n.slideFrom > 0.0f) semis -= n.slideFrom * std::max(0.0f, 1.0f - t / 0.07f);
            if (n.bend > 0.0f) {
                float u = std::clamp((t - 0.06f) / 0.14f, 0.0f, 1.0f);
                semis += n.bend * u * u * (3.0f - 2.0f * u);
            }
            if (n.vibrato) semis += 0.3f * std::clamp((t - 0.2f) / 0.25f, 0.0f, 1.0f) * std::sin(2.0f * sr::kPi * 5.4f * t);
            step = phaseStep(base * std::exp2(semis / 12.0f));
        }
        phase += step;
        const float dark = read(leadDark(), phase), bright = read(leadBright(), phase);
        y[i] = n.vel * rise(i, 0.002f) * (i > held ? letGo.next() : 1.0f) * string.next() * (dark + top.next() * (bright - dark));
    }
    return y;
}

// --- the tune ----------------------------------------------------------------------

enum Chord { A7, D7, E7 };
// The twelve bars, quick change to the four in bar 2; bar 12 turns round to the five.
constexpr Chord kChords[kBars] = {A7, D7, A7, A7, D7, D7, A7, A7, E7, D7, A7, E7};

struct Harmony {
    int bassRoot;            // MIDI: the bass's open strings, A1 D2 E1
    int guitarRoot;          // the rhythm guitar's power-chord root
    std::vector<int> organ;  // a ninth chord voiced close round middle C
};
Harmony harmony(Chord c) {
    switch (c) {
        case D7: return {38, 50, {60, 64, 66, 69}};
        case E7: return {28, 40, {62, 66, 68, 71}};
        case A7: break;
    }
    return {33, 45, {61, 64, 67, 71}};
}

// The lead: a phrase, an answer left to the organ, a phrase, ... and the
// turnaround. Triplets 0..11 within each bar; lengths in triplets.
std::vector<LeadNote> leadLine() {
    return {
        // bar 1: up to the root and let it sing
        {0, 3, 2, 76, 2.0f}, {0, 5, 1, 79}, {0, 6, 5, 81, 0.0f, 0.0f, true},
        // bar 2: down the scale to the seventh of D, shaken
        {1, 3, 2, 79}, {1, 5, 1, 76}, {1, 6, 2, 74}, {1, 8, 4, 72, 0.0f, 0.0f, true},
        // bar 5: the minor third bent up to the fourth, and back down
        {4, 2, 1, 69, 0.0f, 0.0f, false, 0.8f}, {4, 3, 2, 72, 0.0f, 2.0f}, {4, 5, 1, 72}, {4, 6, 3, 69, 0.0f, 0.0f, true},
        {4, 9, 2, 67}, {4, 11, 1, 69, 0.0f, 0.0f, false, 0.8f},
        // bar 6: a blue note on the way through
        {5, 0, 2, 72}, {5, 2, 1, 74}, {5, 3, 1, 75}, {5, 4, 1, 74}, {5, 5, 1, 72}, {5, 6, 6, 69, 1.0f, 0.0f, true},
        // bar 9: over the five
        {8, 0, 3, 74, 0.0f, 2.0f}, {8, 3, 1, 74}, {8, 4, 2, 71}, {8, 6, 3, 67, 0.0f, 1.0f}, {8, 9, 3, 64, 0.0f, 0.0f, true},
        // bar 10: climbing over the four
        {9, 0, 2, 69}, {9, 2, 1, 72}, {9, 3, 2, 74}, {9, 5, 1, 76}, {9, 6, 3, 78, 2.0f, 0.0f, true},
        {9, 9, 1, 76}, {9, 10, 1, 74}, {9, 11, 1, 72},
        // bar 11: home, then tumbling down in triplets
        {10, 0, 6, 69, 0.0f, 0.0f, true}, {10, 9, 1, 81, 0.0f, 0.0f, false, 0.8f}, {10, 10, 1, 79, 0.0f, 0.0f, false, 0.8f},
        {10, 11, 1, 76, 0.0f, 0.0f, false, 0.8f},
        // bar 12: the turnaround, ending on the leading note under the root
        {11, 0, 2, 76}, {11, 2, 1, 74}, {11, 3, 2, 71}, {11, 5, 1, 67, 0.0f, 1.0f}, {11, 9, 3, 68, 1.0f, 0.0f, true},
    };
}

void drums(Track& kit, Track& send, Noise& noise) {
    const std::vector<float> kickHit = kick(), hubcapHit = hubcap(noise), crashHit = crash(noise), openHat = hat(true, noise);
    const std::vector<float> snares[2] = {snare(noise), snare(noise)};
    const std::vector<float> hats[3] = {hat(false, noise), hat(false, noise), hat(false, noise)};
    int turn = 0;  // which of the alike hits comes next
    for (int b = 0; b < kBars; ++b) {
        auto hit = [&](double triplet, const std::vector<float>& s, float vel, float wet) {
            double t = at(b, triplet) + 0.003 * noise.bipolar();  // a drummer, not a clock
            vel *= 1.0f + 0.06f * noise.bipolar();
            kit.add(t, s, vel);
            if (wet > 0.0f) send.add(t, s, vel * wet);
        };
        auto snareHit = [&]() -> const std::vector<float>& { return snares[turn++ % 2]; };
        auto hatHit = [&]() -> const std::vector<float>& { return hats[turn++ % 3]; };
        const bool last = b == kBars - 1;
        hit(0, kickHit, b == 0 ? 1.0f : 0.9f, 0.0f);
        hit(6, kickHit, 0.85f, 0.0f);
        if (b % 2 == 1) hit(5, kickHit, 0.55f, 0.0f);  // the push into beat three
        hit(3, snareHit(), 1.0f, 0.35f);
        if (b % 2 == 0) hit(8, snareHit(), 0.18f, 0.0f);  // ghost
        if (last) {                                        // a triplet fill back to the top
            hit(9, snareHit(), 0.55f, 0.35f);
            hit(10, snareHit(), 0.7f, 0.35f);
            hit(11, snareHit(), 0.85f, 0.35f);
        } else {
            hit(9, snareHit(), 0.95f, 0.35f);
        }
        if (b == 0) hit(0, crashHit, 0.6f, 0.5f);
        for (int beat = 0; beat < 4; ++beat) {
            hit(beat * 3, hatHit(), 0.35f, 0.1f);
            if (last && beat == 3) continue;
            if (beat == 3 && b % 4 == 3)
                hit(beat * 3 + 2, openHat, 0.2f, 0.1f);
            else
                hit(beat * 3 + 2, hatHit(), 0.2f, 0.1f);
        }
        if (b % 2 == 1) hit(11, hubcapHit, 0.5f, 0.4f);
        if (last) hit(5, hubcapHit, 0.4f, 0.4f);
    }
}

void bass(Track& bs) {
    Strings strings(0.06f, 1.5f, 0xBA55u);  // fingers, not a pick: a dark pluck that rings
    const int walkUp[4] = {0, 4, 7, 9}, walkDown[4] = {10, 9, 7, 4}, turn[4] = {0, 4, 7, 10};
    for (int b = 0; b < kBars; ++b) {
        const Chord c = kChords[b], next = kChords[(b + 1) % kBars];
        const int root = harmony(c).bassRoot;
        const bool secondOfPair = b == 3 || b == 5 || b == 7;  // the second bar of a chord walks back down
        const int* walk = b == kBars - 1 ? turn : secondOfPair ? walkDown : walkUp;
        const bool change = next != c || b == kBars - 1;
        for (int q = 0; q < 4; ++q) {
            // The last beat before a change gives its last swung eighth to a
            // note a semitone under the next root.
            const bool approach = change && q == 3;
            bs.add(at(b, q * 3), strings.note(root + walk[q], seconds(approach ? 2.0 : 2.8)), q == 0 ? 1.0f : 0.85f);
            if (approach) bs.add(at(b, 11), strings.note(harmony(next).bassRoot - 1, seconds(0.9)), 0.7f);
        }
    }
}

void rhythmGuitar(Track& gtr, Noise& noise) {
    Strings strings(0.55f, 9.0f, 0x6A7u);  // a pick, the palm resting on the strings
    for (int b = 0; b < kBars; ++b) {
        const int root = harmony(kChords[b]).guitarRoot;
        const int upper[4] = {7, 9, b % 2 ? 10 : 7, 9};  // the boogie: fifth, sixth, (seventh,) sixth
        for (int beat = 0; beat < 4; ++beat) {
            for (int half = 0; half < 2; ++half) {  // the swung down- and upstroke
                const float len = seconds(half ? 0.9 : 1.8), vel = half ? 0.7f : 1.0f;
                const double t = at(b, beat * 3 + half * 2) + 0.004 + 0.002 * noise.bipolar();
                for (int s = 0; s < 2; ++s) {
                    // A strum: the strings a few ms apart, low first on the way down.
                    const double strum = (half ? 1 - s : s) * 0.006;
                    gtr.add(t + strum, strings.note(root + (s ? upper[beat] : 0), len), vel);
                }
            }
        }
    }
}

void organ(Track& org, Noise& noise) {
    for (int b = 0; b < kBars; ++b) {
        const std::vector<int> keys = harmony(kChords[b]).organ;
        const bool answer = b == 2 || b == 3 || b == 6 || b == 7;  // where the lead leaves room
        if (answer) {
            // Stabs on the upbeats of one and three, a held swell on four.
            org.add(at(b, 2), organChord(keys, seconds(2.5), noise), 1.0f);
            org.add(at(b, 8), organChord(keys, seconds(1.0), noise), 0.9f);
            org.add(at(b, 9), organChord(keys, seconds(2.6), noise), 0.8f);
        } else {
            org.add(at(b, 0), organChord(keys, seconds(11.8), noise), 0.55f);
        }
    }
}

// The organ's rotating horn: its pitch wavers and its level swells as the horn
// turns towards and away, a short delay that breathes. 5.8 turns a second make
// whole turns in the loop.
void leslie(Track& org) {
    constexpr double kTurns = 5.8;
    const double w = 2.0 * M_PI * kTurns / kRate, cw = std::cos(w), sw = std::sin(w);
    // The horn's angle as a turning phasor, from the last sample back: whole turns
    // in the loop put it one step short of the first sample's 0 there.
    double c = cw, s = -sw;
    org.rewrite(static_cast<size_t>(0.0023 * kRate), [&](auto& dry, long) {
        float v = static_cast<float>(1.0 + 0.18 * c) * dry((0.0016 + 0.0005 * s) * kRate);
        double c2 = c * cw + s * sw;  // one step back
        s = s * cw - c * sw;
        c = c2;
        return v;
    });
}

// A slap of the guitar off the back wall, as a rockabilly amp's tape echo does it.
void slapback(Track& t, double delay, float gain) {
    t.rewrite(static_cast<size_t>(delay * kRate) + 2, [&](auto& dry, long i) {
        return t.x[static_cast<size_t>(i)] + gain * dry(delay * kRate);
    });
}

// A small room with hard walls (four combs and two all-passes): the send in, the
// room out. Its walls take the top off, so it runs at half the rate.
void room(std::vector<float>& send) {
    struct Comb {
        std::vector<float> buf;
        size_t at = 0;
        float store = 0.0f;
        float run(float x) {
            float out = buf[at];
            store = out * 0.7f + store * 0.3f;  // the walls soak up the top
            buf[at] = x + store * 0.8f;
            if (++at == buf.size()) at = 0;
            return out;
        }
    };
    struct AllPass {
        std::vector<float> buf;
        size_t at = 0;
        float run(float x) {
            float b = buf[at], out = b - x;
            buf[at] = x + b * 0.5f;
            if (++at == buf.size()) at = 0;
            return out;
        }
    };
    Comb combs[4] = {{std::vector<float>(558)}, {std::vector<float>(594)}, {std::vector<float>(638)}, {std::vector<float>(678)}};
    AllPass passes[2] = {{std::vector<float>(278)}, {std::vector<float>(220)}};
    auto run = [&](float x) {
        float v = 0.0f;
        for (Comb& c : combs) v += c.run(x);
        for (AllPass& a : passes) v = a.run(v);
        return 0.25f * v;
    };
    static_assert(kLength % 2 == 0);
    const size_t half = send.size() / 2;
    std::vector<float> slow(half);
    for (size_t j = 0; j < half; ++j) slow[j] = 0.5f * (send[2 * j] + send[2 * j + 1]);
    // The room dies away 60 dB in under a second: the loop's last second sets it ringing.
    for (size_t j = half - static_cast<size_t>(kRate / 2); j < half; ++j) run(slow[j]);
    for (float& v : slow) v = run(v);
    for (size_t j = 0; j < half; ++j) {
        send[2 * j] = slow[j];
        send[2 * j + 1] = 0.5f * (slow[j] + slow[j + 1 == half ? 0 : j + 1]);
    }
}

}  // namespace

sr::ClipRef makeMenuMusic() {
    // The parts other than the kit are made at once, each on its own thread and
    // each with its own noise, so the music costs start-up about its slowest part
    // rather than the sum of them. Every part is made the same whatever thread
    // makes it; only the order they join the mix in matters, and that is fixed.
    auto ahead = [](auto make) { return std::async(std::launch::async | std::launch::deferred, make); };
    auto bassPart = ahead([] {
        Track t;
        bass(t);
        t.rmsTo(0.35f);
        t.drive(1.6f);
        return t;
    });
    auto guitarPart = ahead([] {
        Track t;
        Noise noise(0x5C4AAu);
        rhythmGuitar(t, noise);
        t.rmsTo(0.3f);
        t.drive(3.5f);                                         // a small amp turned up
        dsp::filterLoop(t.x, Biquad::lowpass(3400.0f, 1.0f));  // and its speaker
        return t;
    });
    auto organPart = ahead([] {
        Track t;
        Noise noise(0x5C4ABu);
        organ(t, noise);
        t.rmsTo(0.3f);
        t.drive(1.8f);
        leslie(t);
        return t;
    });
    auto leadPart = ahead([] {
        Track t;
        for (const LeadNote& n : leadLine()) t.add(at(n.bar, n.triplet) + 0.012, leadNote(n), 1.0f);  // a hair behind the beat
        t.rmsTo(0.3f);
        t.drive(2.2f);
        slapback(t, 0.11, 0.3f);
        return t;
    });

    // The kit is the mix the other parts join, one at a time; `send` feeds the room.
    Noise noise(0x5C4A9u);
    Track mix, send;
    drums(mix, send, noise);
    const float kitRms = mix.rms();
    auto join = [&](Track part, float db, float wet) {
        part.rmsTo(kitRms * dbGain(db));
        for (size_t i = 0; i < mix.x.size(); ++i) {
            mix.x[i] += part.x[i];
            send.x[i] += wet * part.x[i];
        }
    };
    join(bassPart.get(), kBassDb, 0.0f);
    join(guitarPart.get(), kGuitarDb, 0.3f);
    join(organPart.get(), kOrganDb, 0.35f);
    join(leadPart.get(), kLeadDb, 0.5f);

    room(send.x);
    for (size_t i = 0; i < mix.x.size(); ++i) mix.x[i] += kRoom * send.x[i];
    dsp::removeOffset(mix.x);
    const float loud = dsp::loudness(mix.x), gain = loud > 0.0f ? kLoudness / loud : 1.0f;
    for (float& v : mix.x) v *= gain;
    dsp::softLimit(mix.x, 0.7f, 0.95f);

    auto clip = dsp::blank("menuMusic", 0.0f);
    clip->samples = std::move(mix.x);
    return clip;
}

sr::ClipRef menuMusic() {
    static const sr::ClipRef made = sr::packClip(makeMenuMusic());
    return made;
}

}  // namespace content::sounds

// The cars' synthesised clips: loops that close on themselves, six engines
// that are what their cars carry and sound apart, starters that last until the
// engine loop takes over and end as loud as it, and the same samples on every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/sound/CarSounds.h"
#include "content/sound/EngineSounds.h"
#include "support/AudioMeasure.h"
#include "support/EngineMeasure.h"

namespace {

std::vector<float> steps(const std::vector<float>& x) {
    std::vector<float> d;
    for (size_t i = 1; i < x.size(); ++i) d.push_back(std::fabs(x[i] - x[i - 1]));
    return d;
}

float percentile(std::vector<float> v, float p) {
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * static_cast<float>(v.size() - 1))];
}

// The longest run of near silence, s.
float longestHush(const sr::AudioClip& c) {
    int run = 0, most = 0;
    for (float s : c.floats()) {
        run = std::fabs(s) < 0.01f ? run + 1 : 0;
        most = std::max(most, run);
    }
    return static_cast<float>(most) / c.sampleRate;
}

std::vector<sr::ClipRef> engineLoops() {
    std::vector<sr::ClipRef> all;
    for (int n = 1; n <= 6; ++n) all.push_back(content::engineLoop(n));
    return all;
}

}  // namespace

TEST(CarSounds, EveryClipIsMonoAt44kHzAudibleAndWithinRange) {
    std::vector<sr::ClipRef> all = engineLoops();
    for (int n = 1; n <= 6; ++n) all.push_back(content::starterClip(n));
    all.push_back(content::rollingNoise());
    all.push_back(content::splashClip());
    for (const sr::ClipRef& c : all) {
        ASSERT_NE(c, nullptr);
        SCOPED_TRACE(c->name);
        EXPECT_EQ(c->sampleRate, 44100);
        float peak = 0.0f;
        for (float s : c->floats()) {
            ASSERT_TRUE(std::isfinite(s));
            peak = std::max(peak, std::fabs(s));
        }
        EXPECT_LE(peak, 0.97f) << "headroom: nothing is clipped";
        EXPECT_GT(peak, 0.3f);
    }
    EXPECT_EQ(content::engineLoop(9), content::engineLoop(1)) << "an unknown number gets the first";
    EXPECT_EQ(content::starterClip(0), content::starterClip(1));
}

TEST(CarSounds, LoopsCloseOnThemselvesWithoutAClick) {
    std::vector<sr::ClipRef> loops = engineLoops();
    loops.push_back(content::rollingNoise());
    for (const sr::ClipRef& c : loops) {
        SCOPED_TRACE(c->name);
        const std::vector<float>& x = c->floats();
        ASSERT_GT(c->length(), 1.0f);
        float seam = std::fabs(x.front() - x.back());
        EXPECT_LE(seam, percentile(steps(x), 0.999f)) << "the jump from the last sample to the first";
        EXPECT_LT(longestHush(*c), 0.05f) << "s of silence inside a loop";
    }
}

namespace {

// What each car carries, and how often its exhaust beats at idle: revs/60 x
// firings per turn (half the cylinders on a four-stroke).
struct Engine {
    int car;
    const char* what;
    float idleFiringHz;
};
const Engine kEngines[] = {
    {1, "scrap inline four at 1200 rpm", 40.0f},
    {2, "truck inline six at 450 rpm", 22.5f},
    {3, "blown cross-plane V8 at 750 rpm", 50.0f},
    {4, "diesel twin firing once a turn at 750 rpm", 12.5f},
    {5, "double-acting steam twin, four exhausts a turn at 120 rpm", 8.0f},
    {6, "air-cooled flat four at 900 rpm", 30.0f},
};

struct Character {
    float firingHz;    // at idle
    float share;       // of the firing line against the strongest line of the rhythm
    float unevenness;  // 0 for beats all alike
    float centreHz;    // where the sound sits at idle
};

Character character(const Engine& e) {
    const sr::AudioClip& c = *content::engineLoop(e.car);
    // The loop plays at pitch 0.5 at idle: at pitch 1 it beats twice as fast.
    const std::vector<float> x = c.floats();
    audiotest::Rhythm r = audiotest::rhythm(x, c.length(), 2.0f * e.idleFiringHz);
    return {0.5f * r.strongestHz, r.share, r.unevenness, audiotest::centreHz(x, 0.5f)};
}

}  // namespace

TEST(CarSounds, EachEngineBeatsAtItsFiringRateAtIdle) {
    for (const Engine& e : kEngines) {
        SCOPED_TRACE(e.what);
        Character ch = character(e);
        EXPECT_NEAR(ch.firingHz, e.idleFiringHz, 0.3f) << "the strongest beat within half an octave";
        EXPECT_GT(ch.share, 0.5f) << "the firing beat is among the strongest of the rhythm";
    }
}

TEST(CarSounds, TheSixEnginesSoundApartEachTheEngineOfItsCar) {
    Character ch[6];
    for (int i = 0; i < 6; ++i) ch[i] = character(kEngines[i]);
    // Any two apart in their beat, where they sit, or how even they run.
    for (int a = 0; a < 6; ++a)
        for (int b = a + 1; b < 6; ++b) {
            SCOPED_TRACE(std::string(kEngines[a].what) + " / " + kEngines[b].what);
            float beat = std::max(ch[a].firingHz, ch[b].firingHz) / std::min(ch[a].firingHz, ch[b].firingHz);
            float centre = std::max(ch[a].centreHz, ch[b].centreHz) / std::min(ch[a].centreHz, ch[b].centreHz);
            float evenness = std::fabs(ch[a].unevenness - ch[b].unevenness);
            EXPECT_TRUE(beat > 1.2f || centre > 1.3f || evenness > 0.15f) << beat << " " << centre << " " << evenness;
        }
    const Character &four = ch[0], &six = ch[1], &v8 = ch[2], &diesel = ch[3], &steam = ch[4], &flat = ch[5];
    // The V8 lopes: of all six it runs the least even; the truck's six runs even.
    for (int i = 0; i < 6; ++i) {
        if (i == 2) continue;
        EXPECT_GT(v8.unevenness, ch[i].unevenness + 0.2f) << kEngines[i].what;
    }
    EXPECT_LT(six.unevenness, 0.2f);
    // Deep ones and bright ones: the V8, the six and the diesel sit below the
    // small fours; steam, a rush of noise, sits far above everything.
    for (const Character* deep : {&six, &v8, &diesel})
        for (const Character* small : {&four, &flat}) EXPECT_LT(deep->centreHz, small->centreHz);
    for (int i = 0; i < 6; ++i) {
        if (i == 4) continue;
        EXPECT_GT(steam.centreHz, 2.0f * ch[i].centreHz) << kEngines[i].what;
    }
}

TEST(CarSounds, EachStarterLastsUntilItsEngineLoopTakesOverAndEndsAsLoudAsIt) {
    // CarMove swaps the starter for the loop 1.3 s after creation, 1.5 s on cars 3 and 5;
    // it plays the starter at volume 0.8 and the loop at 0.9.
    const float takeOver[6] = {1.3f, 1.3f, 1.5f, 1.3f, 1.5f, 1.3f};
    for (int n = 1; n <= 6; ++n) {
        const sr::AudioClip& c = *content::starterClip(n);
        SCOPED_TRACE(c.name);
        EXPECT_GE(c.length(), takeOver[n - 1]);
        EXPECT_LE(c.length(), takeOver[n - 1] + 0.2f);
        EXPECT_LT(longestHush(c), 0.05f) << "s: the start runs into the catch";
        // The 0.2 s before the swap against the loop at idle.
        size_t end = static_cast<size_t>(takeOver[n - 1] * c.sampleRate);
        const std::vector<float> x = c.floats();
        std::vector<float> last(x.begin() + static_cast<long>(end - c.sampleRate / 5), x.begin() + static_cast<long>(end));
        float starter = 0.8f * content::dsp::loudness(last);
        float loop = 0.9f * content::dsp::loudness(content::engineLoop(n)->floats(), 0.5f);
        EXPECT_LT(std::fabs(audiotest::dB(starter / loop)), 2.5f) << "dB: the swap to the loop";
        for (int m = 1; m < n; ++m) EXPECT_NE(content::starterClip(m)->pcm, c.pcm);
    }
}

// Fixed numbers rather than the shared clip against a second render in this
// process: a voice seeded from the clock or the address space renders the same
// twice in one run and differently in the next. Both the shared clip and a fresh
// render are held to them. A deliberate change of a sound updates the table.
TEST(CarSounds, TheSameSamplesOnEveryRun) {
    struct Row {
        const char* what;
        std::vector<float> fresh;  // rendered now, past the shared clips
        sr::ClipRef shared;
        size_t count;
        double fingerprint;
    };
    const Row rows[] = {
        {"engine loop 1", content::engines::loopSamples(1), content::engineLoop(1), 88200, -2.424137},
        {"engine loop 2", content::engines::loopSamples(2), content::engineLoop(2), 88200, -8.074650},
        {"engine loop 3", content::engines::loopSamples(3), content::engineLoop(3), 88200, -1.312594},
        {"engine loop 4", content::engines::loopSamples(4), content::engineLoop(4), 88200, 23.714067},
        {"engine loop 5", content::engines::loopSamples(5), content::engineLoop(5), 88200, -6.673604},
        {"engine loop 6", content::engines::loopSamples(6), content::engineLoop(6), 88200, 24.295787},
        {"starter 1", content::engines::starterSamples(1), content::starterClip(1), 59535, 4.034197},
        {"starter 2", content::engines::starterSamples(2), content::starterClip(2), 59535, 15.555104},
        {"starter 3", content::engines::starterSamples(3), content::starterClip(3), 68355, -1.900780},
        {"starter 4", content::engines::starterSamples(4), content::starterClip(4), 59535, -0.440677},
        {"starter 5", content::engines::starterSamples(5), content::starterClip(5), 68355, 7.515742},
        {"starter 6", content::engines::starterSamples(6), content::starterClip(6), 59535, -19.772991},
        {"tyre roar", {}, content::rollingNoise(), 132300, -214.262655},
        {"splash", {}, content::splashClip(), 97020, 23.622671},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(r.shared->frames(), r.count);
        EXPECT_NEAR(audiotest::fingerprint(r.shared->floats()), r.fingerprint, 5e-3);
        if (!r.fresh.empty()) {
            EXPECT_NEAR(audiotest::fingerprint(r.fresh), r.fingerprint, 5e-3);
        }
    }
}

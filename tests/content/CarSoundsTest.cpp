// The cars' synthesised clips: loops that close on themselves, three engines
// that sound apart, starters that last until the engine loop takes over, and
// the same samples on every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/sound/CarSounds.h"
#include "content/sound/EngineSounds.h"
#include "support/AudioMeasure.h"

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

// Zero crossings per second: low for a deep engine, high for a buzzy one.
float crossingsPerSecond(const sr::AudioClip& c) {
    int n = 0;
    for (size_t i = 1; i < c.samples.size(); ++i) n += (c.samples[i - 1] < 0.0f) != (c.samples[i] < 0.0f);
    return static_cast<float>(n) / c.length();
}

// The longest run of near silence, s.
float longestHush(const sr::AudioClip& c) {
    int run = 0, most = 0;
    for (float s : c.samples) {
        run = std::fabs(s) < 0.01f ? run + 1 : 0;
        most = std::max(most, run);
    }
    return static_cast<float>(most) / c.sampleRate;
}

}  // namespace

TEST(CarSounds, EveryClipIsMonoAt44kHzAudibleAndWithinRange) {
    std::vector<sr::ClipRef> all = {content::engineLoop(1), content::engineLoop(2), content::engineLoop(3),
                                    content::starterClip(1), content::starterClip(2), content::starterClip(3),
                                    content::rollingNoise(), content::splashClip()};
    for (const sr::ClipRef& c : all) {
        ASSERT_NE(c, nullptr);
        SCOPED_TRACE(c->name);
        EXPECT_EQ(c->sampleRate, 44100);
        float peak = 0.0f;
        for (float s : c->samples) {
            ASSERT_TRUE(std::isfinite(s));
            peak = std::max(peak, std::fabs(s));
        }
        EXPECT_LE(peak, 1.0f);
        EXPECT_GT(peak, 0.5f);
    }
    EXPECT_EQ(content::engineLoop(9), content::engineLoop(1)) << "an unknown number gets the first";
}

TEST(CarSounds, LoopsCloseOnThemselvesWithoutAClick) {
    for (const sr::ClipRef& c : {content::engineLoop(1), content::engineLoop(2), content::engineLoop(3),
                                 content::rollingNoise()}) {
        SCOPED_TRACE(c->name);
        const std::vector<float>& x = c->samples;
        ASSERT_GT(c->length(), 1.0f);
        float seam = std::fabs(x.front() - x.back());
        EXPECT_LE(seam, percentile(steps(x), 0.999f)) << "the jump from the last sample to the first";
        EXPECT_LT(longestHush(*c), 0.05f) << "s of silence inside a loop";
    }
}

TEST(CarSounds, TheThreeEnginesSoundApartDeepV8BelowFourBelowTwoStroke) {
    float four = crossingsPerSecond(*content::engineLoop(1));
    float v8 = crossingsPerSecond(*content::engineLoop(2));
    float two = crossingsPerSecond(*content::engineLoop(3));
    EXPECT_LT(v8 * 1.3f, four);
    EXPECT_LT(four * 1.3f, two);
}

TEST(CarSounds, EachStarterLastsUntilItsEngineLoopTakesOverWithoutAGap) {
    // CarMove swaps the starter for the loop 1.3 s after creation on cars using
    // starters 1 and 2, 1.5 s on those using starter 3.
    const float takeOver[3] = {1.3f, 1.3f, 1.5f};
    for (int n = 1; n <= 3; ++n) {
        const sr::AudioClip& c = *content::starterClip(n);
        SCOPED_TRACE(c.name);
        EXPECT_GE(c.length(), takeOver[n - 1]);
        EXPECT_LE(c.length(), takeOver[n - 1] + 0.2f);
        EXPECT_LT(longestHush(c), 0.05f) << "s: cranking runs into the catch";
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
        {"engine loop 1", content::engines::loopSamples(1), content::engineLoop(1), 88200, 18.238663},
        {"engine loop 2", content::engines::loopSamples(2), content::engineLoop(2), 88200, 55.482248},
        {"engine loop 3", content::engines::loopSamples(3), content::engineLoop(3), 88200, -7.960741},
        {"starter 1", content::engines::starterSamples(1), content::starterClip(1), 59535, 31.916209},
        {"starter 2", content::engines::starterSamples(2), content::starterClip(2), 59535, -9.213896},
        {"starter 3", content::engines::starterSamples(3), content::starterClip(3), 68355, 13.414187},
        {"tyre roar", {}, content::rollingNoise(), 132300, -44.817838},
        {"splash", {}, content::splashClip(), 97020, 23.622671},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(r.shared->samples.size(), r.count);
        EXPECT_NEAR(audiotest::fingerprint(r.shared->samples), r.fingerprint, 5e-3);
        if (!r.fresh.empty()) {
            EXPECT_NEAR(audiotest::fingerprint(r.fresh), r.fingerprint, 5e-3);
        }
    }
}

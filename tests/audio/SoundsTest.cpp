// The synthesised clips: well-formed and repeatable, loops that join without a
// click, the music long enough not to nag, the finish tune short and ending in silence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "support/AudioMeasure.h"
#include "content/sound/Sounds.h"

using namespace audiotest;
namespace sounds = content::sounds;

namespace {

struct Named {
    const char* name;
    sr::ClipRef (*make)();
    bool loops;
    size_t count;        // samples
    double fingerprint;  // of this build's samples; a deliberate change of a sound updates it
};
const Named kClips[] = {
    {"click", sounds::click, false, 1764, 1.857527},        {"bells", sounds::bells, false, 52920, 15.918492},
    {"bellOne", sounds::bellOne, false, 39690, 6.342979},   {"blues", sounds::blues, false, 94373, -27.164864},
    {"brake", sounds::brake, true, 44100, 29.226703},       {"music", sounds::music, true, 1411200, -192.567638},
    {"hum", sounds::hum, true, 88200, 23.800703},
};

// Largest sample-to-sample step in x[from, to), wrapping round the end.
float largestStep(const std::vector<float>& x, long from, long to) {
    float m = 0;
    long n = static_cast<long>(x.size());
    for (long i = from; i < to; ++i) {
        size_t a = static_cast<size_t>(((i % n) + n) % n), b = static_cast<size_t>((((i + 1) % n) + n) % n);
        m = std::max(m, std::fabs(x[b] - x[a]));
    }
    return m;
}

}  // namespace

TEST(Sounds, EveryClipIsMonoAt44kHzFiniteWithinFullScaleAndTheSameOnEveryCall) {
    for (const Named& n : kClips) {
        SCOPED_TRACE(n.name);
        sr::ClipRef c = n.make();
        ASSERT_TRUE(c);
        EXPECT_EQ(c->sampleRate, kRate);
        ASSERT_FALSE(c->frames() == 0);
        float peak = 0;
        for (float s : c->floats()) {
            ASSERT_TRUE(std::isfinite(s));
            peak = std::max(peak, std::fabs(s));
        }
        EXPECT_GT(peak, 0.3f);
        EXPECT_LE(peak, 1.0f);
        EXPECT_EQ(n.make()->floats(), c->floats());
    }
}

// Fixed numbers rather than a second render in this process: a generator seeded
// from the clock or the address space gives the same clip twice in one run and
// another one in the next.
TEST(Sounds, TheSameSamplesOnEveryRun) {
    for (const Named& n : kClips) {
        SCOPED_TRACE(n.name);
        sr::ClipRef c = n.make();
        EXPECT_EQ(c->frames(), n.count);
        EXPECT_NEAR(fingerprint(c->floats()), n.fingerprint, 5e-3);
    }
}

TEST(Sounds, LoopsJoinEndToStartWithNoLargerStepThanTheirOwnNearby) {
    for (const Named& n : kClips) {
        if (!n.loops) continue;
        SCOPED_TRACE(n.name);
        sr::ClipRef c = n.make();
        long end = static_cast<long>(c->frames()) - 1;
        float seam = std::fabs(c->floats().front() - c->floats().back());
        // The steps within 10 ms either side of the join, the join itself left out.
        float nearby = std::max(largestStep(c->floats(), end - 441, end - 1), largestStep(c->floats(), 0, 441));
        EXPECT_LE(seam, nearby * 1.2f + 1e-4f) << "a click where the loop comes round";
    }
    sr::ClipRef m = sounds::music();
    EXPECT_GE(m->length(), 30.0f);
    // The music's notes ring over the join: its first moment is not a silent gap.
    EXPECT_GT(rms(m->floats(), 0, kRate / 20), 0.2f * rms(m->floats()));
}

TEST(Sounds, TheHumIsMainsHumWithA20MsPeriod) {
    sr::ClipRef c = sounds::hum();
    float f = fundamental(c->floats(), kRate / 2, 8192, 30.0f, 400.0f);
    // The period is 20 ms (50 Hz); the transformer's 100 Hz may dominate it.
    EXPECT_TRUE(std::fabs(f - 50.0f) < 1.0f || std::fabs(f - 100.0f) < 2.0f) << f << " Hz";
}

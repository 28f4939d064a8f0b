// The six shipped cars heard through the real mixer (OpenAL Soft's loopback
// device) as their controller drives the sources: each starts with its own
// starter and runs on its own engine, all equally loud at idle; the engine is
// louder under throttle; at speed the tyres and the brakes are heard over it;
// nothing clips.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/CarsFixture.h"
#include "content/sound/CarSounds.h"
#include "content/sound/SoundDsp.h"
#include "content/sound/Sounds.h"
#include "platform/openal/Mixer.h"
#include "support/AudioMeasure.h"
#include "support/EngineMeasure.h"

using namespace audiotest;
using sr::openal::Mixer;
using sr::openal::MixerOutput;

namespace {

constexpr int kStepSamples = 882;  // 0.02 s, one physics step per frame

// A shipped car held still in the air (no gravity, nothing under its wheels),
// with the game's brake squeal on the driver controls, and the mix it makes.
struct CarMix {
    carstest::CarWorld w;
    Mixer mixer{w.engine, MixerOutput::offline()};
    std::vector<float> heard;
    sr::AudioSource *motor = nullptr, *starter = nullptr, *tyres = nullptr, *brake = nullptr;
    sr::Vec3 velocity{};  // held on the body before every step

    explicit CarMix(int n) : w(n, carstest::Ground::Flat, 20.0f) {
        w.body->useGravity = false;
        w.buttons.tormClip = content::sounds::brake();
        brake = w.brakeSound.get<sr::AudioSource>();
        brake->loop = true;  // as the game scene sets it
        w.engine.addSystem(&mixer);
    }
    ~CarMix() { w.engine.removeSystem(&mixer); }

    // Runs `seconds`; returns where in `heard` they began.
    size_t run(float seconds) {
        size_t start = heard.size();
        for (int i = 0; i < static_cast<int>(seconds / carstest::CarWorld::kStep + 0.5f); ++i) {
            w.body->setVelocity(velocity);
            w.step();
            if (!motor) {
                auto source = [&](const char* path) { return w.scene.find(path)->get<sr::AudioSource>(); };
                motor = source("player/soundMotor");
                starter = source("player/soundStart");
                tyres = source("player/soundShum");
            }
            std::vector<float> stereo = mixer.renderOffline(kStepSamples);
            for (size_t k = 0; k + 1 < stereo.size(); k += 2) heard.push_back(0.5f * (stereo[k] + stereo[k + 1]));
        }
        return start;
    }
    std::vector<float> since(size_t from) const { return {heard.begin() + static_cast<long>(from), heard.end()}; }
};

#define REQUIRE_LOOPBACK(m) \
    if (!(m).mixer.hasDevice()) GTEST_SKIP() << "OpenAL Soft's loopback device is not available"

// Power of x in the octave band about fc.
float bandPower(const std::vector<float>& x, float fc) {
    std::vector<float> b = x;
    content::dsp::filterOnce(b, content::dsp::Biquad::bandpass(fc, 1.41f));
    float r = rms(b);
    return r * r;
}

// The most a sound stands out against another in any octave band from 125 Hz
// to 8 kHz, dB (0: as loud as the other in that band).
float bestBandMargin(const std::vector<float>& sound, const std::vector<float>& against) {
    float best = -200.0f;
    for (float fc = 125.0f; fc < 9000.0f; fc *= 2.0f)
        best = std::max(best, 10.0f * std::log10(bandPower(sound, fc) / std::max(bandPower(against, fc), 1e-20f)));
    return best;
}

}  // namespace

TEST(CarMix, EachCarStartsWithItsOwnStarterAndIdlesOnItsOwnEngineAllEquallyLoud) {
    std::vector<float> idle;
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE("car " + std::to_string(n));
        CarMix m(n);
        REQUIRE_LOOPBACK(m);
        m.w.controls.stop = 1.0f;  // the garage holds the brake; the car stands
        size_t cranking = m.run(0.5f);
        ASSERT_TRUE(m.starter->isPlaying());
        EXPECT_EQ(m.starter->clip, content::starterClip(n));
        EXPECT_GT(rms(m.heard, cranking), 0.003f) << "the starter is heard";
        m.run(1.2f);
        ASSERT_TRUE(m.motor->isPlaying());
        EXPECT_FALSE(m.starter->isPlaying());
        EXPECT_EQ(m.motor->clip, content::engineLoop(n));
        std::vector<float> heard = m.since(m.run(1.0f));
        idle.push_back(content::dsp::loudness(heard));
        EXPECT_LT(peak(m.heard), 1.0f) << "the start and the idle stay clear of full scale";
    }
    if (idle.size() == 6) {
        auto [lo, hi] = std::minmax_element(idle.begin(), idle.end());
        EXPECT_LT(dB(*hi / *lo), 4.0f) << "dB: loudness at idle, A-weighted, spread across the six cars";
    }
}

TEST(CarMix, TheEngineIsLouderUnderThrottleAndTyresAndBrakesAreHeardAtSpeed) {
    std::vector<float> flatOuts;
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE("car " + std::to_string(n));
        CarMix m(n);
        REQUIRE_LOOPBACK(m);
        m.run(1.7f);  // starter, then the loop
        ASSERT_TRUE(m.motor->isPlaying());
        float idle = content::dsp::loudness(m.since(m.run(0.6f)));
        m.w.controls.lvl = 1.0f;
        m.run(0.1f);
        float flatOut = content::dsp::loudness(m.since(m.run(0.6f)));
        EXPECT_GT(dB(flatOut / idle), 3.0f) << "A-weighted, flat out over idle";
        flatOuts.push_back(flatOut);

        // Flat out at 20 m/s: the tyres' roar alone against the engine alone.
        m.velocity = {0.0f, 0.0f, 20.0f};
        m.run(0.1f);
        std::vector<float> both = m.since(m.run(0.6f));
        EXPECT_LT(peak(both), 1.0f);
        m.tyres->stop();
        std::vector<float> engine = m.since(m.run(0.6f));
        m.tyres->play();
        m.motor->stop();
        std::vector<float> roar = m.since(m.run(0.6f));
        float tyreMargin = bestBandMargin(roar, engine);

        // Braking from 20 m/s (the throttle drops to 0): the squeal against the idling engine.
        m.motor->play();
        m.w.controls.lvl = 0.0f;
        m.w.controls.stop = 1.0f;
        m.w.buttons.tormOnPedal();
        m.tyres->stop();
        m.brake->stop();
        m.run(0.1f);
        std::vector<float> idling = m.since(m.run(0.6f));
        m.brake->play();
        m.motor->stop();
        std::vector<float> squeal = m.since(m.run(0.6f));
        float brakeMargin = bestBandMargin(squeal, idling);
        // Above the engine in some octave band: clearly heard, not masked. The
        // tyres play at 20/250 of full volume and the brakes at 20/200.
        EXPECT_GT(tyreMargin, 0.0f) << "dB: the tyres against the engine flat out, in their best band";
        EXPECT_GT(brakeMargin, 0.0f) << "dB: the squeal against the idling engine, in its best band";
    }
    if (flatOuts.size() == 6) {
        // A deep engine gains more as its revs rise: flat out they lie a little further apart.
        auto [lo, hi] = std::minmax_element(flatOuts.begin(), flatOuts.end());
        EXPECT_LT(dB(*hi / *lo), 6.0f) << "dB: loudness flat out, A-weighted, spread across the six cars";
    }
}

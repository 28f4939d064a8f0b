// The real mix, written by OpenAL Soft's wave writer in real time: a car's
// engine loop rises in pitch as the throttle rises, and the fundamental
// frequency measured in the file rises with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include <unistd.h>

#include "support/CarMoveFixture.h"
#include "support/AudioMeasure.h"
#include "platform/openal/Mixer.h"

using namespace audiotest;
using sr::openal::Mixer;
using sr::openal::MixerOutput;
using Clock = std::chrono::steady_clock;

namespace {

// An engine-like loop: 180 Hz (245 samples a period) with eight harmonics, 0.5 s.
constexpr float kEngineHz = 180.0f;

float median(std::vector<float> v) {
    if (v.empty()) return 0.0f;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

}  // namespace

TEST(MixerWave, TheEngineLoopHeardInTheMixRisesInPitchAsTheThrottleRises) {
    std::string path = ::testing::TempDir() + "scraprally_engine_mix_" + std::to_string(getpid()) + ".wav";
    std::remove(path.c_str());

    cartest::CarScene s(1);  // car 1: the engine loop takes over 1.3 s after creation
    s.hover();
    s.cm->motorSound_1 = periodic("engine", kEngineHz, 0.5f, 8);
    auto mixer = std::make_unique<Mixer>(s.engine, MixerOutput::wavFile(path));
    if (!mixer->hasDevice()) {
        GTEST_SKIP() << "OpenAL Soft's wave writer is not usable here ("
                     << (s.log.lines.empty() ? std::string("no reason logged") : s.log.lines.back())
                     << "); it must be the first sound of the process: run this test on its own, as ctest does";
    }
    Clock::time_point start = Clock::now();
    s.engine.addSystem(mixer.get());

    // Up to the engine loop as fast as the machine goes: the starter clip is silent.
    s.run(1.4f);
    ASSERT_TRUE(s.motorSource->isPlaying());

    // Three throttle levels, 0.45 s of real time each, one 0.02 s frame every 20 ms.
    struct Stage {
        float lvl;
        double from, to;  // seconds into the file
        float pitch;      // as the car set it
    } stages[] = {{0.0f, 0, 0, 0}, {0.5f, 0, 0, 0}, {1.0f, 0, 0, 0}};
    auto since = [&](Clock::time_point t) { return std::chrono::duration<double>(t - start).count(); };
    Clock::time_point next = Clock::now();
    for (Stage& st : stages) {
        s.controls.lvl = st.lvl;
        st.from = since(Clock::now());
        for (int i = 0; i < 22; ++i) {
            s.step();
            next += std::chrono::milliseconds(20);
            std::this_thread::sleep_until(next);
        }
        st.to = since(Clock::now());
        st.pitch = s.motorSource->pitch;
    }
    s.engine.removeSystem(mixer.get());
    mixer.reset();  // closes the device: the writer finishes the file

    Wav wav = readWav(path);
    ASSERT_TRUE(wav.ok()) << path;
    EXPECT_EQ(wav.rate, Mixer::kSampleRate);
    ASSERT_GT(wav.seconds(), static_cast<float>(stages[2].to) - 0.2f) << "the writer keeps real time";

    float previous = 0.0f;
    for (const Stage& st : stages) {
        SCOPED_TRACE("throttle " + std::to_string(st.lvl));
        // CarMove's rule: pitch = 0.5 + 1.5 * throttle.
        EXPECT_FLOAT_EQ(st.pitch, 0.5f + 1.5f * st.lvl);
        // Windows well inside the stage: the writer mixes ahead in blocks of a few tens of ms.
        std::vector<float> f0;
        const size_t window = 4096;
        for (double t = st.from + 0.12; t + 0.093 < st.to - 0.02; t += 0.05) {
            size_t at = static_cast<size_t>(t * wav.rate);
            if (at + window <= wav.mono.size()) f0.push_back(fundamental(wav.mono, at, window, 50.0f, 800.0f));
        }
        ASSERT_GE(f0.size(), 3u);
        float measured = median(f0);
        EXPECT_NEAR(measured, kEngineHz * st.pitch, kEngineHz * st.pitch * 0.02f);
        EXPECT_GT(measured, previous * 1.3f) << "rises with the throttle";
        previous = measured;
    }
    std::remove(path.c_str());
}

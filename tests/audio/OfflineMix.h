#pragma once
// A real Mixer on OpenAL Soft's loopback device: each frame of the engine is
// followed by rendering that frame's worth of sound, so a test hears exactly
// what the frames asked for, as fast as the machine goes.
#include <gtest/gtest.h>

#include <string>

#include "support/AudioMeasure.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/openal/Mixer.h"

namespace audiotest {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFrameSamples = kRate / 60;  // 735

struct OfflineMix {
    LogLines log;
    sr::Engine engine;
    sr::Scene& scene = engine.scene();
    sr::openal::Mixer mixer{engine, sr::openal::MixerOutput::offline()};
    std::vector<float> heard;  // mono, channels averaged

    OfflineMix() { engine.addSystem(&mixer); }
    ~OfflineMix() { engine.removeSystem(&mixer); }

    sr::AudioSource& source(std::string name, sr::ClipRef clip, float volume = 1.0f, bool loop = false) {
        auto& s = scene.create(std::move(name)).add<sr::AudioSource>();
        s.clip = std::move(clip);
        s.volume = volume;
        s.loop = loop;
        return s;
    }

    // Runs whole frames for `seconds`; returns where in `heard` they began.
    size_t run(float seconds) {
        size_t start = heard.size();
        int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) {
            engine.frame(kFrame);
            std::vector<float> stereo = mixer.renderOffline(kFrameSamples);
            for (size_t k = 0; k + 1 < stereo.size(); k += 2) heard.push_back(0.5f * (stereo[k] + stereo[k + 1]));
        }
        return start;
    }
    float level(size_t from, size_t to = SIZE_MAX) const { return rms(heard, from, to); }
};

// The loopback device is part of OpenAL Soft; without it there is nothing to measure.
#define REQUIRE_OFFLINE_MIX(m)                                                                   \
    if (!(m).mixer.hasDevice()) GTEST_SKIP() << "OpenAL Soft's loopback device is not available: " \
                                             << ((m).log.lines.empty() ? "" : (m).log.lines[0])

}  // namespace audiotest

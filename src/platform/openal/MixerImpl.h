#pragma once
// The mixer's state: one voice per scene AudioSource, the one-shot pool, the
// clip buffers and the output. Internal to the OpenAL backend.
#include <unordered_map>
#include <vector>

#include "platform/Audio.h"
#include "platform/Ref.h"
#include "platform/openal/AlOutput.h"
#include "platform/openal/ClipBuffers.h"
#include "platform/openal/Mixer.h"

namespace sr::openal {

// What OpenAL Soft is given. Pitch 0 is no playback rate at all; past 10 the
// resampler skips most of any clip. Volumes follow AudioSource (0..1); a
// one-shot's volume scale may take it above 1, up to kMaxShotGain.
constexpr float kMinPitch = 0.01f;
constexpr float kMaxPitch = 10.0f;
constexpr float kMaxShotGain = 8.0f;
constexpr int kMaxShots = 16;  // one-shots sounding at once; the oldest gives way

struct Voice {
    Ref<AudioSource> owner;
    ALuint source = 0;   // made the first time the owner plays
    ClipRef bound;       // the clip whose buffer `source` has attached
    int plays = -1;      // owner's playCount() when this voice last started it
    double silentPos = 0.0;  // no device: seconds of clip played so far
    bool warned = false;     // a bad volume or pitch was logged for this source
};

struct Shot {
    ALuint source = 0;
    ClipRef clip;  // set while sounding
    long started = 0;
};

struct Mixer::Impl {
    Engine& engine;
    AlOutput out;
    ClipBuffers buffers;
    std::unordered_map<const AudioSource*, Voice> voices;
    std::vector<Shot> shots;
    bool paused = false;
    bool outOfSources = false;  // logged once
    long frames = 0;
    long shotCounter = 0;

    explicit Impl(Engine& e) : engine(e) {}
    ~Impl();

    void update();
    void updateSilent();
    void dropGoneVoices();

    // MixerVoices.cpp
    void sync(AudioSource& s, Voice& v);
    void stopVoice(Voice& v);
    void releaseVoice(Voice& v);
    bool ensureSource(ALuint& id);
    void playShot(const AudioSource::OneShot& shot);
    void reapShots();
    float gainOf(AudioSource& s, Voice& v);
    float pitchOf(AudioSource& s, Voice& v);
};

}  // namespace sr::openal

#pragma once
// Sound as scene state: clips, and audio sources on scene objects. The mixer
// backend reads the sources every frame; tests read them directly.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "platform/Component.h"

namespace sr {

// A float sample as the mixer plays it, 16-bit: clamped to -1..1, anything not
// finite as silence.
inline int16_t pcmSample(float s) {
    if (!std::isfinite(s)) return 0;
    return static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
}

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;  // mono, -1..1, as made
    // Or the same samples as the mixer plays them (pcmSample), at half the
    // memory: the game's kept clips hold these (packClip), with `samples` empty.
    std::vector<int16_t> pcm;
    size_t frames() const { return pcm.empty() ? samples.size() : pcm.size(); }
    float length() const { return sampleRate > 0 ? static_cast<float>(frames()) / sampleRate : 0.0f; }
    // The samples as floats, whichever way they are held (16-bit ones as s / 32767).
    std::vector<float> floats() const {
        if (pcm.empty()) return samples;
        std::vector<float> out(pcm.size());
        for (size_t i = 0; i < pcm.size(); ++i) out[i] = static_cast<float>(pcm[i]) / 32767.0f;
        return out;
    }
};
using ClipRef = std::shared_ptr<const AudioClip>;

// Float samples as 16-bit ones (pcmSample each).
inline std::vector<int16_t> pcmOf(const std::vector<float>& x) {
    std::vector<int16_t> out(x.size());
    for (size_t i = 0; i < x.size(); ++i) out[i] = pcmSample(x[i]);
    return out;
}

// A copy of `clip` with its float samples as 16-bit ones: what the mixer uploads
// is the same, and the clip kept for the whole run takes half the memory.
inline ClipRef packClip(const ClipRef& clip) {
    if (!clip || clip->samples.empty()) return clip;
    auto packed = std::make_shared<AudioClip>();
    packed->name = clip->name;
    packed->sampleRate = clip->sampleRate;
    packed->pcm = pcmOf(clip->samples);
    return packed;
}

class AudioSource : public Component {
public:
    std::string_view componentName() const override { return "AudioSource"; }

    ClipRef clip;
    bool loop = false;
    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;   // playback rate
    bool playOnCreate = false;

    void create() override {
        if (playOnCreate) play();
    }
    void play() {
        playing_ = true;
        ++plays_;
    }
    void stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    // Plays `c` once over whatever the source plays, at volume * scale.
    void playOneShot(ClipRef c, float volumeScale = 1.0f) { oneShots_.push_back({std::move(c), volume * volumeScale}); }

    struct OneShot {
        ClipRef clip;
        float volume;  // the effective volume it was started with
    };
    // One-shots started so far (the mixer takes them; tests read them).
    const std::vector<OneShot>& oneShots() const { return oneShots_; }
    std::vector<OneShot> takeOneShots() { return std::exchange(oneShots_, {}); }
    int playCount() const { return plays_; }
    // Called by the mixer when a non-looping clip has played out.
    void markFinished() { playing_ = false; }

private:
    bool playing_ = false;
    int plays_ = 0;
    std::vector<OneShot> oneShots_;
};

}  // namespace sr

#pragma once
// Sound as scene state: clips, and audio sources on scene objects. The mixer
// backend reads the sources every frame; tests read them directly.
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "platform/Component.h"

namespace sr {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;  // mono, -1..1
    float length() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f; }
};
using ClipRef = std::shared_ptr<const AudioClip>;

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

#pragma once
// The OpenAL device and context behind a Mixer: opening each kind of output,
// making the context current, pausing, and pulling offline mixes.
// Internal to the OpenAL backend.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include "platform/openal/Mixer.h"

namespace sr::openal {

class AlOutput {
public:
    AlOutput() = default;
    ~AlOutput();
    AlOutput(const AlOutput&) = delete;
    AlOutput& operator=(const AlOutput&) = delete;

    // Opens the output; on failure logs exactly one line and returns false.
    bool open(const MixerOutput& output);
    bool ok() const { return context_ != nullptr; }
    bool offline() const { return render_ != nullptr; }

    // Several mixers may live in one process: each update makes its own context current.
    void makeCurrent();
    void pause(bool on);
    // Offline only: `frames` interleaved stereo float frames into `out`.
    void render(float* out, int frames);

private:
    ALCdevice* openWav(const std::string& path);
    ALCdevice* openLoopback();

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    LPALCRENDERSAMPLESSOFT render_ = nullptr;
    LPALCDEVICEPAUSESOFT pause_ = nullptr;
    LPALCDEVICERESUMESOFT resume_ = nullptr;
};

}  // namespace sr::openal

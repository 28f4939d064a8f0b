#pragma once
// The sound mixer: plays the scene's audio sources through OpenAL Soft.
//
// A System: hosts create one and engine.addSystem() it. Each soundUpdate()
// (once per frame, after render) keeps one OpenAL source in step with every
// AudioSource of the scene: clip, loop, volume, pitch and playing state. A
// non-looping clip that has played out is reported with markFinished(); the
// sources' one-shots play on a small pool of voices. Sources of destroyed
// objects fall silent; a source whose object is hidden is stopped, as if
// stop() had been called (showing the object again does not resume it).
// Sound is not positional: every source is heard at its volume.
//
// With no audio device the mixer logs one line and runs silent: non-looping
// clips still finish after their length (in real time), one-shots are dropped.
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"

namespace sr::openal {

struct MixerOutput {
    enum class Kind {
        Device,   // the system's default device, or `name` when given
        WavFile,  // OpenAL Soft's wave writer into `path`, in real time
        Offline,  // nothing plays by itself: renderOffline() pulls the mix
    };
    Kind kind = Kind::Device;
    std::string name;  // Device: the device name; empty = the default one
    std::string path;  // WavFile: the file written (44.1 kHz stereo float)

    static MixerOutput device(std::string name = {}) { return {Kind::Device, std::move(name), {}}; }
    // OpenAL Soft chooses its drivers and the wave file once per process, at the
    // first OpenAL call: a WAV output must be the first sound the process opens
    // (a later request logs a line and runs silent). The mixer writes a small
    // config next to the file and points ALSOFT_CONF at it.
    static MixerOutput wavFile(std::string path) { return {Kind::WavFile, {}, std::move(path)}; }
    // OpenAL Soft's loopback device: works at any time, whatever was opened before.
    static MixerOutput offline() { return {Kind::Offline, {}, {}}; }
};

class Mixer : public System {
public:
    static constexpr int kSampleRate = 44100;  // Hz, output of every kind

    explicit Mixer(Engine& engine, MixerOutput output = MixerOutput::device());
    ~Mixer() override;
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    void soundUpdate() override;

    // False when no device could be opened: the mixer is silent.
    bool hasDevice() const;

    // Pauses the whole output (the window lost focus); one-shots asked for while
    // paused are dropped rather than heard late.
    void setPaused(bool paused);
    bool paused() const;

    // Offline output only: mixes the next `frames` frames now and returns them,
    // interleaved stereo (left, right, ...). Empty for other outputs.
    std::vector<float> renderOffline(int frames);

    // Voices in use: sources with an OpenAL source, and one-shots still sounding.
    int voiceCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sr::openal

#include "platform/openal/AlOutput.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>

#include "platform/Log.h"

namespace sr::openal {
namespace {

// OpenAL Soft reads its configuration (drivers, wave file) once, at the first
// ALC call of the process. These remember what that first call was set up for.
std::mutex gOpenMutex;
bool gAlUsed = false;
std::string gWavPath;  // the wave file the configuration names, if any

// An environment variable set for the span of one call, then put back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// The config parser substitutes $NAME; a literal '$' is written "$$".
std::string configValue(const std::string& s) {
    std::string out;
    for (char c : s) {
        out += c;
        if (c == '$') out += '$';
    }
    return out;
}

std::string describe(const MixerOutput& o) {
    switch (o.kind) {
    case MixerOutput::Kind::Device: return o.name.empty() ? "the default device" : "device \"" + o.name + "\"";
    case MixerOutput::Kind::WavFile: return "the wave writer (" + o.path + ")";
    case MixerOutput::Kind::Offline: return "the offline mixer";
    }
    return "?";
}

}  // namespace

AlOutput::~AlOutput() {
    if (context_) {
        if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
    }
    if (device_) alcCloseDevice(device_);
}

ALCdevice* AlOutput::openWav(const std::string& path) {
    std::lock_guard lock(gOpenMutex);
    if (gAlUsed && gWavPath != path) {
        logLine("sound: WAV capture to " + path +
                " must be the first sound opened in the process; running silent");
        return nullptr;
    }
    ALCdevice* d = nullptr;
    if (gAlUsed) {
        d = alcOpenDevice(nullptr);  // already configured for this very file
        if (!d) logLine("sound: the wave writer could not open " + path + "; running silent");
        return d;
    }
    std::string conf = path + ".alsoft.conf";
    if (FILE* f = std::fopen(conf.c_str(), "w")) {
        std::fprintf(f, "[general]\ndrivers = wave\nfrequency = %d\n[wave]\nfile = %s\n", Mixer::kSampleRate,
                     configValue(path).c_str());
        std::fclose(f);
    } else {
        logLine("sound: cannot write " + conf + "; running silent");
        return nullptr;
    }
    {
        // Put back at once so child processes do not inherit the capture.
        ScopedEnv confEnv("ALSOFT_CONF", conf);
        ScopedEnv drivers("ALSOFT_DRIVERS", "wave");
        gAlUsed = true;
        gWavPath = path;
        d = alcOpenDevice(nullptr);
    }
    std::remove(conf.c_str());
    if (!d) logLine("sound: the wave writer could not open " + path + "; running silent");
    return d;
}

ALCdevice* AlOutput::openLoopback() {
    {
        std::lock_guard lock(gOpenMutex);
        gAlUsed = true;
    }
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    render_ = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !render_) return nullptr;
    return open(nullptr);
}

bool AlOutput::open(const MixerOutput& output) {
    switch (output.kind) {
    case MixerOutput::Kind::Device: {
        {
            std::lock_guard lock(gOpenMutex);
            gAlUsed = true;
        }
        device_ = alcOpenDevice(output.name.empty() ? nullptr : output.name.c_str());
        break;
    }
    case MixerOutput::Kind::WavFile:
        device_ = openWav(output.path);
        if (!device_) return false;  // openWav logged why
        break;
    case MixerOutput::Kind::Offline: device_ = openLoopback(); break;
    }
    if (!device_) {
        render_ = nullptr;
        logLine("sound: no audio device (" + describe(output) + "); running silent");
        return false;
    }
    // No HRTF: sound is not positional here, and HRTF would colour every source.
    // No auxiliary sends: the game uses no effects, and OpenAL Soft keeps each
    // send's filters for every one of its 256 voices (0.75 MB for the default two).
    ALCint attrs[] = {ALC_HRTF_SOFT, ALC_FALSE, ALC_MAX_AUXILIARY_SENDS, 0, 0, 0, 0, 0, 0, 0, 0};
    if (render_) {
        ALCint more[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                         ALC_FREQUENCY, Mixer::kSampleRate};
        for (int i = 0; i < 6; ++i) attrs[4 + i] = more[i];
    }
    context_ = alcCreateContext(device_, attrs);
    if (!context_) {
        logLine("sound: no OpenAL context on " + describe(output) + "; running silent");
        alcCloseDevice(device_);
        device_ = nullptr;
        render_ = nullptr;
        return false;
    }
    if (alcIsExtensionPresent(device_, "ALC_SOFT_pause_device")) {
        pause_ = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(device_, "alcDevicePauseSOFT"));
        resume_ = reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(device_, "alcDeviceResumeSOFT"));
    }
    makeCurrent();
    return true;
}

void AlOutput::makeCurrent() {
    if (context_ && alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

void AlOutput::pause(bool on) {
    // A loopback device only advances when rendered: nothing to pause.
    if (!device_ || render_ || !pause_ || !resume_) return;
    if (on)
        pause_(device_);
    else
        resume_(device_);
}

void AlOutput::render(float* out, int frames) {
    if (render_ && device_ && frames > 0) render_(device_, out, frames);
}

}  // namespace sr::openal

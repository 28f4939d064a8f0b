#include "platform/openal/AlOutput.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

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


// The voices OpenAL Soft 1.19 makes with each context: 256 of them, whatever
// the game asks for (alcCreateContext allocates that many and ignores
// ALC_MONO_SOURCES below it), some 30 kB each (per-channel filter and HRTF
// state for 8 input channels), 7.5 MB in one block it fills with zeros. A voice
// is only written once a source plays on it, and a mono source uses a sliver of
// its voice; the game plays a couple of dozen. The block's pages that still hold
// nothing but zeros are handed back right after the context is made: to the
// process they read as zeros still, and a page is made again (zeroed) the first
// time a voice writes to it.
//
// The block starts with its 256 voice pointers, the first right after the
// array (rounded to 16 bytes), each the same stride past the one before:
// unmistakable, and looked for only in what the context's creation mapped.
constexpr int kAlVoices = 256;

struct Span {
    uintptr_t lo = 0, hi = 0;
};

// Anonymous, private, writable mappings not sitting on a guard page (thread stacks do).
std::vector<Span> anonymousSpans() {
    std::vector<Span> out;
    FILE* f = std::fopen("/proc/self/maps", "r");
    if (!f) return out;
    char line[512];
    bool guardBelow = false;
    uintptr_t lastHi = 0;
    while (std::fgets(line, sizeof line, f)) {
        unsigned long lo = 0, hi = 0;
        char perms[5] = {};
        int pathAt = 0;
        if (std::sscanf(line, "%lx-%lx %4s %*s %*s %*s %n", &lo, &hi, perms, &pathAt) != 3) continue;
        const bool anonymous = pathAt <= 0 || line[pathAt] == '\n' || line[pathAt] == '\0';
        const bool guarded = guardBelow && lastHi == lo;
        if (anonymous && !guarded && std::strcmp(perms, "rw-p") == 0) out.push_back({lo, hi});
        guardBelow = std::strcmp(perms, "---p") == 0;
        lastHi = hi;
    }
    std::fclose(f);
    return out;
}

// Where the voice block starts inside [lo, hi), or 0; its stride in `stride`.
uintptr_t findVoiceBlock(uintptr_t lo, uintptr_t hi, uintptr_t& stride) {
    const uintptr_t head = kAlVoices * sizeof(void*);  // already a multiple of 16
    for (uintptr_t at = (lo + 15) & ~uintptr_t{15}; at + head <= hi; at += 16) {
        const auto* ptr = reinterpret_cast<const uintptr_t*>(at);
        if (ptr[0] != at + head) continue;
        stride = ptr[1] - ptr[0];
        if (ptr[1] <= ptr[0] || stride % 16 != 0 || stride > (1u << 20)) continue;
        const uintptr_t end = ptr[0] + kAlVoices * stride;
        if (end > hi || end < ptr[0]) continue;
        bool even = true;
        for (int i = 2; i < kAlVoices && even; ++i) even = ptr[i] == ptr[0] + static_cast<uintptr_t>(i) * stride;
        if (even) return at;
    }
    return 0;
}

// Hands back the all-zero pages of the voice block, if the context's creation
// (which turned `before` into the mappings now) made one.
void releaseIdleVoices(const std::vector<Span>& before) {
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    for (const Span& now : anonymousSpans()) {
        // Only what is new since: a new mapping, or what an old one grew by.
        Span fresh = now;
        for (const Span& old : before) {
            if (old.lo >= now.hi || old.hi <= now.lo) continue;
            if (old.lo <= now.lo && old.hi >= now.hi) fresh = {};  // nothing new in it
            else if (old.lo <= now.lo) fresh.lo = old.hi;
            else fresh.hi = old.lo;
        }
        if (fresh.hi <= fresh.lo + kAlVoices * sizeof(void*)) continue;
        uintptr_t stride = 0;
        const uintptr_t block = findVoiceBlock(fresh.lo, fresh.hi, stride);
        if (!block) continue;
        const uintptr_t end = block + kAlVoices * sizeof(void*) + kAlVoices * stride;
        uintptr_t run = 0;
        auto flush = [&](uintptr_t upTo) {
            if (run && upTo > run) madvise(reinterpret_cast<void*>(run), upTo - run, MADV_DONTNEED);
            run = 0;
        };
        for (uintptr_t p = (block + page - 1) & ~(page - 1); p + page <= end; p += page) {
            const auto* words = reinterpret_cast<const uint64_t*>(p);
            bool zero = true;
            for (uintptr_t i = 0; i < page / sizeof(uint64_t) && zero; ++i) zero = words[i] == 0;
            if (zero && !run) run = p;
            if (!zero) flush(p);
        }
        flush(end & ~(page - 1));
        return;
    }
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
    const std::vector<Span> before = anonymousSpans();
    context_ = alcCreateContext(device_, attrs);
    if (context_) releaseIdleVoices(before);  // no source exists yet: nothing writes to the voices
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

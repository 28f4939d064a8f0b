#include "platform/openal/ClipBuffers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/Log.h"

namespace sr::openal {

ClipBuffers::~ClipBuffers() {
    for (auto& [key, e] : buffers_)
        if (e.buffer) alDeleteBuffers(1, &e.buffer);
}

ALuint ClipBuffers::bufferFor(const ClipRef& clip) {
    if (!clip || clip->frames() == 0 || clip->sampleRate <= 0) return 0;
    auto it = buffers_.find(clip.get());
    if (it != buffers_.end()) return it->second.buffer;

    // A packed clip is uploaded as it is; a float one is converted the same way.
    std::vector<int16_t> converted;
    if (clip->pcm.empty()) converted = pcmOf(clip->samples);
    const std::vector<int16_t>& pcm = clip->pcm.empty() ? converted : clip->pcm;
    alGetError();
    ALuint b = 0;
    alGenBuffers(1, &b);
    if (alGetError() == AL_NO_ERROR) {
        alBufferData(b, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)),
                     clip->sampleRate);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &b);
            b = 0;
        }
    } else {
        b = 0;
    }
    // A failed upload is remembered as 0, so the line comes once per clip.
    if (!b) logLine("sound: could not upload clip \"" + clip->name + "\"; it stays silent");
    buffers_[clip.get()] = Entry{clip, b};
    return b;
}

void ClipBuffers::prune() {
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        if (it->second.clip.use_count() == 1) {
            if (it->second.buffer) alDeleteBuffers(1, &it->second.buffer);
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace sr::openal

#pragma once
// OpenAL buffers of the clips the mixer has played: each clip is uploaded once,
// as 16-bit mono at its own rate, and freed once nothing holds the clip any more.
// Internal to the OpenAL backend; needs the mixer's context current.
#include <AL/al.h>

#include <unordered_map>

#include "platform/Audio.h"

namespace sr::openal {

class ClipBuffers {
public:
    ClipBuffers() = default;
    ~ClipBuffers();
    ClipBuffers(const ClipBuffers&) = delete;
    ClipBuffers& operator=(const ClipBuffers&) = delete;

    // The buffer of `clip` (uploaded now if new); 0 for an empty or unplayable clip.
    ALuint bufferFor(const ClipRef& clip);
    // Frees the buffers of clips only this cache still holds. Voices keep a
    // ClipRef to whatever their source has attached, so those stay.
    void prune();
    size_t size() const { return buffers_.size(); }

private:
    struct Entry {
        ClipRef clip;  // keeps the key's address from being reused
        ALuint buffer = 0;
    };
    std::unordered_map<const AudioClip*, Entry> buffers_;
};

}  // namespace sr::openal

// Keeping OpenAL sources in step with the scene's audio sources, and the one-shot pool.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/openal/MixerImpl.h"

namespace sr::openal {
namespace {

// The preset value stands if the query fails, so a source that can't be read counts as stopped. A
// source never played reports AL_INITIAL, not AL_STOPPED.
ALint stateOf(ALuint source) {
    ALint st = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &st);
    return st;
}

// Every source is heard as it is: at the listener, no distance fall-off.
void makeFlat(ALuint source) {
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
}

}  // namespace

// The finite check comes first because std::clamp would let a NaN through. The warned flag is
// shared with pitchOf, so a voice logs one bad value, volume or pitch, and not one per frame.
float Mixer::Impl::gainOf(AudioSource& s, Voice& v) {
    if (std::isfinite(s.volume)) return std::clamp(s.volume, 0.0f, 1.0f);
    if (!v.warned) {
        v.warned = true;
        logLine("sound: AudioSource on \"" + s.object().name() + "\" has volume " + std::to_string(s.volume) +
                "; playing it at 0");
    }
    return 0.0f;
}

float Mixer::Impl::pitchOf(AudioSource& s, Voice& v) {
    if (std::isfinite(s.pitch)) return std::clamp(s.pitch, kMinPitch, kMaxPitch);
    if (!v.warned) {
        v.warned = true;
        logLine("sound: AudioSource on \"" + s.object().name() + "\" has pitch " + std::to_string(s.pitch) +
                "; playing it at 1");
    }
    return 1.0f;
}

// An id already made is kept. The first alGetError() clears any older error, so the second one
// tells of alGenSources alone.
bool Mixer::Impl::ensureSource(ALuint& id) {
    if (id) return true;
    alGetError();
    alGenSources(1, &id);
    if (alGetError() != AL_NO_ERROR) {
        id = 0;
        if (!outOfSources) {
            outOfSources = true;
            logLine("sound: OpenAL has no more sources; further sounds stay silent");
        }
        return false;
    }
    makeFlat(id);
    return true;
}

void Mixer::Impl::stopVoice(Voice& v) {
    if (v.source && stateOf(v.source) != AL_STOPPED) alSourceStop(v.source);
}

// The buffer is detached and the clip let go as well, since OpenAL won't delete a buffer still
// attached to a source and prune() goes by who holds the clip.
void Mixer::Impl::releaseVoice(Voice& v) {
    if (!v.source) return;
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
    alDeleteSources(1, &v.source);
    v.source = 0;
    v.bound.reset();
}

void Mixer::Impl::sync(AudioSource& s, Voice& v) {
    if (!s.live()) {
        // Hidden: the source stops, as when its object is switched off.
        if (s.isPlaying()) s.stop();
        stopVoice(v);
        v.plays = s.playCount();
        return;
    }
    if (!s.isPlaying()) {
        stopVoice(v);
        v.plays = s.playCount();
        return;
    }
    ALuint buffer = buffers.bufferFor(s.clip);
    if (!buffer) {
        // Nothing to play (no clip, an empty one, or a failed upload): over at once.
        stopVoice(v);
        s.markFinished();
        return;
    }
    // plays and bound stay as they were, so a later sync() tries to start the clip again.
    if (!ensureSource(v.source)) return;
    alSourcei(v.source, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
    alSourcef(v.source, AL_GAIN, gainOf(s, v));
    alSourcef(v.source, AL_PITCH, pitchOf(s, v));

    // plays begins at -1, so a first play differs too. With plays at 2 and playCount() at 3, the
    // clip restarts even if it is still sounding.
    if (s.playCount() != v.plays || s.clip != v.bound) {
        // play() again, or a new clip: from the start.
        alSourceStop(v.source);
        // OpenAL refuses a new buffer on a playing source, hence the stop above; the same clip
        // keeps its buffer and just rewinds.
        if (s.clip != v.bound) {
            alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
            v.bound = s.clip;
        }
        alSourcePlay(v.source);
        v.plays = s.playCount();
        return;
    }
    if (stateOf(v.source) == AL_STOPPED) {
        if (s.loop)
            alSourcePlay(v.source);  // looping switched on after the clip had ended
        else
            s.markFinished();
    }
}

// Clearing the clip marks the slot free for playShot(), which reuses its source.
void Mixer::Impl::reapShots() {
    for (Shot& sh : shots)
        if (sh.clip && stateOf(sh.source) == AL_STOPPED) {
            alSourcei(sh.source, AL_BUFFER, 0);
            sh.clip.reset();
        }
}

void Mixer::Impl::playShot(const AudioSource::OneShot& shot) {
    ALuint buffer = buffers.bufferFor(shot.clip);
    if (!buffer) return;
    // A volume of 20 plays at 8; a NaN or infinite one becomes 0 and is dropped below.
    float gain = std::isfinite(shot.volume) ? std::clamp(shot.volume, 0.0f, kMaxShotGain) : 0.0f;
    if (gain <= 0.0f) return;

    Shot* slot = nullptr;
    for (Shot& sh : shots)
        if (!sh.clip) {
            slot = &sh;
            break;
        }
    if (!slot && static_cast<int>(shots.size()) < kMaxShots) {
        Shot fresh;
        if (!ensureSource(fresh.source)) return;
        // The default maximum gain of 1 would cap shots scaled louder than that.
        alSourcef(fresh.source, AL_MAX_GAIN, kMaxShotGain);
        shots.push_back(fresh);
        slot = &shots.back();
    }
    if (!slot) {
        // started comes from a rising counter, so the smallest is the oldest: with shots 1 to 16
        // sounding, the next takes the slot of shot 1.
        slot = &*std::min_element(shots.begin(), shots.end(),
                                  [](const Shot& a, const Shot& b) { return a.started < b.started; });
        alSourceStop(slot->source);
    }
    alSourcei(slot->source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(slot->source, AL_GAIN, gain);
    alSourcePlay(slot->source);
    slot->clip = shot.clip;
    slot->started = ++shotCounter;
}

}  // namespace sr::openal

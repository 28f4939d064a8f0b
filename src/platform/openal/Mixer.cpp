// The mixer's frame: which voices exist, the silent path, the public face.
#include "platform/openal/Mixer.h"

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/openal/MixerImpl.h"

namespace sr::openal {

Mixer::Mixer(Engine& engine, MixerOutput output) : impl_(std::make_unique<Impl>(engine)) {
    impl_->out.open(output);  // logs its one line when there is no device
}

Mixer::~Mixer() = default;

Mixer::Impl::~Impl() {
    if (!out.ok()) return;
    out.makeCurrent();
    for (auto& [key, v] : voices) releaseVoice(v);
    for (Shot& s : shots) {
        alSourceStop(s.source);
        alSourcei(s.source, AL_BUFFER, 0);
        alDeleteSources(1, &s.source);
    }
    shots.clear();
    // `buffers` goes next, while the context still exists (it is declared after `out`).
}

void Mixer::soundUpdate() {
    if (impl_->out.ok())
        impl_->update();
    else
        impl_->updateSilent();
}

bool Mixer::hasDevice() const { return impl_->out.ok(); }

void Mixer::setPaused(bool paused) {
    if (paused == impl_->paused) return;
    impl_->paused = paused;
    impl_->out.pause(paused);
}

bool Mixer::paused() const { return impl_->paused; }

std::vector<float> Mixer::renderOffline(int frames) {
    if (!impl_->out.ok() || !impl_->out.offline() || frames <= 0) return {};
    std::vector<float> mix(static_cast<size_t>(frames) * 2);
    impl_->out.render(mix.data(), frames);
    return mix;
}

int Mixer::voiceCount() const {
    int n = 0;
    for (auto& [key, v] : impl_->voices) n += v.source != 0;
    for (const Shot& s : impl_->shots) n += s.clip != nullptr;
    return n;
}

void Mixer::Impl::dropGoneVoices() {
    // First, so an address freed by a destroyed source and reused by a new one
    // never meets the old voice.
    for (auto it = voices.begin(); it != voices.end();) {
        if (!it->second.owner) {
            releaseVoice(it->second);
            it = voices.erase(it);
        } else {
            ++it;
        }
    }
}

void Mixer::Impl::update() {
    out.makeCurrent();
    dropGoneVoices();
    reapShots();
    for (AudioSource* s : engine.scene().componentsOfType<AudioSource>()) {
        Voice& v = voices[s];
        if (!v.owner) v.owner = s;
        sync(*s, v);
        std::vector<AudioSource::OneShot> taken = s->takeOneShots();
        if (paused || !s->live()) continue;  // stale or hidden: dropped, not heard late
        for (const auto& shot : taken) playShot(shot);
    }
    // Clips dropped by the scene (a destroyed car's, say) free their buffers now and then.
    if (++frames % 120 == 0) buffers.prune();
}

void Mixer::Impl::updateSilent() {
    dropGoneVoices();
    float dt = paused ? 0.0f : engine.clock().realFrameDuration();
    for (AudioSource* s : engine.scene().componentsOfType<AudioSource>()) {
        Voice& v = voices[s];
        if (!v.owner) v.owner = s;
        s->takeOneShots();
        if (!s->live() && s->isPlaying()) s->stop();
        if (!s->isPlaying()) {
            v.plays = s->playCount();
            continue;
        }
        const ClipRef& clip = s->clip;
        if (!clip || clip->frames() == 0 || clip->sampleRate <= 0) {
            s->markFinished();
            continue;
        }
        if (s->playCount() != v.plays || clip != v.bound) {
            v.plays = s->playCount();
            v.bound = clip;
            v.silentPos = 0.0;
            continue;
        }
        if (s->loop) continue;
        v.silentPos += static_cast<double>(dt) * pitchOf(*s, v);
        if (v.silentPos >= clip->length()) s->markFinished();
    }
}

}  // namespace sr::openal

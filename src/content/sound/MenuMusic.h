#pragma once
// The main menu's music, synthesised: a lazy garage shuffle in A, twelve bars of
// blues at 96 beats a minute (30 s). A drum kit with a hubcap for a cowbell, a
// walking bass, an overdriven rhythm guitar chugging the boogie, a growling
// organ under it and a twangy lead with slides and bends. It loops end to start
// without a seam and is meant to be played looped at volume 0.8.
#include "platform/Audio.h"

namespace content::sounds {

constexpr float kMenuMusicSeconds = 30.0f;

// The music, made on the first call (about 0.1 s of work: bench_headless's
// BM_MakeMenuMusic) and the same clip on every call after. Safe to call first
// from any thread.
sr::ClipRef menuMusic();

// Makes the music anew: what the first call of menuMusic() costs. The samples
// are the same on every call and every run.
sr::ClipRef makeMenuMusic();

}  // namespace content::sounds

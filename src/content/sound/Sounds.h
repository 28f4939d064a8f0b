#pragma once
// The game's sounds, synthesised at start-up: no sound files are shipped.
// Every clip is mono at 44.1 kHz and the same on every call; the loops (brake,
// music, hum) join end to start without a click. Each but music() is made on its
// first call, from any thread, and that clip is handed out after; music(), which
// the game does not play (the menu has menuMusic()), is made anew on each call.
#include "platform/Audio.h"

namespace content::sounds {

sr::ClipRef click();       // short tick of a panel button
sr::ClipRef bells();       // two bright bells: start, or a faster checkpoint
sr::ClipRef bellOne();     // one bell: a plain or slower checkpoint
sr::ClipRef blues();       // the finish tune: a little slide-guitar phrase
sr::ClipRef brake();       // tyre squeal loop
sr::ClipRef music();       // menu music loop: 16 bars of A minor garage rock, 32 s
sr::ClipRef hum();         // electrical hum loop of a 50 Hz transformer, 2 s

}  // namespace content::sounds

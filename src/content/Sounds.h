#pragma once
// The game's sounds, synthesised at start-up: no sound files are shipped.
#include "platform/Audio.h"

namespace content::sounds {

sr::ClipRef click();     // short tick of a panel button
sr::ClipRef bells();     // two bright bells: start, or a faster checkpoint
sr::ClipRef bellOne();   // one bell: a plain or slower checkpoint
sr::ClipRef blues();     // a little slide-guitar phrase at the finish
sr::ClipRef brake();     // tyre squeal loop

}  // namespace content::sounds

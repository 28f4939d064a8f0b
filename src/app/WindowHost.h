#pragma once
// Runs the game in a window: the frame follows real time (at most 0.1 s a
// frame, so a stall does not throw the cars about), at the frame rate and
// vertical sync the game asks for through engine.display(), with the keyboard,
// gamepads, the accelerometer, mouse, touch and pens as input.
//
// With --screenshot or --quit-after each frame advances a fixed 1/60 s of game
// time instead, as the headless host does, so a screenshot run shows the same
// moment of the same run on any machine (it still paces itself to real time).
#include "app/Options.h"

namespace app {

inline constexpr float kMaxWindowFrame = 0.1f;  // s of game time one frame may take

// Returns the process exit status: 2 when no window can be opened (the one-line
// reason on stderr), 1 when a screenshot could not be saved or a component
// faulted, else 0.
int runWindow(const Options& options);

}  // namespace app

#pragma once
// Runs the game without a window: fixed 1/60 s frames, silent sound, no input
// but what a script or a test feeds in. The same seed gives the same run.
#include "app/Options.h"

namespace app {

// Returns the process exit status.
int runHeadless(const Options& options);

}  // namespace app

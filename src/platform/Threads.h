#pragma once
// Thread scheduling the game asks of the system.

namespace sr {

// Lowers the calling thread's priority (niceness 10 where threads have their
// own), so work made ahead on it takes a share of the game's cores, not whole
// frames: about a tenth of a busy core. Does nothing where it cannot.
void runThisThreadBehindTheGame();

}  // namespace sr

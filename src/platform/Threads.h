#pragma once
// Thread scheduling the game asks of the system.

namespace sr {

// Lowers the calling thread's priority to the least (niceness 19 where threads
// have their own), so work made ahead on it (a track's build) runs mostly on
// what the frames leave of the cores: on two cores a track built at niceness
// 10 still made the garage's first frames twice as long. Not the idle class:
// that waits for the whole system to be idle, and on a busy one a build the
// race is waiting for could starve. Does nothing where it cannot.
void runThisThreadBehindTheGame();

}  // namespace sr

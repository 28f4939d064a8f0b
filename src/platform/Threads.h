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

// Keeps every thread of the game (those running now, and so those they start)
// on at most `cores` of the cores it was started on, consecutive from the one
// the calling thread runs on; 0, or as many as it has, gives it all of them
// back. For a frame cap with time to spare: a software renderer wakes each of
// its raster threads for every part of a frame, and on many cores those wake-
// ups and the threads' cold caches cost a quarter of the game's CPU at level 0
// (15 cores). Returns the number of cores the game has from then on; where the
// system offers no such thing, nothing changes and it returns 0.
int keepTheGameOnCores(int cores);

}  // namespace sr

#pragma once
// Thread scheduling the game asks of the system.

namespace sr {

// Puts the calling thread behind the game: on Linux in the idle class
// (SCHED_IDLE), so work made ahead on it (a track's build) runs on what the
// frames leave of the cores and never slows one down; on two cores a track
// built at niceness 10 still made the garage's first frames twice as long.
// Where the idle class is refused, the lowest niceness (19). Does nothing where
// neither can be had.
void runThisThreadBehindTheGame();

}  // namespace sr

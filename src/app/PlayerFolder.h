#pragma once
// A scratch data folder for a game run by a program rather than a player: the
// shader warm-up's children and the benchmarks'.
#include <string>

namespace app {

// A fresh folder under the system's temporary folder, named after `name`,
// whose store is a returning player's: a language, quality step `step` (1..3)
// and, if given, the last track built (the garage opens on it). With no
// language stored the game takes a run for its very first launch and resets
// the quality step to Low. Empty if no folder could be made.
std::string makeReturningPlayerFolder(const std::string& name, int step, int lastTrack = -1);

}  // namespace app

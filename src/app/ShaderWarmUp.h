#pragma once
// Compiling the game's shaders ahead of play (--warm-shaders).
//
// A GL driver compiles each shader variant (a program with the state it is
// drawn in) at its first draw, on the drawing thread; on llvmpipe that is
// 70-250 ms apiece, and a new scene needs a dozen or more. Drivers keep what
// they compiled on disk (Mesa's shader cache), and a later process loads a
// variant back in a few milliseconds. So the play command has the game play
// itself through, unseen, before the player's first launch: the menu, the
// garage and the start of a run on each track at each quality step, one child
// process each. A stamp in the data folder names the build and the driver it
// was done for; while both are the same it is not done again.
#include <string>
#include <vector>

#include "app/Options.h"

namespace app {

// What the stamp holds: the game's build, the driver (renderer and version
// strings), where the driver keeps its cache, and the cores the game starts
// with (llvmpipe keys its cache by their count). Any change and it is redone.
std::string shaderStampText(const std::string& build, const std::string& renderer, const std::string& version,
                            const std::string& cacheDir, int cores);
// Its file in the data folder: one for each count of cores, so a machine's
// game and a benchmark kept to two cores of it each keep theirs.
std::string shaderStampFile(int cores);

// The script each child plays: into the garage, out onto the track stored as
// the last one built, a few seconds of the autopilot, quit.
std::string shaderWarmScript();

struct WarmJob {
    int step;   // the menu's quality step, as stored: 1 Low, 2 Normal, 3 High
    int track;  // 0..5
};
// Every job, the one that compiles what all share (menu, garage) first.
std::vector<WarmJob> shaderWarmJobs();

// What a warm-up runs: the game's program, its jobs, how many at once, and the
// stamp it writes to stampPath once every job has ended well.
struct WarmPlan {
    std::string exe;
    std::vector<WarmJob> jobs;
    size_t parallel = 1;
    std::string stampPath;
    std::string stamp;
};
// Starts each job's child (unseen, silent, in a data folder of its own, removed
// after) and waits for them all; nothing if the stamp is there already. Once
// any has run, the stamp is written, even with some failed (each failed job is
// named with the last lines it wrote): a run that fails fails again, and
// retrying would cost every launch minutes. 0 when all ended with status 0.
int runShaderWarmUp(const WarmPlan& plan);

// Runs --warm-shaders: 0 when the shaders are compiled (now or before) or there
// is nothing to compile them on (no window opens: quietly, the game says why),
// 1 when a child failed or none could start.
int warmShaders(const Options& options);

}  // namespace app

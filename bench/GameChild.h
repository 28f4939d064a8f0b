#pragma once
// The game as a benchmark's child process: started quiet, on a silent sound
// device, and kept to the given cores with as many llvmpipe threads.
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "app/PlayerFolder.h"

namespace bench {

// The menu's quality step that sets renderer level `level` (0, 2, 4).
inline int stepForLevel(int level) { return level <= 0 ? 1 : (level >= 4 ? 3 : 2); }

// "0,2,4" as numbers.
inline std::vector<int> parseList(const std::string& s) {
    std::vector<int> out;
    std::stringstream in(s);
    std::string item;
    while (std::getline(in, item, ','))
        if (!item.empty()) out.push_back(std::atoi(item.c_str()));
    return out;
}

// A fresh data folder whose store is a returning player's at the quality step
// for `level`, with `lastTrack` built last if given (app::makeReturningPlayerFolder).
inline std::string returningPlayerFolder(const char* name, int level, int lastTrack = -1) {
    return app::makeReturningPlayerFolder(name, stepForLevel(level), lastTrack);
}

// The command line of a timed race: `game` on `track` with car 1 and the
// autopilot, seed 5, in a `size` window ("1280x720"), from `dir`, quitting after
// `seconds` of game time (fixed 1/60 s frames), with the frame cap lifted or kept.
inline std::vector<std::string> raceArgs(const std::string& game, int track, const std::string& size,
                                         const std::string& dir, float seconds, bool uncapped) {
    char at[32];
    std::snprintf(at, sizeof at, "%.3f", seconds);
    std::vector<std::string> args = {game, "--track", std::to_string(track), "--car", "1", "--autopilot",
                                     "--window-size", size, "--data-dir", dir, "--seed", "5", "--quit-after", at};
    if (uncapped) args.push_back("--uncapped");
    return args;
}

// Starts args[0] with args (args[0] is also its own name); `pinCores` empty
// leaves it every core and llvmpipe its own thread count. Returns the child's
// pid, or -1 if none could be made.
inline pid_t startGame(const std::vector<std::string>& args, const std::vector<int>& pinCores) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    if (!pinCores.empty()) {
        cpu_set_t set;
        CPU_ZERO(&set);
        for (int c : pinCores) CPU_SET(c, &set);
        sched_setaffinity(0, sizeof set, &set);
        setenv("LP_NUM_THREADS", std::to_string(pinCores.size()).c_str(), 1);
    }
    setenv("ALSOFT_DRIVERS", "null", 0);  // no sound card here: a silent device that still plays
    int devnull = open("/dev/null", O_WRONLY);
    if (devnull >= 0) {
        dup2(devnull, 1);
        dup2(devnull, 2);
    }
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(args[0].c_str(), argv.data());
    _exit(127);
}

// `name` in the folder this program runs from (the game is built beside the benches).
inline std::string besideSelf(const char* name) {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(name) : (self.parent_path() / name).string();
}

}  // namespace bench

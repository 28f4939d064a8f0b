// Memory of the real game in its window during a race: for each track, the
// process's peak resident size (its high-water mark, VmHWM) and what it holds
// resident once the race runs, split by kind:
//   anon    the heap, thread arenas and anonymous maps (the game's data, the
//           driver's buffers and compiled shaders, OpenAL's voices)
//   llvm    libLLVM's pages (its code, read in while llvmpipe compiles shaders,
//           and its relocated tables)
//   files   every other file-backed page (libraries, fonts) and shared memory
//           (the X server's image of the window)
//
// Each run starts from a fresh data folder holding only the language and the
// quality step, on the track with car 1 and the autopilot, uncapped, for
// --seconds of game time (fixed 1/60 s frames). The breakdown is read from
// /proc/PID/smaps every 0.1 s; the one shown is from half a second before the
// run ended (the quitting itself lets go of memory).
//
// Run it where the window can open, e.g. under
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bench_memory
//
//   bench_memory [--game PATH] [--tracks 0,1,..] [--level 0|2|4] [--seconds S]
//                [--size WxH] [--pin 0,1] [--repeat N]
// --pin keeps the game to those cores (LP_NUM_THREADS follows); --repeat runs each
// track N times and reports the run with the median peak. The peak falls while
// the race's first frames compile their shaders, and how much of LLVM's code is
// resident at its worst moment depends on when the game's memory watch gets the
// core (MemoryPolicy.h): single runs of a track spread over some 5-8 MB, so
// compare medians of 3 or more.
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "GameChild.h"
#include "platform/PreferenceStore.h"
#include "race/TrackCatalogue.h"
#include "state/PrefKeys.h"

namespace {

struct Resident {
    double anonMb = 0, llvmMb = 0, filesMb = 0;
    double total() const { return anonMb + llvmMb + filesMb; }
};

struct Run {
    bool ok = false;
    double peakMb = 0;
    Resident race;
};

using bench::parseList;

// What `pid` holds resident now, by kind; false once it is gone.
bool readResident(pid_t pid, Resident& r) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps");
    if (!in) return false;
    Resident now;
    std::string line, mapping;
    bool any = false;
    while (std::getline(in, line)) {
        const size_t dash = line.find('-'), space = line.find(' ');
        const bool header = dash != std::string::npos && dash > 0 && dash < space &&
                            std::all_of(line.begin(), line.begin() + static_cast<long>(dash),
                                        [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
        if (header) {
            // A mapping's header: "lo-hi perms offset dev inode [path]".
            std::istringstream h(line);
            std::string range, perms, offset, dev, inode;
            h >> range >> perms >> offset >> dev >> inode;
            std::getline(h, mapping);
            mapping.erase(0, mapping.find_first_not_of(' '));
            continue;
        }
        if (line.rfind("Rss:", 0) != 0) continue;
        const double mb = std::atof(line.c_str() + 4) / 1024.0;  // kB
        any = true;
        if (mapping.empty() || mapping[0] == '[')
            now.anonMb += mb;  // [heap], [stack], anonymous maps
        else if (mapping.find("/libLLVM") != std::string::npos)
            now.llvmMb += mb;
        else
            now.filesMb += mb;
    }
    if (any) r = now;
    return any;
}

Run runGame(const std::string& game, int track, int level, float seconds, const std::vector<int>& pin,
            const std::string& size) {
    Run run;
    const std::string dir = bench::returningPlayerFolder("bench_memory", level);
    if (dir.empty()) return run;
    std::error_code ec;
    const std::vector<std::string> args = bench::raceArgs(game, track, size, dir, seconds, true);
    const pid_t pid = bench::startGame(args, pin);
    if (pid < 0) return run;
    int status = 0;
    rusage ru{};
    // The process lets go of its scene, window and device as it quits: the race's
    // figure is the one read half a second before the end.
    constexpr size_t kBeforeEnd = 5;
    std::vector<Resident> seen;
    for (;;) {
        const pid_t done = wait4(pid, &status, WNOHANG, &ru);
        if (done == pid || done < 0) break;
        Resident r;
        if (readResident(pid, r)) seen.push_back(r);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!seen.empty()) run.race = seen[seen.size() > kBeforeEnd ? seen.size() - 1 - kBeforeEnd : 0];
    std::filesystem::remove_all(dir, ec);
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.peakMb = ru.ru_maxrss / 1024.0;  // kB on Linux
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    std::string game = bench::besideSelf("scraprally");
    std::vector<int> tracks, pin;
    for (int k = 0; k < kTrackCount; ++k) tracks.push_back(k);
    std::string size = "1280x720";
    int level = 2, repeat = 1;
    float seconds = 4.0f;
    for (int i = 1; i < argc; ++i) {
        auto is = [&](const char* name) { return !std::strcmp(argv[i], name) && i + 1 < argc; };
        if (is("--game")) game = argv[++i];
        else if (is("--tracks")) tracks = parseList(argv[++i]);
        else if (is("--level")) level = std::atoi(argv[++i]);
        else if (is("--seconds")) seconds = std::max(1.0f, static_cast<float>(std::atof(argv[++i])));
        else if (is("--size")) size = argv[++i];
        else if (is("--pin")) pin = parseList(argv[++i]);
        else if (is("--repeat")) repeat = std::max(1, std::atoi(argv[++i]));
        else {
            std::printf("usage: bench_memory [--game PATH] [--tracks 0,1,..] [--level 0|2|4] [--seconds S]\n"
                        "                    [--size WxH] [--pin 0,1] [--repeat N]\n");
            return 2;
        }
    }
    if (access(game.c_str(), X_OK) != 0) {
        std::printf("bench_memory: no game at %s (--game PATH)\n", game.c_str());
        return 1;
    }
    std::printf("%s, %s, level %d, %.1f s of each race, median of %d\n", game.c_str(), size.c_str(), level, seconds,
                repeat);
    std::printf("%-5s %-20s %8s | %8s %8s %8s %8s\n", "track", "name", "peak MB", "race MB", "anon", "llvm", "files");
    for (int k : tracks) {
        if (k < 0 || k >= kTrackCount) continue;
        const std::string name(kTracks[k].name.en);
        std::vector<Run> runs;
        for (int r = 0; r < repeat; ++r) {
            Run run = runGame(game, k, level, seconds, pin, size);
            if (!run.ok) break;
            runs.push_back(run);
        }
        if (static_cast<int>(runs.size()) < repeat) {
            std::printf("%-5d %-20s the game did not finish its run\n", k, name.c_str());
            continue;
        }
        std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.peakMb < b.peakMb; });
        const Run& m = runs[runs.size() / 2];
        std::printf("%-5d %-20s %8.1f | %8.1f %8.1f %8.1f %8.1f\n", k, name.c_str(), m.peakMb, m.race.total(),
                    m.race.anonMb, m.race.llvmMb, m.race.filesMb);
        std::fflush(stdout);
    }
    return 0;
}

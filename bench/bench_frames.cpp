// Frame time, CPU per frame and peak memory of the real game in its window:
// each track at quality levels 0, 2 and 4, at 1280x720, on every core and
// pinned to two (cores 0 and 1, LP_NUM_THREADS=2, as a phone-class budget).
//
// Each row runs the game twice from a fresh data folder holding only the
// language and the quality step ("Lng", "qual"), on the track with car 1 and
// the autopilot, uncapped: once for WARM seconds of game time and once for WARM + SPAN. Runs with
// --quit-after step a fixed 1/60 s a frame, so both runs draw the same first
// frames and the difference is SPAN x 60 frames of driving, free of start-up
// and shader compiles. Wall time (ms a frame, and fps) and the process's CPU
// time (every thread: llvmpipe's, Bullet's, the store's) come from that
// difference; peak RSS is the longer run's high-water mark.
//
// Run it where the window can open, e.g. under
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bench_frames
//
//   bench_frames [--game PATH] [--tracks 0,1,..] [--levels 0,2,4] [--cores all|2|both]
//                [--warm SECS] [--span SECS] [--repeat N] [--size WxH] [--pin 0,1] [--capped]
// --game defaults to the scraprally next to this binary. --repeat runs each
// row N times and keeps the median frame time (and the CPU and RSS of that run).
// --pin picks the cores of the pinned rows (default 0,1; LP_NUM_THREADS follows).
// --capped runs the game at its own frame cap (60 fps) instead: the frame time
// then shows whether it keeps up, and "busy" (CPU ms over wall ms: cores kept
// busy) is what a phone's battery pays for the steady frame rate.
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GameChild.h"
#include "platform/PreferenceStore.h"
#include "race/TrackCatalogue.h"
#include "state/PrefKeys.h"

namespace {

struct RunCost {
    bool ok = false;
    double wallMs = 0, cpuMs = 0;
    double peakMb = 0;
};

// The menu's quality step for a renderer level: 1 Low (0), 2 Medium (2), 3 High (4).
using bench::parseList;

// The cores a pinned run keeps to (--pin), and as many llvmpipe threads.
std::vector<int> gPinCores = {0, 1};
bool gCapped = false;

// One run of the game to `seconds` of game time; `pinned` keeps it (and
// llvmpipe's threads) on gPinCores.
RunCost runGame(const std::string& game, int track, int level, float seconds, bool pinned, const std::string& size) {
    RunCost cost;
    const std::string dir = bench::returningPlayerFolder("bench_frames", level);
    if (dir.empty()) return cost;
    std::error_code ec;
    const std::vector<std::string> args = bench::raceArgs(game, track, size, dir, seconds, !gCapped);
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = bench::startGame(args, pinned ? gPinCores : std::vector<int>{});
    if (pid < 0) return cost;
    int status = 0;
    rusage ru{};
    wait4(pid, &status, 0, &ru);
    const auto t1 = std::chrono::steady_clock::now();
    std::filesystem::remove_all(dir, ec);
    cost.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    cost.wallMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
    cost.cpuMs = (ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1e3 + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e3;
    cost.peakMb = ru.ru_maxrss / 1024.0;  // kB on Linux
    return cost;
}

}  // namespace

int main(int argc, char** argv) {
    std::string game = bench::besideSelf("scraprally");
    std::vector<int> tracks, levels = {0, 2, 4};
    for (int k = 0; k < kTrackCount; ++k) tracks.push_back(k);
    std::string cores = "both", size = "1280x720";
    float warm = 2.0f, span = 4.0f;
    int repeat = 1;
    for (int i = 1; i < argc; ++i) {
        auto is = [&](const char* name) { return !std::strcmp(argv[i], name) && i + 1 < argc; };
        if (is("--game")) game = argv[++i];
        else if (is("--tracks")) tracks = parseList(argv[++i]);
        else if (is("--levels")) levels = parseList(argv[++i]);
        else if (is("--cores")) cores = argv[++i];
        else if (is("--warm")) warm = std::max(0.5f, static_cast<float>(std::atof(argv[++i])));
        else if (is("--span")) span = std::max(0.5f, static_cast<float>(std::atof(argv[++i])));
        else if (is("--repeat")) repeat = std::max(1, std::atoi(argv[++i]));
        else if (is("--size")) size = argv[++i];
        else if (is("--pin")) gPinCores = parseList(argv[++i]);
        else if (!std::strcmp(argv[i], "--capped")) gCapped = true;
        else {
            std::printf("usage: bench_frames [--game PATH] [--tracks 0,1,..] [--levels 0,2,4] [--cores all|2|both]\n"
                        "                    [--warm SECS] [--span SECS] [--repeat N] [--size WxH] [--pin 0,1] [--capped]\n");
            return 2;
        }
    }
    if (gPinCores.empty()) gPinCores = {0, 1};
    if (access(game.c_str(), X_OK) != 0) {
        std::printf("bench_frames: no game at %s (--game PATH)\n", game.c_str());
        return 1;
    }
    std::vector<bool> pinnings;
    if (cores != "2") pinnings.push_back(false);
    if (cores != "all") pinnings.push_back(true);
    const double frames = span * 60.0;
    std::printf("%s, %s, %s, frames %.0f..%.0f of each run, median of %d\n", game.c_str(), size.c_str(),
                gCapped ? "capped" : "uncapped", warm * 60.0, (warm + span) * 60.0, repeat);
    std::printf("%-6s %-5s %-20s %-7s %9s %7s %9s %6s %9s\n", "cores", "track", "name", "quality", "frame ms", "fps",
                "cpu ms", "busy", "peak MB");
    for (bool pinned : pinnings) {
        for (int k : tracks) {
            if (k < 0 || k >= kTrackCount) continue;
            const std::string name(kTracks[k].name.en);
            for (int q : levels) {
                struct Row { double frameMs, cpuMs, peakMb; };
                std::vector<Row> rows;
                bool failed = false;
                for (int r = 0; r < repeat && !failed; ++r) {
                    RunCost a = runGame(game, k, q, warm, pinned, size);
                    RunCost b = runGame(game, k, q, warm + span, pinned, size);
                    if (!a.ok || !b.ok) { failed = true; break; }
                    rows.push_back({(b.wallMs - a.wallMs) / frames, (b.cpuMs - a.cpuMs) / frames, b.peakMb});
                }
                const char* coreName = pinned ? "2" : "all";
                if (failed) {
                    std::printf("%-6s %-5d %-20s %-7d the game did not finish its run\n", coreName, k, name.c_str(), q);
                    continue;
                }
                std::sort(rows.begin(), rows.end(), [](const Row& x, const Row& y) { return x.frameMs < y.frameMs; });
                const Row& m = rows[rows.size() / 2];
                std::printf("%-6s %-5d %-20s %-7d %9.2f %7.1f %9.2f %6.2f %9.1f\n", coreName, k, name.c_str(), q,
                            m.frameMs, m.frameMs > 0 ? 1000.0 / m.frameMs : 0.0, m.cpuMs,
                            m.frameMs > 0 ? m.cpuMs / m.frameMs : 0.0, m.peakMb);
                std::fflush(stdout);
            }
        }
    }
    return 0;
}

// Hitches: the frames of a whole session that take far longer than the rest.
// Each row plays the real game in its window through its own script runner,
// from the menu to the garage, out onto a track, the autopilot driving it to the
// finish (the best time stored), back to the garage and out to the menu, with
// --frame-log on. From the log it prints the median frame, the longest, how many
// are over twice the median and how many of those are at game work (a frame that
// noted work, or one of the two after it, where its colliders and meshes are
// made), each piece of work with the longest frame it spans, and the slowest
// frames with where the game was and how their time split across the engine's
// stages. Frames over twice the median with no game work near are the machine's
// (llvmpipe, other processes): count them against a run with nothing to do.
//
// Each run starts from a fresh data folder holding the language, the quality
// step and the track to drive (the garage opens on the last track built), and
// runs uncapped: the frames are as long as the work in them. A script steps a
// fixed 1/60 s of game time a frame, so the runs of a row see the same session.
//
// First it has the game compile its shaders ahead (--warm-shaders), as the play
// command does before a player's first launch, with the cores the rows run on
// (llvmpipe finds a cached variant again only in a process started with as
// many); --cold skips that, leaving the driver's cache as it is (a fresh one:
// MESA_SHADER_CACHE_DIR=/an/empty/folder), to see the first launch without.
//
// Run it where the window can open, e.g. under
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bench_hitches --pin 6,7
//
//   bench_hitches [--game PATH] [--tracks 0,1,..] [--levels 0,2] [--cores 2|all|both]
//                 [--pin A,B] [--size WxH] [--drive SECS] [--keep DIR] [--list N] [--cold]
// --levels: the quality levels (0, 2, 4; default 0,2). --cores: pinned to the two
// cores of --pin (default 6,7, LP_NUM_THREADS=2), all, or both. --drive stops the drive after SECS of
// game time and leaves the run there (no finish, no way back): a quicker look at
// the builds. --keep writes each run's frame log into DIR. --list: at most N
// slow frames printed a row (default 12, the slowest first). --report LOG reads a
// frame log written before (--keep, or the game's --frame-log) and reports it.
#include <sched.h>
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
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GameChild.h"
#include "platform/PreferenceStore.h"
#include "race/TrackCatalogue.h"
#include "state/PrefKeys.h"

namespace {

namespace fs = std::filesystem;

using bench::parseList;

// The session: each wait covers a transition's fade and its delayed half.
std::string sessionScript(float drive) {
    std::string s =
        "tap GameButton\n"
        "wait 10\n"
        "expect CamMove.garMode true\n"
        "tap LeaveGarageButton\n"
        "wait 5.5\n"
        "autopilot on\n";
    if (drive > 0.0f) return s + "wait " + std::to_string(drive) + "\nquit\n";
    return s +
           "wait-shown FinishPanel 300\n"
           "wait 2\n"
           "autopilot off\n"
           "tap GarageButton\n"
           "wait 10\n"
           "expect CamMove.garMode true\n"
           "tap ExitMenuButton\n"
           "wait 10\n"
           "expect MenuScreen shown\n"
           "quit\n";
}

struct Frame {
    long index = 0;
    double gameS = 0, ms = 0, physics = 0, input = 0, ticks = 0, render = 0, sound = 0, swap = 0;
    std::string where, work;
};

std::vector<Frame> readLog(const std::string& path) {
    std::vector<Frame> frames;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f;
        std::stringstream cells(line);
        std::string cell;
        while (std::getline(cells, cell, '\t')) f.push_back(cell);
        if (f.size() < 11) continue;
        Frame fr;
        fr.index = std::atol(f[0].c_str());
        double* nums[] = {&fr.gameS, &fr.ms, &fr.physics, &fr.input, &fr.ticks, &fr.render, &fr.sound, &fr.swap};
        for (size_t i = 0; i < 8; ++i) *nums[i] = std::atof(f[i + 1].c_str());
        fr.where = f[9];
        fr.work = f[10];
        frames.push_back(std::move(fr));
    }
    return frames;
}

std::vector<int> gPinCores = {6, 7};

// The game's --warm-shaders, kept to the rows' cores or not; false if it failed.
bool warmShaders(const std::string& game, bool pinned) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = bench::startGame({game, "--warm-shaders"}, pinned ? gPinCores : std::vector<int>{});
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return false;
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::printf("shaders compiled ahead for %s: %s (%.1f s)\n", pinned ? "2 cores" : "all cores",
                ok ? "done" : "failed", secs);
    return ok;
}

// One session on track k at quality `level`, its frame log written to logPath;
// false (and why) when the game did not play it through.
bool runSession(const std::string& game, int track, int level, bool pinned, const std::string& size, float drive,
                const std::string& logPath, std::string& why) {
    const std::string dir = bench::returningPlayerFolder("bench_hitches", level, track);
    if (dir.empty()) {
        why = "no scratch folder";
        return false;
    }
    std::error_code ec;
    const std::string script = dir + "/session.script";
    std::ofstream(script) << sessionScript(drive);
    const std::vector<std::string> args = {game,          "--script", script, "--uncapped", "--window-size", size,
                                           "--data-dir",  dir,        "--seed", "5",        "--frame-log",   logPath};
    const pid_t pid = bench::startGame(args, pinned ? gPinCores : std::vector<int>{});
    if (pid < 0) {
        why = "fork failed";
        return false;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    fs::remove_all(dir, ec);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        why = "the game ended with status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        return false;
    }
    return true;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// A frame of game work and the two after it (its colliders join the world at the
// next physics step, its meshes go up at the next draw): where its cost shows.
constexpr long kAfterWork = 2;

void report(const std::vector<Frame>& all, const std::string& label, size_t list) {
    // The first frame is the start-up's (shader builds, the first uploads): not game work.
    std::vector<Frame> frames(all.begin() + std::min<size_t>(1, all.size()), all.end());
    std::vector<double> ms;
    for (const Frame& f : frames) ms.push_back(f.ms);
    const double med = median(ms);
    std::vector<bool> nearWork(frames.size(), false);
    for (size_t i = 0; i < frames.size(); ++i)
        if (frames[i].work != "-")
            for (size_t j = i; j < frames.size() && j <= i + kAfterWork; ++j) nearWork[j] = true;
    std::vector<size_t> slow;
    const Frame* worst = nullptr;
    const Frame* worstWork = nullptr;
    size_t slowWork = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        const Frame& f = frames[i];
        if (!worst || f.ms > worst->ms) worst = &f;
        if (nearWork[i] && (!worstWork || f.ms > worstWork->ms)) worstWork = &f;
        if (f.ms > 2.0 * med) {
            slow.push_back(i);
            slowWork += nearWork[i];
        }
    }
    std::sort(slow.begin(), slow.end(), [&](size_t a, size_t b) { return frames[a].ms > frames[b].ms; });
    std::printf("%s frames %5zu  median %6.2f ms  max %7.2f ms  over 2x median %3zu"
                "  of them at game work %zu  worst at work %7.2f ms (%.1fx)\n",
                label.c_str(), frames.size(), med, worst ? worst->ms : 0.0, slow.size(), slowWork,
                worstWork ? worstWork->ms : 0.0, worstWork && med > 0 ? worstWork->ms / med : 0.0);
    // The work done, and the longest of the frames it spans.
    for (size_t i = 0; i < frames.size(); ++i) {
        if (frames[i].work == "-") continue;
        size_t longest = i;
        for (size_t j = i; j < frames.size() && j <= i + kAfterWork; ++j)
            if (frames[j].ms > frames[longest].ms) longest = j;
        const Frame& f = frames[longest];
        std::printf("  work  frame %5ld at %7.2f s  %-6s longest %7.2f ms (%3.1fx, frame %ld: phys %.1f tick %.1f draw %.1f)  %s\n",
                    frames[i].index, frames[i].gameS, frames[i].where.c_str(), f.ms, med > 0 ? f.ms / med : 0.0, f.index,
                    f.physics, f.ticks, f.render, frames[i].work.c_str());
    }
    for (size_t n = 0; n < slow.size() && n < list; ++n) {
        const Frame& f = frames[slow[n]];
        std::printf("  slow  frame %5ld at %7.2f s %7.2f ms (%4.1fx)  %-6s phys %6.2f tick %6.2f draw %6.2f snd %5.2f swap %5.2f  %s\n",
                    f.index, f.gameS, f.ms, med > 0 ? f.ms / med : 0.0, f.where.c_str(), f.physics, f.ticks, f.render,
                    f.sound, f.swap, nearWork[slow[n]] ? "(at game work)" : "(no game work near)");
    }
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    std::string game = bench::besideSelf("scraprally");
    std::vector<int> tracks;
    for (int k = 0; k < kTrackCount; ++k) tracks.push_back(k);
    std::vector<int> levels = {0, 2};
    std::string cores = "2", size = "1280x720", keep;
    float drive = 0.0f;
    size_t list = 12;
    std::vector<std::string> logs;
    bool cold = false;
    for (int i = 1; i < argc; ++i) {
        auto is = [&](const char* name) { return !std::strcmp(argv[i], name) && i + 1 < argc; };
        if (!std::strcmp(argv[i], "--cold")) cold = true;
        else if (is("--report")) logs.push_back(argv[++i]);
        else if (is("--game")) game = argv[++i];
        else if (is("--tracks")) tracks = parseList(argv[++i]);
        else if (is("--levels")) levels = parseList(argv[++i]);
        else if (is("--cores")) cores = argv[++i];
        else if (is("--pin")) gPinCores = parseList(argv[++i]);
        else if (is("--size")) size = argv[++i];
        else if (is("--drive")) drive = std::max(0.0f, static_cast<float>(std::atof(argv[++i])));
        else if (is("--keep")) keep = argv[++i];
        else if (is("--list")) list = static_cast<size_t>(std::max(0, std::atoi(argv[++i])));
        else {
            std::printf("usage: bench_hitches [--game PATH] [--tracks 0,1,..] [--levels 0,2] [--cores 2|all|both]\n"
                        "                     [--pin A,B] [--size WxH] [--drive SECS] [--keep DIR] [--list N]\n"
                        "                     [--cold]\n"
                        "       bench_hitches --report LOG [--report LOG ...] [--list N]\n");
            return 2;
        }
    }
    if (!logs.empty()) {
        for (const std::string& log : logs) report(readLog(log), log, list);
        return 0;
    }
    if (gPinCores.empty()) gPinCores = {6, 7};
    if (access(game.c_str(), X_OK) != 0) {
        std::printf("bench_hitches: no game at %s (--game PATH)\n", game.c_str());
        return 1;
    }
    struct Row { int level; bool pinned; };
    std::vector<Row> rows;
    for (int q : levels) {
        if (cores != "2") rows.push_back({q, false});
        if (cores != "all") rows.push_back({q, true});
    }
    std::error_code ec;
    if (!keep.empty()) fs::create_directories(keep, ec);
    std::printf("%s, %s, %s\n", game.c_str(), size.c_str(),
                drive > 0 ? ("drive " + std::to_string(drive) + " s").c_str() : "drive to the finish and back");
    int failures = 0;
    if (!cold) {
        if (cores != "all") failures += !warmShaders(game, true);
        if (cores != "2") failures += !warmShaders(game, false);
    }
    for (int k : tracks) {
        if (k < 0 || k >= kTrackCount) continue;
        for (const Row& r : rows) {
            const std::string name = "hitches-t" + std::to_string(k) + "-l" + std::to_string(r.level) + "-c" +
                                     (r.pinned ? "2" : "all") + ".log";
            const std::string log = keep.empty() ? (fs::temp_directory_path(ec) / name).string() : keep + "/" + name;
            std::string why;
            if (!runSession(game, k, r.level, r.pinned, size, drive, log, why)) {
                std::printf("track %d level %d cores %s: %s\n", k, r.level, r.pinned ? "2" : "all", why.c_str());
                ++failures;
                continue;
            }
            char label[64];
            std::snprintf(label, sizeof label, "track %d level %d cores %-3s", k, r.level, r.pinned ? "2" : "all");
            report(readLog(log), label, list);
            if (keep.empty()) fs::remove(log, ec);
        }
    }
    return failures ? 1 : 0;
}

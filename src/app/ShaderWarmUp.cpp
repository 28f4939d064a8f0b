#include "app/ShaderWarmUp.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sched.h>
#include <sstream>
#include <system_error>

#include "app/PlayerFolder.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/sdl/GlWindow.h"

extern char** environ;

namespace app {
namespace {

namespace fs = std::filesystem;


void say(const std::string& line) { sr::logLine("shaders: " + line); }

// The GNU build ID the linker gave this executable: it changes with any change
// to the code, and so to what the game draws and how. Without one, the file's
// size and time stand in.
std::string buildId() {
    std::string id;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) -> int {
            std::string& out = *static_cast<std::string*>(data);
            for (int i = 0; i < info->dlpi_phnum && out.empty(); ++i) {
                const ElfW(Phdr)& ph = info->dlpi_phdr[i];
                if (ph.p_type != PT_NOTE) continue;
                const char* p = reinterpret_cast<const char*>(info->dlpi_addr + ph.p_vaddr);
                const char* end = p + ph.p_memsz;
                while (p + sizeof(ElfW(Nhdr)) <= end) {
                    const auto* n = reinterpret_cast<const ElfW(Nhdr)*>(p);
                    const char* name = p + sizeof *n;
                    const auto* desc = reinterpret_cast<const unsigned char*>(name + ((n->n_namesz + 3) & ~3u));
                    if (n->n_type == NT_GNU_BUILD_ID && n->n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
                        char hex[3];
                        for (unsigned k = 0; k < n->n_descsz; ++k) {
                            std::snprintf(hex, sizeof hex, "%02x", desc[k]);
                            out += hex;
                        }
                        break;
                    }
                    p = reinterpret_cast<const char*>(desc) + ((n->n_descsz + 3) & ~3u);
                }
            }
            return 1;  // the first object listed is the program itself
        },
        &id);
    if (!id.empty()) return id;
    struct stat st {};
    if (stat("/proc/self/exe", &st) != 0) return "unknown";
    return "size " + std::to_string(st.st_size) + " time " + std::to_string(st.st_mtime);
}

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// Where Mesa keeps its shader cache, as it picks the folder.
std::string driverCacheDir() {
    if (std::string d = env("MESA_SHADER_CACHE_DIR"); !d.empty()) return d;
    if (std::string d = env("XDG_CACHE_HOME"); !d.empty()) return d + "/mesa_shader_cache";
    return env("HOME") + "/.cache/mesa_shader_cache";
}

bool cacheSwitchedOff() {
    for (const char* name : {"MESA_SHADER_CACHE_DISABLE", "MESA_GLSL_CACHE_DISABLE"}) {
        const std::string v = env(name);
        if (v == "1" || v == "true" || v == "yes") return true;
    }
    return false;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Written aside and renamed over the old one: a stamp is whole or absent.
bool writeStamp(const std::string& path, const std::string& text) {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    const std::string part = path + ".part";
    {
        std::ofstream out(part, std::ios::trunc | std::ios::binary);
        out << text;
        if (!out.flush()) return false;
    }
    return std::rename(part.c_str(), path.c_str()) == 0;
}

struct Child {
    WarmJob job;
    std::string dir;  // its own data folder, with its script and its output
};

// A returning player's data folder at the job's step with its track built last,
// and the script; empty if none.
std::string jobFolder(const WarmJob& job) {
    const std::string dir = makeReturningPlayerFolder("scraprally-shaders", job.step, job.track);
    if (!dir.empty()) std::ofstream(dir + "/warm.script") << shaderWarmScript();
    return dir;
}

// Starts the game on one job, unseen and unheard, its output into its folder.
pid_t startChild(const std::string& exe, const Child& c) {
    // A small window: what a variant is compiled for is the GL state it is drawn
    // in, not the number of pixels (the scene's buffer is no power of two in
    // either), and the runs take half as long.
    std::vector<std::string> args = {exe,          "--hidden-window", "--uncapped", "--window-size", "480x270",
                                     "--data-dir", c.dir,             "--seed",     "5",             "--quit-after",
                                     "120",        "--script",        c.dir + "/warm.script"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    // Its environment is this one's, with a silent sound device (it must not
    // play its engine over the player's speakers) and, unless asked otherwise,
    // one raster thread: its frames are not what it is for.
    std::vector<std::string> envs;
    for (char** e = environ; *e; ++e) {
        if (std::strncmp(*e, "ALSOFT_DRIVERS=", 15) == 0) continue;
        envs.emplace_back(*e);
    }
    envs.emplace_back("ALSOFT_DRIVERS=null");
    if (env("LP_NUM_THREADS").empty()) envs.emplace_back("LP_NUM_THREADS=1");
    std::vector<char*> envp;
    for (std::string& e : envs) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    const std::string out = c.dir + "/output.txt";
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, exe.c_str(), &files, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&files);
    return pid;
}

// The last lines a child wrote: why it failed.
std::string lastLines(const std::string& path, size_t count) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string l; std::getline(in, l);) {
        lines.push_back(l);
        if (lines.size() > count) lines.erase(lines.begin());
    }
    std::string s;
    for (const std::string& l : lines) s += "\n  " + l;
    return s;
}

std::string describe(const WarmJob& j) {
    static const char* const kSteps[] = {"Low", "Normal", "High"};
    const std::string step = j.step >= 1 && j.step <= 3 ? kSteps[j.step - 1] : "step " + std::to_string(j.step);
    return "track " + std::to_string(j.track) + " at " + step;
}

}  // namespace

std::string shaderStampText(const std::string& build, const std::string& renderer, const std::string& version,
                            const std::string& cacheDir, int cores) {
    return "build " + build + "\nrenderer " + renderer + "\nversion " + version + "\ncache " + cacheDir +
           "\ncores " + std::to_string(cores) + "\n";
}

std::string shaderStampFile(int cores) { return "shaders-" + std::to_string(cores) + "-cores.stamp"; }

std::string shaderWarmScript() {
    // Into the garage (its fade's hidden frames compile the garage's variants),
    // a moment of it shown, then out: the run's fade compiles the track's, and
    // those of its lamps under the sun; the drive shows the rest of a run's screen.
    return "tap GameButton\n"
           "wait 0.5\n"
           "wait-hidden BlackImage 30\n"
           "tap LeaveGarageButton\n"
           "wait-shown GasPedal 30\n"
           "wait 0.5\n"
           "wait-hidden BlackImage 30\n"
           "autopilot on\n"
           "wait 3\n"
           "quit\n";
}

std::vector<WarmJob> shaderWarmJobs() {
    std::vector<WarmJob> jobs;
    for (int step = 1; step <= 3; ++step)
        for (int track = 0; track < 6; ++track) jobs.push_back({step, track});
    return jobs;
}

int warmShaders(const Options& o) {
    if (cacheSwitchedOff()) {
        say("the driver's shader cache is switched off here: each compiles at its first draw");
        return 0;
    }
    // The driver's own words for itself, from a window nobody sees.
    std::string renderer, version;
    {
        sr::sdl::GlWindow::Settings s;
        s.visible = false;
        s.resizable = false;
        s.width = s.height = 64;
        std::string why;
        std::unique_ptr<sr::sdl::GlWindow> probe = sr::sdl::GlWindow::open(s, &why);
        // No window (no display, no GL): nothing to compile on, and nothing to
        // say: the game launched next says why in its one line.
        if (!probe) return 0;
        renderer = probe->renderer();
        version = probe->glVersion();
    }
    WarmPlan plan;
    const std::string dataDir = o.dataDir.empty() ? sr::defaultDataDir() : o.dataDir;
    // llvmpipe's cached variants are only found again by a process that starts
    // with as many cores as the one that made them (its key holds the count).
    cpu_set_t mine;
    const int cores = sched_getaffinity(0, sizeof mine, &mine) == 0 ? CPU_COUNT(&mine) : 0;
    plan.stampPath = dataDir + "/" + shaderStampFile(cores);
    plan.stamp = shaderStampText(buildId(), renderer, version, driverCacheDir(), cores);

    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) {
        say("cannot find the game's own program to run; each compiles at its first draw");
        return 1;
    }
    exe[n] = '\0';
    plan.exe = exe;
    plan.jobs = shaderWarmJobs();
    // Children at once: each is a whole game (some 130 MB) with a thread or
    // two busy. Those running together each compile what all share (the menu,
    // the garage): no slower than one doing it first, with the cores to spare.
    plan.parallel = std::clamp<size_t>(static_cast<size_t>(std::max(cores, 1)) / 2, 1, 8);
    return runShaderWarmUp(plan);
}

int runShaderWarmUp(const WarmPlan& plan) {
    const auto start = std::chrono::steady_clock::now();
    if (readFile(plan.stampPath) == plan.stamp) return 0;  // done before, for this build and driver
    const std::vector<WarmJob>& jobs = plan.jobs;
    say("compiling them ahead, once for this build and driver: " + std::to_string(jobs.size()) +
        " short runs of the game, unseen and silent (a minute or a few)");
    const std::string& exe = plan.exe;
    const std::string& stamp = plan.stamp;
    const size_t parallel = std::max<size_t>(1, plan.parallel);
    std::map<pid_t, Child> running;
    size_t next = 0, failed = 0, ended = 0;
    auto launch = [&]() -> bool {
        Child c{jobs[next++], {}};
        c.dir = jobFolder(c.job);
        const pid_t pid = c.dir.empty() ? -1 : startChild(exe, c);
        if (pid < 0) {
            say("could not start the run for " + describe(c.job));
            ++failed;
            std::error_code ec;
            if (!c.dir.empty()) fs::remove_all(c.dir, ec);
            return false;
        }
        running.emplace(pid, std::move(c));
        return true;
    };
    while (next < jobs.size() || !running.empty()) {
        while (next < jobs.size() && running.size() < parallel) launch();
        if (running.empty()) continue;
        int status = 0;
        const pid_t pid = waitpid(-1, &status, 0);
        if (pid < 0 && errno == EINTR) continue;
        if (pid < 0) break;  // none left to wait for
        auto it = running.find(pid);
        if (it == running.end()) continue;
        ++ended;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            ++failed;
            const std::string how = WIFEXITED(status) ? "ended with status " + std::to_string(WEXITSTATUS(status))
                                                      : "was stopped by signal " + std::to_string(WTERMSIG(status));
            say("the run for " + describe(it->second.job) + " " + how + "; its last lines:" +
                lastLines(it->second.dir + "/output.txt", 6));
        } else if (jobs.size() > 1) {  // minutes of it on two cores: where it has got to
            say(std::to_string(ended) + " of " + std::to_string(jobs.size()) + " runs done");
        }
        std::error_code ec;
        fs::remove_all(it->second.dir, ec);
        running.erase(it);
    }
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    char took[32];
    std::snprintf(took, sizeof took, "%.1f s", secs);
    // A run that failed would fail again: stamped all the same, or every launch
    // of the play command would spend minutes on it. With none run at all
    // (the program would not start) nothing is compiled: tried again next time.
    if (ended > 0 && !writeStamp(plan.stampPath, stamp))
        say("cannot write " + plan.stampPath + ": they will be compiled again");
    if (failed > 0) {
        say(std::to_string(failed) + " of " + std::to_string(jobs.size()) + " runs failed (" + took +
            "); what they did not reach compiles at its first draw");
        return 1;
    }
    say(std::string("compiled in ") + took);
    return 0;
}

}  // namespace app

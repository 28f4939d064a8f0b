// Start-up: from process start to the first frame of the main menu fully drawn
// and accepting input, and where the time goes. Each run is a fresh process, so
// nothing made at start-up (the synthesised sounds, the fonts, the GL context) is
// left over from the one before: the parent notes the time, spawns this program
// again with that time, and the child times each step of the game's own start-up
// order and prints them.
//
//   bench_startup [--runs N] [--headless | --window]
// With neither, both (the window needs a display: run under
// `xvfb-run -a -s "-screen 0 1280x720x24"`). Prints the median of N runs.
//
// The child follows the game's order: the sound workers start first, as in
// main(); then the window host's: the session (engine, store, scene) on a
// worker thread while the main thread opens the window and its GL context, the
// renderers and the mixer on the worker once the window is open, then the
// first frame. The worker's steps are printed in brackets (they are not on the
// main thread's path unless "waiting for the session" says so); headless, the
// session is made on the main thread. Time spent waiting for a clip a sound
// worker is still making shows in the step that asked for it; when the workers
// have made every clip is printed below the table.
//
// The menu is ready on the first frame in which it is drawn (the frame has been
// rendered, and in the window finished on the GPU and swapped) and its "Game"
// button is the first thing under a finger at its centre. The start-up fade over
// it is a designed animation of game time, not start-up work: it is reported
// below the table (headless), with the garage the game builds behind the menu.
// A scene without a menu is measured to its first frame, and says so.
#include <epoxy/gl.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/DeviceControls.h"
#include "app/WindowOutputs.h"
#include "content/GameScene.h"
#include "content/sound/SoundWorkshop.h"
#include "content/ui/TurnPhone.h"
#include "menu/MenuScript.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"
#include "platform/Ui.h"
#include "platform/gl/GlProgram.h"
#include "platform/gl/GroundTextures.h"
#include "platform/sdl/EventPump.h"
#include "platform/sdl/GlWindow.h"
#include "state/PrefKeys.h"
#include "state/SharedState.h"
#include "state/StoredRange.h"
#include "vehicle/ButtonManager.h"

extern char** environ;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

long long nowNs() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

// Marks a moment inside the engine's frame: systems run in the order they were
// added, so one added before the renderers and one after bracket the drawing.
struct Mark : sr::System {
    long long at = 0;
    bool finishGl = false;
    void render() override {
        if (finishGl) glFinish();
        at = nowNs();
    }
};

// Live, interactable controls whose own centre reaches them: what a first tap can press.
int reachableControls(sr::UiSystem& ui) {
    int n = 0;
    for (sr::UiControl* c : ui.controls()) {
        auto* r = c->object().get<sr::UiRect>();
        if (r && c->interactable && ui.hitTest(r->screenRect().center()) == c) ++n;
    }
    return n;
}

// The control a player's first tap is for: on a first launch the help page's
// close button (the page opens over the menu), on a returning one "Game".
const char* firstTapFor(bool firstLaunch) { return firstLaunch ? "HelpCloseButton" : "GameButton"; }

// Whether the menu is up and a first tap on `control` would press it.
bool menuTakesATap(sr::Engine& engine, sr::UiSystem& ui, const char* control) {
    sr::SceneObject* screen = engine.scene().find("MenuScreen");
    sr::SceneObject* game = engine.scene().find(control);
    if (!screen || !screen->shown() || !game) return false;
    auto* c = game->get<sr::UiControl>();
    auto* r = game->get<sr::UiRect>();
    return c && r && c->live() && c->interactable && ui.hitTest(r->screenRect().center()) == c;
}

// Laps of one thread's start-up work: each step's time since the one before.
struct Laps {
    std::vector<std::pair<std::string, double>> steps;
    long long last = 0;
    void lap(const char* name) {
        const long long t = nowNs();
        steps.emplace_back(name, (t - last) / 1e6);
        last = t;
    }
};

// What the game assembles without a window, as the window host's Assembly does:
// the engine and its store, then (in the window, once it is open) the renderers
// and the mixer with the marks around them, then the scene.
struct Session {
    sr::Engine engine;
    sr::UiSystem ui{engine};
    Mark beforeDraw, afterDraw;
    std::unique_ptr<app::WindowOutputs> outputs;

    // `beforeScene` runs where the window host makes the renderers and mixer.
    Session(const std::filesystem::path& dir, Laps& laps, const std::function<void(Session&)>& beforeScene = {}) {
        laps.lap("engine and physics world");
        engine.setPreferences(sr::openPreferenceFile((dir / sr::kPreferenceFileName).string()));
        laps.lap("store open");
        engine.random().setSeed(1);
        engine.addSystem(&ui);
        engine.addSystem(&beforeDraw);
        if (beforeScene) beforeScene(*this);
        content::assembleGame(engine);
        ButtonManager::perception =
            prefkey::storedInRange(engine.prefs(), prefkey::kSensitivity, prefkey::kSensitivityRange, 1.0f);
        laps.lap("scene assembly");
    }
    void addOutputs(Laps& laps) {
        outputs = std::make_unique<app::WindowOutputs>(engine);
        laps.lap("renderers, fonts and mixer");
    }
    ~Session() {
        engine.removeSystem(&afterDraw);
        engine.removeSystem(&beforeDraw);
        outputs.reset();
        engine.removeSystem(&ui);
    }
};

// One start-up, timed; prints "step ms" lines and "controls n".
int child(bool window, bool firstLaunch, const char* dataDir, long long spawnedAt) {
    const long long mainAt = nowNs();
    Laps mainLaps{{}, mainAt};
    std::vector<std::pair<std::string, double>>& steps = mainLaps.steps;
    long long& last = mainLaps.last;
    auto lap = [&](const char* name) { mainLaps.lap(name); };
    steps.emplace_back("process start to main", (mainAt - spawnedAt) / 1e6);
    sr::setLogToStderr(false);
    sr::sdl::GlWindow::prepareProcess();  // as main() does, before any thread
    content::SoundWorkshop sounds;
    lap("sound workers started");

    namespace fs = std::filesystem;
    const fs::path dir = dataDir;  // the parent made it, with a store in it for a returning launch
    const char* readyControl = firstTapFor(firstLaunch);
    resetSharedState();
    std::unique_ptr<sr::sdl::GlWindow> win;
    std::unique_ptr<Session> made;
    if (window) {
        // As the window host: the ground images and the session on other threads,
        // the window here; the renderers and mixer once it is open.
        sr::gl::startMakingGroundImages();
        std::promise<bool> opened;
        std::promise<app::WindowOutputs*> outputsMade;
        std::future<app::WindowOutputs*> outputs = outputsMade.get_future();
        Laps worker;
        auto assembly = std::async(std::launch::async, [&, open = opened.get_future()]() mutable {
            worker.last = nowNs();
            return std::make_unique<Session>(dir, worker, [&](Session& s) {
                const bool windowOpen = open.get();
                worker.lap("waiting for the window");
                if (windowOpen) s.addOutputs(worker);
                outputsMade.set_value(s.outputs.get());
            });
        });
        sr::sdl::GlWindow::Settings settings;  // as the game opens it: hidden until its first frame is drawn
        settings.visible = false;
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        settings.allowOffscreen = driver && std::strcmp(driver, "offscreen") == 0;
        std::string why;
        win = sr::sdl::GlWindow::open(settings, &why);
        opened.set_value(win != nullptr);
        if (!win) {
            std::printf("error no window (%s)\n", why.c_str());
            return 1;
        }
        lap("window and GL context");
        sr::gl::warmUp();
        lap("GL warm-up");
        if (app::WindowOutputs* o = outputs.get()) o->prepareGl();
        lap("renderers' GL resources");
        made = assembly.get();
        lap("waiting for the session");
        for (auto& [name, ms] : worker.steps) steps.emplace_back("extra worker: " + name, ms);
    } else {
        made = std::make_unique<Session>(dir, mainLaps);
    }
    {
        Session& session = *made;
        sr::Engine& engine = session.engine;
        sr::UiSystem& ui = session.ui;
        Mark& beforeDraw = session.beforeDraw;
        Mark& afterDraw = session.afterDraw;
        afterDraw.finishGl = window;
        std::unique_ptr<sr::sdl::EventPump> pump;
        std::unique_ptr<app::DeviceControls> devices;
        if (window) {
            // The window host lays the turn-the-phone card over the scene.
            if (sr::SceneObject* canvas = engine.scene().find("Canvas")) content::buildTurnPhoneCard(*canvas);
            pump = std::make_unique<sr::sdl::EventPump>(*win);
            devices = std::make_unique<app::DeviceControls>(engine, ui);
            win->refreshSize();
            engine.display().width = win->width();
            engine.display().height = win->height();
            session.outputs->setViewport(win->width(), win->height());
            lap("event pump and viewport");
        }
        engine.addSystem(&afterDraw);

        const bool hasMenu = engine.scene().find("MenuScreen") != nullptr;
        std::vector<sr::sdl::DeviceEvent> events;
        if (pump) pump->poll(events);
        engine.scene().runCreations();
        lap("first frame: creations");
        engine.frame(kFrame);
        steps.emplace_back("first frame: physics, input, ticks", (beforeDraw.at - last) / 1e6);
        if (window) steps.emplace_back("first frame: render to GPU finish", (afterDraw.at - beforeDraw.at) / 1e6);
        last = afterDraw.at;
        if (win) {
            win->show();
            win->swap();
        }
        lap(window ? "first frame: sound, show, swap" : "first frame: sound");
        // Should the menu need more frames to take its first tap (a layout settled
        // by a tick, a panel shown a frame late), they count too.
        int frames = 1;
        constexpr int kFrameLimit = 600;  // 10 s of game time: a menu that never comes up
        while (hasMenu && !menuTakesATap(engine, ui, readyControl) && frames < kFrameLimit) {
            if (pump) pump->poll(events);
            engine.frame(kFrame);
            if (win) win->swap();
            ++frames;
        }
        if (frames > 1) lap("later frames until the menu takes a tap");
        const double total = (last - spawnedAt) / 1e6;
        const bool ready = !hasMenu || menuTakesATap(engine, ui, readyControl);

        // After the clock has stopped: by when the workers had made every clip, the
        // cars' among them, which the garage a second in is the first to ask for
        // (the moment they finished, or now if that is later).
        sounds.finish();
        const double soundsMade = (nowNs() - spawnedAt) / 1e6;

        const int reachable = reachableControls(ui);
        for (auto& [name, ms] : steps)
            std::printf("%s%s=%.3f\n", name.rfind("extra ", 0) == 0 ? "" : "step ", name.c_str(), ms);
        std::printf("total %.3f\n", total);
        std::printf("controls %d\n", reachable);
        std::printf("frames %d\n", frames);
        std::printf("menu %s\n", !hasMenu ? "absent" : ready ? "ready" : "never");
        std::printf("note the sound workers had made every clip by %.0f ms after process start\n", soundsMade);

        // What follows the menu's first frame, headless only (each frame is cheap
        // there): when the start-up fade has cleared off it, and the frame in which
        // the garage is built behind it, the longest the player waits on the menu.
        if (!window && hasMenu) {
            double fadeClear = -1, garageMs = 0, garageAt = -1;
            for (int i = 0; i < 900 && (fadeClear < 0 || garageAt < 0); ++i) {
                const long long t = nowNs();
                engine.frame(kFrame);
                const double ms = (nowNs() - t) / 1e6;
                if (fadeClear < 0 && !engine.scene().find("BlackImageStart")) fadeClear = engine.clock().now();
                if (garageAt < 0 && engine.scene().find("Garage")) {
                    garageAt = engine.clock().now();
                    garageMs = ms;
                }
            }
            std::printf("note the start-up fade has cleared off the menu at %.2f s of game time\n", fadeClear);
            std::printf("note the garage is built behind the menu at %.2f s of game time, in a frame of %.1f ms\n",
                        garageAt, garageMs);
        }

    }
    made.reset();
    win.reset();
    resetSharedState();
    return 0;
}

struct RunResult {
    std::vector<std::string> order;
    std::map<std::string, double> ms;
    double total = 0;
    int controls = 0;
    int frames = 0;
    std::string menu;  // "ready", "absent" (a scene without a menu) or "never"
    std::vector<std::string> notes;  // what follows the menu's first frame, from the child
    bool ok = false;
};

// A fresh data folder for one start-up; for a returning launch its store holds
// what a first launch leaves (the language and the quality step).
std::filesystem::path dataFolder(bool firstLaunch, int run) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("sr-bench-startup-" + std::to_string(getpid()) + "-" + std::to_string(run));
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    if (!firstLaunch) {
        auto store = sr::openPreferenceFile((dir / sr::kPreferenceFileName).string());
        store->setInt(prefkey::kLanguage, 0);
        store->setInt(prefkey::kQuality, 1);
        store->flush();
    }
    return dir;
}

RunResult spawnOnce(const char* self, bool window, bool firstLaunch, int run) {
    RunResult r;
    const std::filesystem::path dir = dataFolder(firstLaunch, run);
    const std::string dirText = dir.string();
    int fds[2];
    if (pipe(fds) != 0) return r;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    // The audio libraries complain on stderr on a machine with no sound card; the
    // child's own errors come on stdout.
    posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const long long t0 = nowNs();
    std::string at = std::to_string(t0);
    const char* argv[] = {self, "--child", window ? "window" : "headless", firstLaunch ? "first" : "returning",
                          dirText.c_str(), at.c_str(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawn(&pid, self, &fa, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&fa);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return r;
    }
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    size_t pos = 0;
    while (pos < out.size()) {
        size_t end = out.find('\n', pos);
        if (end == std::string::npos) end = out.size();
        std::string line = out.substr(pos, end - pos);
        pos = end + 1;
        if (line.rfind("error ", 0) == 0) std::printf("bench_startup: %s\n", line.c_str() + 6);
        size_t eq = line.rfind('=');
        if ((line.rfind("step ", 0) == 0 || line.rfind("extra ", 0) == 0) && eq != std::string::npos) {
            std::string name = line.substr(0, eq);
            r.order.push_back(name);
            r.ms[name] = std::atof(line.c_str() + eq + 1);
        } else if (line.rfind("total ", 0) == 0) {
            r.total = std::atof(line.c_str() + 6);
        } else if (line.rfind("controls ", 0) == 0) {
            r.controls = std::atoi(line.c_str() + 9);
        } else if (line.rfind("note ", 0) == 0) {
            r.notes.push_back(line.substr(5));
        } else if (line.rfind("frames ", 0) == 0) {
            r.frames = std::atoi(line.c_str() + 7);
        } else if (line.rfind("menu ", 0) == 0) {
            r.menu = line.substr(5);
        }
    }
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && r.total > 0 && r.menu != "never";
    if (r.menu == "never") std::printf("bench_startup: the menu never took a tap\n");
    return r;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

bool report(const char* self, bool window, bool firstLaunch, int runs) {
    std::vector<RunResult> rs;
    for (int i = 0; i < runs; ++i) {
        RunResult r = spawnOnce(self, window, firstLaunch, i);
        if (!r.ok) {
            std::printf("%s, %s launch: the start-up run failed\n", window ? "window" : "headless",
                        firstLaunch ? "first" : "returning");
            return false;
        }
        rs.push_back(std::move(r));
    }
    std::vector<double> totals;
    for (const RunResult& r : rs) totals.push_back(r.total);
    const RunResult& first = rs.front();
    const std::string to = first.menu == "absent" ? "the first frame (this scene has no menu)"
                                                   : std::string("the menu drawn and taking a tap on ") +
                                                         firstTapFor(firstLaunch);
    std::printf("\n%s, %s launch, median of %d fresh processes: %.1f ms from process start to %s "
                "(fastest %.1f, slowest %.1f); frame %d; %d controls take a first tap\n",
                window ? "window" : "headless", firstLaunch ? "first" : "returning", runs, median(totals), to.c_str(),
                *std::min_element(totals.begin(), totals.end()), *std::max_element(totals.begin(), totals.end()),
                first.frames, first.controls);
    for (const std::string& name : rs.front().order) {
        std::vector<double> v;
        for (const RunResult& r : rs) v.push_back(r.ms.count(name) ? r.ms.at(name) : 0.0);
        const bool extra = name.rfind("extra ", 0) == 0;
        const std::string label = name.substr(name.find(' ') + 1);
        if (extra)
            std::printf("  (%s: %.1f ms)\n", label.c_str(), median(v));
        else
            std::printf("  %-40s %8.1f ms %5.1f%%\n", label.c_str(), median(v), 100.0 * median(v) / median(totals));
    }
    for (const std::string& note : first.notes) std::printf("  (after: %s)\n", note.c_str());
    return rs.front().controls > 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 6 && !std::strcmp(argv[1], "--child"))
        return child(!std::strcmp(argv[2], "window"), !std::strcmp(argv[3], "first"), argv[4], std::atoll(argv[5]));
    int runs = 5;
    bool headless = true, window = true;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--headless")) window = false;
        else if (!std::strcmp(argv[i], "--window")) headless = false;
        else {
            std::printf("usage: bench_startup [--runs N] [--headless | --window]\n");
            return 2;
        }
    }
    // The child is this very program: /proc/self/exe, so a relative argv[0] on a PATH works too.
    std::error_code ec;
    std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    if (ec) self = argv[0];
    bool ok = true;
    if (headless)
        for (bool firstLaunch : {false, true}) ok = report(self.c_str(), false, firstLaunch, runs) && ok;
    if (window) {
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !(driver && !std::strcmp(driver, "offscreen")))
            std::printf("\nwindow: skipped, no display (run under xvfb-run)\n");
        else
            for (bool firstLaunch : {false, true}) ok = report(self.c_str(), true, firstLaunch, runs) && ok;
    }
    return ok ? 0 : 1;
}

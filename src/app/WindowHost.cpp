#include "app/WindowHost.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <future>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/DeviceControls.h"
#include "app/GameSession.h"
#include "app/CourseRun.h"
#include "app/ScriptRunner.h"
#include "app/WindowOutputs.h"
#include "content/ui/TurnPhone.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Threads.h"
#include "platform/gl/RenderQuality.h"
#include "platform/sdl/EventPump.h"
#include "platform/sdl/FramePacer.h"
#include "platform/gl/GlProgram.h"
#include "platform/gl/GroundTextures.h"
#include "platform/sdl/GlWindow.h"
#include "platform/WorkNotes.h"
#include "state/SharedState.h"

namespace app {
namespace {

using sr::sdl::DeviceEvent;
using sr::sdl::Key;

// What the window host runs that needs no window: the session (store, scene)
// and, once the window is open, the renderers and the mixer. Made on another
// thread while this one opens the window and its GL context.
struct Assembly {
    std::unique_ptr<GameSession> session;
    std::unique_ptr<WindowOutputs> outputs;  // declared last: gone before the session's engine
};

class Host {
public:
    Host(const Options& o, sr::sdl::GlWindow& window, std::unique_ptr<Assembly> made)
        : o_(o),
          window_(window),
          made_(std::move(made)),
          session_(*made_->session),
          pump_(window),
          devices_(session_.engine(), session_.ui()),
          output_(*made_->outputs),
          // A screenshot or a timed run shows one moment of a reproducible run.
          fixedStep_(!o.screenshot.empty() || o.quitAfter || !o.script.empty()) {}

    sr::Engine& engine() { return session_.engine(); }
    GameSession& session() { return session_; }
    CourseRun* courseRun() { return run_ ? &*run_ : nullptr; }

    ~Host() {
        if (frameLog_) sr::listenForWorkNotes(false);
    }

    bool setUp() {
        if (!o_.frameLog.empty()) {
            frameLog_.emplace(o_.frameLog, std::ios::trunc);
            if (!*frameLog_) {
                sr::logLine("frame log: cannot write " + o_.frameLog + "; the run goes on without it");
                frameLog_.reset();
            } else {
                sr::listenForWorkNotes(true);
                *frameLog_ << "# frame\tgame_s\tframe_ms\tphysics_ms\tinput_ms\tticks_ms\trender_ms\tsound_ms\tswap_ms"
                              "\twhere\twork\n";
            }
        }
        // A window can be upright (a phone held so, or --window-size): the card
        // asking to turn it lies over the whole game while it is.
        if (sr::SceneObject* canvas = engine().scene().find("Canvas")) content::buildTurnPhoneCard(*canvas);
        applyDisplay();
        if (drivesCourse(o_)) {
            run_.emplace(session_, o_, std::cout, std::cerr);
            if (!run_->setUp()) return false;
        }
        sr::logLine("window: " + std::to_string(window_.width()) + "x" + std::to_string(window_.height()) + " on " +
                    window_.renderer() + (fixedStep_ ? ", fixed 1/60 s frames" : ", real-time frames"));
        // At the levels that hand work over early the scene renderer swaps the
        // last frame in between this frame's scene and its stretch; a window
        // not shown yet waits for its first whole frame (below). Only a frame
        // drawn since the last swap, at the window's present size, is swapped
        // in: on a GPU the back buffer holds nothing defined after a swap, nor
        // after a resize (a phone turned, F11).
        output_.setSwapHook([this] {
            if (!window_.shown()) return false;
            if (drawnUnswapped_ && window_.width() == drawnW_ && window_.height() == drawnH_) window_.swap();
            drawnUnswapped_ = false;
            return true;
        });
        pacer_.start();
        return true;
    }

    // One frame: input, the engine's frame, screenshots, swap, pacing. False once
    // the run is to end (window closed, Escape, --quit-after, the game quit).
    bool step() {
        const auto stepStart = std::chrono::steady_clock::now();
        events_.clear();
        pump_.poll(events_);
        for (const DeviceEvent& e : events_) handle(e);
        if (closed_) return false;
        applyDisplay();

        float real = pacer_.sinceLastFrame();
        float dt = fixedStep_ ? GameSession::kFrame : std::min(real, kMaxWindowFrame);
        devices_.update(dt);
        session_.frame(dt, real);
        if (run_) run_->afterFrame();  // after the finish the panel stays up for the player

        const double now = engine().clock().preciseNow();
        if (!o_.screenshot.empty() && !shotTaken_ && now >= o_.screenshotAt - 0.5 * dt) {
            shotTaken_ = true;
            shotFailed_ = !output_.saveFrame(o_.screenshot, window_.width(), window_.height());
        }
        if (userShot_) {
            userShot_ = false;
            output_.saveFrame(output_.timestampedPath(o_.dataDir), window_.width(), window_.height());
        }
        // Opened hidden, the window appears with its first frame in it rather than
        // empty (black) while the renderer makes its programs and textures.
        if (!o_.hiddenWindow) window_.show();
        const auto swapStart = std::chrono::steady_clock::now();
        // After an early swap (made inside the render, whose share of the frame
        // log then holds its wait) only this frame's stretch and UI are handed on.
        if (output_.swappedEarly()) window_.flush();
        else window_.swap();
        drawnUnswapped_ = output_.swappedEarly();
        drawnW_ = window_.width(), drawnH_ = window_.height();
        if (frameLog_) logFrame(stepStart, swapStart);
        const sr::Display& d = engine().display();
        if (!o_.uncapped) {
            keepToLevelsCores();
            pacer_.wait(d.targetFrameRate, vsyncWorks_ && d.vSyncCount > 0);
        }

        if (o_.quitAfter && now >= *o_.quitAfter - 0.5 * dt) return false;
        return !engine().app().quitRequested();
    }

    int status() {
        bool shotMissing = !o_.screenshot.empty() && !shotTaken_;
        if (shotMissing) sr::logLine("screenshot: the run ended before " + std::to_string(o_.screenshotAt) + " s");
        return shotFailed_ || shotMissing || engine().faultCount() > 0 ? 1 : 0;
    }

private:
    // The cores the quality level keeps the game to under the frame cap (after
    // the first frame: start-up's work may spread over all of them).
    void keepToLevelsCores() {
        const int level = engine().qualityLevel();
        if (level == coresLevel_) return;
        coresLevel_ = level;
        const int wanted = sr::gl::qualitySettings(level).cappedCores;
        if (wanted <= 0 && !coresKept_) return;
        const int kept = sr::keepTheGameOnCores(wanted);
        coresKept_ = wanted > 0;
        const std::string at = "window: at quality level " + std::to_string(level) + " the game ";
        if (wanted > 0) sr::logLine(at + "keeps to " + std::to_string(kept) + (kept == 1 ? " core" : " cores") + " under the frame cap");
        else sr::logLine(at + "may use all its " + std::to_string(kept) + (kept == 1 ? " core" : " cores") + " again");
    }

    // One line of the frame log: this frame's wall time up to its swap (the
    // pacer's wait left out), the engine's stages, where the game was, and the
    // heavy work noted during the frame.
    void logFrame(std::chrono::steady_clock::time_point start, std::chrono::steady_clock::time_point swapStart) {
        using Ms = std::chrono::duration<double, std::milli>;
        const auto end = std::chrono::steady_clock::now();
        const sr::Engine::FrameSplit& s = engine().lastFrameSplit();
        char line[256];
        std::snprintf(line, sizeof line, "%ld\t%.4f\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t", engine().clock().frameCount(),
                      engine().clock().preciseNow(), Ms(end - start).count(), s.physics, s.input, s.ticks, s.render,
                      s.sound, Ms(end - swapStart).count());
        std::string work = sr::takeWorkNotes();
        if (work.empty()) work = "-";
        *frameLog_ << line << where() << '\t' << work << '\n';
    }

    // Where the game is, in a word: the menu, the garage, a run, or its finish panel.
    std::string where() {
        sr::Scene& scene = engine().scene();
        auto shown = [&scene](const char* name) {
            sr::SceneObject* o = scene.find(name);
            return o && o->shown();
        };
        if (run_) return run_->finished() ? "finish" : "run";
        if (shown("MenuScreen")) return "menu";
        if (shown("FinishPanel")) return "finish";
        const SharedField* garage = sharedFields().find("CamMove.garMode");
        if (garage && garage->text() == "true") return "garage";
        return "run";
    }

    void handle(const DeviceEvent& e) {
        using K = DeviceEvent::Kind;
        switch (e.kind) {
            case K::Quit: closed_ = true; break;
            case K::Resized: break;  // the pump has refreshed the window's size; applyDisplay passes it on
            case K::FocusLost:
                devices_.letGo();
                output_.pauseSound(true);
                break;
            case K::FocusGained: output_.pauseSound(false); break;
            case K::KeyDown:
                if (!e.repeat && e.key == Key::F11) window_.setFullscreen(!window_.fullscreen());
                else if (!e.repeat && e.key == Key::F12) userShot_ = true;
                else if (!e.repeat && e.key == Key::P) toggleAutopilot();
                else if (!e.repeat && e.key == Key::R && run_) run_->restart();
                else devices_.key(e.key, true);
                break;
            case K::KeyUp: devices_.key(e.key, false); break;
            case K::PadButtonDown: devices_.padButton(e.button, true); break;
            case K::PadButtonUp: devices_.padButton(e.button, false); break;
            case K::PadAxisMoved: devices_.padAxis(e.axis, e.value); break;
            case K::PadAdded: break;
            case K::PadRemoved: devices_.letGo(); break;
            case K::PointerDown: session_.ui().pointerDown(e.pointer, e.position); break;
            case K::PointerMove: session_.ui().pointerMove(e.pointer, e.position); break;
            case K::PointerUp: session_.ui().pointerUp(e.pointer, e.position); break;
            case K::Acceleration: devices_.accelerometer(e.acceleration); break;
        }
    }

    void toggleAutopilot() {
        Autopilot* a = session_.autopilot();
        if (!run_) {
            // In the game's own loop it drives the chosen track, from the start of its road.
            session_.autopilotOnChosenTrack(!(a && a->enabled()));
            a = session_.autopilot();
        } else if (a) {
            a->setEnabled(!a->enabled());
        }
        if (a) sr::logLine(a->enabled() ? "autopilot on" : "autopilot off");
    }

    // What the game asked of the display, and the drawable size for the UI and renderers.
    void applyDisplay() {
        sr::Display& d = engine().display();
        int vsync = o_.uncapped ? 0 : std::max(0, d.vSyncCount);
        if (vsync != vsyncAsked_) {
            vsyncAsked_ = vsync;
            // Offscreen swaps accept an interval and never wait: pace those ourselves.
            vsyncWorks_ = window_.setVsync(vsync) && !window_.offscreen();
            if (vsync > 0 && !vsyncWorks_)
                sr::logLine("window: no vertical sync here; the host caps the frame rate itself");
        }
        if (!awake_ || *awake_ != d.neverSleep) {
            window_.keepScreenOn(d.neverSleep);
            awake_ = d.neverSleep;
        }
        window_.refreshSize();  // a size change need not come with an event (X without a window manager)
        int w = window_.width(), h = window_.height();
        if (w > 0 && h > 0 && (w != d.width || h != d.height || !sized_)) {
            d.width = w;
            d.height = h;
            output_.setViewport(w, h);
            sized_ = true;
        }
    }

    const Options& o_;
    sr::sdl::GlWindow& window_;
    std::unique_ptr<Assembly> made_;
    GameSession& session_;
    sr::sdl::EventPump pump_;
    DeviceControls devices_;
    WindowOutputs& output_;
    std::optional<CourseRun> run_;
    sr::sdl::FramePacer pacer_;
    std::vector<DeviceEvent> events_;
    const bool fixedStep_;
    bool closed_ = false, userShot_ = false, shotTaken_ = false, shotFailed_ = false, sized_ = false;
    bool drawnUnswapped_ = false;  // the back buffer holds a frame the early swap is to show
    int drawnW_ = 0, drawnH_ = 0;  // the window's size when it was drawn
    int coresLevel_ = -1;     // the quality level the game's cores were last fitted to
    bool coresKept_ = false;  // whether it keeps to fewer than it has
    int vsyncAsked_ = -1;
    bool vsyncWorks_ = false;
    std::optional<bool> awake_;
    std::optional<std::ofstream> frameLog_;
};

}  // namespace

int runWindow(const Options& options) {
    // The renderer's ground textures are plain CPU work: made while the window and
    // its GL context open, they are ready for the first frame.
    sr::gl::startMakingGroundImages();
    // So is the scene. The renderers and the mixer are made before it, once the
    // window is there (without one the run ends on its one-line reason, with no
    // sound device opened and no audio library's complaints on the way), and
    // handed to this thread, which makes their GL resources meanwhile.
    std::promise<bool> windowOpen;
    std::promise<WindowOutputs*> outputsMade;
    std::future<WindowOutputs*> outputs = outputsMade.get_future();
    std::future<std::unique_ptr<Assembly>> assembly = std::async(
        std::launch::async, [&options, &outputsMade, open = windowOpen.get_future()]() mutable {
            auto made = std::make_unique<Assembly>();
            bool handed = false;
            try {
                const char* store = drivesCourse(options) ? courseStore(options) : sr::kPreferenceFileName;
                made->session = std::make_unique<GameSession>(options, store, [&](sr::Engine& engine) {
                    if (open.get()) made->outputs = std::make_unique<WindowOutputs>(engine, !drivesCourse(options));
                    handed = true;
                    outputsMade.set_value(made->outputs.get());
                });
            } catch (...) {
                // The main thread waits for the renderers, or may be making their GL
                // resources: it is told, and they are left to it (the run ends on this).
                if (!handed) outputsMade.set_exception(std::current_exception());
                else (void)made.release();
                throw;
            }
            return made;
        });
    sr::sdl::GlWindow::Settings settings;
    settings.fullscreen = options.fullscreen;
    settings.width = options.windowWidth;
    settings.height = options.windowHeight;
    // Shown with the first frame drawn (Host::step). A full-screen window is shown
    // at once: it takes the screen's size only once mapped.
    settings.visible = options.fullscreen && !options.hiddenWindow;
    // Asking for SDL's offscreen driver by name is asking for a window with no display.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    settings.allowOffscreen = driver && std::strcmp(driver, "offscreen") == 0;
    std::string why;
    std::unique_ptr<sr::sdl::GlWindow> window = sr::sdl::GlWindow::open(settings, &why);
    windowOpen.set_value(window != nullptr);
    if (!window) {
        std::cerr << "scraprally: " << why << "\n";
        return 2;  // once the scene's thread has ended (the future waits for it)
    }
    // While the scene is assembled (its music is the longest of it to make), the
    // GL pays its one-time set-up and makes the renderers' programs and textures
    // rather than the first frame.
    sr::gl::warmUp();
    if (WindowOutputs* made = outputs.get()) made->prepareGl();
    Host host(options, *window, assembly.get());
    if (!host.setUp()) return 1;

    if (!options.script.empty()) {
        ScriptRunner runner(host.engine(), host.session().ui(), std::cout, std::cerr);
        bool open = true;
        runner.stepFrame = [&] {
            if (open && !host.step()) {
                open = false;
                host.engine().app().quit();  // ends the script's waits
            }
        };
        if (host.courseRun())
            runner.setAutopilot = [&](bool on) { host.session().autopilot()->setEnabled(on); };
        else
            runner.setAutopilot = [&](bool on) { host.session().autopilotOnChosenTrack(on); };
        if (!runner.loadFile(options.script)) return runner.run();
        if (!host.courseRun()) runner.stepFrame();  // creations run, the controls are in place
        const int result = runner.run();
        if (result != 0) return result;  // a failed command ends the run, as headless
        // A script that ends without quitting leaves the game to the player.
        while (open && !host.engine().app().quitRequested() && host.step()) {
        }
        return host.status();
    }
    while (host.step()) {
    }
    return host.status();
}

}  // namespace app

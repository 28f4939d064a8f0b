// Cost of drawing: frame time at 1280x720 on the proving ground with car 1 at its
// start, for quality levels 0, 2 and 4, next to the same scene stepped headless
// (no renderer). Prints both and their ratio; glFinish ends every timed frame.
// Then one row per track and level: the whole game scene with that track built
// by the race component, car 1 at the garage's drop point and the game's own
// chase camera behind it.
//
//   bench_render [--frames N] [--png PREFIX]
// --png writes PREFIX-q0.png, -q2.png and -q4.png of the last frame of each level,
// and PREFIX-track<k>-q<level>.png for the tracks.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <sys/resource.h>
#include <string>
#include <vector>

#include "camera/CamMove.h"
#include "content/GameScene.h"
#include "content/proving/ProvingGround.h"
#include "content/cars/CarTemplate.h"
#include "content/tracks/Tracks.h"
#include "garage/Garage.h"
#include "menu/MenuScript.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/gl/SceneRenderer.h"
#include "platform/gl/Screenshot.h"
#include "platform/sdl/GlWindow.h"
#include "race/Scenario.h"
#include "race/TrackCatalogue.h"
#include "state/SharedState.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr float kDt = 1.0f / 60.0f;

// The proving ground, car 1 dropped at the start, and a chase camera behind it.
struct World {
    sr::Engine engine;
    explicit World(int quality) {
        engine.setQualityLevel(quality);
        content::ProvingGround g = content::buildProvingGround(engine);
        Garage::numCarGame = 1;
        sr::Quat heading = sr::Quat::euler(0, g.startYaw, 0);
        if (sr::SceneObject* car = engine.scene().instantiate(content::carTemplate(1), g.start, heading))
            car->setName("player");
        sr::SceneObject& cam = engine.scene().create("Main Camera");
        sr::Vec3 fwd = heading * sr::Vec3::forward();
        cam.placement().setPosition(g.start - fwd * 9.0f + sr::Vec3{0, 3.5f, 0});
        cam.placement().setRotation(sr::Quat::lookRotation(fwd * 9.0f - sr::Vec3{0, 2.5f, 0}));
        cam.add<sr::Camera>();
        engine.frame(kDt);  // creations, the first physics step
    }
};

// The assembled game scene with track k built as the race builds it, car 1
// dropped where the garage drops it, and a second and a half stepped so the car
// has settled and the rig has found it and hangs the camera behind it.
struct TrackWorld {
    sr::Engine engine;
    bool built = false;
    bool followed = false;
    TrackWorld(int k, int quality) {
        resetSharedState();
        engine.setQualityLevel(quality);
        content::assembleGame(engine);
        engine.frame(kDt);  // creations
        sr::SceneObject* script = engine.scene().find("ScriptObject");
        Scenario* race = script ? script->get<Scenario>() : nullptr;
        if (!race) return;
        MenuScript::numTarrain = k;
        try {
            race->createTerrain();
        } catch (const std::exception& e) {  // content being made may not hold together yet
            std::printf("bench_render: track %d: %s\n", k, e.what());
            return;
        }
        built = engine.scene().findWithTag("Terrain") != nullptr;  // the track root carries the tag
        if (!built) return;
        Garage::numCarGame = 1;
        if (sr::SceneObject* car =
                engine.scene().instantiate(content::carTemplate(1), content::tracks::kCarDrop, sr::Quat::identity()))
            car->setName("player");
        engine.runFor(1.5f, kDt);
        followed = CamMove::premPlayer;
    }
    ~TrackWorld() { resetSharedState(); }
};

double nowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// CPU time of the whole process (every llvmpipe thread), ms: steadier than wall
// time on a shared machine.
double cpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 24;
    std::string png;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) frames = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--png") && i + 1 < argc) png = argv[++i];
        else { std::printf("usage: bench_render [--frames N] [--png PREFIX]\n"); return 2; }
    }
    sr::setLogToStderr(false);
    sr::sdl::GlWindow::Settings ws;
    ws.visible = false;
    ws.allowOffscreen = true;
    ws.width = kWidth;
    ws.height = kHeight;
    std::string why;
    auto window = sr::sdl::GlWindow::open(ws, &why);
    if (!window) {
        std::printf("bench_render: no GL window (%s)\n", why.c_str());
        return 1;
    }
    std::printf("renderer: %s, %dx%d, %d frames per level\n", window->renderer().c_str(), window->width(),
                window->height(), frames);
    std::printf("%-7s %10s %10s %12s %8s %10s %6s %7s %7s\n", "quality", "frame ms", "cpu ms", "headless ms",
                "ratio", "triangles", "draws", "shadow", "reach m");
    // The same scene stepped without a renderer: what drawing adds to a frame.
    std::vector<double> plain;
    {
        World headless(2);
        for (int i = 0; i < frames; ++i) {
            double t0 = nowMs();
            headless.engine.frame(kDt);
            plain.push_back(nowMs() - t0);
        }
    }
    const double h = median(plain);
    for (int q : {0, 2, 4}) {
        World drawn(q);
        sr::gl::SceneRenderer scene(drawn.engine);
        scene.setViewport(window->width(), window->height());
        drawn.engine.addSystem(&scene);
        for (int i = 0; i < 3; ++i) drawn.engine.frame(kDt);  // uploads, shader compilation
        std::vector<double> times;
        double cpu0 = cpuMs();
        for (int i = 0; i < frames; ++i) {
            double t0 = nowMs();
            drawn.engine.frame(kDt);
            scene.finish();
            times.push_back(nowMs() - t0);
        }
        double cpu = (cpuMs() - cpu0) / frames;
        const sr::gl::FrameStats& st = scene.lastFrame();
        double f = median(times);
        std::printf("%-7d %10.2f %10.1f %12.3f %8.0f %10ld %6d %7d %7.0f\n", q, f, cpu, h, h > 0 ? f / h : 0.0,
                    st.triangles, st.drawCalls, st.shadowMapSize, st.drawDistance);
        if (!png.empty()) {
            std::string path = png + "-q" + std::to_string(q) + ".png";
            if (!sr::gl::writePng(sr::gl::readFrame(window->width(), window->height()), path, &why))
                std::printf("bench_render: %s\n", why.c_str());
        }
        window->swap();
    }

    // The tracks, as built from whatever content each has.
    std::printf("\n%-5s %-20s %-7s %10s %10s %12s %8s %10s %6s %7s %7s\n", "track", "name", "quality", "frame ms",
                "cpu ms", "headless ms", "ratio", "triangles", "draws", "shadow", "reach m");
    for (int k = 0; k < kTrackCount; ++k) {
        const std::string name(kTracks[k].name.en);
        double trackHeadless = 0.0;
        {
            TrackWorld headless(k, 2);
            if (!headless.built) {
                std::printf("%-5d %-20s not built: the race component could not place this track\n", k, name.c_str());
                continue;
            }
            std::vector<double> t;
            for (int i = 0; i < frames; ++i) {
                double t0 = nowMs();
                headless.engine.frame(kDt);
                t.push_back(nowMs() - t0);
            }
            trackHeadless = median(t);
        }
        for (int q : {0, 2, 4}) {
            TrackWorld drawn(k, q);
            sr::gl::SceneRenderer scene(drawn.engine);
            scene.setViewport(window->width(), window->height());
            drawn.engine.addSystem(&scene);
            for (int i = 0; i < 3; ++i) drawn.engine.frame(kDt);
            std::vector<double> times;
            double cpu0 = cpuMs();
            for (int i = 0; i < frames; ++i) {
                double t0 = nowMs();
                drawn.engine.frame(kDt);
                scene.finish();
                times.push_back(nowMs() - t0);
            }
            double cpu = (cpuMs() - cpu0) / frames;
            const sr::gl::FrameStats& st = scene.lastFrame();
            double f = median(times);
            std::printf("%-5d %-20s %-7d %10.2f %10.1f %12.3f %8.0f %10ld %6d %7d %7.0f%s\n", k, name.c_str(), q, f,
                        cpu, trackHeadless, trackHeadless > 0 ? f / trackHeadless : 0.0, st.triangles, st.drawCalls,
                        st.shadowMapSize, st.drawDistance, drawn.followed ? "" : "  (the camera never found the car)");
            if (!png.empty()) {
                std::string path = png + "-track" + std::to_string(k) + "-q" + std::to_string(q) + ".png";
                if (!sr::gl::writePng(sr::gl::readFrame(window->width(), window->height()), path, &why))
                    std::printf("bench_render: %s\n", why.c_str());
            }
            window->swap();
        }
    }
    return 0;
}

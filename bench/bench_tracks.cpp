// The six tracks, each as the game builds it from the garage: the race
// component's createTerrain (terrain, walls, props, gates) and the first
// physics step, which builds the colliders.
//
//   BM_TrackBuild/k  the first build of track k in this process (its content is
//                    made on first use) as the time, and repeated builds (the
//                    track removed and built again) as repeat_build_ms.
//   BM_TrackDrive/k  the command line's track run (a car dropped where the
//                    garage drops it, driven by the autopilot along the track's
//                    route): frames of 1/60 s per second of wall time over 20 s
//                    of game time, with how far along the route it got.
//
// The benchmarks run in that order, so each first build is a real first one
// unless a filter skips the builds. Whatever the tracks hold today is measured.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "app/CourseRun.h"
#include "app/GameSession.h"
#include "app/Options.h"
#include "camera/CamMove.h"
#include "content/tracks/Tracks.h"
#include "garage/Garage.h"
#include "menu/MenuScript.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "race/Scenario.h"
#include "state/SharedState.h"
#include "vehicle/ButtonManager.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// A game session with its components created, as the menu leaves it before a
// track is chosen, in a store folder of its own.
struct TrackSession {
    fs::path dir = fs::temp_directory_path() / "sr-bench-tracks";
    std::unique_ptr<app::GameSession> session;
    Scenario* race = nullptr;

    TrackSession() {
        fs::create_directories(dir);
        resetSharedState();
        app::Options o;
        o.car = 1;
        o.seed = 1;
        o.dataDir = dir.string();
        session = std::make_unique<app::GameSession>(o, "bench-tracks.db");
        session->frame();
        race = engine().scene().find("ScriptObject")->get<Scenario>();
        ButtonManager::perception = 1.0f;
        ButtonManager::sqr = 1.7f;
        Garage::numCarGame = 1;
        CamMove::garMode = false;
    }
    ~TrackSession() {
        session.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    sr::Engine& engine() { return session->engine(); }

    // Builds track k and runs one frame of one physics step; ms of wall time.
    double build(int k) {
        auto t0 = Clock::now();
        MenuScript::numTarrain = k;
        race->createTerrain();
        session->frame(engine().clock().physicsStep());
        return msSince(t0);
    }
    // Removes the placed track (as the garage does before building another).
    void removeTrack() {
        if (sr::SceneObject* t = engine().scene().findWithTag("Terrain")) engine().scene().destroy(t);
        session->frame();
    }
};

void BM_TrackBuild(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    const int repeats = 3;
    double repeatMs = 0.0;
    bool built = true;
    for (auto _ : state) {
        TrackSession s;
        state.SetIterationTime(s.build(k) / 1000.0);
        built = built && s.engine().scene().findWithTag("Terrain") != nullptr;
        for (int i = 0; i < repeats; ++i) {
            s.removeTrack();
            repeatMs += s.build(k);
        }
    }
    if (!built) state.SkipWithError("the track was not built");
    state.counters["repeat_build_ms"] = repeatMs / (repeats * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_TrackBuild)->DenseRange(0, 5)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TrackDrive(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    const int frames = 60 * 20;  // 20 s of game time
    const fs::path dir = fs::temp_directory_path() / "sr-bench-tracks-drive";
    fs::create_directories(dir);
    resetSharedState();
    app::Options o;
    o.car = 1;
    o.seed = 1;
    o.dataDir = dir.string();
    o.autopilot = true;
    o.track = k;
    // The command line's track run: the car where the garage drops it, the track
    // built around it, the autopilot along the route once the car has settled.
    auto session = std::make_unique<app::GameSession>(o, app::courseStore(o));
    std::ostringstream out, err;
    app::CourseRun run(*session, o, out, err);
    if (!run.setUp()) {
        state.SkipWithError(("the run could not be set up: " + err.str()).c_str());
        return;
    }
    sr::Engine& engine = session->engine();
    while (engine.clock().now() < app::kAutopilotSettle + 0.1f) {
        session->frame();
        run.afterFrame();
    }

    // One iteration: a second one would start where the first left the car,
    // perhaps past the finish and standing.
    double wall = 0.0;
    long driven = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int i = 0; i < frames; ++i) {
            session->frame();
            run.afterFrame();
        }
        wall += msSince(t0) / 1000.0;
        driven += frames;
    }
    state.counters["fps"] = wall > 0.0 ? static_cast<double>(driven) / wall : 0.0;
    state.counters["x_realtime"] = wall > 0.0 ? static_cast<double>(driven) * app::GameSession::kFrame / wall : 0.0;
    // How much of the route the autopilot got through: a car stuck at the drop
    // point measures a different simulation from one on the move.
    state.counters["waypoints_reached"] = static_cast<double>(session->autopilot()->reached());
    state.counters["waypoints"] = static_cast<double>(content::tracks::worldRoute(k).size());
    state.counters["finished"] = run.finished() ? 1 : 0;
    session.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_TrackDrive)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

// A whole headless game run on the proving ground with the autopilot at the
// wheel: the game scene, the car, the UI dispatch and the physics, frame by
// frame as the headless host runs them. Reports wall time per game second and
// how many times faster than real time the run goes. Also what making the
// cars' engine sounds and the menu music costs at start-up.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>

#include "app/GameSession.h"
#include "app/CourseRun.h"
#include "content/sound/EngineSounds.h"
#include "content/sound/MenuMusic.h"
#include "state/SharedState.h"

namespace {

void BM_HeadlessProvingGround(benchmark::State& state) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / "sr-bench-headless";
    fs::create_directories(dir);
    const int frames = 60 * 20;  // 20 s of game time: the settle, the start and most of the course
    for (auto _ : state) {
        state.PauseTiming();
        resetSharedState();
        app::Options o;
        o.car = static_cast<int>(state.range(0));
        o.autopilot = true;
        o.seed = 1;
        o.dataDir = dir.string();
        auto session = std::make_unique<app::GameSession>(o, "bench.db");
        std::ostringstream out, err;
        app::CourseRun run(*session, o, out, err);
        run.setUp();
        state.ResumeTiming();
        for (int i = 0; i < frames; ++i) {
            session->frame();
            run.afterFrame();
        }
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
    }
    const double gameSeconds = frames / 60.0;
    state.counters["game_s_per_iter"] = gameSeconds;
    state.counters["x_realtime"] = benchmark::Counter(gameSeconds * static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate);
    fs::remove_all(dir);
}
BENCHMARK(BM_HeadlessProvingGround)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(3);

// Start-up cost of the cars' sounds: the six engine loops and six starters are
// synthesised when the car templates are first built. Goal: well under 150 ms.
void BM_MakeSixEngineVoices(benchmark::State& state) {
    for (auto _ : state) {
        for (int v = 1; v <= content::engines::kVoices; ++v) {
            benchmark::DoNotOptimize(content::engines::loopSamples(v));
            benchmark::DoNotOptimize(content::engines::starterSamples(v));
        }
    }
}
BENCHMARK(BM_MakeSixEngineVoices)->Unit(benchmark::kMillisecond)->Iterations(5);

// Start-up cost of the menu music: 30 s of a band synthesised before the menu
// can play it (menuMusic() pays this once, on its first call).
void BM_MakeMenuMusic(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(content::sounds::makeMenuMusic());
    state.counters["music_s"] = content::sounds::kMenuMusicSeconds;
}
BENCHMARK(BM_MakeMenuMusic)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();

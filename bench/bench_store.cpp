// What a preference write costs the thread that makes it (the game's main
// thread, once per frame while a slider moves), on a real file in a temporary
// folder: a lone set, sets back to back, and a slider dragged frame by frame.
// The time that counts is the median of the repetitions.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "platform/PreferenceStore.h"

using namespace sr;

namespace {

namespace fs = std::filesystem;

struct TempStore {
    fs::path dir;
    std::unique_ptr<PreferenceStore> store;

    TempStore() {
        std::string tmpl = (fs::temp_directory_path() / "sr-bench-store-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        dir = tmpl;
        store = openPreferenceFile((dir / kPreferenceFileName).string());
    }
    ~TempStore() {
        store.reset();  // lets the store finish whatever it still holds
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

// One set in a frame of its own, the store idle before it (the usual case: a
// best time stored at the finish, a track choice). Only the set is timed.
void BM_StoreSetAlone(benchmark::State& state) {
    TempStore t;
    int i = 0;
    for (auto _ : state) {
        t.store->flush();
        auto start = std::chrono::steady_clock::now();
        t.store->setInt("numberMap", ++i);
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
    }
}
BENCHMARK(BM_StoreSetAlone)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(200)->Repetitions(5)->ReportAggregatesOnly(true);

// Sets back to back, as fast as the caller can make them.
void BM_StoreSet(benchmark::State& state) {
    TempStore t;
    int i = 0;
    for (auto _ : state) t.store->setInt("numberMap", ++i);
}
BENCHMARK(BM_StoreSet)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

// Dragging the sensitivity slider: a new "perc" every frame while the store
// is still committing earlier ones. The frame's other work is a 1 ms sleep
// (shorter than a real frame, so more sets meet a busy writer); only the set
// is timed.
void BM_StoreSliderDrag(benchmark::State& state) {
    TempStore t;
    int f = 0;
    for (auto _ : state) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        auto start = std::chrono::steady_clock::now();
        t.store->setFloat("perc", 0.5f + 0.001f * static_cast<float>(++f % 1000));
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
    }
}
BENCHMARK(BM_StoreSliderDrag)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(300)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();

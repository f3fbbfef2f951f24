// The simulator's speed: one whole chapter headless, played by the autopilot with every system
// on (the battle ends when the party falls, the crystal breaks or the chapter is cleared), and
// many battles over worker processes against one.
//
//   bench_SimBench --benchmark_filter=Chapter    game seconds per wall second on one core
//   bench_SimBench --benchmark_filter=Batch      battles per second at 1 job and at every core
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <string>

#include "app/BattleSim.h"
#include "app/SimBatch.h"
#include "engine/core/Log.h"

namespace {

void BM_SimChapter(benchmark::State& state) {
    static const char* kHeroes[] = {"FIREBAT", "SOULMASTER", "BABARIAN", "DARKMAGE", "ICEWIZARD", "BUMBER"};
    SimOptions o;
    o.hero = kHeroes[state.range(0)];
    o.seed = 1;
    double gameSeconds = 0.0;
    int waves = 0;
    for (auto _ : state) {
        std::string error;
        qm::LogCapture quiet;
        const auto r = BattleSim::Run(o, nullptr, error);
        if (!r) {
            state.SkipWithError(error.c_str());
            return;
        }
        gameSeconds += r->game_seconds;
        waves = r->waves_reached;
    }
    state.SetLabel(o.hero + ", " + std::to_string(waves) + " waves");
    state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SimChapter)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->UseRealTime();

// --runs R --jobs J for FIREBAT, each battle cut at 300 game seconds (so one job finishes in
// about a minute): the wall time, and battles per wall second. The speed-up over one job is the
// ratio of the two battles_per_s (one job plays fewer battles; each battle is the same work).
void BM_SimBatch(benchmark::State& state) {
    SimOptions o;
    o.timeLimit = 300;
    const int runs = static_cast<int>(state.range(0));
    const int jobs = static_cast<int>(state.range(1));
    for (auto _ : state) {
        std::string error;
        if (!SimBatch::Run(o, {"FIREBAT"}, runs, jobs, nullptr, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    state.counters["battles_per_s"] = benchmark::Counter(static_cast<double>(runs) * state.iterations(), benchmark::Counter::kIsRate);
}
const long kCores = sysconf(_SC_NPROCESSORS_ONLN);
BENCHMARK(BM_SimBatch)->Args({64, 1})->Args({1000, kCores})->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

// Frames of the battle in a real 540x960 window (portrait phone canvas), as the game's frame loop
// runs them but unpaced: events, the world's step, render, swap. The battle is "SampleScene 1"
// with N = 300 immortal monsters chasing the party and N/2 enemy shots in flight (the load of
// BattleBench), or, with N = 0, the battle as shipped, played by the autopilot as in the demo,
// from 60 s in (the third wave on the field). The
// frame profiler splits each frame into logic, physics, navigation, render build, GL draw and
// present; with finish_gl = 1 it waits for GL before the swap so GL draw is told apart, with 0 the
// rasteriser's work lands in present and fps is what the game gets. render_cpu_ms is the main
// thread's CPU time in render (building, and with LP_NUM_THREADS=0 rasterising too). With
// QM_BENCH_SHOT=<folder> set, the first measured frame is also written there as battle_N<n>.png, to compare
// what the figures look like before and after a change to the renderer. Needs a display:
//   LP_NUM_THREADS=4 xvfb-run -a -s "-screen 0 1280x1024x24" ./bench_RenderBattleBench
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "app/Autopilot.h"
#include "battle/ActorManager.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "frontend/FrontEnd.h"
#include "frontend/PngWriter.h"
#include "frontend/gl/RenderTarget.h"
#include "support/AllocationCounter.h"
#include "support/BattleCrowd.h"

namespace {

using namespace qm;

constexpr int kWidth = 540, kHeight = 960;

// CPU time of the calling thread: on a shared machine it varies less than the wall clock, so it
// tells the window's own work apart from waiting for a core.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

void BM_WindowBattleFrame(benchmark::State& state) {
    LogCapture quiet;
    const int monsters = static_cast<int>(state.range(0));
    std::string error;
    WindowOptions options;
    options.title = "Quillmere bench";
    options.vsync = false;
    options.width = kWidth;
    options.height = kHeight;
    std::unique_ptr<FrontEnd> frontEnd = FrontEnd::Open(options, error);
    if (!frontEnd) {
        state.SkipWithError(("needs a display (run it under xvfb-run): " + error).c_str());
        return;
    }
    bench::BattleCrowd battle(monsters, monsters == 0 ? bench::Fight::Waves : bench::Fight::Plain);
    if (!battle.ok) {
        state.SkipWithError("the battle scene did not load");
        return;
    }
    World& world = battle.world();
    if (monsters == 0) world.CreateObject("Autopilot").AddComponent<Autopilot>();
    frontEnd->Attach(world);
    frontEnd->profiler().finishGl = state.range(1) != 0;
    long long renderAllocations = 0;
    double renderCpuMs = 0;
    auto frame = [&] {
        frontEnd->PumpEvents(world);
        frontEnd->SyncScreen();
        battle.Step();
        // Only the window's own allocations count: the world step is BattleBench's business.
        const long long before = bench::Allocations();
        const double cpu = ThreadCpuMs();
        frontEnd->Render(world);
        renderCpuMs += ThreadCpuMs() - cpu;
        frontEnd->Present();
        renderAllocations += bench::Allocations() - before;
    };
    // Warm up as BattleBench does (the crowd reaches the party; the shipped battle reaches its
    // third wave), headless but for the last second, which fills the renderer's caches.
    for (int i = 0; i < (monsters == 0 ? 3540 : 540); ++i) battle.Step();
    for (int i = 0; i < 60; ++i) frame();
    renderAllocations = 0;
    renderCpuMs = 0;
    // The same frame every run (the warm-up is a fixed number of seeded steps).
    if (const char* folder = std::getenv("QM_BENCH_SHOT")) {
        RenderTarget target;
        if (target.Create(kWidth, kHeight)) {
            frontEnd->SyncScreen(&target);
            frontEnd->Render(world, &target);
            std::vector<uint8_t> pixels;
            target.ReadPixels(pixels);
            PngWriter::Write(std::string(folder) + "/battle_N" + std::to_string(monsters) + ".png", kWidth, kHeight, pixels);
        }
    }

    FrameTimes sum;
    long long frames = 0;
    for (auto _ : state) {
        frame();
        const FrameTimes& t = frontEnd->profiler().last();
        sum.logic += t.logic;
        sum.physics += t.physics;
        sum.navigation += t.navigation;
        sum.effects += t.effects;
        sum.renderBuild += t.renderBuild;
        sum.glDraw += t.glDraw;
        sum.present += t.present;
        ++frames;
    }
    const double n = static_cast<double>(std::max(frames, 1LL));
    state.counters["logic_ms"] = sum.logic / n;
    state.counters["effects_ms"] = sum.effects / n;
    state.counters["physics_ms"] = sum.physics / n;
    state.counters["navigation_ms"] = sum.navigation / n;
    state.counters["render_build_ms"] = sum.renderBuild / n;
    state.counters["gl_draw_ms"] = sum.glDraw / n;
    state.counters["present_ms"] = sum.present / n;
    state.counters["render_cpu_ms"] = renderCpuMs / n;
    state.counters["busy_ms"] = sum.Busy() / n;
    state.counters["render_allocs_per_frame"] = static_cast<double>(renderAllocations) / n;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    const RenderStats& stats = frontEnd->scene().stats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["mesh_instances"] = stats.meshInstances;
    state.counters["triangles"] = stats.triangles;
    state.counters["culled"] = stats.culled;
    state.counters["quads"] = stats.quads;
    state.counters["monsters"] = static_cast<double>(ActorManager::Instance()->_monster.size());
}
BENCHMARK(BM_WindowBattleFrame)
    ->ArgsProduct({{0, 300}, {0, 1}})
    ->ArgNames({"N", "finish_gl"})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

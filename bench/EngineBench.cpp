// Engine overhead: ticking components, finding components by type and resuming routines. Heap
// allocations are counted with a replaced global operator new and reported per frame.
#include <benchmark/benchmark.h>


#include "engine/animation/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/camera/CameraSystem.h"
#include "engine/core/Random.h"
#include "engine/input/InputSystem.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiSystem.h"
#include "support/AllocationCounter.h"

namespace {
using namespace qm;

class Counter : public Component {
public:
    int ticks = 0;
    void Tick() override { ++ticks; }
};

// Per frame for 10,000 components; the figure to read is ns per component (time / 10,000).
void BM_TickTenThousandComponents(benchmark::State& state) {
    World world;
    for (int i = 0; i < 10000; ++i) world.CreateObject("c").AddComponent<Counter>();
    world.RunFrames(2);
    const long long before = qm::bench::Allocations();
    for (auto _ : state) world.Step(1.f / 60.f);
    state.counters["ns_per_component"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * 10000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] =
        qm::bench::PerIteration(before, state.iterations());
}
BENCHMARK(BM_TickTenThousandComponents)->Unit(benchmark::kMicrosecond);

// Registered types as a battle holds them: most components (bodies, colliders, renderers, pool
// records) have no tick hook; one in five ticks.
class Ticker : public Counter {};
class Quiet : public Component {};
QM_REGISTER_COMPONENT(Ticker);
QM_REGISTER_COMPONENT(Quiet);

// Per frame for 10,000 components of which 2,000 tick; ns per component (time / 10,000).
void BM_TickMostlyQuietComponents(benchmark::State& state) {
    World world;
    for (int i = 0; i < 10000; ++i) {
        GameObject& o = world.CreateObject("c");
        if (i % 5 == 0) o.AddComponent<Ticker>();
        else o.AddComponent<Quiet>();
    }
    world.RunFrames(2);
    const long long before = qm::bench::Allocations();
    for (auto _ : state) world.Step(1.f / 60.f);
    state.counters["ns_per_component"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * 10000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = qm::bench::PerIteration(before, state.iterations());
}
BENCHMARK(BM_TickMostlyQuietComponents)->Unit(benchmark::kMicrosecond);

// Finding a service by type with the world's usual services in place (a rented monster does it
// five times, a ray cast once); ns per lookup.
void BM_FindSystem(benchmark::State& state) {
    World world;
    world.GetSystem<InputSystem>();
    world.GetSystem<AudioSystem>();
    world.GetSystem<AnimationSystem>();
    world.GetSystem<CameraSystem>();
    world.GetSystem<RenderSystem>();
    world.GetSystem<UiSystem>();
    world.GetSystem<NavigationWorld>();
    TweenSystem::Of(world);
    world.GetSystem<PhysicsWorld>();
    for (auto _ : state) {
        benchmark::DoNotOptimize(world.FindSystem<PhysicsWorld>());
        benchmark::DoNotOptimize(world.FindSystem<NavigationWorld>());
    }
    state.counters["ns_per_lookup"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * 2, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FindSystem);

// Moving a small subtree (a weapon with three parts) between two hands and back; reports ns and
// heap allocations per SetParent once both hands have held it.
void BM_SetParent(benchmark::State& state) {
    World world;
    GameObject& left = world.CreateObject("Left");
    GameObject& right = world.CreateObject("Right");
    for (int i = 0; i < 8; ++i) {
        world.CreateObject("l", &left);
        world.CreateObject("r", &right);
    }
    GameObject& weapon = world.CreateObject("Weapon", &left);
    for (int i = 0; i < 3; ++i) world.CreateObject("Part", &weapon);
    weapon.SetParent(&right);
    weapon.SetParent(&left);
    const long long before = qm::bench::Allocations();
    for (auto _ : state) {
        weapon.SetParent(&right);
        weapon.SetParent(&left, false);
    }
    state.counters["ns_per_SetParent"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * 2, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_SetParent"] = qm::bench::PerIteration(before, state.iterations() * 2);
}
BENCHMARK(BM_SetParent);

// Component types for the lookups below: a monster-like object holds several of them.
class LookBody : public Component {};
class LookWeapon : public Component {};
class LookActor : public Component {};
class LookEnemy : public LookActor {};
class LookHud : public Component {};  // on no object: every lookup of it misses

// GetComponent as the logic calls it on a monster of six components: the exact type (last), a
// base of it, and a type the object lacks; ns per lookup.
void BM_GetComponent(benchmark::State& state) {
    World world;
    GameObject& monster = world.CreateObject("Monster");
    monster.AddComponent<LookBody>();
    monster.AddComponent<Counter>();
    monster.AddComponent<LookWeapon>();
    monster.AddComponent<LookBody>();
    monster.AddComponent<LookWeapon>();
    monster.AddComponent<LookEnemy>();
    for (auto _ : state) {
        benchmark::DoNotOptimize(monster.GetComponent<LookEnemy>());
        benchmark::DoNotOptimize(monster.GetComponent<LookActor>());
        benchmark::DoNotOptimize(monster.GetComponent<LookHud>());
    }
    state.counters["ns_per_lookup"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * 3, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GetComponent);

// FindObjectsOfType over a scene of 1,000 objects (100 roots of 9 children) with three components
// each, one object in 20 holding the type asked for by its base; reports ns per object visited
// and allocations per scan once the result list has grown.
void BM_FindObjectsOfType(benchmark::State& state) {
    World world;
    for (int r = 0; r < 100; ++r) {
        GameObject& root = world.CreateObject("Root");
        for (int c = 0; c < 10; ++c) {
            GameObject& o = c == 0 ? root : world.CreateObject("Child", &root);
            o.AddComponent<LookBody>();
            o.AddComponent<LookWeapon>();
            if ((r * 10 + c) % 20 == 0) o.AddComponent<LookEnemy>();
            else o.AddComponent<Counter>();
        }
    }
    std::vector<LookActor*> found;
    world.FindObjectsOfType(found);
    const long long before = qm::bench::Allocations();
    for (auto _ : state) {
        found.clear();
        world.FindObjectsOfType(found);
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["found"] = static_cast<double>(found.size());
    state.counters["ns_per_object"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * 1000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_scan"] = qm::bench::PerIteration(before, state.iterations());
}
BENCHMARK(BM_FindObjectsOfType)->Unit(benchmark::kMicrosecond);

// Wait lengths drawn once, so the figure is the engine's cost rather than the random source's.
std::vector<float> g_waits;

class Sleeper : public Component {
public:
    long long resumes = 0;
    Routine Loop(size_t seed) {
        for (size_t i = seed;; ++i) {
            co_await Wait(g_waits[i % g_waits.size()]);
            ++resumes;
        }
    }
};

// 10,000 live routines waiting random times; reports ns per resumption and allocations per frame.
void BM_TenThousandRoutines(benchmark::State& state) {
    const int kPerObject = static_cast<int>(state.range(0));
    World world;
    Random::Seed(1);
    g_waits.clear();
    for (int i = 0; i < 4096; ++i) g_waits.push_back(Random::RandomFloat(0.05f, 0.5f));
    std::vector<Sleeper*> sleepers;
    for (int i = 0; i < 100; ++i) {
        auto& s = world.CreateObject("s").AddComponent<Sleeper>();
        for (int k = 0; k < kPerObject; ++k) s.StartRoutine(s.Loop(static_cast<size_t>(i * 100 + k) * 7));
        sleepers.push_back(&s);
    }
    world.RunFrames(6000);  // warm: every bucket of the timer wheel has seen its busiest turn
    long long resumed0 = 0;
    for (auto* s : sleepers) resumed0 += s->resumes;
    const long long before = qm::bench::Allocations();
    for (auto _ : state) world.Step(1.f / 60.f);
    long long resumed = -resumed0;
    for (auto* s : sleepers) resumed += s->resumes;
    state.counters["resumes_per_frame"] = static_cast<double>(resumed) / static_cast<double>(state.iterations());
    state.counters["ns_per_resume"] =
        benchmark::Counter(static_cast<double>(resumed), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] =
        qm::bench::PerIteration(before, state.iterations());
}
BENCHMARK(BM_TenThousandRoutines)->Arg(100)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

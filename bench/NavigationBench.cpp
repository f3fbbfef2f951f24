// One navigation update with 300 crowd agents chasing moving targets around obstacles, and the
// heap allocations it makes (counted by the replaced global operator new below).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/Random.h"
#include "engine/navigation/NavGeometry.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/navigation/PathFollower.h"
#include "engine/scene/World.h"

namespace {
std::atomic<long long> g_allocations{0};
}

// Kept out of line so the compiler does not pair the inlined malloc with library deletes.
[[gnu::noinline]] void* operator new(std::size_t n) {
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace qm;

void BM_NavigationUpdate(benchmark::State& state) {
    World world;
    NavigationWorld& nav = world.GetSystem<NavigationWorld>();
    GameObject& ground = world.CreateObject("Ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<NavGeometry>().size = {80, 1, 80};
    for (int i = 0; i < 16; ++i) {
        GameObject& o = world.CreateObject("Obstacle");
        o.transform().SetPosition({-30.f + 20.f * static_cast<float>(i % 4), 1, -30.f + 20.f * static_cast<float>(i / 4)});
        auto& g = o.AddComponent<NavGeometry>();
        g.area = NavGeometry::Obstacle;
        g.size = {6, 2, 3};
    }
    std::vector<PathFollower*> agents;
    for (int i = 0; i < 300; ++i) {
        GameObject& o = world.CreateObject("Monster");
        o.transform().SetPosition({Random::RandomFloat(-38, 38), 0, Random::RandomFloat(-38, 38)});
        auto& f = o.AddComponent<PathFollower>();
        f.maxSpeed = 3.f;
        agents.push_back(&f);
    }
    // Five heroes walking circles; each agent chases one of them.
    float t = 0.f;
    const float dt = 1.f / 60.f;
    auto update = [&] {
        t += dt;
        for (size_t i = 0; i < agents.size(); ++i) {
            const float a = t * 0.3f + static_cast<float>(i % 5) * 1.2566f;
            agents[i]->SetDestination({25.f * std::sin(a), 0, 25.f * std::cos(a)});
        }
        nav.Update(dt);
    };
    for (int i = 0; i < 300; ++i) update();  // warm up: the mesh is built, paths are found
    const long long before = g_allocations.load();
    long long updates = 0;
    for (auto _ : state) {
        update();
        ++updates;
    }
    state.counters["allocs_per_update"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(updates);
    state.counters["agents"] = nav.AgentCount();
}
BENCHMARK(BM_NavigationUpdate)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

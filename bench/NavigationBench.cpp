// One navigation update with 300 crowd agents chasing moving targets around obstacles, and the
// heap allocations it makes (counted by the replaced global operator new of bench/support).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/Random.h"
#include "engine/navigation/NavGeometry.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/navigation/PathFollower.h"
#include "engine/scene/World.h"
#include "support/AllocationCounter.h"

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
    const long long before = qm::bench::Allocations();
    long long updates = 0;
    for (auto _ : state) {
        update();
        ++updates;
    }
    state.counters["allocs_per_update"] =
        static_cast<double>(qm::bench::Allocations() - before) / static_cast<double>(updates);
    state.counters["agents"] = nav.AgentCount();
}
BENCHMARK(BM_NavigationUpdate)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// Navigation cost per physics step (ms/update) and the heap allocations it makes (counted by the
// replaced global operator new of bench/support):
//   BM_NavigationUpdate  300 agents on a baked mesh, chasing five heroes walking circles
//   BM_BattleCrowd/2000/q  2,000 agents on the battle mesh (97 ready-made quads), each re-planning
//                        every 25 steps, staggered, toward the nearest of the crystal and six
//                        heroes, and held once within 1.5 of its surface; q is their
//                        PathFollower::AvoidanceQuality (0 Low, as the monsters, 1 Medium)
//   BM_FindPath          one corner query across the battle mesh
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/core/Random.h"
#include "engine/navigation/NavGeometry.h"
#include "engine/navigation/NavMeshSettings.h"
#include "engine/navigation/NavPolygons.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/navigation/PathFollower.h"
#include "engine/scene/World.h"
#include "support/AllocationCounter.h"

namespace {

using namespace qm;

// One step is 20 ms of simulated time, so 25 steps make half a second and 300 steps make 6 s.
constexpr float kStep = 0.02f;

void BM_NavigationUpdate(benchmark::State& state) {
    World world;
    NavigationWorld& nav = world.GetSystem<NavigationWorld>();
    GameObject& ground = world.CreateObject("Ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<NavGeometry>().size = {80, 1, 80};
    // One index gives both column and row: i = 6 has i % 4 = 2 and i / 4 = 1, so the obstacle
    // stands at x = 10, z = -10.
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
    auto update = [&] {
        t += kStep;
        for (size_t i = 0; i < agents.size(); ++i) {
            // 1.2566 rad is a fifth of a turn, which spaces the heroes evenly, and i % 5 gives
            // each of them 60 agents. At 0.3 rad/s on a radius of 25 a destination moves 7.5 units
            // per second, faster than maxSpeed, so the chase does not settle.
            const float a = t * 0.3f + static_cast<float>(i % 5) * 1.2566f;
            agents[i]->SetDestination({25.f * std::sin(a), 0, 25.f * std::cos(a)});
        }
        nav.FixedStep(kStep);
    };
    for (int i = 0; i < 300; ++i) update();  // warm up: the mesh is built, paths are found
    const long long before = qm::bench::Allocations();
    for (auto _ : state) update();
    state.counters["allocs_per_update"] = qm::bench::PerIteration(before, state.iterations());
    state.counters["agents"] = nav.AgentCount();
}
BENCHMARK(BM_NavigationUpdate)->Unit(benchmark::kMillisecond);

// The battle's walkable square |x|, |z| <= 29.4 cut along its grid lines, without the cells
// inside the eight obstacle footprints grown by 0.6.
void BattleMesh(NavPolygons& mesh) {
    // The obstacle centres lie 15 from the origin every 45 degrees, so their coordinates are 0,
    // 10.6066 or 15 in size. Adding and subtracting 2.6 gives the inner lines, for example 15 -
    // 2.6 = 12.4 and 10.6066 + 2.6 = 13.2066. The values must stay sorted, since neighbours bound
    // a cell.
    const std::array<float, 12> lines = {-29.4f, -17.6f, -13.206602f, -12.4f, -8.006601f, -2.6f,
                                         2.6f,   8.006601f, 12.4f,   13.206602f, 17.6f, 29.4f};
    // With x outside and z inside, the vertex at lines[i], lines[j] has index i * 12 + j, which
    // the quads below rely on. Vertices inside a footprint are stored too, or the numbering would
    // shift.
    for (float x : lines)
        for (float z : lines) mesh.vertices.emplace_back(x, 0.f, z);
    for (int i = 0; i + 1 < 12; ++i)
        for (int j = 0; j + 1 < 12; ++j) {
            // Testing the centre is enough because footprint edges lie on grid lines, so a cell is
            // wholly inside or wholly outside. The cell from 12.4 to 13.2066 in x and -2.6 to 2.6
            // in z has its centre 2.2 from the obstacle at (15, 0) and is dropped.
            const float cx = 0.5f * (lines[i] + lines[i + 1]), cz = 0.5f * (lines[j] + lines[j + 1]);
            bool blocked = false;
            for (int k = 0; k < 8; ++k) {
                const float a = glm::radians(45.f * static_cast<float>(k));
                blocked |= std::abs(cx - 15.f * std::cos(a)) < 2.6f && std::abs(cz - 15.f * std::sin(a)) < 2.6f;
            }
            // The corners go round the cell in the same direction for each quad: i = 0, j = 0
            // gives 0, 12, 13, 1. Neighbouring quads share vertex indices along their common edge.
            if (!blocked) mesh.polygons.push_back({{i * 12 + j, (i + 1) * 12 + j, (i + 1) * 12 + j + 1, i * 12 + j + 1}});
        }
}

struct Actor {
    Vec3 at;
    float radius;
};

void BM_BattleCrowd(benchmark::State& state) {
    World world;
    NavigationWorld& nav = world.GetSystem<NavigationWorld>();
    GameObject& level = world.CreateObject("Level");
    // The polygons have to be complete before SamplePosition below, the first query on this mesh.
    BattleMesh(level.AddComponent<NavPolygons>());
    std::vector<Actor> actors{{{0, 0, 0}, 1.f}};
    for (int k = 0; k < 6; ++k) {
        const float a = glm::radians(60.f * static_cast<float>(k));
        actors.push_back({{3.f * std::cos(a), 0, 3.f * std::sin(a)}, 0.5f});
    }
    const int n = static_cast<int>(state.range(0));
    std::vector<PathFollower*> agents;
    Vec3 spot;
    while (static_cast<int>(agents.size()) < n) {
        const Vec3 p(Random::RandomFloat(-29, 29), 0, Random::RandomFloat(-29, 29));
        // Spots near the targets or off the mesh are drawn again, so exactly n agents are placed.
        // The loop needs walkable ground more than 6 from the centre to end.
        if (glm::length(Vec2(p.x, p.z)) < 6.f || !nav.SamplePosition(p, 0.01f, spot)) continue;
        GameObject& o = world.CreateObject("Monster");
        o.transform().SetPosition(p);
        auto& f = o.AddComponent<PathFollower>();
        f.maxSpeed = 3.5f;
        f.avoidanceQuality = static_cast<PathFollower::AvoidanceQuality>(state.range(1));
        agents.push_back(&f);
    }
    long long step = 0;
    auto update = [&] {
        for (size_t i = 0; i < agents.size(); ++i) {
            PathFollower& f = *agents[i];
            const Vec3 p = f.transform().position();
            const Actor* target = &actors[0];
            // Squared distances between centres pick the target, and on a tie the earlier actor
            // wins. The root is taken once, for the winner.
            float best = INFINITY;
            for (const Actor& a : actors) {
                const float d = glm::dot(a.at - p, a.at - p);
                if (d < best) best = d, target = &a;
            }
            // Decided afresh each step, so an agent pushed away walks again. At (4.9, 0, 0) the
            // nearest hero is 1.9 away, less its radius 1.4, and the agent holds; at (5.1, 0, 0)
            // the result is 1.6 and it moves.
            f.canMove = std::sqrt(best) - target->radius > 1.5f;
            f.SetDestination(target->at);
            // Agent 30 re-plans at steps 5, 30, 55 and so on, which spreads 2,000 agents to 80 a
            // step instead of a spike every 25th.
            if (step % 25 == static_cast<long long>(i % 25)) f.Repath();
        }
        nav.FixedStep(kStep);
        ++step;
    };
    for (int i = 0; i < 300; ++i) update();
    const long long before = qm::bench::Allocations();
    const long long pathsBefore = nav.PathRequestCount();
    long long samples = 0;
    for (auto _ : state) {
        update();
        // Added up after each update, whereas PathRequestCount is a running total and needs only
        // the difference between two readings.
        samples += nav.VelocitySampleCount();
    }
    state.counters["allocs_per_update"] = qm::bench::PerIteration(before, state.iterations());
    state.counters["paths_per_update"] =
        static_cast<double>(nav.PathRequestCount() - pathsBefore) / static_cast<double>(state.iterations());
    state.counters["agents"] = nav.AgentCount();
    state.counters["avoidance_samples_per_update"] =
        static_cast<double>(samples) / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}
BENCHMARK(BM_BattleCrowd)->Args({2000, 0})->Args({2000, 1})->Unit(benchmark::kMillisecond);

void BM_FindPath(benchmark::State& state) {
    World world;
    NavigationWorld& nav = world.GetSystem<NavigationWorld>();
    BattleMesh(world.CreateObject("Level").AddComponent<NavPolygons>());
    std::vector<Vec3> corners;
    // The straight line between these points crosses the footprints around (-10.6, -10.6) and
    // (10.6, 10.6), so the path has to bend round them.
    nav.FindPath({-28, 0, -28}, {28, 0, 27}, corners);  // builds the mesh, grows the buffer
    const long long before = qm::bench::Allocations();
    for (auto _ : state) {
        benchmark::DoNotOptimize(nav.FindPath({-28, 0, -28}, {28, 0, 27}, corners));
    }
    state.counters["allocs_per_query"] = qm::bench::PerIteration(before, state.iterations());
    state.counters["corners"] = static_cast<double>(corners.size());
}
BENCHMARK(BM_FindPath)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

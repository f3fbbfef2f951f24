// One physics step with 1,000 moving trigger bodies in a walled arena plus 200 ray casts, and the
// heap allocations it makes (counted by the replaced global operator new of bench/support).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/World.h"
#include "support/AllocationCounter.h"

namespace {

using namespace qm;

constexpr float kHalf = 50.f;

void Wall(World& w, const Vec3& pos, const Vec3& size) {
    GameObject& o = w.CreateObject("Wall");
    o.tag = "Wall";
    o.layer = 12;
    o.transform().SetPosition(pos);
    o.AddComponent<BoxCollider>().size = size;
}

void BM_PhysicsStep(benchmark::State& state) {
    World world;
    PhysicsWorld& physics = world.GetSystem<PhysicsWorld>();
    Wall(world, {kHalf, 0, 0}, {1, 4, 2 * kHalf});
    Wall(world, {-kHalf, 0, 0}, {1, 4, 2 * kHalf});
    Wall(world, {0, 0, kHalf}, {2 * kHalf, 4, 1});
    Wall(world, {0, 0, -kHalf}, {2 * kHalf, 4, 1});
    for (int i = 0; i < 12; ++i) Wall(world, {Random::RandomFloat(-40, 40), 0, Random::RandomFloat(-40, 40)}, {4, 4, 1});
    std::vector<PhysicsBody*> bodies;
    for (int i = 0; i < 1000; ++i) {
        GameObject& o = world.CreateObject("Bullet");
        o.SetActive(false);
        o.transform().SetPosition({Random::RandomFloat(-45, 45), 1, Random::RandomFloat(-45, 45)});
        auto& s = o.AddComponent<SphereCollider>();
        s.radius = 0.3f;
        s.isTrigger = true;
        auto& b = o.AddComponent<PhysicsBody>();
        o.SetActive(true);
        b.SetVelocity({Random::RandomFloat(-10, 10), 0, Random::RandomFloat(-10, 10)});
        bodies.push_back(&b);
    }
    std::vector<Vec3> rays;
    for (int i = 0; i < 200; ++i) rays.push_back({Random::RandomFloat(-1, 1), 0, Random::RandomFloat(-1, 1)});
    const float dt = world.time().fixedDeltaTime;
    auto step = [&] {
        // Bodies that reach the rim turn back (logic sets velocities, as shooters do).
        for (PhysicsBody* b : bodies) {
            const Vec3 p = b->position();
            Vec3 v = b->velocity();
            if ((p.x > kHalf - 3 && v.x > 0) || (p.x < -kHalf + 3 && v.x < 0)) v.x = -v.x;
            if ((p.z > kHalf - 3 && v.z > 0) || (p.z < -kHalf + 3 && v.z < 0)) v.z = -v.z;
            if (v != b->velocity()) b->SetVelocity(v);
        }
        physics.FixedStep(dt);
        RaycastHit hit;
        int hits = 0;
        for (size_t i = 0; i < rays.size(); ++i)
            hits += physics.Raycast(bodies[i]->position(), rays[i], hit, PhysicsWorld::kUnlimited, 4096u);
        benchmark::DoNotOptimize(hits);
    };
    for (int i = 0; i < 100; ++i) step();  // warm up: pools and pair caches reach their size
    const long long before = qm::bench::Allocations();
    long long steps = 0;
    for (auto _ : state) {
        step();
        ++steps;
    }
    state.counters["allocs_per_step"] = static_cast<double>(qm::bench::Allocations() - before) / static_cast<double>(steps);
    state.counters["trigger_overlaps"] = physics.TriggerOverlapCount();
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

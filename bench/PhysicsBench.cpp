// Physics steps in a walled arena and the heap allocations they make: those through operator new
// (counted by bench/support) and Bullet's own (counted by the physics service).
//   BM_PhysicsStep:      1,000 moving trigger bodies plus 200 ray casts
//   BM_MoversAndShots:   1,000 kinematic movers sliding among walls, obstacles and each other,
//                        plus 500 fast trigger shots whose layer meets only the movers' layer
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/World.h"
#include "support/AllocationCounter.h"

namespace {

using namespace qm;

// The border walls are centred 50 from the origin and 1 thick, so their inner faces are at 49.5.
// The turning limits in both benchmarks are derived from this value.
constexpr float kHalf = 50.f;

// A running total, so callers take a reading after the warm-up and subtract it at the end.
long long AllAllocations() { return qm::bench::Allocations() + PhysicsWorld::BulletAllocations(); }

void Wall(World& w, const Vec3& pos, const Vec3& size) {
    GameObject& o = w.CreateObject("Wall");
    o.tag = "Wall";
    // Layer 12 is bit 1 << 12 = 4096, the mask the ray casts in BM_PhysicsStep pass. Change both
    // together, or the rays no longer look for walls.
    o.layer = 12;
    o.transform().SetPosition(pos);
    o.AddComponent<BoxCollider>().size = size;
}

// Obstacle centres stay within 40 of the origin on each axis, clear of the border, but they are
// not checked against each other and may overlap.
void Arena(World& world, int obstacles) {
    Wall(world, {kHalf, 0, 0}, {1, 4, 2 * kHalf});
    Wall(world, {-kHalf, 0, 0}, {1, 4, 2 * kHalf});
    Wall(world, {0, 0, kHalf}, {2 * kHalf, 4, 1});
    Wall(world, {0, 0, -kHalf}, {2 * kHalf, 4, 1});
    for (int i = 0; i < obstacles; ++i)
        Wall(world, {Random::RandomFloat(-40, 40), 0, Random::RandomFloat(-40, 40)}, {4, 4, 1});
}

void BM_PhysicsStep(benchmark::State& state) {
    World world;
    PhysicsWorld& physics = world.GetSystem<PhysicsWorld>();
    Arena(world, 12);
    std::vector<PhysicsBody*> bodies;
    for (int i = 0; i < 1000; ++i) {
        GameObject& o = world.CreateObject("Bullet");
        // The object stays inactive while its components are added, so the radius and the trigger
        // flag are in place when it is activated.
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
    // Ray i starts at body i, so there must be no more rays than bodies.
    for (int i = 0; i < 200; ++i) rays.push_back({Random::RandomFloat(-1, 1), 0, Random::RandomFloat(-1, 1)});
    const float dt = world.time().fixedDeltaTime;
    auto step = [&] {
        // Bodies that reach the rim turn back (logic sets velocities, as shooters do).
        for (PhysicsBody* b : bodies) {
            const Vec3 p = b->position();
            Vec3 v = b->velocity();
            // The sign test lets a body turn only while it is heading outward. At x = 47.2 with
            // v.x = 6 it gets -6, and if it is still beyond 47 on the next step it keeps that.
            // Without the test it would flip back and forth at the rim.
            if ((p.x > kHalf - 3 && v.x > 0) || (p.x < -kHalf + 3 && v.x < 0)) v.x = -v.x;
            if ((p.z > kHalf - 3 && v.z > 0) || (p.z < -kHalf + 3 && v.z < 0)) v.z = -v.z;
            // A flip changes only a sign, so the exact comparison is reliable and bodies that did
            // not turn skip the call.
            if (v != b->velocity()) b->SetVelocity(v);
        }
        // The rays are cast after the step, from the positions it produced.
        physics.FixedStep(dt);
        RaycastHit hit;
        int hits = 0;
        for (size_t i = 0; i < rays.size(); ++i)
            hits += physics.Raycast(bodies[i]->position(), rays[i], hit, PhysicsWorld::kUnlimited, 4096u);
        // Using the sum keeps the compiler from dropping the ray casts as dead work.
        benchmark::DoNotOptimize(hits);
    };
    for (int i = 0; i < 100; ++i) step();  // warm up: pools and pair caches reach their size
    const long long before = AllAllocations();
    long long steps = 0;
    for (auto _ : state) {
        step();
        ++steps;
    }
    state.counters["allocs_per_step"] = static_cast<double>(AllAllocations() - before) / static_cast<double>(steps);
    // A reading taken after the last step, not an average over the run.
    state.counters["trigger_overlaps"] = physics.TriggerOverlapCount();
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMillisecond);

constexpr int kMoverLayer = 9, kShotLayer = 10;

void BM_MoversAndShots(benchmark::State& state) {
    World world;
    PhysicsWorld& physics = world.GetSystem<PhysicsWorld>();
    LayerMatrix matrix;
    // Walls are on layer 12, which is not in this row, so they do not stop shots; the limit check
    // in the step below is what keeps the shots in the arena.
    matrix.SetRow(kShotLayer, LayerMatrix::Bit(kMoverLayer));
    physics.SetLayerMatrix(matrix);
    Arena(world, 40);
    // The heading is kept beside the body because MoveAndSlide takes the velocity as an argument
    // and this benchmark decides how it changes.
    struct Mover {
        PhysicsBody* body;
        Vec3 velocity;
    };
    std::vector<Mover> movers;
    for (int i = 0; i < 1000; ++i) {
        GameObject& o = world.CreateObject("Monster");
        o.SetActive(false);
        o.layer = kMoverLayer;
        o.transform().SetPosition({Random::RandomFloat(-45, 45), 1, Random::RandomFloat(-45, 45)});
        auto& c = o.AddComponent<CapsuleCollider>();
        c.radius = 0.4f;
        c.height = 2.f;
        auto& b = o.AddComponent<PhysicsBody>();
        b.isKinematic = true;
        o.SetActive(true);
        movers.push_back({&b, {Random::RandomFloat(-4, 4), 0, Random::RandomFloat(-4, 4)}});
    }
    std::vector<PhysicsBody*> shots;
    // Gives a shot a new place and direction at constant speed. Shots are reused this way, so the
    // measured loop creates no objects. Start points lie within 45, inside the limit of 48, so a
    // fresh shot is not aimed again at once.
    auto aim = [](PhysicsBody& b) {
        b.transform().SetPosition({Random::RandomFloat(-45, 45), 1, Random::RandomFloat(-45, 45)});
        const float a = Random::RandomFloat(0, 6.2831853f);
        b.SetVelocity(Vec3(std::cos(a), 0, std::sin(a)) * 40.f);  // 0.8 a step, four times its radius
    };
    for (int i = 0; i < 500; ++i) {
        GameObject& o = world.CreateObject("Shot");
        o.SetActive(false);
        o.layer = kShotLayer;
        auto& s = o.AddComponent<SphereCollider>();
        s.radius = 0.2f;
        s.isTrigger = true;
        auto& b = o.AddComponent<PhysicsBody>();
        o.SetActive(true);
        aim(b);
        shots.push_back(&b);
    }
    const float dt = world.time().fixedDeltaTime;
    long long blocked = 0;
    auto step = [&] {
        for (Mover& m : movers) {
            const SlideResult r = physics.MoveAndSlide(*m.body, m.velocity, dt);
            // Turned back by what blocked it, as a chasing monster picks a new way.
            if (r.hitCount > 0) {
                // The reflection keeps the speed, so the load does not fade as movers collide: (3,
                // 0, 1) against the normal (-1, 0, 0) becomes (-3, 0, 1). A mover counts once per
                // step, however many hits it had.
                m.velocity = glm::reflect(m.velocity, r.normal);
                ++blocked;
            }
        }
        physics.FixedStep(dt);
        for (PhysicsBody* b : shots) {
            const Vec3 p = b->position();
            // At 0.8 a step, a shot flying straight along x passes the check at 47.9 and is caught
            // at 48.7, before the wall's inner face at 49.5.
            if (std::abs(p.x) > kHalf - 2 || std::abs(p.z) > kHalf - 2) aim(*b);  // back to the pool and out again
        }
    };
    for (int i = 0; i < 200; ++i) step();
    // The step lambda also counted during the warm-up, so the tally restarts here to match the
    // steps counted below.
    blocked = 0;
    const long long before = AllAllocations();
    long long steps = 0;
    for (auto _ : state) {
        step();
        ++steps;
    }
    state.counters["allocs_per_step"] = static_cast<double>(AllAllocations() - before) / static_cast<double>(steps);
    state.counters["trigger_overlaps"] = physics.TriggerOverlapCount();
    state.counters["blocked_per_step"] = static_cast<double>(blocked) / static_cast<double>(steps);
}
BENCHMARK(BM_MoversAndShots)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// The battle workload W(N), frame for frame as the peer engine runs it (the definition lives beside
// the repo in ../shared/peers/WORKLOAD.md), so the two can be compared in one run:
//   - a walled 60x60 arena, eight 4x2x4 obstacles on a ring of 15, the crystal (a static cylinder
//     of radius 1) and six heroes (static kinematic capsules) on a ring of 3
//   - the ready-made 97-quad nav mesh (battle_navmesh.json, written by the peer)
//   - N monsters (kinematic capsules) chasing the nearest of crystal and heroes along path
//     corners, moved by collide-and-slide, re-pathing every 25 steps (staggered by index), and
//     standing once within 1.5 of the target's surface
//   - N/2 pooled shots (sphere triggers of radius 0.2 whose layer meets only the monsters'),
//     fired from random heroes at random monsters, re-fired on a hit or after 2 s
//   - 60 warm-up frames of 1/60 s, then 600 measured frames holding exactly 500 physics steps.
// One benchmark iteration is the whole 660-frame run. Counters: ms per frame (mean, median, p99,
// max of the wall-clock time between consecutive frames), hits, peak RSS, heap allocations per
// measured frame (operator new, Bullet's and Detour's), and where the time went.
//   BM_BattleWorkload/N       monsters move straight at their path corner, as the peer's do
//   BM_BattleWorkloadCrowd/N  the same battle with the monsters as crowd agents with avoidance:
//                             the crowd steers (path, avoidance, separation) without moving them,
//                             the monster moves by collide-and-slide with the crowd's velocity,
//                             and the crowd takes its position back at the next step
// Each run also prints one line in the shape of the peer's ("quillmere W(N): mean ...").
//
// Order inside one physics step, mapped onto the engine's frame:
//   peer                                         here
//   1. trigger reports of the previous step      the physics service's hooks, delivered at the end
//                                                of the previous step (ShotHit marks the shot
//                                                pending); nothing reads them in between
//   2. step counter s += 1                       BattleDriver::PhysicsTick, first
//   3. monsters 0..N-1                           BattleDriver::PhysicsTick, in index order
//   4. shots 0..N/2-1                            BattleDriver::PhysicsTick, after the monsters
//   5. physics step, overlaps updated            PhysicsWorld::FixedStep (order 200; the crowd
//                                                variant's NavigationWorld runs before it, at 150)
// and once per frame, after the frame's physics step: the target scan (BattleDriver::Tick).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/navigation/NavPolygons.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/navigation/PathFollower.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/World.h"
#include "support/AllocationCounter.h"

namespace {

using namespace qm;
using Clock = std::chrono::steady_clock;

constexpr int kEnvLayer = 1, kGroundLayer = 2, kPlayerLayer = 3, kMonsterLayer = 4, kShotLayer = 5;
constexpr float kArenaHalf = 30.f;
constexpr float kUnitY = 1.f;
constexpr float kSpeed = 3.5f, kStop = 1.5f, kReach2 = 0.01f;
constexpr int kRepathSteps = 25;
constexpr float kShotSpeed = 15.f;
constexpr int kShotLife = 100;
constexpr int kWarmupFrames = 60, kMeasuredFrames = 600, kMeasuredSteps = 500;
constexpr float kFrame = 1.f / 60.f;

long long AllAllocations() {
    return qm::bench::Allocations() + PhysicsWorld::BulletAllocations() + NavigationWorld::DetourAllocations();
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

long long PeakRssKb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stoll(line.substr(6));
    return -1;
}

// Each run reports its own peak: "5" resets VmHWM to the current RSS.
void ResetPeakRss() { std::ofstream("/proc/self/clear_refs") << "5"; }

std::string NavMeshText() {
    std::ifstream in(std::filesystem::path(__FILE__).parent_path() / "battle_navmesh.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Rows of shrinking square rings (half-size 28.5 - 1.25 k), each holding at most floor(8h/1.25);
// a row of m spreads them evenly along its perimeter from the corner (-h, -h): +x, +z, -x, -z.
std::vector<Vec3> SpawnPositions(int n) {
    std::vector<Vec3> out;
    float h = 28.5f;
    while (static_cast<int>(out.size()) < n) {
        const float per = 8.f * h;
        const int cap = static_cast<int>(std::floor(per / 1.25f));
        const int m = std::min(cap, n - static_cast<int>(out.size()));
        for (int j = 0; j < m; ++j) {
            const float t = (static_cast<float>(j) + 0.5f) * per / static_cast<float>(m);
            const int side = static_cast<int>(std::floor(t / (2.f * h)));
            const float u = t - static_cast<float>(side) * 2.f * h;
            if (side == 0) out.emplace_back(-h + u, kUnitY, -h);
            else if (side == 1) out.emplace_back(h, kUnitY, -h + u);
            else if (side == 2) out.emplace_back(h - u, kUnitY, h);
            else out.emplace_back(-h, kUnitY, h - u);
        }
        h -= 1.25f;
    }
    return out;
}

struct Actor {
    Vec3 at;
    float radius;
};

struct Monster {
    PhysicsBody* body;
    PathFollower* follower;  // crowd variant only
    int target = 0;
    std::vector<Vec3> path;
    size_t next = 0;
};

struct Shot {
    Transform* transform;
    Vec3 dir{0.f};
    int life = 0;
    bool pending = false;
};

class Battle;

// Runs the battle's logic in the engine's frame: monsters and shots in the physics tick, the
// target scan in the frame's tick.
class BattleDriver : public Component {
public:
    Battle* battle = nullptr;
    void PhysicsTick() override;
    void Tick() override;
};

// A shot's trigger hook: the first monster it meets counts, later ones wait for the re-fire.
class ShotHit : public Component {
public:
    Battle* battle = nullptr;
    int index = 0;
    void OnTriggerEnter(Collider& other) override;
};

struct Figures {
    std::vector<double> frameMs;
    long long hits = 0, steps = 0, allocations = 0, rssKb = 0;
    double navMs = 0, monstersMs = 0, physicsMs = 0;
};

class Battle {
public:
    Battle(int n, bool crowd) : n_(n), crowd_(crowd), physics_(world_.GetSystem<PhysicsWorld>()),
                                nav_(world_.GetSystem<NavigationWorld>()) {
        LayerMatrix matrix;
        matrix.SetRow(kGroundLayer, 0);  // no gravity: nothing needs the ground
        matrix.SetRow(kShotLayer, LayerMatrix::Bit(kMonsterLayer));
        physics_.SetLayerMatrix(matrix);
        BuildArena();
        BuildActors();
        GameObject& level = world_.CreateObject("Level");
        std::string error;
        if (!level.AddComponent<NavPolygons>().ReadJson(NavMeshText(), error)) std::fprintf(stderr, "nav mesh: %s\n", error.c_str());
        SpawnMonsters();
        auto& driver = world_.CreateObject("Driver").AddComponent<BattleDriver>();
        driver.battle = this;
        SpawnShots();
    }

    Figures Run() {
        world_.RunFrames(kWarmupFrames, kFrame);
        Figures f;
        f.frameMs.reserve(kMeasuredFrames);
        ResetPeakRss();
        const long long hits0 = hits_, steps0 = step_, allocations0 = AllAllocations();
        navTime_ = monstersTime_ = Clock::duration::zero();
        Clock::time_point last = Clock::now();
        for (int i = 0; i < kMeasuredFrames; ++i) {
            world_.Step(kFrame);
            const Clock::time_point now = Clock::now();
            f.frameMs.push_back(Ms(now - last));
            f.physicsMs += world_.phaseTimes().physics;
            last = now;
        }
        f.allocations = AllAllocations() - allocations0;
        f.hits = hits_ - hits0;
        f.steps = step_ - steps0;
        f.rssKb = PeakRssKb();
        f.navMs = Ms(navTime_);
        f.monstersMs = Ms(monstersTime_);
        return f;
    }

    void Step() {
        ++step_;
        const Clock::time_point start = Clock::now();
        for (size_t i = 0; i < monsters_.size(); ++i) crowd_ ? SteerInCrowd(i) : Chase(i);
        monstersTime_ += Clock::now() - start;
        for (Shot& s : shots_) {
            if (s.pending || s.life <= 0) {
                Fire(s);
                continue;
            }
            s.transform->SetPosition(s.transform->position() + s.dir * (kShotSpeed * kStepTime));
            --s.life;
        }
    }

    void ScanTargets() {
        for (Monster& m : monsters_) {
            const Vec3 p = m.body->transform().position();
            float best = INFINITY;
            for (size_t k = 0; k < actors_.size(); ++k) {
                const float d = glm::dot(actors_[k].at - p, actors_[k].at - p);
                if (d < best) best = d, m.target = static_cast<int>(k);
            }
        }
    }

    void Hit(int shot) {
        Shot& s = shots_[static_cast<size_t>(shot)];
        if (s.pending) return;
        s.pending = true;
        ++hits_;
    }

private:
    static constexpr float kStepTime = 0.02f;

    GameObject& Static(const char* name, int layer, const Vec3& at) {
        GameObject& o = world_.CreateObject(name);
        o.layer = layer;
        o.transform().SetPosition(at);
        return o;
    }

    void Box(const Vec3& at, const Vec3& size, int layer = kEnvLayer) {
        Static("Wall", layer, at).AddComponent<BoxCollider>().size = size;
    }

    void BuildArena() {
        Box({0, -0.5f, 0}, {60, 1, 60}, kGroundLayer);
        Box({0, 1, -30.5f}, {62, 2, 1});
        Box({0, 1, 30.5f}, {62, 2, 1});
        Box({-30.5f, 1, 0}, {1, 2, 62});
        Box({30.5f, 1, 0}, {1, 2, 62});
        for (int k = 0; k < 8; ++k) {
            const float a = glm::radians(45.f * static_cast<float>(k));
            Box({15.f * std::cos(a), 1, 15.f * std::sin(a)}, {4, 2, 4});
        }
    }

    static void Capsule(GameObject& o) {
        auto& c = o.AddComponent<CapsuleCollider>();
        c.radius = 0.5f;
        c.height = 2.f;
    }

    void BuildActors() {
        auto& crystal = Static("Crystal", kPlayerLayer, {0, kUnitY, 0}).AddComponent<CylinderCollider>();
        crystal.radius = 1.f;
        crystal.height = 2.f;
        actors_.push_back({{0, kUnitY, 0}, 1.f});
        for (int k = 0; k < 6; ++k) {
            const float a = glm::radians(60.f * static_cast<float>(k));
            const Vec3 at(3.f * std::cos(a), kUnitY, 3.f * std::sin(a));
            GameObject& hero = Static("Hero", kPlayerLayer, at);
            Capsule(hero);
            hero.AddComponent<PhysicsBody>().isKinematic = true;
            actors_.push_back({at, 0.5f});
        }
    }

    void SpawnMonsters() {
        const std::vector<Vec3> spawn = SpawnPositions(n_);
        monsters_.reserve(static_cast<size_t>(n_));
        for (int i = 0; i < n_; ++i) {
            GameObject& o = world_.CreateObject("Monster");
            o.SetActive(false);
            o.layer = kMonsterLayer;
            o.transform().SetPosition(spawn[static_cast<size_t>(i)]);
            Capsule(o);
            auto& body = o.AddComponent<PhysicsBody>();
            body.isKinematic = true;
            PathFollower* follower = nullptr;
            if (crowd_) {
                follower = &o.AddComponent<PathFollower>();
                follower->maxSpeed = kSpeed;
                follower->acceleration = 100.f;  // the peer's monsters turn at once
                follower->updatePosition = false;
                follower->updateRotation = false;
            }
            o.SetActive(true);
            monsters_.push_back({&body, follower, 0, {}, 0});
            monsters_.back().path.reserve(64);  // paths here have a dozen corners at most
        }
        ScanTargets();
    }

    void SpawnShots() {
        shots_.reserve(static_cast<size_t>(n_ / 2));
        for (int i = 0; i < n_ / 2; ++i) {
            GameObject& o = world_.CreateObject("Shot");
            o.SetActive(false);
            o.layer = kShotLayer;
            auto& sphere = o.AddComponent<SphereCollider>();
            sphere.radius = 0.2f;
            sphere.isTrigger = true;
            auto& hit = o.AddComponent<ShotHit>();
            hit.battle = this;
            hit.index = i;
            o.SetActive(true);
            shots_.push_back({&o.transform()});
            Fire(shots_.back());
        }
    }

    uint32_t Rand(uint32_t n) {
        rng_ = rng_ * 1664525u + 1013904223u;
        return (rng_ >> 8) % n;
    }

    void Fire(Shot& s) {
        const Vec3 from = actors_[1 + Rand(6)].at;
        const Vec3 at = monsters_[Rand(static_cast<uint32_t>(n_))].body->transform().position();
        s.transform->SetPosition(from);
        const Vec2 d(at.x - from.x, at.z - from.z);
        const float len = glm::length(d);
        s.dir = len > 0.f ? Vec3(d.x / len, 0, d.y / len) : Vec3(0.f);
        s.life = kShotLife;
        s.pending = false;
    }

    bool Arrived(const Monster& m, const Vec3& p) const {
        const Actor& a = actors_[static_cast<size_t>(m.target)];
        return glm::length(p - a.at) - a.radius <= kStop;
    }

    // The peer's monster: a path on its slot, then straight at the next corner.
    void Chase(size_t i) {
        Monster& m = monsters_[i];
        const Vec3 p = m.body->transform().position();
        if (step_ % kRepathSteps == static_cast<long long>(i % kRepathSteps)) {
            const Vec3 t = actors_[static_cast<size_t>(m.target)].at;
            const Clock::time_point start = Clock::now();
            nav_.FindPath({p.x, 0, p.z}, {t.x, 0, t.z}, m.path);
            navTime_ += Clock::now() - start;
            m.next = 1;
        }
        if (Arrived(m, p)) return;
        for (; m.next < m.path.size(); ++m.next) {
            const Vec3& w = m.path[m.next];
            const float dx = w.x - p.x, dz = w.z - p.z;
            if (dx * dx + dz * dz > kReach2) {
                const Vec3 v = Vec3(dx, 0, dz) * (kSpeed / std::sqrt(dx * dx + dz * dz));
                physics_.MoveAndSlide(*m.body, v, kStepTime, 4);
                return;
            }
        }
    }

    // The crowd variant: the crowd plans and steers (the forced re-path on the slot keeps the
    // peer's query load), the mover moves.
    void SteerInCrowd(size_t i) {
        Monster& m = monsters_[i];
        PathFollower& f = *m.follower;
        const Vec3 p = m.body->transform().position();
        const Vec3 t = actors_[static_cast<size_t>(m.target)].at;
        f.SetDestination({t.x, 0, t.z});
        if (step_ % kRepathSteps == static_cast<long long>(i % kRepathSteps)) f.Repath();
        f.canMove = !Arrived(m, p);
        const Vec3 v(f.velocity().x, 0, f.velocity().z);
        if (f.canMove && v != Vec3(0.f)) physics_.MoveAndSlide(*m.body, v, kStepTime, 4);
    }

    int n_;
    bool crowd_;
    World world_;
    PhysicsWorld& physics_;
    NavigationWorld& nav_;
    std::vector<Actor> actors_;
    std::vector<Monster> monsters_;
    std::vector<Shot> shots_;
    long long step_ = -1;
    long long hits_ = 0;
    uint32_t rng_ = 12345u;
    Clock::duration navTime_{}, monstersTime_{};
};

void BattleDriver::PhysicsTick() { battle->Step(); }
void BattleDriver::Tick() { battle->ScanTargets(); }
void ShotHit::OnTriggerEnter(Collider&) { battle->Hit(index); }

double Percentile(const std::vector<double>& sorted, double q) {
    const size_t rank = static_cast<size_t>(std::ceil(q * static_cast<double>(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

void RunWorkload(benchmark::State& state, bool crowd) {
    const int n = static_cast<int>(state.range(0));
    Figures f;
    for (auto _ : state) {
        state.PauseTiming();
        auto battle = std::make_unique<Battle>(n, crowd);
        state.ResumeTiming();
        f = battle->Run();
        state.PauseTiming();
        battle.reset();
        state.ResumeTiming();
    }
    if (f.steps != kMeasuredSteps) {
        state.SkipWithError(("the measured frames held " + std::to_string(f.steps) + " physics steps, not 500").c_str());
        return;
    }
    std::vector<double> sorted = f.frameMs;
    std::sort(sorted.begin(), sorted.end());
    const size_t k = sorted.size();
    double total = 0;
    for (double ms : sorted) total += ms;
    const double frames = static_cast<double>(k);
    const double mean = total / frames;
    const double median = k % 2 == 0 ? 0.5 * (sorted[k / 2 - 1] + sorted[k / 2]) : sorted[k / 2];
    const double p99 = Percentile(sorted, 0.99);
    state.counters["mean_ms"] = mean;
    state.counters["median_ms"] = median;
    state.counters["p99_ms"] = p99;
    state.counters["max_ms"] = sorted.back();
    state.counters["hits"] = static_cast<double>(f.hits);
    state.counters["rss_mb"] = static_cast<double>(f.rssKb) / 1024.0;
    state.counters["allocs_per_frame"] = static_cast<double>(f.allocations) / frames;
    state.counters["nav_ms"] = f.navMs / frames;
    state.counters["monsters_ms"] = f.monstersMs / frames;  // the monsters' logic, paths and moves
    // the rest of the physics steps: shots, the crowd (variant), the simulation and its hooks
    state.counters["step_ms"] = (f.physicsMs - f.monstersMs) / frames;
    std::printf("quillmere W(%d)%s: mean %.3f ms/frame, median %.3f, p99 %.3f, max %.3f, hits %lld, rss %lld MB, "
                "allocs/frame %.2f\n",
                n, crowd ? " crowd" : "", mean, median, p99, sorted.back(), f.hits, (f.rssKb + 512) / 1024,
                static_cast<double>(f.allocations) / frames);
    std::fflush(stdout);
}

void BM_BattleWorkload(benchmark::State& state) { RunWorkload(state, false); }
void BM_BattleWorkloadCrowd(benchmark::State& state) { RunWorkload(state, true); }

BENCHMARK(BM_BattleWorkload)->Arg(100)->Arg(300)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattleWorkloadCrowd)->Arg(100)->Arg(300)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

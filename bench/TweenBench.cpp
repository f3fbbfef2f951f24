// Tween updates: 2,000 running tweens of mixed kinds, kept tweens restarted every frame, and the
// battle's crowd of knock-back sequences.
// Heap allocations are counted with a replaced global operator new and reported per update.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "support/AllocationCounter.h"

namespace {
using namespace qm;

class Gauge : public Component {
public:
    float value = 0.f;
};

void Report(benchmark::State& state, long long before) {
    state.counters["allocs_per_update"] =
        qm::bench::PerIteration(before, state.iterations());
}

// 2,000 endless tweens: moves, scales, value tweens, punches, shakes and two-step sequences.
// The figure to read is the time per iteration: one update of all of them.
void BM_TwoThousandRunningTweens(benchmark::State& state) {
    World world;
    TweenSystem& tweens = TweenSystem::Of(world);
    std::vector<GameObject*> objects;
    for (int i = 0; i < 2000; ++i) objects.push_back(&world.CreateObject("t"));
    for (int i = 0; i < 2000; ++i) {
        Transform& t = objects[static_cast<size_t>(i)]->transform();
        const float d = 0.5f + static_cast<float>(i % 7) * 0.1f;
        switch (i % 6) {
        case 0: Tweens::Move(t, {5.f, 0.f, 1.f}, d).SetLoops(-1, LoopType::Yoyo); break;
        case 1: Tweens::Scale(t, 2.f, d).SetEase(Ease::OutCubic).SetLoops(-1, LoopType::Yoyo); break;
        case 2: {
            Gauge& g = objects[static_cast<size_t>(i)]->AddComponent<Gauge>();
            Tweens::Value(g, g.value, 1.f, d).SetEase(Ease::Linear).SetLoops(-1);
            break;
        }
        case 3: Tweens::PunchScale(t, {0.f, -0.2f, 0.f}, d, 1.f, 0.8f).SetEase(Ease::InOutBounce).SetLoops(-1); break;
        case 4: Tweens::ShakePosition(t, d, 0.2f, 30.f).SetLoops(-1); break;
        case 5: {
            Sequence s = Tweens::NewSequence();
            s.Append(Tweens::LocalMove(t, {0.f, 1.f, 0.f}, d)).Append(Tweens::LocalMove(t, {0.f, 0.f, 0.f}, d));
            s.SetLoops(-1);
            break;
        }
        }
    }
    for (int i = 0; i < 120; ++i) tweens.Advance(UpdateMode::Frame, 1.f / 60.f);  // every tween started
    const long long before = qm::bench::Allocations();
    for (auto _ : state) tweens.Advance(UpdateMode::Frame, 1.f / 60.f);
    Report(state, before);
    state.counters["running"] = tweens.RunningCount(UpdateMode::Frame);
}
BENCHMARK(BM_TwoThousandRunningTweens)->Unit(benchmark::kMicrosecond);

// 200 kept tweens given new values and restarted every update (hit punches, damage numbers,
// HP bars), plus 50 short tweens made and completed per update, as a busy battle does.
void BM_RestartAndChurn(benchmark::State& state) {
    World world;
    TweenSystem& tweens = TweenSystem::Of(world);
    std::vector<Tween> kept;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 250; ++i) objects.push_back(&world.CreateObject("t"));
    for (int i = 0; i < 200; ++i)
        kept.push_back(Tweens::Move(objects[static_cast<size_t>(i)]->transform(), {0.f, 3.f, 0.f}, 0.3f)
                           .SetAutoKill(false)
                           .OnComplete([] {}));
    int frame = 0;
    auto update = [&] {
        const float y = static_cast<float>(frame++ % 10);
        for (Tween& k : kept) {
            k.ChangeValues(Vec3(0.f, y, 0.f), Vec3(0.f, y + 3.f, 0.f));
            k.Restart();
        }
        for (int i = 200; i < 250; ++i) Tweens::Move(objects[static_cast<size_t>(i)]->transform(), {1.f, 0.f, 0.f}, 0.f);
        tweens.Advance(UpdateMode::Frame, 1.f / 60.f);
    };
    for (int i = 0; i < 60; ++i) update();
    const long long before = qm::bench::Allocations();
    for (auto _ : state) update();
    Report(state, before);
}
BENCHMARK(BM_RestartAndChurn)->Unit(benchmark::kMicrosecond);

// The battle's knock-backs: 300 monsters, each hit sends a new jump sequence at its monster in
// physics steps and leaves the earlier ones running, about 90 new per step and 2,200 running at
// once, as the whole fight at 300 monsters has them. One iteration is one physics step.
void BM_KnockbackCrowd(benchmark::State& state) {
    World world;
    TweenSystem& tweens = TweenSystem::Of(world);
    std::vector<GameObject*> monsters;
    for (int i = 0; i < 300; ++i) monsters.push_back(&world.CreateObject("Monster"));
    // Other tweens come and go between the knock-backs, so records are scattered as in a battle.
    std::vector<GameObject*> others;
    for (int i = 0; i < 200; ++i) others.push_back(&world.CreateObject("Effect"));
    size_t next = 0;
    int step = 0;
    auto physicsStep = [&] {
        for (int k = 0; k < 88; ++k) {
            Transform& t = monsters[next++ % monsters.size()]->transform();
            Sequence s = Tweens::NewSequence();
            s.SetUpdate(UpdateMode::Fixed);
            const Vec3 to = t.position() + Vec3(static_cast<float>(k % 5) - 2.f, 0.f, 1.f);
            s.Append(Tweens::Jump(t, to, 0.7f, 1, 0.5f).SetEase(Ease::Linear).SetUpdate(UpdateMode::Fixed));
            if (k % 4 == 0) Tweens::Scale(others[(next + static_cast<size_t>(step)) % others.size()]->transform(), 1.2f, 0.3f);
        }
        ++step;
        tweens.Advance(UpdateMode::Fixed, 0.02f);
        tweens.Advance(UpdateMode::Frame, 0.02f);
    };
    for (int i = 0; i < 100; ++i) physicsStep();  // two seconds: the crowd of sequences at its size
    const long long before = qm::bench::Allocations();
    for (auto _ : state) physicsStep();
    Report(state, before);
    state.counters["running"] = tweens.RunningCount(UpdateMode::Fixed);
}
BENCHMARK(BM_KnockbackCrowd)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// Animator updates: 1,000 animators on the shipped humanoid controller, a third of them in an
// attack whose events go to a receiver. Heap allocations are counted with a replaced global
// operator new and reported per update.
#include <benchmark/benchmark.h>

#include <string_view>

#include "engine/animation/AnimationEventReceiver.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/scene/World.h"
#include "support/AllocationCounter.h"

namespace {
using namespace qm;

class Relay : public Component, public AnimationEventReceiver {
public:
    long long received = 0;
    void OnAnimationEvent(std::string_view) override { ++received; }
};

// The figure to read is the time per iteration: one update of all 1,000 animators.
void BM_ThousandAnimators(benchmark::State& state) {
    World world;
    std::vector<Relay*> relays;
    for (int i = 0; i < 1000; ++i) {
        GameObject& model = world.CreateObject("Model");
        Relay& relay = model.AddComponent<Relay>();
        Animator& a = model.AddComponent<Animator>();
        if (!a.SetController("Humanoid")) {
            state.SkipWithError("the Humanoid controller did not load");
            return;
        }
        a.SetFloat("Attack", 1.f + static_cast<float>(i % 5) * 0.25f);
        a.Play(i % 3 == 0 ? "Attack" : (i % 3 == 1 ? "Run" : "Idle"));
        relays.push_back(&relay);
    }
    AnimationSystem& system = world.GetSystem<AnimationSystem>();
    for (int i = 0; i < 120; ++i) system.Update(1.f / 60.f);
    long long events0 = 0;
    for (Relay* r : relays) events0 += r->received;
    const long long before = qm::bench::Allocations();
    for (auto _ : state) system.Update(1.f / 60.f);
    long long events = -events0;
    for (Relay* r : relays) events += r->received;
    state.counters["allocs_per_update"] =
        qm::bench::PerIteration(before, state.iterations());
    state.counters["events_per_update"] = static_cast<double>(events) / static_cast<double>(state.iterations());
    state.counters["animators"] = system.Count();
}
BENCHMARK(BM_ThousandAnimators)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

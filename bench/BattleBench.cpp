// One frame of the battle scene "SampleScene 1" with N monsters of the shipped kinds chasing the
// party on the nav mesh and N/2 enemy shots in flight, N = 100, 300, 1000: the world's step
// (logic ticks and routines, physics, navigation, animation) on one core, split by phase, and the
// heap allocations per frame (bench/support's counter, with Bullet's and Detour's own). Every actor is immortal and the wave
// director is off, so the crowd stays the same size for the whole measurement.
//
// BM_BattleWholeFight is the same frame with the whole fight going on, at N = 300 (every kind of
// shot, casts, zones and status effects: support/BattleCrowd.h).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "battle/ActorManager.h"
#include "battle/MNUi.h"
#include "battle/Popup_Result.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "support/AllocationCounter.h"
#include "support/BattleCrowd.h"

namespace {

using namespace qm;
using bench::Fight;
using Battle = bench::BattleCrowd;

// Warm up, then time frames: ms per frame by phase and allocations per frame by source.
void MeasureFrames(benchmark::State& state, Fight fight) {
    // No log capture here: a capture records every line, an allocation per line that is the
    // harness's and not the game's (the game writes its lines to stderr).
    Battle battle(static_cast<int>(state.range(0)), fight);
    if (!battle.ok) {
        state.SkipWithError("the battle scene did not load");
        return;
    }
    // Warm up: monsters reach the party, pools and caches settle. Ten seconds: longer than a turn
    // of the routines' timer wheel (8 s), whose buckets each grow on their first use.
    // Then the pools are sized for this crowd.
    for (int i = 0; i < 600; ++i) battle.Step();
    battle.SizePoolsForCrowd();
    FramePhaseTimes sum;
    const long long newBefore = bench::Allocations();
    const long long bulletBefore = PhysicsWorld::BulletAllocations();
    const long long detourBefore = NavigationWorld::DetourAllocations();
    for (auto _ : state) {
        battle.Step();
        const FramePhaseTimes& t = battle.world().phaseTimes();
        sum.physics += t.physics;
        sum.ticks += t.ticks + t.lateTicks + t.starts;
        sum.routines += t.routines;
        sum.update += t.update;
    }
    const double n = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    const double newAllocs = static_cast<double>(bench::Allocations() - newBefore) / n;
    const double bulletAllocs = static_cast<double>(PhysicsWorld::BulletAllocations() - bulletBefore) / n;
    const double detourAllocs = static_cast<double>(NavigationWorld::DetourAllocations() - detourBefore) / n;
    state.counters["allocs_per_frame"] = newAllocs + bulletAllocs + detourAllocs;
    state.counters["new_allocs"] = newAllocs;
    state.counters["bullet_allocs"] = bulletAllocs;
    state.counters["detour_allocs"] = detourAllocs;
    state.counters["physics_ms"] = sum.physics / n;
    state.counters["ticks_ms"] = sum.ticks / n;
    state.counters["routines_ms"] = sum.routines / n;
    state.counters["nav_anim_tween_ms"] = sum.update / n;
    state.counters["monsters"] = static_cast<double>(ActorManager::Instance()->_monster.size());
}

void BM_BattleFrame(benchmark::State& state) { MeasureFrames(state, Fight::Plain); }
BENCHMARK(BM_BattleFrame)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_BattleWholeFight(benchmark::State& state) { MeasureFrames(state, Fight::Whole); }
BENCHMARK(BM_BattleWholeFight)->Arg(300)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// What the battle screen costs on top: the same frame with hud = 0 (the HUD's buttons, labels and
// bars inactive and MNUi's tick off; the HP bars stay, they are the battle's), 1 (the HUD as the
// scene has it, with the wave banner up) and 2 (also the level-up cards and the result popup
// shown). The layout of the UI runs in the world's step, so it is counted; drawing is not.
void ShowHud(World& world, int hud) {
    MNUi* ui = MNUi::Instance();
    const bool on = hud >= 1;
    ui->SetEnabled(on);
    GameObject* hudRoot = world.FindObject("HUD");
    for (GameObject* o : {hudRoot ? hudRoot->Find("Stone") : nullptr, hudRoot ? hudRoot->Find("BtnSkill") : nullptr,
                          world.FindObject("HudBar"), world.FindObject("HudControls"), world.FindObject("UiWave")})
        if (o) o->SetActive(on);
    if (hud < 2) return;
    ui->SetSelectBtn();
    ui->_uiSelect->SetActive(true);
    ui->_uiResult->GetComponent<Popup_Result>()->Init(5);
    ui->_uiResult->SetActive(true);
    world.Step(1.f / 60.f);
}

void BM_BattleHud(benchmark::State& state) {
    LogCapture quiet;
    Battle battle(static_cast<int>(state.range(0)), Fight::Plain);
    if (!battle.ok) {
        state.SkipWithError("the battle scene did not load");
        return;
    }
    ShowHud(battle.world(), static_cast<int>(state.range(1)));
    for (int i = 0; i < 240; ++i) battle.Step();
    battle.SizePoolsForCrowd();
    double ui = 0.0;
    const long long before = bench::Allocations();
    for (auto _ : state) {
        battle.Step();
        const FramePhaseTimes& t = battle.world().phaseTimes();
        ui += t.ticks + t.lateTicks + t.endOfFrame;
    }
    const double n = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    state.counters["allocs_per_frame"] = bench::PerIteration(before, state.iterations());
    state.counters["ticks_and_layout_ms"] = ui / n;
}
BENCHMARK(BM_BattleHud)
    ->ArgsProduct({{0, 300}, {0, 1, 2}})
    ->ArgNames({"N", "hud"})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();

// The battle scene "SampleScene 1" loaded in the background as the lobby's start button loads it:
// LoadSceneAsync with activation allowed, the world stepped at 60 frames a second until the load is
// done and the scene's objects (pools filled with their copies) have run their first frame. The
// figure is wall time of the load itself: the fade and the loading panel's waits are not in it.
// Target: <= 300 ms. The spec tables and the save are set up once, as the lobby has them.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "data/DBManager.h"
#include "data/SpecManager.h"
#include "engine/camera/Screen.h"
#include "engine/content/AsyncSceneLoad.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "lobby/CharacterManager.h"

namespace {

void BM_BattleSceneBackgroundLoad(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "qm-bench-XXXXXX").string();
    const std::filesystem::path folder = ::mkdtemp(pattern.data());
    qm::Files::SetDataFolder(folder);
    qm::LogCapture quiet;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<qm::World>();
        qm::Screen::SetSize(540, 960);
        SpecManager::Instance();
        DBManager::Instance();
        CharacterManager::BuildCharacterRecords();
        state.ResumeTiming();
        std::shared_ptr<qm::AsyncSceneLoad> load = qm::SceneManager::LoadSceneAsync("SampleScene 1");
        frames = 0;
        while (load && !load->isDone() && !load->failed()) {
            world->Step(1.f / 60.f);
            ++frames;
        }
        world->Step(1.f / 60.f);  // the scene's first frame: starts, the first hero joins
        if (!load || load->failed()) state.SkipWithError("the battle scene did not load");
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
    // What those frames take in the window at 60 frames a second (wall time above is headless).
    state.counters["ms_at_60fps"] = frames * 1000.0 / 60.0;
    qm::Files::SetDataFolder({});
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_BattleSceneBackgroundLoad)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();

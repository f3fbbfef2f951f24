// A lobby action on a real working copy: one SaveAction (read, change, commit) the size of a
// level-up or a chest: reads, three or four read-add-writes and the commit. Target: <= 2 ms.
// Run with --benchmark_repetitions=10 for the median.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "data/DBManager.h"
#include "data/SaveQuery.h"
#include "engine/core/Files.h"
#include "engine/scene/World.h"
#include "lobby/SaveAction.h"

namespace {

void BM_LobbyAction(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "qm-bench-XXXXXX").string();
    const std::filesystem::path folder = ::mkdtemp(pattern.data());
    qm::Files::SetDataFolder(folder);
    {
        qm::World world;
        DBManager& db = world.CreateObject("DBManager").AddComponent<DBManager>();
        db.DBConnectionCheck();
        for (auto _ : state) {
            const bool done = SaveAction::Run("Level-up", [](DBManager& save) {
                const int level = save.DataBaseIntRead(SaveQuery::Select("character", "character_3"));
                save.DataBaseIntReadUpdate("character_piece", "character_3", 5 * level);
                save.DataBaseIntReadUpdate("character_piece", "character_3", -5 * level);
                save.DataBaseIntReadUpdate("currency", "currency_gold", 1000);
                save.DataBaseIntReadUpdate("currency", "currency_gold", -1000);
            });
            if (!done) state.SkipWithError("the action did not commit");
        }
    }
    qm::Files::SetDataFolder({});
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_LobbyAction)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

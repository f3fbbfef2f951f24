// Game data: loading the three shipped spec tables, and single save-database operations, each
// of which opens its own connection, runs and closes. Targets: tables <= 5 ms, an operation
// <= 1 ms median (run with --benchmark_repetitions=10 for the median).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "data/DBManager.h"
#include "data/SpecManager.h"
#include "engine/core/Files.h"
#include "engine/scene/World.h"

namespace {

// A DBManager on a working copy in a fresh temporary data folder.
class SaveFixture {
public:
    SaveFixture() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qm-bench-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
        qm::Files::SetDataFolder(folder_);
        db_ = &world_.CreateObject("DBManager").AddComponent<DBManager>();
    }
    ~SaveFixture() {
        qm::Files::SetDataFolder({});
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    DBManager& db() { return *db_; }

private:
    std::filesystem::path folder_;
    qm::World world_;
    DBManager* db_ = nullptr;
};

void BM_LoadShippedTables(benchmark::State& state) {
    for (auto _ : state) {
        SpecManager::LoadTables();
        benchmark::DoNotOptimize(SpecManager::_chapterData.data());
    }
    state.counters["rows"] = static_cast<double>(SpecManager::_heroData.size() + SpecManager::_monsterData.size() +
                                                 SpecManager::_chapterData.size());
}
BENCHMARK(BM_LoadShippedTables)->Unit(benchmark::kMicrosecond);

void BM_DataBaseIntRead(benchmark::State& state) {
    SaveFixture save;
    for (auto _ : state) benchmark::DoNotOptimize(save.db().DataBaseIntRead("SELECT currency_gold FROM currency"));
}
BENCHMARK(BM_DataBaseIntRead)->Unit(benchmark::kMicrosecond);

void BM_DataBaseReadList(benchmark::State& state) {
    SaveFixture save;
    for (auto _ : state) benchmark::DoNotOptimize(save.db().DataBaseReadList("SELECT * FROM talent"));
}
BENCHMARK(BM_DataBaseReadList)->Unit(benchmark::kMicrosecond);

void BM_DataBaseQueryUpdate(benchmark::State& state) {
    SaveFixture save;
    // Alternate the value: SQLite skips the write (and its flushes) when a row would not change.
    bool odd = false;
    for (auto _ : state) {
        save.db().DataBaseQuery(odd ? "UPDATE character_select SET current_character = 'character_2'"
                                    : "UPDATE character_select SET current_character = 'character_3'");
        odd = !odd;
    }
}
BENCHMARK(BM_DataBaseQueryUpdate)->Unit(benchmark::kMicrosecond);

void BM_DataBaseIntReadUpdate(benchmark::State& state) {
    SaveFixture save;
    for (auto _ : state) save.db().DataBaseIntReadUpdate("currency", "currency_gold", 1);
}
BENCHMARK(BM_DataBaseIntReadUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

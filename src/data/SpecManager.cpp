/*
 * Loads the three spec tables into static lists, builds a map by Index over each, and answers
 * lookups from them. The maps and the lookups hand out pointers into the lists, so changing a
 * list, or calling LoadTables again, invalidates every pointer obtained before.
 */
#include "data/SpecManager.h"

#include <string>

#include "data/SpecLoadError.h"
#include "data/SpecTable.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

QM_REGISTER_COMPONENT(SpecManager);

namespace {

// The list must be in its final place before Index runs, as the map stores addresses of its
// elements. An empty list is only logged, and loading goes on.
template <class R>
void LoadTable(const char* resource, const char* emptyError, std::vector<R>& list,
               std::unordered_map<int, const R*>& map, SpecReport& report) {
    list = SpecTable<R>::Read(qm::Files::LoadTextResource(resource), resource, report);
    if (list.empty()) qm::Log::Error(emptyError);
    SpecTable<R>::Index(list, map, resource, report);
}

template <class R>
const R* Lookup(const std::unordered_map<int, const R*>& map, int index) {
    const auto it = map.find(index);
    return it == map.end() ? nullptr : it->second;
}

}  // namespace

void SpecManager::OnCreate() {
    DontMonoSingleton<SpecManager>::OnCreate();
    // A duplicate instance must not reload, since that would invalidate pointers already handed
    // out.
    if (!IsKeptInstance()) return;
    LoadTables();
}

void SpecManager::LoadTables() {
    // Start from empty so that a stop leaves the tables after it empty, as at the start of a run.
    _heroData.clear();
    _monsterData.clear();
    _chapterData.clear();
    _heroDataDic.clear();
    _monsterDataDic.clear();
    _chapterDataDic.clear();
    SpecReport report(SpecReport::Mode::StopAtError);
    // A bad number throws before the list is assigned, so that table stays empty. A repeated Index
    // throws later: the list is full, but the map has only the rows before the repeat.
    try {
        LoadTable("LocalSpec/HeroSpec", "플레이어 로컬스펙 로드 실패.", _heroData, _heroDataDic, report);
        LoadTable("LocalSpec/MonsterSpec", "몬스터 로컬스펙 로드 실패.", _monsterData, _monsterDataDic, report);
        LoadTable("LocalSpec/ChapterSpec", "챕터스펙 로드 실패.", _chapterData, _chapterDataDic, report);
    } catch (const SpecLoadError& e) {
        qm::Log::Error(std::string("Spec tables: loading stopped at ") + e.what());
    }
}

const HeroSpec* SpecManager::GetHeroSpec(int Index) { return Lookup(_heroDataDic, Index); }
const MonsterSpec* SpecManager::GetMonsterSpec(int monsterIndex) { return Lookup(_monsterDataDic, monsterIndex); }
const ChapterSpec* SpecManager::GetChapterSpecs(int Index) { return Lookup(_chapterDataDic, Index); }

std::vector<const ChapterSpec*> SpecManager::GetChapterSpec(int idx) {
    std::vector<const ChapterSpec*> rows;
    for (const ChapterSpec& row : _chapterData)
        if (row.Wave == idx) rows.push_back(&row);
    return rows;
}

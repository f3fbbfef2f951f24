#pragma once
// The spec tables, read once per run. SpecManager is a persistent singleton: the kept instance's
// OnCreate loads heroes, monsters and chapters, in that order, into the static lists and maps
// below, which the battle and lobby read through the static lookups. A table that is missing or
// has no data rows logs its error and stays empty; a number cell that does not convert or a
// repeated Index stops loading there (logged), leaving the later tables empty.
#include <unordered_map>
#include <vector>

#include "core/DontMonoSingleton.h"
#include "data/ChapterSpec.h"
#include "data/HeroSpec.h"
#include "data/MonsterSpec.h"

class SpecManager : public DontMonoSingleton<SpecManager> {
public:
    static inline std::vector<HeroSpec> _heroData;
    static inline std::vector<MonsterSpec> _monsterData;
    static inline std::vector<ChapterSpec> _chapterData;
    static inline std::unordered_map<int, const HeroSpec*> _heroDataDic;
    static inline std::unordered_map<int, const MonsterSpec*> _monsterDataDic;
    static inline std::unordered_map<int, const ChapterSpec*> _chapterDataDic;

    void OnCreate() override;

    // The row with that Index, or null.
    static const HeroSpec* GetHeroSpec(int Index);
    static const MonsterSpec* GetMonsterSpec(int monsterIndex);
    static const ChapterSpec* GetChapterSpecs(int Index);
    // A new list of every chapter row of wave `idx`, in file order; empty when there is none.
    static std::vector<const ChapterSpec*> GetChapterSpec(int idx);

    // Reads the three tables from the content folders (what OnCreate does once it is kept).
    static void LoadTables();
};

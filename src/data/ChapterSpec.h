#pragma once
// One row of the chapter table (LocalSpec/ChapterSpec): a monster group of a wave. Index runs
// 1..N in file order; a wave's CristalCnt and LevelUp come from its first row, MobLv from its last.
#include <span>

#include "data/SpecField.h"

class ChapterSpec {
public:
    int Index = 0;
    int Wave = 0;
    int MobIdx = 0;  // MonsterSpec Index
    int MobLv = 0;
    int MobCnt = 0;
    int MobProb = 0;
    int LevelUp = 0;
    int CristalCnt = 0;
    float Timer = 0;  // this group's share of the wave's spawning time, seconds

    static std::span<const SpecField<ChapterSpec>> Fields();
};

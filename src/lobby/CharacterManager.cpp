#include "lobby/CharacterManager.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "data/DBManager.h"
#include "data/SpecManager.h"
#include "engine/content/ComponentRegistry.h"

QM_REGISTER_COMPONENT(CharacterManager);

namespace {

// Position of hero index i's level in the `character` row: columns 1 and 3 are swapped.
size_t LevelColumn(int heroIndex) {
    if (heroIndex == 1) return 2;
    if (heroIndex == 3) return 0;
    return static_cast<size_t>(heroIndex - 1);
}

// a = truncate((base × talent) × 0.05 + base); result = a + truncate((a × level) × 0.1).
int RaisedStat(int base, int32_t talent, int level) {
    const int a = static_cast<int>(static_cast<float>(base * talent) * 0.05f + static_cast<float>(base));
    return a + static_cast<int>(static_cast<float>(a * level) * 0.1f);
}

}  // namespace

const CharacterSpec* CharacterManager::GetCharacterSpec(int characterIndex) {
    auto it = _hasCharacterDataDic.find(characterIndex);
    return it == _hasCharacterDataDic.end() ? nullptr : &it->second;
}

void CharacterManager::BuildCharacterRecords() {
    DBManager& db = *DBManager::Instance();
    const std::vector<int32_t> levels = db.DataBaseReadList("SELECT * FROM character");
    std::vector<int32_t> talents = db.DataBaseReadList("SELECT * FROM talent");
    talents.resize(7, 0);
    _hasCharacterDataDic = {};
    for (int i = 1; i <= static_cast<int>(levels.size()); ++i) {
        const HeroSpec* row = SpecManager::GetHeroSpec(i);
        if (!row) continue;
        CharacterSpec record{};
        record.Level = levels[LevelColumn(i)];
        record.Hp = RaisedStat(row->HP, talents[0], record.Level);
        record.Atk = RaisedStat(row->Atk, talents[1], record.Level);
        record.ASPD = std::min(static_cast<float>(row->AtkSpd) + 0.02f * static_cast<float>(talents[2]), 6.f);
        record.Gold = 1.f + 0.05f * static_cast<float>(talents[3]);
        record.Key = 1.f + 0.002f * static_cast<float>(talents[4]);
        record.Evasion = std::max(2.f - 0.1f * static_cast<float>(talents[5]), 1.f);
        record.Skill = std::max(10.f - 0.1f * static_cast<float>(talents[6]), 5.f);
        _hasCharacterDataDic.emplace(i, record);
    }
}

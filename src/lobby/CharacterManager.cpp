#include "lobby/CharacterManager.h"

#include <algorithm>

#include "data/DBManager.h"
#include "data/HeroSpec.h"
#include "data/SaveQuery.h"
#include "data/SpecManager.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/core/Log.h"

QM_REGISTER_COMPONENT(CharacterManager);

namespace {

// Each talent level adds 5 % of the base, then every hero level 10 % of that, level 1 included.
// Single precision with whole-number products, truncated toward zero, as the balance was tuned.
int Raised(int base, int talent, int level) {
    const int a = static_cast<int>(static_cast<float>(base * talent) * 0.05f + static_cast<float>(base));
    return a + static_cast<int>(static_cast<float>(a * level) * 0.1f);
}

}  // namespace

void CharacterManager::OnStart() {
    main.Reset(this);
    DoSelect();
}

void CharacterManager::DoSelect() {
    // With the roster's cards a press of select on an unlocked hero stores its column first; with
    // no card shown (lobby start, and always until the cards exist) the stored choice stands.
    BuildCharacterRecords();
}

const CharacterSpec* CharacterManager::GetCharacterSpec(int characterIndex) {
    const auto it = _hasCharacterDataDic.find(characterIndex);
    return it == _hasCharacterDataDic.end() ? nullptr : &it->second;
}

int CharacterManager::CharacterLevelPriceFluctuations(int value) { return (value + (value - 1) / 2) * 1000; }

int CharacterManager::IndexCharacter(const std::string& numStringCharacter) {
    static const char* const columns[] = {"character_3", "character_2", "character_1",
                                          "character_4", "character_5", "character_6"};
    for (int index = 1; index <= 6; ++index)
        if (numStringCharacter == columns[index - 1]) return index;
    return 0;
}

CharacterSpec CharacterManager::MakeRecord(int hp, int atk, int atkSpd, int level, const int (&t)[7]) {
    CharacterSpec record;
    record.Level = level;
    record.Hp = Raised(hp, t[0], level);
    record.Atk = Raised(atk, t[1], level);
    record.ASPD = std::min(static_cast<float>(atkSpd) + 0.02f * static_cast<float>(t[2]), 6.f);
    record.Gold = 1.f + 0.05f * static_cast<float>(t[3]);
    record.Key = 1.f + 0.002f * static_cast<float>(t[4]);
    record.Evasion = std::max(2.f - 0.1f * static_cast<float>(t[5]), 1.f);
    record.Skill = std::max(10.f - 0.1f * static_cast<float>(t[6]), 5.f);
    return record;
}

void CharacterManager::BuildCharacterRecords() {
    DBManager* db = DBManager::main.Get();
    if (!db) {
        qm::Log::Error("CharacterManager: no save database, hero records not built");
        return;
    }
    const std::vector<int32_t> levels = db->DataBaseReadList(SaveQuery::SelectAll("character"));
    const std::vector<int32_t> talentRow = db->DataBaseReadList(SaveQuery::SelectAll("talent"));
    if (talentRow.size() < 7) {
        qm::Log::Error("CharacterManager: the talent row holds " + std::to_string(talentRow.size()) +
                       " values, 7 are read; hero records not built");
        return;
    }
    int talents[7];
    std::copy_n(talentRow.begin(), 7, talents);

    _hasCharacterDataDic = {};
    for (int i = 1; i <= static_cast<int>(levels.size()); ++i) {
        const HeroSpec* spec = SpecManager::GetHeroSpec(i);
        if (!spec) {
            qm::Log::Error("CharacterManager: hero index " + std::to_string(i) +
                           " has no row in LocalSpec/HeroSpec; hero records end there");
            return;
        }
        // The swap of hero columns 1 and 3 is its own inverse, so hero i's level sits in the
        // column whose hero index is i.
        const int column = i <= 6 ? IndexCharacter("character_" + std::to_string(i)) : i;
        _hasCharacterDataDic[i] = MakeRecord(spec->HP, spec->Atk, spec->AtkSpd, levels[column - 1], talents);
    }
    currentCharacter = IndexCharacter(db->DataBaseStringRead(SaveQuery::SelectAll("character_select")));
}

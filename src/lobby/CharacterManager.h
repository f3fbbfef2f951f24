#pragma once
// The lobby's hero roster. At lobby start (and at each press of the select button) it builds the
// battle record of every hero from the save database and the hero spec table, and publishes them
// and the chosen hero through static members that outlive the lobby scene, so the battle reads
// them. BuildCharacterRecords does the same without a lobby scene, for the battle simulator and
// tools.
//
// Not built yet: the roster screen's widgets (hero cards, info panel, level-up, the lobby's main
// view of the chosen hero). Until they come with the lobby scene, DoSelect only rebuilds the
// records and takes the chosen hero from the save, as it does at lobby start.
#include <map>
#include <string>
#include <vector>

#include "data/CharacterSpec.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class CharacterManager : public qm::Component {
public:
    static inline qm::Handle<CharacterManager> main;  // the lobby's instance, set at on-start
    // Hero index of the chosen hero; 0 until a lobby has run, and the battle then fields hero 1.
    static inline int currentCharacter = 0;
    static inline std::map<int, CharacterSpec> _hasCharacterDataDic;  // hero index -> battle record
    static inline int currentATK = 0;  // shown on the info panel
    static inline int currentHP = 0;
    // Declared by the roster and read by nothing.
    static inline int currentASPD = 0;
    static inline int currentGoldInc = 0;
    static inline int currentKeyProb = 0;
    static inline int currentSkillCool = 0;
    static inline int currentEvasionCool = 0;
    static inline std::vector<CharacterSpec> currentHasCharacter;

    void OnStart() override;

    // Rebuilds the battle records, then applies the selection.
    void DoSelect();

    // The battle record of that hero index, or null.
    static const CharacterSpec* GetCharacterSpec(int characterIndex);
    // The gold a hero of level `value` pays for its next level: (L + (L - 1) / 2) * 1000.
    static int CharacterLevelPriceFluctuations(int value);
    // Hero column ("character_1".."character_6") to hero index; 1 and 3 swap, anything else is 0.
    static int IndexCharacter(const std::string& numStringCharacter);

    // Reads the save database (DBManager::main) and the hero spec table (SpecManager) into
    // _hasCharacterDataDic and sets currentCharacter from `character_select`. Without a
    // DBManager, or with a talent row shorter than seven values, it logs an error and changes
    // nothing. A hero with no spec row ends the building with a logged error: the records before
    // it stay and currentCharacter is left as it was.
    static void BuildCharacterRecords();
    // One hero's record from its spec numbers, its level and the seven talent levels t1..t7.
    static CharacterSpec MakeRecord(int hp, int atk, int atkSpd, int level, const int (&talents)[7]);
};

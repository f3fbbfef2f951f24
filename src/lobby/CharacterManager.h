#pragma once
// The lobby's hero roster. The static members outlive the lobby scene: they hand the chosen hero
// and the per-hero battle records to the battle. (Only the battle-record part lives here yet;
// the roster panel comes with the lobby.)
#include <map>

#include "data/CharacterSpec.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class CharacterManager : public qm::Component {
public:
    static inline qm::Handle<CharacterManager> main;
    static inline int currentCharacter = 0;  // hero index; 0 until the lobby has run
    static inline std::map<int, CharacterSpec> _hasCharacterDataDic;
    static inline int currentATK = 0, currentHP = 0;

    // The record of that hero index, or none.
    static const CharacterSpec* GetCharacterSpec(int characterIndex);
    // Reads the save database's levels and talents and the hero spec rows; fills the map.
    static void BuildCharacterRecords();
};

#pragma once
// One row of the hero table (LocalSpec/HeroSpec): a hero's base numbers. Index 1..6 is the hero
// index; Name is the hero's display name and the key of its template in the actor pool.
#include <span>
#include <string>

#include "data/SpecField.h"

class HeroSpec {
public:
    int Index = 0;
    std::string Name;
    int Atk = 0;
    int AtkUp = 0;  // per level above 1, for the lobby's info panel
    int HP = 0;
    int HPUp = 0;   // per level above 1, for the lobby's info panel
    int AtkSpd = 0;
    float Range = 0;
    float MoveSpd = 0;
    float AtkDelay = 0;
    float RecoRange = 0;
    float FinishTime = 0;
    float FinishTimeUp = 0;

    static std::span<const SpecField<HeroSpec>> Fields();
};

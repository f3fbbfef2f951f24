#pragma once
// One row of the monster table (LocalSpec/MonsterSpec): a monster kind's numbers. Name is the key
// of its template in the actor pool; Atk and HP are multiplied by the wave's monster level.
#include <span>
#include <string>

#include "data/SpecField.h"

class MonsterSpec {
public:
    int Index = 0;
    std::string Name;
    int Type = 0;
    int AtkType = 0;
    float Atk = 0;
    float HP = 0;
    float AtkSpd = 0;
    float AtkDelay = 0;
    float ProjectileSpd = 0;
    float ProjectileZone = 0;
    float Range = 0;
    float DetectRng = 0;
    float MoveSpd = 0;
    float CrtRate = 0;
    float CrtDam = 0;
    float DieRate = 0;     // jewel drop chance, percent
    float DieRateKey = 0;  // key drop chance, percent, before the key multiplier
    int DieBuffCnt = 0;
    std::string DieBuffIdx;
    float BuffHPPercent = 0;
    int BHPCnt = 0;
    std::string BHPBuffIdx;
    float AtkRate = 0;
    float KBDis = 0;

    static std::span<const SpecField<MonsterSpec>> Fields();
};

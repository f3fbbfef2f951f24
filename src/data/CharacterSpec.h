#pragma once
// A hero's battle record, built by the lobby's roster (CharacterManager) from the hero's spec row,
// its level and the talents, and read by the battle: stats, the gold and key multipliers (the
// record of hero index 1 serves the whole party for those) and the skill cool-down.
class CharacterSpec {
public:
    int Level = 0;  // 0 = locked
    int Hp = 0;
    int Atk = 0;
    float ASPD = 0;   // attack animation's playback rate
    float Gold = 0;   // gold multiplier
    float Key = 0;    // key drop multiplier
    float Skill = 0;  // skill cool-down, seconds
    float Evasion = 0;  // dodge cool-down value; the battle's dodge period is fixed and ignores it
};

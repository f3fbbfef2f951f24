/*
 * Ties each status kind to a number for code and a name for content. Enumerators and name tables
 * are matched by position alone, so the two have to change together.
 */
#pragma once
// The kinds of status effect and the buff/debuff split. StateEffectType starts at -1 (None), so
// content names it by its enumerator name; VisitStateEffectType maps names to values.
#include <initializer_list>

#include "engine/scene/FieldVisitor.h"

enum class StateBuffType { Buff = 0, DeBuff = 1 };

// The values run without a gap from -1 to 31, which is what lets a fixed offset turn a value into
// a table index. A kind added here needs its name at the matching place in kStateEffectTypeNames,
// or the names after it slip.
enum class StateEffectType {
    None = -1,
    AttackSpeeUp = 0,
    MoveSpeedUp = 1,
    AttackRangeUp = 2,
    AttackPowerUp = 3,
    WeaponThrow = 4,
    ThunderStroke = 5,
    HpUp = 6,
    ShockWave = 7,
    CriticalPercentUp = 8,
    CriticalPowerUp = 9,
    FireWeapon = 10,
    PoisonFire = 11,
    Meteo = 12,
    IceWeapon = 13,
    Luck = 14,
    TimerReset = 15,
    Curse = 16,
    LevelUp = 17,
    FireWalk = 18,
    Vampire = 19,
    FrozenShield = 20,
    IceWave = 21,
    Tornado = 22,
    PoisonWalk = 23,
    Ice = 24,
    Stun = 25,
    Knockback = 26,
    Freezing = 27,
    Poisoning = 28,
    Bleeding = 29,
    Burn = 30,
    MoveSpeedDown = 31,
};

inline constexpr std::initializer_list<const char*> kStateBuffTypeNames = {"Buff", "DeBuff"};
// Names from None (-1) upward: index = value + 1.
inline constexpr std::initializer_list<const char*> kStateEffectTypeNames = {
    "None",          "AttackSpeeUp", "MoveSpeedUp", "AttackRangeUp", "AttackPowerUp", "WeaponThrow",
    "ThunderStroke", "HpUp",         "ShockWave",   "CriticalPercentUp", "CriticalPowerUp", "FireWeapon",
    "PoisonFire",    "Meteo",        "IceWeapon",   "Luck",          "TimerReset",    "Curse",
    "LevelUp",       "FireWalk",     "Vampire",     "FrozenShield",  "IceWave",       "Tornado",
    "PoisonWalk",    "Ice",          "Stun",        "Knockback",     "Freezing",      "Poisoning",
    "Bleeding",      "Burn",         "MoveSpeedDown"};

// The table counts from 0 and the enum from -1, so the value goes in raised by one and comes back
// lowered by one. Stun is 25, is visited as 26, and entry 26 of the table is "Stun".
inline void VisitStateEffectType(qm::FieldVisitor& v, const char* name, StateEffectType& type) {
    int shifted = static_cast<int>(type) + 1;
    v.EnumField(name, shifted, kStateEffectTypeNames);
    type = static_cast<StateEffectType>(shifted - 1);
}

#pragma once
// Enumerations every combatant shares. Values are stored in content and compared as integers.
#include <initializer_list>

enum class ActorState {
    Idle = 0,
    BeginAttack = 1,
    EndAttack = 2,
    BeginMove = 3,
    EndMove = 4,
    MoveAttack = 5,
    SearchActor = 6,
    Hit = 7,
    Die = 8,
    Waiting = 9,
    CC = 10,
    Roll = 11,
    SubAttak_Idle = 12,
    SubAttak_Run = 13,
    Skill = 14,
};

// Who fights whom: Player-side actors (heroes, the crystal) target monsters, Enemy-side actors
// target the player side, Natural actors have no enemies.
enum class AllianceType { Natural = 0, Player = 1, Enemy = 2 };

// Boss: immune to knockback. Cristal: the crystal, never returned to a pool.
enum class UnitType { Basic = 0, Boss = 1, Cristal = 2 };

// Enumerator names in value order, for visit(v).
inline constexpr std::initializer_list<const char*> kActorStateNames = {
    "Idle", "BeginAttack", "EndAttack", "BeginMove", "EndMove", "MoveAttack", "SearchActor", "Hit",
    "Die", "Waiting", "CC", "Roll", "SubAttak_Idle", "SubAttak_Run", "Skill"};
inline constexpr std::initializer_list<const char*> kAllianceTypeNames = {"Natural", "Player", "Enemy"};
inline constexpr std::initializer_list<const char*> kUnitTypeNames = {"Basic", "Boss", "Cristal"};

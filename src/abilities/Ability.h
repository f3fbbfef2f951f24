#pragma once
// What a level-up card gives: a hero card (add or strengthen that hero) or a party-wide raise.
// MAX stands for no pick.
#include <cstdint>

enum class Ability : int32_t {
    FirePlayer = 0,
    BarBarPlayer = 1,
    IcePlayer = 2,
    MinePlayer = 3,
    LaserPlayer = 4,
    BlackHolePlayer = 5,
    Hp = 6,
    AttackPower = 7,
    SkillCool = 8,
    CristalHp = 9,
    MAX = 10,
};

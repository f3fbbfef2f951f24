#pragma once
// Heals by a share of maximum HP or by an amount, capped at the maximum. Used by the level-up
// cards, by a hero joining or strengthened, and by DARKMAGE's skill on the crystal.
class Actor;

class HpUp {
public:
    // Heals truncate(percentage % of _hpMax), capped, then refreshes the HP bar.
    static void GetEffect(Actor* target, float percentage);
    // Adds hp; false when that reached past the maximum (HP is then the maximum). No bar refresh.
    static bool HealHp(Actor* target, float hp);
};

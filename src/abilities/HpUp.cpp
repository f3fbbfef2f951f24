/*
 * Both heals add to _hp first and clamp to _hpMax afterwards, and both do nothing on a null
 * target.
 */
#include "abilities/HpUp.h"

#include "actors/Actor.h"

void HpUp::GetEffect(Actor* target, float percentage) {
    if (!target) return;
    // Single precision, percentage * 0.01 first: 20 % of 2200 heals 439, not 440.
    const int amount = static_cast<int>(percentage * 0.01f * target->_hpMax);
    target->_hp += static_cast<float>(amount);
    if (target->_hp > target->_hpMax) target->_hp = target->_hpMax;
    target->UpdateHp();
}

bool HpUp::HealHp(Actor* target, float hp) {
    if (!target) return false;
    target->_hp += hp;
    // Landing exactly on the maximum still returns true: 90 + 10 of 100 is true, 90 + 11 is false.
    if (target->_hp > target->_hpMax) {
        target->_hp = target->_hpMax;
        return false;
    }
    return true;
}

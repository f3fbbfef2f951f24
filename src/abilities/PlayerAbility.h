#pragma once
// The level-up picks of this battle: each pick is counted, then applied to the party (the actor
// manager's _player: the crystal first, then the heroes). A hero that joins later reads the
// counts and percentages here (ActorManager::AcotorAbilityUp and CommonPlayer), so it catches
// up with the cards picked before it came. Counts start at 0 in every battle and only grow.
#include <cstdint>

#include "abilities/Ability.h"
#include "core/MonoSingleton.h"

class PlayerAbility : public MonoSingleton<PlayerAbility> {
public:
    int32_t _firePlayerUpCount = 0;       // hero 1
    int32_t _barBarPlayerUpCount = 0;     // hero 3
    int32_t _icePlayerUpCount = 0;        // hero 5
    int32_t _minePlayerUpCount = 0;       // hero 6
    int32_t _laserPlayerUpCount = 0;      // hero 2
    int32_t _blackHolePlayerUpCount = 0;  // hero 4
    // No card raises these four and nothing reads them; they are kept as counts for cards to come.
    int32_t _hpCount = 0;
    int32_t _goldGetCount = 0;
    int32_t _keyDropCount = 0;
    int32_t _dodgeCoolCount = 0;
    int32_t _attackPowerCount = 0;
    int32_t _attackSpeedCount = 0;
    int32_t _skillCoolCount = 0;
    int32_t _attackRange = 0;
    int32_t _maxHp = 0;
    // Percent per level.
    int32_t _ValueAttack = 15;
    int32_t _ValueAttackRange = 15;
    int32_t _ValueAttackSpeed = 15;
    int32_t _ValueSkillCool = 5;
    int32_t _ValueMaxHp = 15;

    void visit(qm::FieldVisitor& v) override;

    // Applies a pick: raises its count, then its effect (a hero card raises the actor manager's
    // add-player event with the hero index). MAX and unknown values change nothing.
    void OnClickSelect(Ability type);
    // The hero's own pick count by hero index 1..6; 0 for any other index.
    int32_t HeroUpCount(int heroIndex) const;

    void FirePlayerAbility();
    void BarBarPlayerAbility();
    void IcePlayerAbility();
    void MinePlayerAbility();
    void LaserPlayerAbility();
    void BlackHolePlayerAbility();
    void MaxHp();
    void HpAbility();
    void AttackUp();
    void SkillCoolTimer();
    void CritalMaxHp();
    void CritalHp();
    // Reached by no card.
    void AttackRange();
    void AttackSpeedUp();
    void DodgeCoolTimer();
    void GoldDropUp() {}
    void KetDrop() {}

    // value % of the first argument, single precision, in this order.
    float MutiplyValue(float defalutValue, float value) const { return value * 0.01f * defalutValue; }
    static float PercentCalculation(float num, float value) { return value * 0.01f * num; }

private:
    void AddPlayer(int heroIndex);
};

/*
 * Turns a picked card into a raised count and then into a change of the party. OnClickSelect
 * raises the count before it runs the effect, because the stat methods hand the new count to each
 * hero along with an amount worked out from that hero's own values. Hero cards change no stats
 * here; they go out through the actor manager's add-player event. The percentages come from the
 * visited _Value fields, except for the heals, the crystal's growth and the dodge timer, which use
 * fixed ones.
 */
#include "abilities/PlayerAbility.h"

#include "abilities/HpUp.h"
#include "actors/PlayerActor.h"
#include "battle/ActorManager.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"

QM_REGISTER_COMPONENT(PlayerAbility);

namespace {

// Every hero of the party (elements 1 on of _player), in list order.
template <class F>
void ForEachHero(F&& f) {
    // An empty list or one with only element 0 runs no iteration. An entry that is null or not a
    // PlayerActor fails the cast and is skipped, so f can take a reference.
    ActorManager* manager = ActorManager::Instance();
    if (!manager) return;
    for (size_t i = 1; i < manager->_player.size(); ++i)
        if (auto* hero = dynamic_cast<PlayerActor*>(manager->_player[i].Get())) f(*hero);
}

// Element 0 of _player while the crystal stands; once it has broken a hero is first, and the
// crystal cards must not raise that hero.
Actor* Crystal() {
    ActorManager* manager = ActorManager::Instance();
    Actor* first = manager && !manager->_player.empty() ? manager->_player.front().Get() : nullptr;
    return first && first->_unitType == UnitType::Cristal ? first : nullptr;
}

}  // namespace

void PlayerAbility::visit(qm::FieldVisitor& v) {
    v.Field("_ValueAttack", _ValueAttack);
    v.Field("_ValueAttackRange", _ValueAttackRange);
    v.Field("_ValueAttackSpeed", _ValueAttackSpeed);
    v.Field("_ValueSkillCool", _ValueSkillCool);
    v.Field("_ValueMaxHp", _ValueMaxHp);
}

void PlayerAbility::OnClickSelect(Ability type) {
    switch (type) {
        case Ability::FirePlayer: ++_firePlayerUpCount; FirePlayerAbility(); break;
        case Ability::BarBarPlayer: ++_barBarPlayerUpCount; BarBarPlayerAbility(); break;
        case Ability::IcePlayer: ++_icePlayerUpCount; IcePlayerAbility(); break;
        case Ability::MinePlayer: ++_minePlayerUpCount; MinePlayerAbility(); break;
        case Ability::LaserPlayer: ++_laserPlayerUpCount; LaserPlayerAbility(); break;
        case Ability::BlackHolePlayer: ++_blackHolePlayerUpCount; BlackHolePlayerAbility(); break;
        // HpUpAbility runs before the heal, so the 10 % is taken from, and capped at, the _hpMax
        // it leaves behind.
        case Ability::Hp: ++_maxHp; MaxHp(); HpAbility(); break;
        case Ability::AttackPower: ++_attackPowerCount; AttackUp(); break;
        case Ability::SkillCool: ++_skillCoolCount; SkillCoolTimer(); break;
        // Same order as the hero HP card, but no count is kept for the crystal.
        case Ability::CristalHp: CritalMaxHp(); CritalHp(); break;
        case Ability::MAX: break;
    }
}

// The cases follow the hero indices passed to AddPlayer below, not the order of the counters: 2 is
// the laser hero and 3 the BarBar one. Both places must change together.
int32_t PlayerAbility::HeroUpCount(int heroIndex) const {
    switch (heroIndex) {
        case 1: return _firePlayerUpCount;
        case 2: return _laserPlayerUpCount;
        case 3: return _barBarPlayerUpCount;
        case 4: return _blackHolePlayerUpCount;
        case 5: return _icePlayerUpCount;
        case 6: return _minePlayerUpCount;
        default: return 0;
    }
}

void PlayerAbility::AddPlayer(int heroIndex) {
    // After a card pick the hero's count is already raised, so a listener that reads HeroUpCount
    // gets at least 1.
    if (ActorManager* manager = ActorManager::Instance()) manager->OnAddPlayerHandler.Invoke(heroIndex);
}

void PlayerAbility::FirePlayerAbility() { AddPlayer(1); }
void PlayerAbility::LaserPlayerAbility() { AddPlayer(2); }
void PlayerAbility::BarBarPlayerAbility() { AddPlayer(3); }
void PlayerAbility::BlackHolePlayerAbility() { AddPlayer(4); }
void PlayerAbility::IcePlayerAbility() { AddPlayer(5); }
void PlayerAbility::MinePlayerAbility() { AddPlayer(6); }

void PlayerAbility::MaxHp() {
    ForEachHero([this](PlayerActor& hero) {
        // _maxHp is the number of HP picks so far, not a hit point value. At 15 % a hero with
        // _hpMax 200 is handed about 30 and, on the second pick, the count 2.
        hero.HpUpAbility(hero._hpMax * (static_cast<float>(_ValueMaxHp) * 0.01f), _maxHp);
        hero.UpdateHp();
    });
}

void PlayerAbility::HpAbility() {
    ForEachHero([](PlayerActor& hero) { HpUp::GetEffect(&hero, 10.f); });
}

void PlayerAbility::AttackUp() {
    ForEachHero([this](PlayerActor& hero) {
        // The base is _maxAttackPower: at 15 % and a base of 100, about 15 goes over with the
        // total pick count.
        hero.AttackPowerUp(hero._maxAttackPower * (static_cast<float>(_ValueAttack) * 0.01f), _attackPowerCount);
    });
}

void PlayerAbility::SkillCoolTimer() {
    ForEachHero([this](PlayerActor& hero) {
        // At 5 % a _maxSkillTimer of 10 gives about 0.5.
        hero.SkillCoolDown(hero._maxSkillTimer * (static_cast<float>(_ValueSkillCool) * 0.01f), _skillCoolCount);
    });
}

void PlayerAbility::CritalMaxHp() {
    // 10 * 0.01 in single precision is 0.099999994: the crystal grows by 10 % of its maximum.
    if (Actor* crystal = Crystal()) crystal->HpUpAbility(crystal->_hpMax * (10.f * 0.01f), 1);
}

// Crystal() is null once the crystal is no longer first in the list; GetEffect then returns at
// once.
void PlayerAbility::CritalHp() { HpUp::GetEffect(Crystal(), 20.f); }

void PlayerAbility::AttackRange() {
    ForEachHero([this](PlayerActor& hero) {
        hero.AttackPowerRangeUp(hero._maxAttackRange * (static_cast<float>(_ValueAttackRange) * 0.01f), _attackRange);
    });
}

void PlayerAbility::AttackSpeedUp() {
    ForEachHero([this](PlayerActor& hero) {
        // The base is the hero's _attackSpeed, where the other hero stats start from a maximum
        // field.
        hero.AttackSpeedUp(hero._attackSpeed * (static_cast<float>(_ValueAttackSpeed) * 0.01f), _attackSpeedCount);
    });
}

// Works on the manager's own timer, so repeated calls compound: 10 becomes 9.5, then 9.025.
void PlayerAbility::DodgeCoolTimer() {
    if (ActorManager* manager = ActorManager::Instance())
        manager->_maxDodgeTimer -= manager->_maxDodgeTimer * 5.f * 0.01f;
}

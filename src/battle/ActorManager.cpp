/*
 * Runs the player's party and searches both sides' actor lists for targets. A hero index raised
 * through OnAddPlayerHandler reaches InitActor, which upgrades the member already in _player or
 * rents a new hero, gives it a role and hooks its death. The hero in _currentPlayer owns the skill
 * button, the dodge and the camera, while the rest steer themselves. _currentPlayerIdx is a
 * position in _player, so removals and switches must keep the two in step. Deaths come back
 * through OnDieEventHandler, which hands on the role and starts the game over.
 */
#include "battle/ActorManager.h"

#include <algorithm>
#include <cfloat>

#include "abilities/HpUp.h"
#include "abilities/PlayerAbility.h"
#include "actors/ActorPool.h"
#include "actors/PlayerActor.h"
#include "actors/PlayerWeapon.h"
#include "battle/MNUi.h"
#include "core/EffectPool.h"
#include "core/MGSound.h"
#include "core/Util.h"
#include "core/VfxEffect.h"
#include "data/SpecManager.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/navigation/DestinationSetter.h"
#include "engine/navigation/PathFollower.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/SceneAction.h"
#include "lobby/CharacterManager.h"
#include "units/EnemyActor.h"
#include "units/MotionTrail.h"

// Managers before the actors they drive.
QM_REGISTER_COMPONENT_ORDER(ActorManager, -100);
// The HUD's dodge and hero-switch buttons.
QM_REGISTER_SCENE_ACTION(ActorManager, OnClickDodge);
QM_REGISTER_SCENE_ACTION(ActorManager, OnClickSwichPlayer);

namespace {

// The level-up picks so far. A scene without PlayerAbility has picked nothing: every count 0
// (the upgrade calls still run, since level 0 resets attack power, range and speed from their
// maximums).
const PlayerAbility& Picks() {
    static const PlayerAbility kNone;
    const PlayerAbility* picks = PlayerAbility::Instance();
    return picks ? *picks : kNone;
}

// Erases the first match and keeps the order of the rest, which _currentPlayerIdx depends on; an
// actor not in the list changes nothing.
void RemoveActor(std::vector<qm::Handle<Actor>>& list, Actor* actor) {
    auto it = std::find(list.begin(), list.end(), actor);
    if (it != list.end()) list.erase(it);
}

}  // namespace

// Covers the scene-set fields only: _currentPlayer, _monster and _gameOverStarted are state of the
// running battle and are not visited.
void ActorManager::visit(qm::FieldVisitor& v) {
    v.List("_player", _player);
    v.Field("_currentPlayerIdx", _currentPlayerIdx);
    v.Ref("_motionPlayer", _motionPlayer);
    v.Ref("_btnSkill", _btnSkill);
    v.Ref("_playerSpawnPos", _playerSpawnPos);
    v.Field("_isDodgeOn", _isDodgeOn);
    v.Field("_maxDodgeTimer", _maxDodgeTimer);
    v.Field("_currentDodgeTimer", _currentDodgeTimer);
}

// Subscribes before invoking, so the first hero goes through the same InitActor path as any hero
// added later.
void ActorManager::OnStart() {
    OnAddPlayerHandler.Set(this, &ActorManager::InitActor);
    const int chosen = CharacterManager::currentCharacter;
    // 0 stands for no choice and becomes hero 1. Index 0 cannot be a hero here, because the death
    // of an actor with _idx 0 ends the battle.
    OnAddPlayerHandler.Invoke(chosen == 0 ? 1 : chosen);
}

void ActorManager::OnDestroy() { OnAddPlayerHandler.Remove(this, &ActorManager::InitActor); }

void ActorManager::Tick() {
    _currentDodgeTimer += qm::Time::DeltaTime();
    // The timer is not capped at the maximum, it goes on counting until the next dodge sets it to
    // 0.
    if (_maxDodgeTimer <= _currentDodgeTimer) _isDodgeOn = true;
}

// Adds the hero of this spec row, or upgrades it if the party has it already, so _player holds no
// second actor with the same _idx through this path. An unknown row or a failed rental leaves the
// party as it was.
void ActorManager::InitActor(int idx) {
    const HeroSpec* row = SpecManager::GetHeroSpec(idx);
    if (!row) {
        qm::Log::Error("no hero spec row " + std::to_string(idx));
        return;
    }
    for (const qm::Handle<Actor>& member : _player) {
        if (!member || member->_idx != idx) continue;
        AcotorAbilityUp(dynamic_cast<PlayerActor*>(member.Get()), false);
        member->UpdateHp();
        return;
    }
    ObjectPool<Actor>* pool = ActorPool::Instance();
    Actor* rented = pool ? pool->RentalObject(row->Name) : nullptr;
    auto* hero = dynamic_cast<PlayerActor*>(rented);
    if (!hero) {
        if (rented) qm::Log::Error(row->Name + " is not a hero template");
        return;
    }
    if (_playerSpawnPos) hero->transform().SetPosition(_playerSpawnPos->transform().position());
    // OnDieEventHandler takes this subscription off again, so a hero rented anew from the pool
    // needs it set each time.
    hero->DieEventHandler.Set(this, &ActorManager::OnDieEventHandler);
    // Main is whoever arrives while _currentPlayer is empty; later heroes join as Sub. The flag is
    // read before the handle is filled, since afterwards it would be false for everyone.
    const bool isMain = !_currentPlayer;
    if (isMain) _currentPlayer.Reset(hero);
    hero->InitActor();
    ActorSetting(hero, isMain);
    AcotorAbilityUp(hero, false);
    CommonPlayer(hero);
    // Health is filled only after both upgrade passes, so that it matches the raised _hpMax and
    // not the template's.
    hero->_hp = hero->_hpMax;
    _player.emplace_back(hero);
    hero->UpdateHp();
}

// Applies the hero's own level, the number of times this hero was picked. The amounts come from
// the hero's present values with fixed factors: 10 for attack power and health, 2 for range and
// skill cooldown.
void ActorManager::AcotorAbilityUp(PlayerActor* player, bool /*rePlayer*/) {
    if (!player) return;
    const PlayerAbility& p = Picks();
    const int level = p.HeroUpCount(player->_idx);
    player->AttackPowerUp(p.MutiplyValue(player->_attackPower, 10.f), level);
    player->AttackPowerRangeUp(p.MutiplyValue(player->_attackRange, 2.f), level);
    player->HpUpAbility(p.MutiplyValue(player->_hpMax, 10.f), level);
    HpUp::GetEffect(player, 20.f);
    player->SkillCoolDown(p.MutiplyValue(player->_maxSkillTimer, 2.f), level);
    player->UpdateHp();
}

// Applies the picks shared by the whole party. The lambda takes the picked value first but passes
// it second to MutiplyValue, behind the hero's stat, so mind the order when adding a line.
void ActorManager::CommonPlayer(PlayerActor* player) {
    if (!player) return;
    const PlayerAbility& p = Picks();
    const auto percent = [&p](int32_t value, float base) { return p.MutiplyValue(base, static_cast<float>(value)); };
    player->AttackPowerUp(percent(p._ValueAttack, player->_attackPower), p._attackPowerCount);
    player->AttackPowerRangeUp(percent(p._ValueAttackRange, player->_attackRange), p._attackRange);
    player->HpUpAbility(percent(p._ValueMaxHp, player->_hpMax), p._maxHp);
    player->SkillCoolDown(percent(p._ValueSkillCool, player->_maxSkillTimer), p._skillCoolCount);
    player->AttackSpeedUp(percent(p._ValueAttackSpeed, player->_attackSpeed), p._attackSpeedCount);
    player->UpdateHp();
}

// Switches everything that differs between the led hero and a follower. Main stops the path
// follower, so that it does not compete with the player's steering, and takes over trail, skill
// button and camera. Sub turns path and avoidance on and stops a running skill routine. Actors
// that are not a PlayerActor are left alone.
void ActorManager::ActorSetting(Actor* actor, bool isMain) {
    auto* hero = dynamic_cast<PlayerActor*>(actor);
    if (!hero) return;
    qm::PathFollower* path = hero->_aiPath.Get();
    PlayerWeapon* weapon = hero->GetComponent<PlayerWeapon>();
    if (isMain) {
        if (MotionTrail* trail = _motionPlayer.Get()) trail->TargetSkinMesh = hero->_renderer;
        if (path) path->canMove = false;
        hero->_playerType = PlayerType::Main;
        if (weapon) weapon->UpdateWeapon(true);
        if (path) path->avoidance = false;
        hero->UpdateAttackEffect(true);
        hero->UpdateGunEffect(false);
        OnClickSkill(hero);
        if (MNUi* hud = MNUi::Instance()) hud->PutCameraPlayer(&hero->gameObject());
    } else {
        if (path) path->canMove = true;
        hero->_playerType = PlayerType::Sub;
        if (path) path->avoidance = true;
        if (weapon) weapon->UpdateWeapon(false);
        hero->UpdateAttackEffect(false);
        hero->UpdateGunEffect(true);
        hero->StopRoutine(hero->_skillCorutine);
    }
}

// Gives the role to the next entry, going round from the end to 1 and never to slot 0. With three
// entries, index 2 becomes 3, which is past the end, and so 1. It does not demote the previous
// hero; OnClickSwichPlayer does that first.
void ActorManager::SetCurrentPlayer() {
    // Also with no one left (the crystal gone first): there is nobody to hand the role to.
    if (_player.size() <= 1) return;
    _currentPlayerIdx += 1;
    if (_currentPlayerIdx >= static_cast<int>(_player.size())) _currentPlayerIdx = 1;
    _currentPlayer = _player[static_cast<size_t>(_currentPlayerIdx)];
    ActorSetting(_currentPlayer.Get(), true);
    qm::GameObject* leader = _currentPlayer ? &_currentPlayer->gameObject() : nullptr;
    // The new leader gets itself as target as well, which is harmless because ActorSetting has
    // just set its canMove to false.
    for (size_t i = 1; i < _player.size(); ++i) {
        if (Actor* member = _player[i].Get())
            if (qm::DestinationSetter* follow = member->_aiDestination.Get()) follow->target.Reset(leader);
    }
}

void ActorManager::OnClickSwichPlayer() {
    Actor* current = _currentPlayer.Get();
    if (!current) return;
    // The demotion must come before SetCurrentPlayer: with two entries the index comes back to the
    // same hero, who then has to end up as Main.
    ActorSetting(current, false);
    current->AttackStopCorutine();
    SetCurrentPlayer();
}

void ActorManager::OnClickDodge() {
    if (!_isDodgeOn) return;
    auto* hero = dynamic_cast<PlayerActor*>(_currentPlayer.Get());
    // Leaving here, before the timer is reset, keeps the dodge charged when there is no hero to
    // use it.
    if (!hero) return;
    MGSound::Instance()->PlayEffectSound("dash");
    _currentDodgeTimer = 0.f;
    _isDodgeOn = false;
    if (MotionTrail* trail = _motionPlayer.Get()) trail->SetEnabled(true);
    hero->_isDash = true;
    hero->SetState(ActorState::Roll);
    hero->AttackStopCorutine();
    // The body follows its transform (PhysicsBody::MovePosition sets it), so moving the
    // transform is moving the body; default easing, frame clock.
    qm::Transform& t = hero->transform();
    // The tween ends half a second later, when hero or trail may be gone, so it holds handles and
    // checks each one. The dash covers 5 units in 0.5 s, that is 10 units a second on average.
    qm::Handle<PlayerActor> dashing(hero);
    qm::Handle<MotionTrail> trail = _motionPlayer;
    qm::Tweens::Move(t, t.position() + t.forward() * 5.f, 0.5f).OnComplete([dashing, trail] {
        PlayerActor* h = dashing.Get();
        if (h) h->_isDash = false;
        if (MotionTrail* m = trail.Get()) m->SetEnabled(false);
        if (h) h->SetState(ActorState::Idle);
    });
}

void ActorManager::OnClickSkill(PlayerActor* actor) {
    qm::Button* button = _btnSkill.Get();
    if (!button) return;
    // Without this the previous hero's listener would stay, and one click would fire both skills.
    button->onClick.RemoveAllListeners();
    qm::Handle<PlayerActor> hero(actor);
    button->onClick.AddListener([hero] {
        if (PlayerActor* h = hero.Get()) h->OnClickSkill();
    });
}

void ActorManager::SetSkillBtn(PlayerActor* actor) { OnClickSkill(actor); }

// Share of the cooldown still to wait: with a maximum of 4 s, 1 s after a dodge gives 0.75. It
// goes below 0 once the maximum is passed, as the timer runs on, so a caller drawing it has to
// clamp.
float ActorManager::CalculateDodgeCool() const { return 1.f - _currentDodgeTimer / _maxDodgeTimer; }

void ActorManager::OnDieEventHandler(Actor* deadActor) {
    if (!deadActor) return;
    // Unhooked first, since the actor may go back to the pool and be rented again with a new
    // subscription.
    deadActor->DieEventHandler.Remove(this, &ActorManager::OnDieEventHandler);
    if (deadActor->_allianceType == AllianceType::Player) {
        MGSound::Instance()->PlayEffectSound("dead");
        deadActor->AttackStopCorutine();
        // _currentPlayerIdx is the main hero's position: a member leaving before it moves the main
        // hero up one, and the index with it (else the switch could pick the main hero again).
        // The main hero leaving keeps it, so the role goes on past the removed entry.
        const auto at = std::find(_player.begin(), _player.end(), deadActor);
        // With the main hero at 2, the death of the member at 1 moves both hero and index to 1.
        // This needs the position from before RemoveActor.
        if (at != _player.end() && at - _player.begin() < _currentPlayerIdx) --_currentPlayerIdx;
        // Removal precedes the hand-over, so the dead hero cannot be chosen again.
        RemoveActor(_player, deadActor);
        if (_currentPlayer == deadActor) SetCurrentPlayer();
        if (deadActor->_unitType != UnitType::Cristal)
            if (ObjectPool<Actor>* pool = ActorPool::Instance()) pool->ReturnObject(deadActor);
        // The battle is lost when the actor with _idx 0 dies or a single entry is left after the
        // removal. The flag lets the game over start once, even if more members die during the
        // wait.
        if ((deadActor->_idx == 0 || _player.size() == 1) && !_gameOverStarted) {
            _gameOverStarted = true;
            StartRoutine(ViewGameOverUi());
        }
        return;
    }
    if (auto* monster = dynamic_cast<EnemyActor*>(deadActor)) {
        if (VfxEffect* area = monster->_area.Get())
            if (auto* effects = EffectPool::Instance()) effects->ReturnObject(area);
    }
    if (auto* effects = EffectPool::Instance()) {
        if (VfxEffect* fx = effects->RentalObject("FX_Monster_Death_1")) {
            // The effect takes its place from the monster before the monster goes back to the
            // pool.
            fx->transform().SetPosition(deadActor->transform().position());
            fx->Init();
        }
    }
    if (ObjectPool<Actor>* pool = ActorPool::Instance()) pool->ReturnObject(deadActor);
    MGSound::Instance()->PlayEffectSound("monDead");
    RemoveActor(_monster, deadActor);
}

qm::Routine ActorManager::ViewGameOverUi() {
    co_await qm::Wait(1.f);
    OnGameOverHandler.Invoke();
}

// Maps a side to the list of its opponents. Natural has none and gets null, which the searches
// treat as nobody found. The pointer is to the live list, so do not add or remove actors while
// walking it.
const std::vector<qm::Handle<Actor>>* ActorManager::Candidates(AllianceType aType) const {
    switch (aType) {
        case AllianceType::Player: return &_monster;
        case AllianceType::Enemy: return &_player;
        case AllianceType::Natural: break;
    }
    return nullptr;
}

Actor* ActorManager::GetNearstEnemy(AllianceType aType, qm::Vec3 myPos, float recognitionRange,
                                     Actor* /*myActor*/) const {
    const auto* candidates = Candidates(aType);
    if (!candidates) return nullptr;
    Actor* best = nullptr;
    float bestDistance = FLT_MAX;
    for (const qm::Handle<Actor>& h : *candidates) {
        Actor* a = h.Get();
        if (!a || a->IsDead()) continue;
        const float d = Util::DistanceNoSqrt(myPos, a->transform().position());
        if (d < bestDistance) {
            best = a;
            bestDistance = d;
        }
    }
    // Both sides are squared, which saves a root per candidate. An enemy exactly at the range
    // counts: range 5 and offset (3, 4) compare 25 with 25 and it is returned. With no candidate,
    // best is null anyway.
    return recognitionRange * recognitionRange < bestDistance ? nullptr : best;
}

std::vector<qm::Handle<Actor>> ActorManager::GetNearstEnemys(AllianceType myType, qm::Vec3 myPos,
                                                               float recognitionRange) const {
    std::vector<qm::Handle<Actor>> found;
    GetNearstEnemys(myType, myPos, recognitionRange, found);
    return found;
}

// Refills the caller's vector, so one kept between calls can reuse its memory. Unlike
// GetNearstEnemy it skips inactive actors, and an enemy exactly at the range is left out.
void ActorManager::GetNearstEnemys(AllianceType myType, qm::Vec3 myPos, float recognitionRange,
                                   std::vector<qm::Handle<Actor>>& out) const {
    out.clear();
    const auto* candidates = Candidates(myType);
    if (!candidates) return;
    const float range2 = recognitionRange * recognitionRange;
    for (const qm::Handle<Actor>& h : *candidates) {
        Actor* a = h.Get();
        if (!a || a->IsDead() || !a->gameObject().activeInHierarchy()) continue;
        if (range2 > Util::DistanceNoSqrt(myPos, a->transform().position())) out.push_back(h);
    }
}

Actor* ActorManager::GetRandomNearstEnemy(AllianceType aType, qm::Vec3 myPos, float recognitionRange) {
    _randomPick.clear();
    if (const auto* candidates = Candidates(aType)) {
        for (const qm::Handle<Actor>& h : *candidates) {
            Actor* a = h.Get();
            if (!a || a->IsDead() || !a->gameObject().activeInHierarchy()) continue;
            // Measures to the edge of the body, not its centre: with range 5, a target 6 away with
            // radius 1.5 counts, as 4.5 is less than 5.
            if (recognitionRange > qm::Distance(myPos, a->transform().position()) - a->_bodyRadius)
                _randomPick.push_back(h);
        }
    }
    // Drawn even when the list is empty, so the result is used only after the empty check. The
    // upper bound has to be exclusive for the index to stay inside the list.
    const int i = qm::Random::RandomInt(0, static_cast<int>(_randomPick.size()));
    return _randomPick.empty() ? nullptr : _randomPick[static_cast<size_t>(i)].Get();
}

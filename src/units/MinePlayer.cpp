#include "units/MinePlayer.h"

#include "battle/ActorManager.h"
#include "core/MGSound.h"
#include "core/VfxEffect.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "projectiles/DefaultBullet.h"
#include "units/BulletShot.h"
#include "units/Cristal.h"

QM_REGISTER_COMPONENT(MinePlayer);

namespace {
constexpr float kMineSpeed = 3.f;
constexpr float kMineLifetime = 3.f;
constexpr float kMineSplash = 3.f;
constexpr float kSpawnScatter = 3.f;
}  // namespace

void MinePlayer::visit(qm::FieldVisitor& v) {
    PlayerActor::visit(v);
    v.Ref("_muzzle", _muzzle);
    v.Field("_projectileName", _projectileName);
    v.Ref("_endPos", _endPos);
}

void MinePlayer::SetBeginAttack() {
    if (!IsDead() && _goTarget && qm::SqrMagnitude(_direction) == 0.f) SetAnim("Attack");
}

void MinePlayer::OnAniEvent_AttackBegin() { LookTarget(); }

void MinePlayer::OnAniEvent_Attack() {
    if (DefaultBullet* mine = BulletShot::Arm(_projectileName, qm::Quat(1.f, 0.f, 0.f, 0.f), transform().position(),
                                              *this, _goTarget.Get(), kMineSpeed, kMineLifetime, kMineSplash)) {
        mine->Fire(BulletShot::PointOf(_endPos, *this));
    }
}

void MinePlayer::OnAniEvent_AttackEnd() {}

qm::Routine MinePlayer::OnSkill() {
    MGSound::Instance()->PlayEffectSound("BombSkill");
    CreateAttackEffect(transform().position(), "FX_Heal");

    ActorManager* manager = ActorManager::Instance();
    if (const qm::GameObject* spawn = manager ? manager->_playerSpawnPos.Get() : nullptr) {
        qm::Vec3 offset = qm::Normalized(qm::Random::InsideUnitSphere() * kSpawnScatter);
        offset.y = 0.f;  // horizontal, at most 1 long
        transform().SetPosition(spawn->transform().position() + offset);
    }

    Actor* cristal = Cristal::Find();
    if (!cristal) co_return;  // broken: nothing left to shield
    if (VfxEffect* shield = CreateAttackEffect(transform().position(), "Shield")) {
        shield->duration = kShieldSeconds;
        shield->Init();  // restart its clock for the new lifetime
        shield->transform().SetPosition(cristal->transform().position());
    }
    // Run on the crystal, not on the hero: a hero that falls (and goes back to its pool) within
    // the 3 s would stop the routine and leave the crystal immortal for the rest of the battle.
    cristal->StartRoutine(CristalShield(qm::Handle<Actor>(cristal)));
}

qm::Routine MinePlayer::CristalShield(qm::Handle<Actor> cristal) {
    if (Actor* c = cristal.Get()) c->_isImmortal = true;
    co_await qm::Wait(kShieldSeconds);
    if (Actor* c = cristal.Get()) c->_isImmortal = false;
}

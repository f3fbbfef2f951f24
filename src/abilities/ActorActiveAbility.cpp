#include "abilities/ActorActiveAbility.h"

#include "abilities/TiggerEffect.h"
#include "actors/Actor.h"
#include "battle/ActorManager.h"
#include "battle/MNUi.h"
#include "core/EffectPool.h"
#include "core/MGSound.h"
#include "core/VfxEffect.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "projectiles/BulletPool.h"
#include "projectiles/DefaultBullet.h"

QM_REGISTER_COMPONENT(ActorActiveAbility);

namespace {
constexpr float kMeteorLandHeight = 1.f;
// Effect names too long for a string's own buffer, made once rather than at every cast and landing.
const std::string kCastEffect = "FX_Tower12_1_end";
const std::string kLandEffect = "Hero_06_2_skill_end";
}  // namespace

void ActorActiveAbility::visit(qm::FieldVisitor& v) {
    v.List("_skillAcive", _skillAcive);
    v.List("_skillAciveName", _skillAciveName);
    v.Field("_posionNobaProjectile", _posionNobaProjectile);
    v.Field("_posionNobaSFX", _posionNobaSFX);
    v.Field("_thunderStrokeSFX", _thunderStrokeSFX);
    v.Field("_shockWaveSFX", _shockWaveSFX);
    v.Field("_tornadoSFX", _tornadoSFX);
    v.Field("_throwWeponSFX", _throwWeponSFX);
    v.Field("_fireWalkSFX", _fireWalkSFX);
}

void ActorActiveAbility::Init(Actor* actor) {
    _actor.Reset(actor);
    _host.Reset(this);
}

qm::Routine ActorActiveAbility::Meteo(Actor* actor, float power) {
    _startEffect.Reset();
    _actor.Reset(actor);
    if (!actor) {
        qm::Log::Warning("Meteo: no caster, no meteor shower");
        co_return;
    }
    const qm::Vec3 center = actor->transform().position();
    _startEffect.Reset(actor->CreateAttackEffect(center, kCastEffect));
    StartRoutine(SencondEffect(center, power));
    co_return;
}

qm::Routine ActorActiveAbility::SencondEffect(qm::Vec3 actor, float /*power*/) {
    co_await qm::Wait(kMeteorFirstDelay);
    for (int i = 0; i < kMeteorCount; ++i) {
        MGSound::Instance()->PlayEffectSound("meteo");
        Actor* caster = _actor.Get();
        VfxEffect* meteor = caster ? caster->CreateAttackEffect(actor, "Meteo") : nullptr;
        // The 3 the point is scaled by first does not matter once it is normalised.
        const qm::Vec3 d = qm::Normalized(qm::Random::InsideUnitSphere() * 3.f);
        const qm::Vec3 end(actor.x + kMeteorRadius * d.x, kMeteorLandHeight, actor.z + kMeteorRadius * d.z);
        if (meteor) {
            if (auto* zone = meteor->gameObject().GetComponentInChildren<TiggerEffect>(true)) zone->Init(caster, 0.f);
            meteor->transform().SetPosition(end + qm::Vec3(5.f, 20.f, 0.f));
            // The callback keeps only x and z (the landing height is fixed) and finds the runner
            // as the scene's one, which reads empty once destroyed: so it fits std::function's own
            // storage and a meteor allocates nothing for it.
            qm::Tweens::Move(meteor->transform(), end, kMeteorFall).OnComplete([x = end.x, z = end.z] {
                if (ActorActiveAbility* runner = Instance()) runner->LandMeteor(qm::Vec3(x, kMeteorLandHeight, z));
            });
        }
        co_await qm::Wait(kMeteorInterval);
    }
}

void ActorActiveAbility::LandMeteor(qm::Vec3 end) {
    if (Actor* caster = _actor.Get()) caster->CreateAttackEffect(end, kLandEffect);
    // Every landing returns it; the pool ignores a copy already back in its queue.
    if (auto* pool = EffectPool::Instance()) pool->ReturnObject(_startEffect.Get());
    if (MNUi* ui = MNUi::Instance()) StartRoutine(ui->ShackCamera(2.f, 0.1f));
    MGSound::Instance()->PlayEffectSound("meteoend");
}

qm::Routine ActorActiveAbility::Tornado(Actor* actor, float power) {
    if (!actor) {
        qm::Log::Warning("Tornado: no caster, no tornadoes");
        co_return;
    }
    const qm::Vec3 p = actor->transform().position();
    SetStoenMovePoint(p, kTornadoRingRadius);
    auto* pool = BulletPool::Instance();
    for (const qm::Vec3& q : _vecStoneWayPoint) {
        DefaultBullet* bullet = pool ? pool->RentalObject("TornadoOld") : nullptr;
        if (!bullet) continue;
        bullet->transform().SetPosition(p + qm::Vec3(0.f, 1.f, 0.f));
        if (auto* zone = bullet->gameObject().GetComponentInChildren<TiggerEffect>(true)) zone->Init(actor, 0.f);
        const qm::Vec3 d = qm::Normalized(q - p);
        bullet->_attackPower = power;
        // Faces along its way out. (Looking at the world point d itself would turn every
        // tornado toward the origin, whatever its way.)
        bullet->transform().SetRotation(qm::LookRotation(d));
        bullet->Init(actor->_allianceType, nullptr, 10.f, 5.f, actor, 5.f, 0.f, nullptr);
        bullet->Fire(d);
    }
    co_return;
}

qm::Routine ActorActiveAbility::DropThounder(float delay, float attackRatio, float /*range*/, float /*sturnTime*/) {
    std::vector<qm::Handle<Actor>> enemies;  // one pass's list; its storage lasts the routine
    for (;;) {
        ActorManager* manager = ActorManager::Instance();
        Actor* caster = _actor.Get();
        if (manager && caster) {
            manager->GetNearstEnemys(caster->_allianceType, caster->transform().position(), kThunderRange, enemies);
        } else {
            enemies.clear();
        }
        for (const qm::Handle<Actor>& handle : enemies) {
            Actor* enemy = handle.Get();
            if (!enemy || enemy->IsDead()) continue;  // no wait for the dead
            if (auto* pool = EffectPool::Instance()) {
                if (VfxEffect* strike = pool->RentalObject("FX_Electricity_1")) {
                    strike->Init();
                    const qm::Vec3 at = enemy->transform().position();
                    strike->transform().SetPosition(qm::Vec3(at.x, 0.f, at.z));
                    strike->transform().SetLocalScale(qm::Vec3(0.3f));
                }
            }
            Actor* striker = _actor.Get();  // the runner may work for another actor by now
            enemy->BeHit(striker ? striker->_attackPower * attackRatio : 0.f, striker);
            co_await qm::Wait(kThunderStrikeGap);
        }
        co_await qm::Wait(delay);
    }
}

void ActorActiveAbility::SetStoenMovePoint(qm::Vec3 pos, float radius) {
    for (size_t i = 0; i < _vecStoneWayPoint.size(); ++i)
        _vecStoneWayPoint[i] = StoneCircle(pos, radius, static_cast<int>(i) + 1);
}

qm::Vec3 ActorActiveAbility::StoneCircle(qm::Vec3 center, float radius, int i) const {
    // The same ring as the bullets' (six points, 60 degrees apart from +z toward +x).
    return DefaultBullet::StoneCircle(center, radius, i);
}

qm::Routine ActorActiveAbility::SetWeaponShoot(float delay, float /*attackPowerRatio*/) {
    for (;;) co_await qm::Wait(delay);
}

qm::Routine ActorActiveAbility::ShockWave(float delay, float /*attackRatio*/, float /*range*/, float /*knockbackDistance*/) {
    for (;;) co_await qm::Wait(delay);
}

qm::Routine ActorActiveAbility::PoisonNoba(float delay, float /*dotDamageRatio*/, float /*range*/, float /*duration*/) {
    for (;;) co_await qm::Wait(delay);
}

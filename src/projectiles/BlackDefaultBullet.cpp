#include "projectiles/BlackDefaultBullet.h"

#include <algorithm>

#include "actors/Actor.h"
#include "battle/ActorManager.h"
#include "core/ScratchList.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Time.h"

QM_REGISTER_COMPONENT(BlackDefaultBullet);

void BlackDefaultBullet::visit(qm::FieldVisitor& v) {
    DefaultBullet::visit(v);
    v.Field("_isBlackHole", _isBlackHole);
}

void BlackDefaultBullet::OnEnable() { _isBlackHole = true; }

void BlackDefaultBullet::OnDisable() { _isBlackHole = false; }

void BlackDefaultBullet::Tick() {
    const float dt = qm::Time::DeltaTime();
    Move(dt);
    if (!_isBlackHole) return;  // burst by the clock just now
    ActorManager* manager = ActorManager::Instance();
    if (!manager) return;
    const qm::Vec3 hole = transform().position();
    ScratchList<qm::Handle<Actor>> pulled;
    manager->GetNearstEnemys(_allianceType, hole, kPullRadius, *pulled);
    for (const qm::Handle<Actor>& handle : *pulled) {
        Actor* enemy = handle.Get();
        if (!enemy) continue;
        qm::Transform& t = enemy->transform();
        const qm::Vec3 n = qm::Normalized(t.position() - hole);  // in 3D: one straight above stays put
        const qm::Vec3 level(n.x, 0.f, n.z);
        const float along = qm::Magnitude(level);
        if (along <= 0.f) continue;
        // Never past the hole: the last step lands on it and the enemy is held there, rather
        // than jittering across it by a step each frame.
        const qm::Vec3 there = t.position() - hole;
        const float gap = qm::Magnitude(qm::Vec3(there.x, 0.f, there.z));
        const float step = std::min(along * dt * kPullSpeed, gap);
        t.SetPosition(t.position() - level / along * step);
    }
}

void BlackDefaultBullet::OnFinish() {
    DefaultBullet::OnFinish();
    // Read now, not when the hole opened: an attack bonus picked meanwhile counts.
    const Actor* shooter = _myActor.Get();
    SplashBurst(shooter ? shooter->_attackPower : 0.f, true);
}

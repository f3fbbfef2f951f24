#include "projectiles/SwordBullet.h"

#include "actors/Actor.h"
#include "core/EffectPool.h"
#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "projectiles/BulletPool.h"
#include "units/Guide2D.h"

QM_REGISTER_COMPONENT(SwordBullet);

void SwordBullet::visit(qm::FieldVisitor& v) {
    DefaultBullet::visit(v);
    v.Field("_isReturn", _isReturn);
}

void SwordBullet::Fire(qm::Vec3 target) {
    DefaultBullet::Fire(target);
    _isReturn = false;
    SetColliderEnabled(true);
    // Without a target there is nothing to aim at: the sword stays put until its clock turns it back.
    const Actor* aim = _target.Get();
    _endPos = aim ? aim->transform().position() + qm::Vec3(0.f, 2.f, 0.f) : transform().position();
}

void SwordBullet::Move(float deltaTime) {
    DefaultBullet::Move(deltaTime);
    if (!gameObject().activeSelf()) return;  // back in the pool
    qm::Transform& t = transform();
    if (_isReturn) {
        const qm::Vec3 p = BezierArc::At(_timeFromFired * (1.f / kReturnSeconds), _movingPath);
        t.LookAt(p);
        t.SetPosition(p);
        return;
    }
    // In world axes toward the aimed point, facing along the flight: moving along the sword's
    // own axes, or facing the world point d itself, would send it off its line at every turn.
    const qm::Vec3 d = qm::Normalized(_endPos - t.position());
    t.SetPosition(t.position() + d * kThrowSpeed * qm::Time::DeltaTime());
    if (qm::SqrMagnitude(d) > 0.f) t.SetRotation(qm::LookRotation(d));
}

void SwordBullet::OnFinish() {
    if (_isReturn) {
        BulletPool::Instance()->ReturnObject(this);
        if (_areaPos) EffectPool::Instance()->ReturnObject(_areaPos.Get());
        if (Guide2D* guide = _guide2D.Get()) guide->Hide();
        _guide2D = nullptr;
        return;
    }
    const qm::Vec3 start = transform().position();
    const Actor* thrower = _myActor.Get();
    const qm::Vec3 home = thrower ? thrower->transform().position() : start;
    BezierArc::Build(_movingPath, start, home, GetBestHeight(start, home));
    _isReturn = true;
    _duration = kReturnSeconds;
    _timeFromFired = 0.f;
    SetColliderEnabled(false);
}

float SwordBullet::GetBestHeight(qm::Vec3 st, qm::Vec3 end) { return qm::Distance(st, end) * 0.1f; }

void SwordBullet::SetColliderEnabled(bool on) {
    if (qm::Collider* c = GetComponent<qm::Collider>()) c->SetEnabled(on);
}

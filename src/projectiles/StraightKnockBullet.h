#pragma once
// A fast shot: ten times _bulletSpeed along the fired direction; it damages nothing and ends on
// touching any hero (whichever side fired it), a "Wall" or an "Obstacle", or by the clock. The
// physics step sweeps its trigger, so at that speed it still stops at the first thing it meets.
#include "projectiles/DefaultBullet.h"

namespace qm {
class GameObject;
}

class StraightKnockBullet : public DefaultBullet {
public:
    static constexpr float kSpeedFactor = 10.f;

    qm::Vec3 _myPos{0.f};  // stored by SetActor; nothing reads it
    float _knockDist = 0.f;  // stored by its own Init; nothing reads it

    void visit(qm::FieldVisitor& v) override;
    using DefaultBullet::Init;
    // Its own arming, beside the base one: keeps its own side and shooter, no guide.
    void Init(AllianceType allianceType, Actor* target, float attackPower, float bulletSpeed, float duration,
              float splashRange, float knockbackDistance);
    void SetActor(const qm::GameObject& myPos);
    void OnTriggerEnter(qm::Collider& other) override;
    void Fire(qm::Vec3 direction) override;
};

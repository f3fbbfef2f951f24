#pragma once
// A thrown sword: flies straight at its target (2 above its feet, aimed once at firing) at 20
// units per second, hits the first enemy it touches and turns back on a low arc (a tenth of the
// distance high) to the thrower, with its collider off so it hurts nobody on the way back. It
// also turns back when its clock passes _duration.
//
// The return lasts 0.1 s from the turn (the clock restarts there) and then the sword goes back
// to BulletPool without a hit effect; Fire switches the collider on again for the next throw.
#include <vector>

#include "engine/tween/Tween.h"
#include "projectiles/BezierArc.h"
#include "projectiles/DefaultBullet.h"

class SwordBullet : public DefaultBullet {
public:
    static constexpr float kReturnSeconds = 0.1f;
    static constexpr float kThrowSpeed = 20.f;

    BezierArc::Path _movingPath{};
    std::vector<qm::Vec3> _movePos;  // not used
    qm::Tween _swordTween;           // not used
    bool _isReturn = false;
    qm::Vec3 _endPos{0.f};

    void visit(qm::FieldVisitor& v) override;
    void Fire(qm::Vec3 target) override;
    void Move(float deltaTime) override;
    // Out: turns back. Back: ends in the pool.
    void OnFinish() override;
    virtual float GetBestHeight(qm::Vec3 st, qm::Vec3 end);

private:
    void SetColliderEnabled(bool on);
};

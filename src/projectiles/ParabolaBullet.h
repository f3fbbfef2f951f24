#pragma once
// A lobbed shot: Fire takes the landing point and the bullet flies a quadratic arc to it, raised
// by half the distance (GetBestHeight), reaching it after 1 / _bulletSpeed seconds. It faces
// along the arc, hits the first enemy it touches and finishes at the end of the arc or by the clock.
#include "projectiles/BezierArc.h"
#include "projectiles/DefaultBullet.h"

class ParabolaBullet : public DefaultBullet {
public:
    BezierArc::Path _movingPath{};  // start, raised control point, end; rewritten at each firing

    void Fire(qm::Vec3 target) override;
    void Move(float deltaTime) override;
    virtual float GetBestHeight(qm::Vec3 st, qm::Vec3 end);
};

#pragma once
// A straight shot that hits the first enemy it touches, pushes it away from the shot (magnitude
// 0.5, without turning it) and finishes.
#include "projectiles/StraightBullet.h"

class KnockBullet : public StraightBullet {
public:
    void OnTriggerEnter(qm::Collider& other) override;
};

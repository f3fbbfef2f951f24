#pragma once
// An ice shard: a straight shot that hits the first enemy it touches, finishes, and slows that
// enemy for 1 s (a new hit within the second restarts it).
#include "projectiles/StraightBullet.h"

class IceBullet : public StraightBullet {
public:
    void OnTriggerEnter(qm::Collider& other) override;
    void Slow(Actor* actor);
};

#pragma once
// A tornado: a straight shot that touches nobody itself; the trigger zone on its object does
// the hurting. It ends by the clock.
#include "projectiles/StraightBullet.h"

class TonedoBullet : public StraightBullet {
public:
    void OnTriggerEnter(qm::Collider& other) override;
};

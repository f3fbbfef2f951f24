#pragma once
// The black hole a black-hole shot leaves: it stays put and drags every enemy within 5 units
// toward itself along the ground at up to 15 units per second, and bursts when its clock runs
// out or an enemy touches it (that enemy takes a hit of 0 first). The burst pushes each enemy
// within _splashRange away from a random ring point, then hits it with the shooter's attack
// power at that moment.
#include "engine/scene/Handle.h"
#include "projectiles/DefaultBullet.h"

class BlackDefaultBullet : public DefaultBullet {
public:
    static constexpr float kPullRadius = 5.f;
    static constexpr float kPullSpeed = 15.f;

    bool _isBlackHole = false;  // pulling is on (while the hole is active)

    void visit(qm::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void Tick() override;
    void OnFinish() override;
};

#pragma once
// A lobbed mine: flies the lobbed arc (without turning), rests where it lands and bursts 3 s
// after landing, when its clock passes _duration, or on its first enemy contact (that enemy
// takes the contact hit, then the splash burst like everyone in range).
#include "engine/routines/Routine.h"
#include "projectiles/BezierArc.h"
#include "projectiles/DefaultBullet.h"

class MinePrabolaBullet : public DefaultBullet {
public:
    static constexpr float kRestSeconds = 3.f;

    BezierArc::Path _movingPath{};

    void Fire(qm::Vec3 target) override;
    void Move(float deltaTime) override;
    void OnFinish() override;
    virtual float GetBestHeight(qm::Vec3 st, qm::Vec3 end);

    // The landing routine: bursts kRestSeconds after the mine first came to rest.
    qm::Routine EndPos();

private:
    bool _landed = false;  // the landing routine of this flight has started
};

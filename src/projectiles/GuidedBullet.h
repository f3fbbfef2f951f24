#pragma once
// A homing shot: Fire takes a point away from the muzzle. For 0.5 s it flies straight ahead at
// 10 units per second, then closes on its target: each frame it covers a growing fraction
// (speed / dis, speed growing by the frame time) of the gap, overshooting once the fraction
// passes 1. It hits the first enemy it touches; without a living target it stays where it is
// until its clock runs out.
#include "projectiles/BezierArc.h"
#include "projectiles/DefaultBullet.h"

class GuidedBullet : public DefaultBullet {
public:
    static constexpr float kLaunchSeconds = 0.5f;
    static constexpr float kLaunchSpeed = 10.f;

    BezierArc::Path _movingPath{};  // not used
    float waitTime = 0.f;           // since firing, frame time
    float dis = 0.f;                // to the aimed point at firing
    float speed = 0.f;              // homing progress

    GuidedBullet();
    void Fire(qm::Vec3 point) override;
    void Move(float deltaTime) override;
};

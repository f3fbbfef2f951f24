#pragma once
// A follow rig: it keeps a camera at `offset` from its target, easing toward it with `damping`
// (seconds to close most of the gap; 0 snaps), looks the way the rig's own object is turned (or at
// the target with lookAtTarget), and adds the wobble of the CameraNoise on its object. The rig's
// smoothed pose is its own object's transform; the camera it drives gets that pose plus the noise,
// so a shake never drifts the rig. The camera system moves rigs after the late ticks.
#include "engine/camera/Camera.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace qm {

class CameraNoise;

class FollowCamera : public Component {
public:
    Handle<GameObject> follow;  // target; empty: the rig holds still
    Vec3 offset{0.f, 14.f, -10.f};
    float damping = 0.15f;
    bool lookAtTarget = false;
    Handle<Camera> camera;  // empty: the main camera

    void visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    // Follows `target`, jumping there at the next update rather than sweeping across the arena.
    void Follow(GameObject* target);
    CameraNoise* noise() const;  // the noise on the rig's object, if any

    // One camera-system step: dt in scaled seconds.
    void Advance(float dt);

private:
    bool snap_ = true;
    double noiseTime_ = 0.0;
};

}  // namespace qm

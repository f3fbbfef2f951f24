/*
 * Moves a rig towards its target plus an offset, then copies the rig's pose to a camera with any
 * noise added on top. CameraSystem calls Advance for each listed rig. Noise goes to the camera
 * alone, so it does not build up in the rig's own position.
 */
#include "engine/camera/FollowCamera.h"

#include <cmath>

#include "engine/camera/CameraNoise.h"
#include "engine/camera/CameraSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/World.h"

namespace qm {

QM_REGISTER_COMPONENT(FollowCamera);

void FollowCamera::visit(FieldVisitor& v) {
    v.Ref("follow", follow);
    v.Field("offset", offset);
    v.Field("damping", damping);
    v.Field("lookAtTarget", lookAtTarget);
    v.Ref("camera", camera);
}

void FollowCamera::OnEnable() {
    snap_ = true;
    World::Current().GetSystem<CameraSystem>().rigs().Add(this);
}

void FollowCamera::OnDisable() {
    if (auto* s = World::Current().FindSystem<CameraSystem>()) s->rigs().Remove(this);
}

void FollowCamera::Follow(GameObject* target) {
    follow.Reset(target);
    snap_ = true;
}

CameraNoise* FollowCamera::noise() const { return GetComponent<CameraNoise>(); }

void FollowCamera::Advance(float dt) {
    Transform& rig = transform();
    if (GameObject* target = follow.Get()) {
        const Vec3 goal = target->transform().position() + offset;
        // snap_ stays set until a target is found, so the first move is a jump. Zero damping also
        // jumps, which avoids dividing by it.
        if (snap_ || damping <= 0.f) {
            rig.SetPosition(goal);
        } else {
            // Exponential easing does not depend on frame rate: with damping 0.5, one step of 0.5
            // s covers about 63% of the gap, and so do two of 0.25 s.
            const float k = 1.f - std::exp(-dt / damping);
            rig.SetPosition(rig.position() + (goal - rig.position()) * k);
        }
        snap_ = false;
        if (lookAtTarget) rig.SetRotation(LookRotation(target->transform().position() - rig.position()));
    }
    Camera* cam = camera ? camera.Get() : Camera::main();
    // A rig on the camera's own object has already moved it; noise is not applied there.
    if (!cam || &cam->gameObject() == &gameObject()) return;
    Vec3 position = rig.position();
    Quat rotation = rig.rotation();
    if (const CameraNoise* n = noise(); n && n->enabled()) {
        // Summed per frame, so a changed frequencyGain alters the pace without a jump in the
        // wobble.
        noiseTime_ += static_cast<double>(dt) * n->frequencyGain;
        const CameraNoise::Offset o = n->Sample(noiseTime_);
        position += rotation * o.position;
        rotation = rotation * o.rotation;
    }
    cam->transform().SetPosition(position);
    cam->transform().SetRotation(rotation);
}

}  // namespace qm

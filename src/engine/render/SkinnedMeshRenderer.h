#pragma once
// A character's body: a procedural figure posed each frame from its animation state and the time
// spent in it. The state comes from the Animator on the body's object or a parent (the actor's
// root); without one, from SetPoseState and the body's own clock (scenery, demos).
// BakeMesh freezes the current pose into a mesh (the dodge trail's ghosts).
// The material tints every part (a frozen monster turns blue) and carries the named floats.
#include <string>
#include <string_view>

#include "engine/render/BodyFigure.h"
#include "engine/render/ListRoom.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace qm {

class Mesh;
class Animator;

class SkinnedMeshRenderer : public Component {
public:
    BodyLook look;
    Material material;
    bool castShadow = true;
    float shadowRadius = 0.f;  // 0: from the figure and the object's scale

    void visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    // Without an animator the pose follows this state; a new name starts its clock at 0.
    void SetPoseState(std::string_view state);
    // The state and seconds into it that the pose shows now.
    std::string_view poseState() const;
    float poseTime() const;
    void AdvancePose(float dt) { stateTime_ += dt; }

    // The parts in the body's local space, tinted by the material colour.
    void CurrentPose(BodyPose& out) const;
    // Writes the current pose into `out` (cleared first; its storage is reused).
    void BakeMesh(Mesh& out) const;
    // Writes `pose` into `out` the same way (what BakeMesh does with the current pose).
    static void BakePose(const BodyPose& pose, Mesh& out);

private:
    const Animator* FindAnimator() const;
    std::string state_ = "Idle";
    float stateTime_ = 0.f;
    mutable Handle<Animator> animator_;
    mutable bool animatorSought_ = false;
    ListRoom<SkinnedMeshRenderer> room_;
};

}  // namespace qm

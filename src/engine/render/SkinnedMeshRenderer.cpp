/*
 * Turns a state name and a time into tinted body parts, and those parts into a mesh. State and
 * time come from the animator found on enable's first use if it has a current state, else from the
 * values SetPoseState and AdvancePose keep.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/animation/Animator.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"

namespace qm {

QM_REGISTER_COMPONENT(SkinnedMeshRenderer);

void SkinnedMeshRenderer::visit(FieldVisitor& v) {
    v.Enum("figure", look.figure, kBodyFigureNames);
    v.Enum("prop", look.prop, kBodyPropNames);
    v.Enum("headgear", look.headgear, kBodyHeadgearNames);
    v.Field("bodyColor", look.bodyColor);
    v.Field("accentColor", look.accentColor);
    v.Record("material", material);
    v.Field("castShadow", castShadow);
    v.Field("shadowRadius", shadowRadius);
}

void SkinnedMeshRenderer::OnEnable() {
    animatorSought_ = false;  // the object may have moved under another actor
    RenderSystem::Enlist(this);
}
void SkinnedMeshRenderer::OnDisable() { RenderSystem::Delist(this); }

void SkinnedMeshRenderer::SetPoseState(std::string_view state) {
    // Repeating the current name leaves the clock running, so a caller may set the state every
    // frame.
    if (state == state_) return;
    state_.assign(state);
    stateTime_ = 0.f;
}

const Animator* SkinnedMeshRenderer::FindAnimator() const {
    // Looked up once per enable: bodies are posed every frame and the parent walk is not free.
    if (!animatorSought_) {
        // Set before the search, so finding no animator is remembered too and the walk isn't
        // repeated.
        animatorSought_ = true;
        animator_.Reset(GetComponentInParent<Animator>());
    }
    return animator_.Get();
}

// A cross-fade weight of 0.4 still gives the current state's name, 0.5 already the next one's.
std::string_view SkinnedMeshRenderer::poseState() const {
    const Animator* a = FindAnimator();
    if (!a || a->CurrentStateName().empty()) return state_;
    // Past the middle of a cross-fade the body shows where it is going.
    return a->IsInTransition() && a->TransitionWeight() >= 0.5f ? a->NextStateName() : a->CurrentStateName();
}

// Makes the same tests as poseState, so the time belongs to the state named there; change both
// together.
float SkinnedMeshRenderer::poseTime() const {
    const Animator* a = FindAnimator();
    if (!a || a->CurrentStateName().empty()) return stateTime_;
    return a->IsInTransition() && a->TransitionWeight() >= 0.5f ? a->NextNormalizedTime() : a->StateTime();
}

void SkinnedMeshRenderer::CurrentPose(BodyPose& out) const {
    PoseBody(look, poseState(), poseTime(), out);
    const Color& tint = material.color;
    for (int i = 0; i < out.count; ++i) {
        Color& c = out.parts[static_cast<size_t>(i)].color;
        // Channels multiply: a red of 0.8 under a tint of 0.5 gives 0.4, and white changes
        // nothing.
        c = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
    }
}

void SkinnedMeshRenderer::BakeMesh(Mesh& out) const {
    BodyPose pose;
    CurrentPose(pose);
    BakePose(pose, out);
}

void SkinnedMeshRenderer::BakePose(const BodyPose& pose, Mesh& out) {
    out.Clear();
    for (int i = 0; i < pose.count; ++i) {
        const BodyPart& p = pose.parts[static_cast<size_t>(i)];
        // Only shape and placement are passed on; the part's colour is left out.
        out.Append(PrimitiveMesh(p.shape), p.local);
    }
}

}  // namespace qm

#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/FieldVisitor.h"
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

void SkinnedMeshRenderer::OnEnable() { RenderSystem::Enlist(this); }
void SkinnedMeshRenderer::OnDisable() { RenderSystem::Delist(this); }

void SkinnedMeshRenderer::SetPoseState(std::string_view state) {
    if (state == state_) return;
    state_.assign(state);
    stateTime_ = 0.f;
}

void SkinnedMeshRenderer::CurrentPose(BodyPose& out) const {
    PoseBody(look, state_, stateTime_, out);
    const Color& tint = material.color;
    for (int i = 0; i < out.count; ++i) {
        Color& c = out.parts[static_cast<size_t>(i)].color;
        c = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
    }
}

void SkinnedMeshRenderer::BakeMesh(Mesh& out) const {
    BodyPose pose;
    CurrentPose(pose);
    out.Clear();
    for (int i = 0; i < pose.count; ++i) {
        const BodyPart& p = pose.parts[static_cast<size_t>(i)];
        out.Append(PrimitiveMesh(p.shape), p.local);
    }
}

}  // namespace qm

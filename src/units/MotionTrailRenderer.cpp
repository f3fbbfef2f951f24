#include "units/MotionTrailRenderer.h"

#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/GameObject.h"

QM_REGISTER_COMPONENT(MotionTrailRenderer);

MotionTrailRenderer::MotionTrailRenderer(const MotionTrailRenderer& o)
    : Component(o),
      SkinMesh(o.SkinMesh),
      ValueName(o.ValueName),
      ValueDetail(o.ValueDetail),
      ValueTimeDelay(o.ValueTimeDelay) {}

void MotionTrailRenderer::visit(qm::FieldVisitor& v) {
    v.Ref("SkinMesh", SkinMesh);
    v.Field("ValueName", ValueName);
    v.Field("ValueDetail", ValueDetail);
    v.Field("ValueTimeDelay", ValueTimeDelay);
}

void MotionTrailRenderer::OnEnable() {
    StopAllRoutines();
    StartRoutine(Fade());
}

void MotionTrailRenderer::Freeze(qm::MeshRenderer& shown) {
    const qm::SkinnedMeshRenderer* body = SkinMesh.Get();
    if (!body) return;
    if (!BakedMeshResult) BakedMeshResult = std::make_shared<qm::Mesh>();
    // The pose of this moment, baked into the mesh (its storage reused) only when first drawn:
    // nobody draws a headless run's ghosts.
    qm::BodyPose pose;
    body->CurrentPose(pose);
    shown.ShowPose(pose, BakedMeshResult);
}

qm::Routine MotionTrailRenderer::Fade() {
    qm::MeshRenderer* shown = GetComponent<qm::MeshRenderer>();
    if (shown) Freeze(*shown);
    // Counted in double: with the defaults the property takes the 11 values 0, 0.1, ... 1.0 and
    // the ghost is free 1.1 s after it was placed.
    double e = 0.0;
    for (;;) {
        if (shown) shown->material.SetFloat(ValueName, static_cast<float>(e));
        co_await qm::Wait(ValueTimeDelay);
        e += ValueDetail;
        if (!(e < kFadeEnd)) break;
    }
    gameObject().SetActive(false);
}

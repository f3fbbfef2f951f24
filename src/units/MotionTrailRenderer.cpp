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

qm::Routine MotionTrailRenderer::Fade() {
    qm::MeshRenderer* shown = GetComponent<qm::MeshRenderer>();
    if (const qm::SkinnedMeshRenderer* body = SkinMesh.Get()) {
        if (!BakedMeshResult) BakedMeshResult = std::make_shared<qm::Mesh>();
        body->BakeMesh(*BakedMeshResult);  // reuses the mesh's storage after the first bake
        if (shown) shown->mesh = BakedMeshResult;
    }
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

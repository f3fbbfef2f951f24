/*
 * Keeps the renderer listed while enabled and puts off baking poses. ShowPose stores a copy of the
 * pose and raises a flag; the next CustomMesh call lowers it and bakes, so of several poses shown
 * between two calls only the last is baked.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace qm {

QM_REGISTER_COMPONENT(MeshRenderer);

void MeshRenderer::visit(FieldVisitor& v) {
    v.Enum("shape", shape, kMeshShapeNames);
    v.Record("material", material);
    v.Field("castShadow", castShadow);
    v.Field("shadowRadius", shadowRadius);
}

void MeshRenderer::OnEnable() { RenderSystem::Enlist(this); }

void MeshRenderer::OnDisable() { RenderSystem::Delist(this); }

MeshRenderer::PendingPose::PendingPose(const PendingPose& o) : into(o.into), waiting(o.waiting) {
    // A pose already baked is not copied; the copy makes its own buffer at its first ShowPose.
    if (waiting) pose = std::make_unique<BodyPose>(*o.pose);
}

void MeshRenderer::ShowPose(const BodyPose& pose, std::shared_ptr<Mesh> into) {
    if (!pending_.pose) pending_.pose = std::make_unique<BodyPose>();
    *pending_.pose = pose;
    pending_.into = std::move(into);
    pending_.waiting = true;
    // Read from pending_, because the parameter was emptied by the move above.
    mesh = pending_.into;
}

const std::shared_ptr<const Mesh>& MeshRenderer::CustomMesh() const {
    if (pending_.waiting) {
        pending_.waiting = false;
        // Only while the mesh is still the one the pose was meant for: code may have handed over
        // another since.
        if (mesh == pending_.into) SkinnedMeshRenderer::BakePose(*pending_.pose, *pending_.into);
    }
    return mesh;
}

}  // namespace qm

#include "engine/render/MeshRenderer.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/render/RenderSystem.h"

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

}  // namespace qm

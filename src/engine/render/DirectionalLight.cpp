#include "engine/render/DirectionalLight.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/FieldVisitor.h"
#include "engine/render/RenderSystem.h"

namespace qm {

QM_REGISTER_COMPONENT(DirectionalLight);

void DirectionalLight::visit(FieldVisitor& v) {
    v.Field("color", color);
    v.Field("intensity", intensity);
    v.Field("ambient", ambient);
}

void DirectionalLight::OnEnable() { RenderSystem::Enlist(this); }

void DirectionalLight::OnDisable() { RenderSystem::Delist(this); }

}  // namespace qm

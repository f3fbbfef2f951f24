/*
 * Gives the light's three settings to a visitor under fixed names, and keeps the light on the
 * render system's list between OnEnable and OnDisable.
 */
#include "engine/render/DirectionalLight.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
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

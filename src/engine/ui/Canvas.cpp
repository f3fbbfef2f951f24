/*
 * Exposes sortOrder to field visitors and tells the current world's UiSystem about this canvas
 * when it is enabled and again when it is disabled.
 */
#include "engine/ui/Canvas.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"

namespace qm {

QM_REGISTER_COMPONENT(Canvas);

void Canvas::visit(FieldVisitor& v) { v.Field("sortOrder", sortOrder); }
void Canvas::OnEnable() { World::Current().GetSystem<UiSystem>().AddCanvas(*this); }
void Canvas::OnDisable() { World::Current().GetSystem<UiSystem>().RemoveCanvas(*this); }

}  // namespace qm

/*
 * Visits the world text's fields, and lists the text with the current world's UiSystem from
 * OnEnable until OnDisable.
 */
#include "engine/ui/Text3D.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"

namespace qm {

QM_REGISTER_COMPONENT(Text3D);

void Text3D::visit(FieldVisitor& v) {
    v.Field("text", text);
    v.Field("fontSize", fontSize);
    v.Field("color", color);
    VisitTextAnchor(v, "alignment", alignment);
    v.Field("richText", richText);
}

// AddText3D skips a text already listed, so a repeated call adds no second entry.
void Text3D::OnEnable() { World::Current().GetSystem<UiSystem>().AddText3D(*this); }
void Text3D::OnDisable() { World::Current().GetSystem<UiSystem>().RemoveText3D(*this); }

}  // namespace qm

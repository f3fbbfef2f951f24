/*
 * Exposes the group's alpha and its two flags to field visitors under the names content uses.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"

namespace qm {

QM_REGISTER_COMPONENT(CanvasGroup);

void CanvasGroup::visit(FieldVisitor& v) {
    v.Field("alpha", alpha);
    v.Field("interactable", interactable);
    v.Field("blocksRaycasts", blocksRaycasts);
}

}  // namespace qm

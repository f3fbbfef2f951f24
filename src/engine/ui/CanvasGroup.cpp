#include "engine/ui/CanvasGroup.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/FieldVisitor.h"

namespace qm {

QM_REGISTER_COMPONENT(CanvasGroup);

void CanvasGroup::visit(FieldVisitor& v) {
    v.Field("alpha", alpha);
    v.Field("interactable", interactable);
    v.Field("blocksRaycasts", blocksRaycasts);
}

}  // namespace qm

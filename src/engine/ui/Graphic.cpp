/*
 * Visits the fields that drawable widgets share, for subclasses to extend.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/FieldVisitor.h"

namespace qm {

void Graphic::visit(FieldVisitor& v) {
    v.Field("color", color);
    v.Field("raycastTarget", raycastTarget);
}

}  // namespace qm

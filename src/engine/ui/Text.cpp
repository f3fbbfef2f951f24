/*
 * Registers the text component and visits its fields after those of its Graphic base.
 */
#include "engine/ui/Text.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"

namespace qm {

QM_REGISTER_COMPONENT(Text);

void Text::visit(FieldVisitor& v) {
    Graphic::visit(v);
    v.Field("text", text);
    v.Field("fontSize", fontSize);
    VisitTextAnchor(v, "alignment", alignment);
    v.Field("richText", richText);
}

}  // namespace qm

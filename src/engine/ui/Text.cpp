#include "engine/ui/Text.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/FieldVisitor.h"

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

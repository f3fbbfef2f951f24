/*
 * Visits the shared graphic fields first, then the image's own; the enum names are listed in the
 * declaration order of ImageType and FillMethod.
 */
#include "engine/ui/Image.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"

namespace qm {

QM_REGISTER_COMPONENT(Image);

void Image::visit(FieldVisitor& v) {
    Graphic::visit(v);
    v.Field("sprite", sprite);
    v.Enum("imageType", imageType, {"Simple", "Filled"});
    v.Enum("fillMethod", fillMethod, {"Horizontal", "Vertical", "Radial360"});
    v.Field("fillOrigin", fillOrigin);
    v.Field("fillAmount", fillAmount);
    v.Field("fillClockwise", fillClockwise);
}

}  // namespace qm

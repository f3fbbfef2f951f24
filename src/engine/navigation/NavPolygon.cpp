/*
 * Shows the polygon's corner list to field visitors as "indices".
 */
#include "engine/navigation/NavPolygon.h"

#include "engine/scene/FieldVisitor.h"

namespace qm {

void NavPolygon::visit(FieldVisitor& v) { v.List("indices", indices); }

}  // namespace qm

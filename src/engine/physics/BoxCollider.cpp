/*
 * Describes a box to the physics service by its half extents.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"

namespace qm {

QM_REGISTER_COMPONENT(BoxCollider);

void BoxCollider::visit(FieldVisitor& v) {
    Collider::visit(v);
    v.Field("size", size);
    CheckSize(v, "size", std::min({size.x, size.y, size.z}));
}

// Size (2, 1, 4) at scale (-1, 2, 1) gives half extents (1, 1, 2).
ShapeSpec BoxCollider::Spec(const Vec3& s) const { return {ShapeSpec::Box, 0.5f * size * glm::abs(s), 1}; }

}  // namespace qm

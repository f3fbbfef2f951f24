/*
 * Reads the cylinder's two sizes as content fields and turns them, with the world scale, into the
 * spec its Bullet shape is built from.
 */
#include "engine/physics/CylinderCollider.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"

namespace qm {

QM_REGISTER_COMPONENT(CylinderCollider);

void CylinderCollider::visit(FieldVisitor& v) {
    Collider::visit(v);
    v.Field("radius", radius);
    CheckSize(v, "radius", radius);
    v.Field("height", height);
    CheckSize(v, "height", height);
}

ShapeSpec CylinderCollider::Spec(const Vec3& s) const {
    // The section stays round, so the larger side scale wins: scale (2, 3, -4) takes radius 0.5 to
    // 2 and height 2 to half height 3.
    const Vec3 a = glm::abs(s);
    return {ShapeSpec::Cylinder, Vec3(radius * std::max(a.x, a.z), 0.5f * height * a.y, 0.f), 1};
}

}  // namespace qm

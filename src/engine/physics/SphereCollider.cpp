/*
 * Exposes a sphere's radius to field visitors and turns it into a world-space size.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"

namespace qm {

QM_REGISTER_COMPONENT(SphereCollider);

void SphereCollider::visit(FieldVisitor& v) {
    Collider::visit(v);
    v.Field("radius", radius);
    CheckSize(v, "radius", radius);
}

ShapeSpec SphereCollider::Spec(const Vec3& s) const {
    // Mirrored scales are negative: radius 0.5 at (1, -3, 2) gives 1.5.
    const Vec3 a = glm::abs(s);
    return {ShapeSpec::Sphere, Vec3(radius * std::max({a.x, a.y, a.z}), 0.f, 0.f), 1};
}

}  // namespace qm

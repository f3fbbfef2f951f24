#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"

namespace qm {

QM_REGISTER_COMPONENT(CapsuleCollider);

void CapsuleCollider::visit(FieldVisitor& v) {
    Collider::visit(v);
    v.Field("radius", radius);
    CheckSize(v, "radius", radius);
    v.Field("height", height);
    CheckSize(v, "height", height, true);  // shorter than its caps: a sphere
    v.EnumField("direction", direction, {"X", "Y", "Z"});
}

ShapeSpec CapsuleCollider::Spec(const Vec3& s) const {
    const int axis = std::clamp(direction, 0, 2);
    const Vec3 a = glm::abs(s);
    const float across = std::max(a[(axis + 1) % 3], a[(axis + 2) % 3]);
    const float r = radius * across;
    // A capsule shorter than its two caps is a sphere.
    const float halfCore = std::max(0.5f * height * a[axis] - r, 0.f);
    return {ShapeSpec::Capsule, Vec3(r, halfCore, 0.f), axis};
}

}  // namespace qm

#pragma once
#include "engine/physics/Collider.h"

namespace qm {

// A sphere; non-uniform scale takes its largest axis.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    SphereCollider() { SpecReads(&radius, &radius + 1); }

    void visit(FieldVisitor& v) override;
    ShapeSpec Spec(const Vec3& worldScale) const override;
};

}  // namespace qm

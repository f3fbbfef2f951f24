#pragma once
#include "engine/physics/Collider.h"

namespace qm {

// An upright cylinder (along the object's y) of `radius` and total `height` around `center`.
class CylinderCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.f;

    CylinderCollider() { SpecReads(&radius, &height + 1); }  // the two fields lie in a row

    void visit(FieldVisitor& v) override;
    ShapeSpec Spec(const Vec3& worldScale) const override;
};

}  // namespace qm

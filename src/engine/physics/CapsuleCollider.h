#pragma once
#include "engine/physics/Collider.h"

namespace qm {

// A capsule of total `height` (caps included) along `direction` (0 x, 1 y, 2 z).
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.f;
    int direction = 1;

    CapsuleCollider() { SpecReads(&radius, &direction + 1); }  // the three fields lie in a row

    void visit(FieldVisitor& v) override;
    ShapeSpec Spec(const Vec3& worldScale) const override;
};

}  // namespace qm

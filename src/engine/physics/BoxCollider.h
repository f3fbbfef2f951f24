#pragma once
#include "engine/physics/Collider.h"

namespace qm {

// An oriented box of `size` (full edge lengths) around `center`.
class BoxCollider : public Collider {
public:
    Vec3 size{1.f};

    BoxCollider() { SpecReads(&size, &size + 1); }

    void visit(FieldVisitor& v) override;
    ShapeSpec Spec(const Vec3& worldScale) const override;
};

}  // namespace qm

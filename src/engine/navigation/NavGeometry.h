#pragma once
// Static geometry for the nav mesh: a box (object transform, `center`, `size`) that is either
// walkable ground (its top is walked on) or an obstacle (its footprint is cut out, with the
// agent radius around it).
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace qm {

class NavGeometry : public Component {
public:
    enum Area { Walkable = 0, Obstacle = 1 };
    Area area = Walkable;
    Vec3 center{0.f};
    Vec3 size{1.f};

    void visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace qm

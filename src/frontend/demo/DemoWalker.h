#pragma once
// Demo scene only: walks its object round a circle, faces the way it goes and runs the body's
// "Run" pose, so the demo shows moving, animated actors before the battle logic exists.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace qm {

class DemoWalker : public Component {
public:
    Vec3 centre{0.f};
    float radius = 4.f;
    float speed = 2.f;  // units per second; negative walks the other way
    float phase = 0.f;  // degrees round the circle at the start

    void visit(FieldVisitor& v) override;
    void OnStart() override;
    void Tick() override;

private:
    float angle_ = 0.f;  // radians
};

}  // namespace qm

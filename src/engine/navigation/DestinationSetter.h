#pragma once
// Keeps the PathFollower on its object heading for `target` each frame. A target that is
// destroyed or inactive leaves the last destination in place.
#include "engine/scene/Component.h"

namespace qm {

class DestinationSetter : public Component {
public:
    Handle<GameObject> target;

    void visit(FieldVisitor& v) override;
    void Tick() override;
};

}  // namespace qm

#pragma once
// Keeps the PathFollower on its object heading for `target` each frame. A target that is
// destroyed or inactive leaves the last destination in place.
#include "engine/scene/Component.h"

namespace qm {

class PathFollower;

class DestinationSetter : public Component {
public:
    Handle<GameObject> target;

    void visit(FieldVisitor& v) override;
    void Tick() override;

private:
    PathFollower* Follower();
    // The object's follower, found once: a crowd's setters tick every frame. A copy made from a
    // template points at the template's, so it is checked to be on this object.
    Handle<PathFollower> follower_;
};

}  // namespace qm

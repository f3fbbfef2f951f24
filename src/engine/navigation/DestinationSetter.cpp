/*
 * Hands the target's position to the follower on every tick, which leaves it to the navigation
 * side to decide when a new path is worth planning.
 */
#include "engine/navigation/DestinationSetter.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/navigation/PathFollower.h"

namespace qm {

QM_REGISTER_COMPONENT(DestinationSetter);

void DestinationSetter::visit(FieldVisitor& v) { v.Ref("target", target); }

void DestinationSetter::Tick() {
    GameObject* t = target.Get();
    if (!t || !t->activeInHierarchy()) return;
    if (PathFollower* f = Follower()) f->SetDestination(t->transform().position());
}

PathFollower* DestinationSetter::Follower() {
    PathFollower* f = follower_.Get();
    // A failed lookup stores null, so it is tried again next tick.
    if (!f || &f->gameObject() != &gameObject()) follower_.Reset(f = GetComponent<PathFollower>());
    return f;
}

}  // namespace qm

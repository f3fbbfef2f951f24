#include "engine/physics/Collider.h"

#include "engine/scene/FieldVisitor.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/World.h"

namespace qm {

void Collider::visit(FieldVisitor& v) {
    v.Field("isTrigger", isTrigger);
    v.Field("center", center);
}

void Collider::OnEnable() { World::Current().GetSystem<PhysicsWorld>().Register(*this); }

void Collider::OnDisable() {
    if (auto* p = World::Current().FindSystem<PhysicsWorld>()) p->Unregister(*this);
}

void Collider::OnDestroy() {
    if (auto* p = World::Current().FindSystem<PhysicsWorld>()) p->Release(*this);
}

PhysicsBody* Collider::attachedBody() const {
    auto* p = World::Current().FindSystem<PhysicsWorld>();
    return p ? p->BodyOf(*this) : nullptr;
}

}  // namespace qm

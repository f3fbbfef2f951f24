/*
 * Carries what the collider shapes share: common fields, size checks for content, and entry to and
 * exit from the physics service. A derived constructor calls SpecReads once to name its shape
 * fields, and its visit calls CheckSize after reading each size.
 */
#include "engine/physics/Collider.h"

#include <cstdio>
#include <string>

#include "engine/scene/FieldVisitor.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/World.h"

namespace qm {

void Collider::visit(FieldVisitor& v) {
    v.Field("isTrigger", isTrigger);
    v.Field("center", center);
}

void Collider::CheckSize(FieldVisitor& v, const char* name, float value, bool zeroAllowed) {
    // NaN fails both comparisons, so it is rejected along with negative sizes.
    if (value > 0.f || (zeroAllowed && value == 0.f)) return;
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    v.Reject(name, std::string(zeroAllowed ? "must be 0 or more" : "must be above 0") + ", got " + text);
}

void Collider::SpecReads(const void* first, const void* end) {
    const auto* self = reinterpret_cast<const char*>(this);
    const auto* at = static_cast<const char*>(first);
    const auto bytes = static_cast<const char*>(end) - at;
    // A block of another length is ignored, which leaves a new collider at 0 bytes, meaning none
    // named. BoxCollider's Vec3 makes 12.
    if (at < self || (bytes != 4 && bytes != 8 && bytes != 12)) return;
    specFieldsAt_ = static_cast<uint16_t>(at - self);
    specFieldsBytes_ = static_cast<uint8_t>(bytes);
}

void Collider::OnEnable() { World::Current().GetSystem<PhysicsWorld>().Register(*this); }

void Collider::OnDisable() {
    if (auto* p = World::Current().FindSystem<PhysicsWorld>()) p->Unregister(*this);
}

void Collider::OnDestroy() {
    if (auto* p = World::Current().FindSystem<PhysicsWorld>()) p->Release(*this);
}

PhysicsBody* Collider::attachedBody() const {
    // Without a physics service there is no body to find, so the answer is null.
    auto* p = World::Current().FindSystem<PhysicsWorld>();
    return p ? p->BodyOf(*this) : nullptr;
}

}  // namespace qm

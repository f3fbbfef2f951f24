#pragma once
// Base of the collider components. A collider joins the physics service while it is enabled and
// its object active (OnEnable) and leaves it in OnDisable, dropping its contacts without events.
// Its size follows the object's world scale; the object's tag and layer apply. Every field may be
// changed at any time: the service compares them before each step. A solid collider
// on the same object as a PhysicsBody is that body's shape (the first such collider); every other
// collider follows its transform.
#include <cstdint>

#include "engine/scene/ServiceSlot.h"
#include "engine/physics/ShapeSpec.h"
#include "engine/scene/Component.h"

namespace qm {

class PhysicsBody;

class Collider : public Component {
public:
    bool isTrigger = false;
    Vec3 center{0.f};  // local offset of the shape, scaled with the object

    void visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The shape's world size for the given world scale, before the service's validation.
    virtual ShapeSpec Spec(const Vec3& worldScale) const = 0;
    // The body this collider is the shape of, if any.
    PhysicsBody* attachedBody() const;

protected:
    // Content refuses a size below 0 (or 0 itself unless zeroAllowed), naming the field. At run
    // time a bad size is logged and clamped by the service instead.
    static void CheckSize(FieldVisitor& v, const char* name, float value, bool zeroAllowed = false);
    // Names the fields Spec reads: one block [first, end) of 4, 8 or 12 bytes inside this
    // collider. The service compares their bits with those Spec last saw and calls it again only
    // when they or the world scale differ; a collider that names none is asked every step.
    void SpecReads(const void* first, const void* end);

private:
    friend class PhysicsWorld;
    ServiceSlot slot_;
    uint16_t specFieldsAt_ = 0;     // offset from the Collider (copies stay right)
    uint8_t specFieldsBytes_ = 0;   // 0: none named
};

}  // namespace qm

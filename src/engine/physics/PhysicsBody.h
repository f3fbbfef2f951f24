#pragma once
// The component whose velocity the physics engine integrates. Dynamic bodies are moved by the
// simulation and pushed by solid contacts; kinematic ones only follow their transform. Either
// kind may be placed directly at any time (a teleport): the service tells that from its own
// write-back by the transform's version. Gravity is off unless `useGravity` is set. The body's
// shape is the first solid collider on its object; without one it is a point that carries its
// triggers. Mass, kind, gravity, drag and locks may be set at any time: the service compares them
// with what Bullet holds before each step. Kinematic bodies that must not walk through walls move
// with PhysicsWorld::MoveAndSlide.
#include "engine/core/Math.h"
#include "engine/scene/ServiceSlot.h"
#include "engine/scene/Component.h"

namespace qm {

class PhysicsBody : public Component {
public:
    float mass = 1.f;
    bool isKinematic = false;
    bool useGravity = false;
    float drag = 0.f;         // fraction of linear velocity lost per second, 0..1
    float angularDrag = 0.05f;
    bool freezeRotationX = false;
    bool freezeRotationY = false;
    bool freezeRotationZ = false;

    void visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // World units per second. Setting a NaN value logs an error and changes nothing.
    const Vec3& velocity() const { return velocity_; }
    void SetVelocity(const Vec3& v);
    // Degrees per second about each world axis.
    const Vec3& angularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(const Vec3& degreesPerSecond);
    // Where the body is now, and a move that the next step resolves against solid contacts.
    Vec3 position() const;
    void MovePosition(const Vec3& p);
    void MoveRotation(const Quat& q);

private:
    friend class PhysicsWorld;
    bool Accept(const Vec3& v, const char* what) const;
    Vec3 velocity_{0.f};
    Vec3 angularVelocity_{0.f};
    bool velocityDirty_ = false;  // set by logic, pushed to Bullet before the next step
    ServiceSlot slot_;
};

}  // namespace qm

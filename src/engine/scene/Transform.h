#pragma once
// Position, rotation and scale of a scene object, local to its parent. World values are derived
// through the parent chain on request (hierarchies in this game are shallow).
#include <cstdint>

#include "engine/core/Math.h"

namespace qm {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const;
    // Parents the owner under `parent` (null: scene root). With worldPositionStays the world pose
    // is kept; otherwise the local values are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);

    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& q);
    void SetLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vec3& degrees);

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    // position(), rotation() and lossyScale() in one call and one walk up the parents, with the
    // same values (for services that read all three each step).
    void GetWorldPose(Vec3& position, Quat& rotation, Vec3& scale) const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    Vec3 eulerAngles() const;
    void SetEulerAngles(const Vec3& degrees);

    Vec3 forward() const;
    Vec3 right() const;
    Vec3 up() const;
    void SetForward(const Vec3& direction);
    void LookAt(const Vec3& worldPoint, const Vec3& up = kUp);
    void Translate(const Vec3& worldOffset) { SetPosition(position() + worldOffset); }

    Mat4 localToWorld() const;
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const;
    Vec3 InverseTransformDirection(const Vec3& world) const;

    // Bumped on every change of the local values; services that mirror transforms (physics)
    // compare it to tell a teleport from their own write-back.
    uint32_t version() const { return version_; }
    // Moved under another parent: the world pose changes though the local values may not.
    // `chainBefore` is the object's PoseVersion before the move; going past it keeps that sum
    // of versions (own and ancestors') growing, so it never comes back to a value a service
    // kept from before the move (two parents' sums can be equal by chance).
    void MarkReparented(uint32_t chainBefore) { version_ += chainBefore + 1u; }

private:
    void WorldRotationAndScale(Quat& rotation, Vec3& scale) const;

    GameObject* owner_;
    Vec3 localPosition_{0.f};
    Quat localRotation_{1.f, 0.f, 0.f, 0.f};
    Vec3 localScale_{1.f};
    uint32_t version_ = 0;
};

}  // namespace qm

/*
 * Stores local values only and derives world values by recursion up the parent chain, where a
 * root's local pose is its world pose. The world setters convert their target into the parent's
 * space and go through the local setters, which bump version_. The parent link itself is held by
 * the owning GameObject.
 */
#include "engine/scene/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/GameObject.h"

namespace qm {

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    owner_->SetParent(parent ? &parent->gameObject() : nullptr, worldPositionStays);
}

void Transform::SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    ++version_;
}
void Transform::SetLocalRotation(const Quat& q) {
    // Normalized on each write, so rounding from repeated products does not build up in the stored
    // rotation.
    localRotation_ = glm::normalize(q);
    ++version_;
}
void Transform::SetLocalScale(const Vec3& s) {
    localScale_ = s;
    ++version_;
}
Vec3 Transform::localEulerAngles() const { return QuatToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }

Vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * localRotation_ : localRotation_;
}

// Multiplies the scales axis by axis and ignores rotations between the levels, so skew from a
// rotated child under an unevenly scaled parent is not represented.
Vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? p->lossyScale() * localScale_ : localScale_;
}

void Transform::GetWorldPose(Vec3& position, Quat& rotation, Vec3& scale) const {
    const Transform* p = parent();
    position = p ? p->TransformPoint(localPosition_) : localPosition_;
    WorldRotationAndScale(rotation, scale);
}

// Composed from the root down, in the order rotation() and lossyScale() compose them.
void Transform::WorldRotationAndScale(Quat& rotation, Vec3& scale) const {
    const Transform* p = parent();
    if (!p) {
        rotation = localRotation_;
        scale = localScale_;
        return;
    }
    p->WorldRotationAndScale(rotation, scale);
    rotation = rotation * localRotation_;
    scale = scale * localScale_;
}

void Transform::SetPosition(const Vec3& p) {
    const Transform* par = parent();
    SetLocalPosition(par ? par->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quat& q) {
    const Transform* par = parent();
    // World rotation is parent times local, so the local one is the parent's inverse times the
    // target.
    SetLocalRotation(par ? glm::inverse(par->rotation()) * q : q);
}

Vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }
void Transform::SetEulerAngles(const Vec3& degrees) { SetRotation(EulerToQuat(degrees)); }

Vec3 Transform::forward() const { return rotation() * kForward; }
Vec3 Transform::right() const { return rotation() * kRight; }
Vec3 Transform::up() const { return rotation() * kUp; }
void Transform::SetForward(const Vec3& direction) { SetRotation(LookRotation(direction)); }
void Transform::LookAt(const Vec3& worldPoint, const Vec3& up) {
    SetRotation(LookRotation(worldPoint - position(), up));
}

Mat4 Transform::localToWorld() const {
    Mat4 local = glm::translate(Mat4(1.f), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1.f), localScale_);
    const Transform* p = parent();
    return p ? p->localToWorld() * local : local;
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    // Scale, then rotation, then position: with position (1,0,0), scale 2 and no rotation, local
    // (3,0,0) becomes (7,0,0).
    const Vec3 inParent = localPosition_ + localRotation_ * (localScale_ * local);
    const Transform* p = parent();
    return p ? p->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint from the root down, so the steps run in reverse at each level: (7,0,0)
// minus (1,0,0), divided by 2, is (3,0,0) again.
Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    const Transform* p = parent();
    const Vec3 inParent = p ? p->InverseTransformPoint(world) : world;
    const Vec3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
    // A zero scale flattens its axis and cannot be undone; such an axis gives 0 instead of
    // infinity or NaN.
    auto safeDiv = [](float a, float b) { return b != 0.f ? a / b : 0.f; };
    return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
            safeDiv(unrotated.z, localScale_.z)};
}

Vec3 Transform::TransformDirection(const Vec3& local) const { return rotation() * local; }
Vec3 Transform::InverseTransformDirection(const Vec3& world) const {
    return glm::inverse(rotation()) * world;
}

}  // namespace qm

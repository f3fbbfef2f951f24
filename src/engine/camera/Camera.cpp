#include "engine/camera/Camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/CameraSystem.h"
#include "engine/camera/Screen.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/World.h"

namespace qm {

QM_REGISTER_COMPONENT(Camera);

void Camera::visit(FieldVisitor& v) {
    v.Field("fieldOfView", fieldOfView);
    v.Field("nearClipPlane", nearClipPlane);
    v.Field("farClipPlane", farClipPlane);
    v.Field("backgroundColor", backgroundColor);
}

void Camera::OnEnable() { World::Current().GetSystem<CameraSystem>().cameras().Add(this); }

void Camera::OnDisable() {
    if (auto* s = World::Current().FindSystem<CameraSystem>()) s->cameras().Remove(this);
}

Camera* Camera::main() {
    World* w = World::CurrentOrNull();
    if (!w) return nullptr;
    auto* s = w->FindSystem<CameraSystem>();
    return s ? s->MainCamera() : nullptr;
}

float Camera::aspect() const { return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()); }

Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    const Mat4 eye = glm::translate(Mat4(1.f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(eye);
}

Mat4 Camera::projectionMatrix() const { return projectionMatrix(aspect()); }

Mat4 Camera::projectionMatrix(float aspectRatio) const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspectRatio, nearClipPlane, farClipPlane);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    const Vec4 view = viewMatrix() * Vec4(world, 1.f);
    const Vec4 clip = projectionMatrix() * view;
    // A point in the eye's plane has no projection; keep it finite rather than infinite.
    const float w = std::fabs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const Vec3 vp = WorldToViewportPoint(world);
    return {vp.x * static_cast<float>(Screen::width()), vp.y * static_cast<float>(Screen::height()), vp.z};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    const float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float nx = screen.x / static_cast<float>(Screen::width()) * 2.f - 1.f;
    const float ny = screen.y / static_cast<float>(Screen::height()) * 2.f - 1.f;
    const Vec3 local{nx * halfHeight * aspect() * screen.z, ny * halfHeight * screen.z, screen.z};
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
    const Vec3 nearPoint = ScreenToWorldPoint({screen, nearClipPlane});
    const Vec3 farPoint = ScreenToWorldPoint({screen, nearClipPlane + 1.f});
    return {nearPoint, Normalized(farPoint - nearPoint)};
}

}  // namespace qm

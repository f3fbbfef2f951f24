/*
 * Turns world points into viewport or screen points and back, using the object's transform and the
 * lens settings. The forward path multiplies by a view and a projection matrix, each kept with the
 * inputs it was made from and rebuilt when they differ. The way back needs no matrix: it works
 * from the field of view and the transform. Enabling adds the camera to the CameraSystem's list,
 * from which main() picks.
 */
#include "engine/camera/Camera.h"

#include <cmath>
#include <cstring>
#include <type_traits>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/CameraSystem.h"
#include "engine/camera/Screen.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/PoseVersion.h"
#include "engine/scene/World.h"

namespace qm {
namespace {
// Bit for bit, so a -0 or a NaN makes its own matrix just as a fresh computation would.
template <class T>
bool SameBits(const T& a, const T& b) {
    static_assert(std::is_trivially_copyable_v<T>);
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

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

Mat4 Camera::viewMatrix() const { return KeptView(); }

// Checks twice: an unchanged pose version answers without reading the transform, and an unchanged
// position and rotation answers without an inverse. The reference is to the kept matrix, so a
// later call may overwrite what it shows.
const Mat4& Camera::KeptView() const {
    const uint32_t pose = PoseVersion(gameObject());
    if (viewKept_ && pose == viewPose_) return view_;
    const Transform& t = transform();
    static_assert(sizeof(ViewKey) == sizeof(Vec3) + sizeof(Quat), "no padding: keys compare bit for bit");
    const ViewKey key{t.position(), t.rotation()};
    // Stored before the key is compared, so a new version with the same pose also lets the next
    // call take the short way.
    viewPose_ = pose;
    if (viewKept_ && SameBits(key, viewKey_)) return view_;
    // Built from position and rotation alone, so the object's own scale does not stretch the view.
    const Mat4 eye = glm::translate(Mat4(1.f), key.position) * glm::mat4_cast(key.rotation);
    viewKey_ = key;
    view_ = glm::inverse(eye);
    viewKept_ = true;
    return view_;
}

Mat4 Camera::projectionMatrix() const { return projectionMatrix(aspect()); }

Mat4 Camera::projectionMatrix(float aspectRatio) const { return KeptProjection(aspectRatio); }

// Keeps one projection only; callers that alternate between aspect ratios rebuild it each time.
const Mat4& Camera::KeptProjection(float aspectRatio) const {
    static_assert(sizeof(ProjectionKey) == 4 * sizeof(float), "no padding: keys compare bit for bit");
    const ProjectionKey key{fieldOfView, aspectRatio, nearClipPlane, farClipPlane};
    if (projectionKept_ && SameBits(key, projectionKey_)) return projection_;
    projectionKey_ = key;
    // Left-handed, with depth -1..1: +z is forward, and clip w equals the view depth that
    // ViewportPoint divides by.
    projection_ = glm::perspectiveLH_NO(glm::radians(fieldOfView), aspectRatio, nearClipPlane, farClipPlane);
    projectionKept_ = true;
    return projection_;
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    return ViewportPoint(world, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

Vec3 Camera::ViewportPoint(const Vec3& world, float width, float height) const {
    const Vec4 view = KeptView() * Vec4(world, 1.f);
    const Vec4 clip = KeptProjection(width / height) * view;
    // A point in the eye's plane has no projection; keep it finite rather than infinite.
    const float w = std::fabs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    // Maps -1..1 to 0..1. With a 90 degree field of view and aspect 1, view point (1, 0, 2) has x
    // / w = 0.5 and lands at x 0.75, y 0.5. z stays the view distance, not the projected depth.
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const float width = static_cast<float>(Screen::width());
    const float height = static_cast<float>(Screen::height());
    const Vec3 vp = ViewportPoint(world, width, height);
    return {vp.x * width, vp.y * height, vp.z};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    // Half the view's height at distance 1, so multiplying by z gives it at that depth. At 60
    // degrees it is about 0.577; the top edge at z 10 is then about 5.77 above the centre.
    const float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float nx = screen.x / static_cast<float>(Screen::width()) * 2.f - 1.f;
    const float ny = screen.y / static_cast<float>(Screen::height()) * 2.f - 1.f;
    const Vec3 local{nx * halfHeight * aspect() * screen.z, ny * halfHeight * screen.z, screen.z};
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
    // Two depths under the same pixel give the line through it. The ray starts on the near plane,
    // and the difference is normalised because away from the centre it is longer than 1.
    const Vec3 nearPoint = ScreenToWorldPoint({screen, nearClipPlane});
    const Vec3 farPoint = ScreenToWorldPoint({screen, nearClipPlane + 1.f});
    return {nearPoint, Normalized(farPoint - nearPoint)};
}

}  // namespace qm

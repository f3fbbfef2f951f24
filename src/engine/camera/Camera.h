#pragma once
// A perspective camera. Its object's transform is the eye: it looks along its forward (+z) with
// its up. Screen points are in pixels of the Screen, x from the left, y from the bottom, z the
// distance in front of the camera along its forward (negative behind it).
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace qm {

struct Ray {
    Vec3 origin{0.f};
    Vec3 direction{0, 0, 1};  // length 1
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
public:
    float fieldOfView = 60.f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    Color backgroundColor{0.16f, 0.18f, 0.22f, 1.f};

    void visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    // The camera tagged "MainCamera", else the first enabled camera; null when there is none.
    static Camera* main();

    float aspect() const;  // of the Screen
    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const;
    Mat4 projectionMatrix(float aspect) const;

    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 WorldToViewportPoint(const Vec3& world) const;  // x, y in 0..1
    // z is the distance in front of the camera.
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    Ray ScreenPointToRay(const Vec2& screen) const;
};

}  // namespace qm

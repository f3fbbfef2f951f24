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

private:
    // The matrices are kept for the pose and settings they were made from (every HP bar asks
    // for the same ones each frame); a change of any input, to the bit, makes them afresh.
    // The projections read the kept ones in place: copying two matrices out per point cost
    // more than the point's own arithmetic.
    const Mat4& KeptView() const;
    const Mat4& KeptProjection(float aspect) const;
    // A viewport point for a screen of the given size in pixels, read once per point.
    Vec3 ViewportPoint(const Vec3& world, float width, float height) const;
    struct ViewKey {
        Vec3 position{0.f};
        Quat rotation{1.f, 0.f, 0.f, 0.f};
    };
    struct ProjectionKey {
        float fieldOfView = 0.f, aspect = 0.f, nearClip = 0.f, farClip = 0.f;
    };
    mutable ViewKey viewKey_;
    mutable Mat4 view_{1.f};
    mutable bool viewKept_ = false;
    // The object's PoseVersion when the key was last read: while it holds, nothing on the way up
    // has changed a local value, so the pose is the key's to the bit without reading it (every
    // HP bar asks each physics step; the camera moves at most once a frame).
    mutable uint32_t viewPose_ = 0;
    mutable ProjectionKey projectionKey_;
    mutable Mat4 projection_{1.f};
    mutable bool projectionKept_ = false;
};

}  // namespace qm

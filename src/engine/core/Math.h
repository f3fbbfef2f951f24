#pragma once
// Vector maths for the whole game. Left-handed, y up, +z forward, angles in degrees at the surface.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace qm {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};

// Rotation that turns +z along `forward` with `up` as near to up as it can be.
// A zero direction gives the identity, as the engines this logic expects do.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);

// Euler angles in degrees, applied z, then x, then y (roll, pitch, yaw).
Quat EulerToQuat(const Vec3& degrees);
Vec3 QuatToEuler(const Quat& q);

float Magnitude(const Vec3& v);
float SqrMagnitude(const Vec3& v);
Vec3 Normalized(const Vec3& v);  // zero stays zero
float Distance(const Vec3& a, const Vec3& b);

}  // namespace qm

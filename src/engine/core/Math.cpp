#include "engine/core/Math.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace qm {

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    const float len = Magnitude(forward);
    if (!(len > 1e-6f)) return Quat(1, 0, 0, 0);
    const Vec3 f = forward / len;
    Vec3 u = up;
    // A forward parallel to up would make the basis degenerate; pick another up.
    if (std::fabs(glm::dot(f, Normalized(u))) > 0.9999f) u = std::fabs(f.y) < 0.9f ? kUp : kForward;
    const Vec3 r = Normalized(glm::cross(u, f));  // left-handed: right = up x forward
    const Vec3 trueUp = glm::cross(f, r);
    glm::mat3 basis(r, trueUp, f);
    return glm::normalize(glm::quat_cast(basis));
}

Quat EulerToQuat(const Vec3& degrees) {
    const Vec3 rad = glm::radians(degrees);
    const Quat qx = glm::angleAxis(rad.x, kRight);
    const Quat qy = glm::angleAxis(rad.y, kUp);
    const Quat qz = glm::angleAxis(rad.z, kForward);
    return qy * qx * qz;
}

Vec3 QuatToEuler(const Quat& q) {
    // Inverse of EulerToQuat (y * x * z order); angles in [0, 360).
    const glm::mat3 m = glm::mat3_cast(q);
    // m = Ry * Rx * Rz; m[2] is the forward column, m[1] the up column.
    const float sx = -m[2][1];
    float x, y, z;
    if (std::fabs(sx) < 0.99999f) {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    Vec3 d = glm::degrees(Vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        d[i] = std::fmod(d[i], 360.f);
        if (d[i] < 0) d[i] += 360.f;
    }
    return d;
}

float Magnitude(const Vec3& v) { return std::sqrt(SqrMagnitude(v)); }
float SqrMagnitude(const Vec3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }
Vec3 Normalized(const Vec3& v) {
    const float len = Magnitude(v);
    return len > 1e-5f ? v / len : Vec3(0);
}
float Distance(const Vec3& a, const Vec3& b) { return Magnitude(a - b); }

}  // namespace qm

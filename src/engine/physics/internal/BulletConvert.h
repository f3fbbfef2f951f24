#pragma once
// Conversions between the engine's maths and Bullet's. Internal to this folder: included by its
// .cpp files only, so no public header brings Bullet in.
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btVector3.h>

#include <cmath>

#include "engine/core/Math.h"

namespace qm {

inline btVector3 Bt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 Qm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion Bt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat Qm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

inline bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace qm

/*
 * Builds a three-point arc and samples it: start height 1 plus height 4 puts the control point at
 * 5, whatever the end's height.
 */
#include "projectiles/BezierArc.h"

#include "core/Util.h"

void BezierArc::Build(Path& path, qm::Vec3 s, qm::Vec3 e, float height) {
    const qm::Vec3 m = s - (s - e) * 0.5f;
    path = {s, qm::Vec3(m.x, s.y + height, m.z), e};
}

qm::Vec3 BezierArc::At(float t, const Path& path) { return Util::bezier2(t, std::span<const qm::Vec3>(path)); }

bool BezierArc::AtEnd(qm::Vec3 p, const Path& path) { return Util::DistanceNoSqrt(p, path[2]) < 1e-10f; }

#pragma once
// The three points of a lobbed flight: start, a control point raised above the start, end.
// Shared by the arcing shots (lobbed shots and shells, the lobbed mine, the sword's return).
#include <array>

#include "engine/core/Math.h"

class BezierArc {
public:
    using Path = std::array<qm::Vec3, 3>;

    // [s, (m.x, s.y + height, m.z), e] with m the midpoint: the control point is raised above
    // the start's height, not the midpoint's, so a shot down a slope still climbs first.
    static void Build(Path& path, qm::Vec3 s, qm::Vec3 e, float height);
    // The point at t (clamped to [0, 1]) of the quadratic curve; t = 1 is exactly the end.
    static qm::Vec3 At(float t, const Path& path);
    // The curve reached its end point (squared distance below 1e-10).
    static bool AtEnd(qm::Vec3 p, const Path& path);
};

#pragma once
// Builds a single-tile Detour nav mesh from boxes with Recast. Walkable boxes give their tops;
// obstacles are rasterised as null area so their footprint (plus the agent radius) is cut out.
#include <memory>
#include <vector>

#include "engine/core/Math.h"

class dtNavMesh;

namespace qm {

class NavMeshSettings;

struct NavBox {
    Mat4 pose;         // local box space (unit half extents) to world
    bool obstacle = false;
};

struct NavMeshDeleter {
    void operator()(dtNavMesh* m) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

class NavMeshBuilder {
public:
    // Null (with the reason logged) when nothing walkable comes out.
    static NavMeshPtr Build(const NavMeshSettings& settings, const std::vector<NavBox>& boxes);
};

}  // namespace qm

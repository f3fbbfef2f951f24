#pragma once
// Builds a single-tile Detour nav mesh: baked from boxes with Recast (walkable boxes give their
// tops; obstacles are rasterised as null area so their footprint, plus the agent radius, is cut
// out), or straight from ready-made convex polygons.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/navigation/NavPolygon.h"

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

// What is wrong with ready-made polygons: `field` is "polygons[3]" or "vertices[7]".
struct NavMeshProblem {
    std::string field;
    std::string message;
};

class NavMeshBuilder {
public:
    // Null (with the reason logged) when nothing walkable comes out.
    static NavMeshPtr Build(const NavMeshSettings& settings, const std::vector<NavBox>& boxes);
    // From convex polygons (see NavPolygons for the rules). Null, with `problem` filled and
    // nothing built, when a polygon is broken or Detour refuses the data.
    static NavMeshPtr FromPolygons(const NavMeshSettings& settings, const std::vector<Vec3>& vertices,
                                   const std::vector<NavPolygon>& polygons, NavMeshProblem& problem);
    // The checks of FromPolygons without the build.
    static bool CheckPolygons(const std::vector<Vec3>& vertices, const std::vector<NavPolygon>& polygons,
                              NavMeshProblem& problem);
};

}  // namespace qm

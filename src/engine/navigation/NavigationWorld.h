#pragma once
// The navigation service: the scene's nav mesh and the crowd of path followers. Steps in the
// physics step (FixedStep, order 150: after the physics ticks and fixed-step tweens, before the
// physics simulation at 200, so bodies see where agents went): rebuilds the mesh if geometry
// changed, re-places agents whose objects logic moved, hands on destinations, steps the crowd
// every second physics step by both steps' time and writes positions back, each object gliding
// half of the crowd's step at each of the two. A frame without a physics step moves no agent;
// at time scale 0 there are none.
#include <memory>
#include <vector>
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/scene/System.h"

namespace qm {

class NavGeometry;
class PathFollower;

class NavigationWorld : public System {
public:
    enum class PathStatus {
        Complete,      // corners run from the start to the end
        Partial,       // the end cannot be reached: corners end at the nearest point that can
        NoNavMesh,     // the scene has no nav mesh
        StartOffMesh,  // no mesh within the placement range of `from`
        EndOffMesh,    // no mesh within the placement range of `to`
    };
    static constexpr int kMaxPathCorners = 256;

    NavigationWorld();
    ~NavigationWorld() override;

    void FixedStep(float step) override;
    // Builds the nav mesh now, from the first active NavPolygons or else from the enabled
    // NavGeometry; false when that gives no mesh (the reason is logged).
    bool Rebuild();
    void MarkDirty();
    bool HasNavMesh() const;
    // The nav mesh's build (a number no other build in the process has), after bringing the mesh
    // up to date as the queries do: an answer a query gave stays good while this stays the same.
    uint64_t MeshVersion();
    // The nearest point of the mesh within `range` of p (horizontally), if any.
    bool SamplePosition(const Vec3& p, float range, Vec3& out);
    // The straight path from `from` to `to` (each snapped on the mesh within the placement
    // range) into `corners`, which is cleared first: the snapped start, each turn, then the end.
    // Empty unless Complete or Partial. At most kMaxPathCorners corners (a longer path is cut and
    // reported Partial). Allocates nothing once `corners` has grown to the paths asked for.
    // `meshVersion`, if given, receives MeshVersion() as the query saw it (whatever the status),
    // so a caller keeping the answer need not bring the mesh up to date a second time.
    PathStatus FindPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners, uint64_t* meshVersion = nullptr);
    // Heap allocations Recast and Detour have made in this process (all their memory goes
    // through a counter).
    static long long DetourAllocations();
    int AgentCount() const;  // followers in the crowd now
    int Capacity() const;    // the crowd's size from NavMeshSettings.maxAgents (0 before a build)
    // Paths planned for followers since the world began: new destinations far from the last one,
    // re-joins and forced re-paths. A destination drifting a little moves the path's end instead.
    long long PathRequestCount() const;
    // Velocities the crowd's avoidance tried in the last physics step, over all agents (what
    // PathFollower::avoidanceQuality buys or saves); 0 in a step the crowd did not steer (it
    // steers every second physics step).
    int VelocitySampleCount() const;

    // Called by the components' hooks.
    void Register(NavGeometry& g);
    void Unregister(NavGeometry& g);
    void Register(PathFollower& f);
    void Unregister(PathFollower& f);
    void Release(PathFollower& f);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace qm

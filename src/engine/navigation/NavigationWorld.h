#pragma once
// The navigation service: the scene's nav mesh and the crowd of path followers. Updates after
// the frame's ticks (Update, order 100): rebuilds the mesh if geometry changed, re-places agents
// whose objects logic moved, hands on destinations, steps the crowd by the scaled frame delta and
// writes positions back.
#include <memory>

#include "engine/core/Math.h"
#include "engine/scene/System.h"

namespace qm {

class NavGeometry;
class PathFollower;

class NavigationWorld : public System {
public:
    NavigationWorld();
    ~NavigationWorld() override;

    void Update(float dt) override;
    // Builds the nav mesh now from the enabled geometry; false when nothing is walkable.
    bool Rebuild();
    void MarkDirty();
    bool HasNavMesh() const;
    // The nearest point of the mesh within `range` of p (horizontally), if any.
    bool SamplePosition(const Vec3& p, float range, Vec3& out);
    int AgentCount() const;  // followers in the crowd now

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

#pragma once
// Build settings of the scene's nav mesh, as content on any scene object (the first active one
// counts; without one the defaults apply). Read at each build.
#include "engine/scene/Component.h"

namespace qm {

class NavMeshSettings : public Component {
public:
    float agentRadius = 0.5f;   // clearance kept from obstacles and edges
    float agentHeight = 2.f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.f; // degrees
    float cellSize = 0.25f;
    float cellHeight = 0.1f;
    // Crowd capacity [Limits: >= 1]. Content below 1 fails to load; a value below 1 set from
    // code is logged at the next build and taken as 1. Followers beyond it stand still, with
    // one error logged per build, and join when others leave.
    int maxAgents = 2000;
    float placementRange = 10.f; // how far off the mesh an agent or destination may be snapped

    void visit(FieldVisitor& v) override;
    void OnEnable() override;
};

}  // namespace qm

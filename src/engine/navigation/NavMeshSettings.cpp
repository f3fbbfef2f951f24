#include "engine/navigation/NavMeshSettings.h"

#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/scene/World.h"

namespace qm {

QM_REGISTER_COMPONENT(NavMeshSettings);

void NavMeshSettings::visit(FieldVisitor& v) {
    v.Field("agentRadius", agentRadius);
    v.Field("agentHeight", agentHeight);
    v.Field("agentMaxClimb", agentMaxClimb);
    v.Field("agentMaxSlope", agentMaxSlope);
    v.Field("cellSize", cellSize);
    v.Field("cellHeight", cellHeight);
    v.Field("maxAgents", maxAgents);
    // A crowd of no one is a content mistake: the file fails like any other bad value.
    if (maxAgents < 1) v.Reject("maxAgents", "the crowd must hold at least 1 agent, got " + std::to_string(maxAgents));
    v.Field("placementRange", placementRange);
}

void NavMeshSettings::OnEnable() { World::Current().GetSystem<NavigationWorld>().MarkDirty(); }

}  // namespace qm

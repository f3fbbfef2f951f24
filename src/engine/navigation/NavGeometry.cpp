/*
 * Enters the box in the navigation world while the component is enabled; entering and leaving both
 * mark the mesh for a rebuild.
 */
#include "engine/navigation/NavGeometry.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/scene/World.h"

namespace qm {

QM_REGISTER_COMPONENT(NavGeometry);

void NavGeometry::visit(FieldVisitor& v) {
    v.Enum("area", area, {"Walkable", "Obstacle"});
    v.Field("center", center);
    v.Field("size", size);
}

void NavGeometry::OnEnable() { World::Current().GetSystem<NavigationWorld>().Register(*this); }

void NavGeometry::OnDisable() {
    // Without a navigation world there is nothing to leave, so none is asked for.
    if (auto* n = World::Current().FindSystem<NavigationWorld>()) n->Unregister(*this);
}

}  // namespace qm

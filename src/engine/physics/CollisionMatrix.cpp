/*
 * Turns the layer rules read from content into a LayerMatrix and hands it to the physics service
 * on enabling; disabling puts a default matrix back.
 */
#include "engine/physics/CollisionMatrix.h"

#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/World.h"

namespace qm {

QM_REGISTER_COMPONENT(CollisionMatrix);

void CollisionMatrix::visit(FieldVisitor& v) {
    v.List("layers", layers);
    uint32_t seen = 0;
    for (const LayerRule& r : layers) {
        // A second rule would compete for the same row, so content may give each layer only one.
        if (seen & LayerMatrix::Bit(r.layer))
            v.Reject("layers", "layer " + std::to_string(r.layer) + " has more than one rule");
        seen |= LayerMatrix::Bit(r.layer);
    }
}

LayerMatrix CollisionMatrix::Build() const {
    LayerMatrix m;
    for (const LayerRule& r : layers) {
        uint32_t row = 0;
        for (int other : r.meets) row |= LayerMatrix::Bit(other);
        // An empty meets list leaves row at 0, so that layer meets nothing.
        m.SetRow(r.layer, row);
    }
    return m;
}

void CollisionMatrix::OnEnable() { World::Current().GetSystem<PhysicsWorld>().SetLayerMatrix(Build()); }

void CollisionMatrix::OnDisable() {
    if (auto* p = World::Current().FindSystem<PhysicsWorld>()) p->SetLayerMatrix(LayerMatrix{});
}

}  // namespace qm

#pragma once
// The scene's layer collision matrix, as content. While enabled it is the physics service's
// matrix (one per world; the last enabled wins); when it is disabled or destroyed every layer
// meets every layer again. Each rule gives the layers its layer meets; a layer without a rule
// meets all. Two layers meet only when each allows the other, so one rule keeps a layer apart:
//   {"type": "CollisionMatrix", "layers": [{"layer": 10, "meets": [9]}]}
// makes shots (layer 10) pair with monsters (layer 9) and nothing else, themselves included.
#include <vector>

#include "engine/physics/LayerMatrix.h"
#include "engine/physics/LayerRule.h"
#include "engine/scene/Component.h"

namespace qm {

class CollisionMatrix : public Component {
public:
    std::vector<LayerRule> layers;

    void visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    // The matrix the rules make; rules with a layer outside 0..31 are skipped.
    LayerMatrix Build() const;
};

}  // namespace qm

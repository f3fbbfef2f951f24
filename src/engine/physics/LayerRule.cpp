/*
 * Reads one matrix row from content and rejects layer numbers outside 0..31, which LayerMatrix
 * would ignore without a word.
 */
#include "engine/physics/LayerRule.h"

#include <algorithm>
#include <string>

#include "engine/scene/FieldVisitor.h"
#include "engine/physics/LayerMatrix.h"

namespace qm {

void LayerRule::visit(FieldVisitor& v) {
    v.Field("layer", layer);
    if (!LayerMatrix::ValidLayer(layer)) v.Reject("layer", "layer " + std::to_string(layer) + " out of range 0..31");
    v.List("meets", meets);
    // An empty list passes: the loop has nothing to reject.
    for (int other : meets)
        if (!LayerMatrix::ValidLayer(other))
            v.Reject("meets", "layer " + std::to_string(other) + " out of range 0..31");
}

}  // namespace qm

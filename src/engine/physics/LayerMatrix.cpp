/*
 * Edits the rows of the layer matrix; a layer outside 0..31 changes nothing.
 */
#include "engine/physics/LayerMatrix.h"

namespace qm {

void LayerMatrix::SetRow(int layer, uint32_t layers) {
    if (ValidLayer(layer)) rows_[static_cast<std::size_t>(layer)] = layers;
}

void LayerMatrix::Set(int a, int b, bool meet) {
    if (!ValidLayer(a) || !ValidLayer(b)) return;
    // With a == b both references are one row, and the second update repeats the first.
    uint32_t& ra = rows_[static_cast<std::size_t>(a)];
    uint32_t& rb = rows_[static_cast<std::size_t>(b)];
    ra = meet ? ra | Bit(b) : ra & ~Bit(b);
    rb = meet ? rb | Bit(a) : rb & ~Bit(a);
}

}  // namespace qm

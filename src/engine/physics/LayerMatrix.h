#pragma once
// Which layers meet: one row of 32 bits per layer. Two layers meet when each row has the
// other's bit, so one row is enough to keep a layer apart from another. Every layer meets every
// layer until told otherwise. Layers outside 0..31 meet nothing here; callers report them.
#include <array>
#include <cstddef>
#include <cstdint>

namespace qm {

class LayerMatrix {
public:
    static constexpr int kLayers = 32;

    static bool ValidLayer(int layer) { return layer >= 0 && layer < kLayers; }
    static uint32_t Bit(int layer) { return ValidLayer(layer) ? 1u << layer : 0u; }

    // The layers `layer` accepts (its broadphase mask).
    uint32_t Row(int layer) const { return ValidLayer(layer) ? rows_[static_cast<std::size_t>(layer)] : 0u; }
    void SetRow(int layer, uint32_t layers);
    bool Meets(int a, int b) const { return (Row(a) & Bit(b)) && (Row(b) & Bit(a)); }
    // Sets both rows' bits, so the pair meets or not whatever the rows held.
    void Set(int a, int b, bool meet);

    bool operator==(const LayerMatrix&) const = default;

private:
    std::array<uint32_t, kLayers> rows_ = AllMeet();
    static constexpr std::array<uint32_t, kLayers> AllMeet() {
        std::array<uint32_t, kLayers> r{};
        r.fill(0xffffffffu);
        return r;
    }
};

}  // namespace qm

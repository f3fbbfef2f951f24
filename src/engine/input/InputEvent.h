#pragma once
// One queued input event. Key names live in the event itself, so queueing never allocates.
#include <array>
#include <cstddef>
#include <string_view>

#include "engine/core/Math.h"

namespace qm {

enum class InputEventKind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp };

struct InputEvent {
    static constexpr size_t kMaxKeyName = 31;

    InputEventKind kind = InputEventKind::PointerMove;
    int pointerId = 0;
    Vec2 position{0.f};  // canvas units
    std::array<char, kMaxKeyName + 1> key{};

    std::string_view Key() const { return key.data(); }
    // Keeps at most kMaxKeyName characters; longer names are cut (no key name is that long).
    void SetKey(std::string_view name);
};

}  // namespace qm

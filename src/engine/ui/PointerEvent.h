#pragma once
#include "engine/core/Math.h"

namespace qm {

// What a pointer handler is told: which pointer, where it is and where its press began
// (canvas units).
struct PointerEvent {
    int pointerId = 0;
    Vec2 position{0.f};
    Vec2 pressPosition{0.f};
};

}  // namespace qm

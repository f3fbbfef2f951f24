#pragma once
// A number that changes whenever an object or any of its ancestors changes its local position,
// rotation or scale (each Transform's version only grows). Services that mirror transforms keep
// the value they last wrote and treat any other value as a move by logic.
#include <cstdint>

#include "engine/scene/GameObject.h"

namespace qm {

inline uint32_t PoseVersion(const GameObject& o) {
    uint32_t v = 0;
    for (const GameObject* g = &o; g; g = g->parent()) v += g->transform().version() + 1u;
    return v;
}

}  // namespace qm

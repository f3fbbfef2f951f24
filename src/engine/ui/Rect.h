#pragma once
// An axis-aligned rectangle in canvas units: origin at the bottom-left, y up.
#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace qm {

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;

    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + w, y + h}; }
    Vec2 Size() const { return {w, h}; }
    Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Maps a widget's own space to the canvas: canvas = offset + scale * local (scales only; UI
// widgets are not rotated).
struct UiMapping {
    Vec2 offset{0.f};
    Vec2 scale{1.f};

    Vec2 Apply(Vec2 p) const { return offset + scale * p; }
    Vec2 Inverse(Vec2 p) const { return (p - offset) / scale; }
    Rect Apply(const Rect& r) const {
        const Vec2 a = Apply(r.Min());
        const Vec2 b = Apply(r.Max());
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
};

}  // namespace qm

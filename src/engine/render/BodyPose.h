#pragma once
// The posed parts of a procedural body: each a shape, a transform local to the body's object and
// a colour. Fixed capacity, so posing hundreds of bodies per frame allocates nothing.
#include <array>

#include "engine/core/Math.h"
#include "engine/render/MeshShape.h"

namespace qm {

struct BodyPart {
    MeshShape shape = MeshShape::Box;
    Mat4 local{1.f};
    Color color{1, 1, 1, 1};
};

struct BodyPose {
    static constexpr int kMaxParts = 16;
    std::array<BodyPart, kMaxParts> parts{};
    int count = 0;
    void Add(MeshShape shape, const Mat4& local, const Color& color) {
        if (count < kMaxParts) parts[static_cast<size_t>(count++)] = {shape, local, color};
    }
};

}  // namespace qm

#pragma once
// Flat quads drawn instanced with a procedural shape per quad: ground sprites, blob shadows and
// camera-facing particles. The shape is computed in the fragment shader, so no textures exist.
#include <array>
#include <optional>

#include "engine/core/Math.h"
#include "frontend/gl/GlShader.h"

namespace qm {

// Values of QuadInstance::shape; the sprite shapes come first, in SpriteShape order.
enum class QuadShape { Disc, Ring, Square, Strip, Arrow, Shadow, Particle };
inline constexpr size_t kQuadShapeCount = 7;

struct QuadInstance {
    Vec3 centre{0.f};
    float shape = 0.f;
    Vec3 axisU{1, 0, 0};  // full width
    float pad0 = 0.f;
    Vec3 axisV{0, 0, 1};  // full length
    float pad1 = 0.f;
    Vec4 color{1.f};
};

class QuadBatch {
public:
    QuadBatch() = default;
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    bool Init();
    // `only`: every quad has that shape, which lets a cheaper program draw them.
    void Draw(const Mat4& viewProjection, const QuadInstance* quads, int count, std::optional<QuadShape> only = {});

private:
    struct Program {
        GlShader shader;
        int viewProjection = -1;
    };
    // First the one that reads each quad's shape, then one per shape.
    std::array<Program, kQuadShapeCount + 1> programs_;
    unsigned vao_ = 0, corners_ = 0, instances_ = 0;
    size_t capacity_ = 0;
};

}  // namespace qm

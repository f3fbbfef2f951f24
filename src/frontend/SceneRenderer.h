#pragma once
// Draws the world's enabled renderers from its main camera: lit procedural meshes instanced per
// shape, pose snapshots, blob shadows, ground sprites, see-through meshes and particles, in that
// order. Per-frame lists keep their storage, so a steady scene allocates nothing here.
#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/MeshShape.h"
#include "frontend/gl/GlShader.h"
#include "frontend/gl/GpuMesh.h"
#include "frontend/gl/QuadBatch.h"

namespace qm {

class World;
class Camera;
class RenderSystem;
class ViewFrustum;

struct RenderStats {
    int drawCalls = 0;
    int meshInstances = 0;
    int triangles = 0;  // of the meshes drawn (quads not counted)
    int culled = 0;     // mesh instances and body parts skipped as wholly off screen
    int quads = 0;
};

class SceneRenderer {
public:
    SceneRenderer() = default;
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Needs a current GL context; false (with the reason logged) when the shaders fail.
    bool Init();
    // Draws into the bound framebuffer of `width` x `height` pixels.
    void Render(World& world, int width, int height);
    const RenderStats& stats() const { return stats_; }

private:
    struct Baked {
        std::weak_ptr<const Mesh> mesh;
        std::unique_ptr<GpuMesh> gpu;
    };
    struct BakedDraw {
        GpuMesh* gpu;
        MeshInstance instance;
        bool transparent;
    };
    void Collect(RenderSystem& rs, const Camera& camera, const ViewFrustum& view);
    void AddInstance(MeshShape shape, MeshDetail detail, const MeshInstance& inst);
    void AddShadow(const Vec3& at, float radius, float alpha);
    GpuMesh& BakedMesh(const std::shared_ptr<const Mesh>& mesh);
    void DrawMeshes(bool transparent, const Mat4& viewProjection, const RenderSystem* rs);

    GlShader lit_;
    int uViewProj_ = -1, uLightDir_ = -1, uLightColor_ = -1, uAmbient_ = -1;
    // Index: shape, plus kMeshShapeCount times the detail level.
    static constexpr size_t kShapeSlots = kMeshDetailCount * kMeshShapeCount;
    std::array<GpuMesh, kShapeSlots> shapes_;
    QuadBatch quads_;
    std::unordered_map<const Mesh*, Baked> baked_;
    int purgeCountdown_ = 0;

    std::array<std::vector<MeshInstance>, kShapeSlots> opaque_, transparent_;
    std::vector<BakedDraw> bakedDraws_;
    std::vector<QuadInstance> shadows_, sprites_, particles_;
    RenderStats stats_;
};

}  // namespace qm

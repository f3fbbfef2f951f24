#pragma once
// Draws a mesh at its object's transform: one of the procedural shapes, or a mesh handed over by
// code (a pose snapshot, possibly baked only when first drawn). Casts a soft blob shadow on the ground unless told not to.
#include <memory>

#include "engine/render/BodyPose.h"
#include "engine/render/ListRoom.h"
#include "engine/render/Material.h"
#include "engine/render/MeshShape.h"
#include "engine/scene/Component.h"

namespace qm {

class MeshRenderer : public Component {
public:
    MeshShape shape = MeshShape::Box;
    Material material;
    bool castShadow = true;
    float shadowRadius = 0.f;  // 0: from the object's scale
    // Overrides `shape` when set; shared so template copies start out showing the same mesh.
    std::shared_ptr<const Mesh> mesh;

    void visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    // Shows a frozen body pose (parts local to this object) through `into`, which becomes `mesh`.
    // The bake waits until the mesh is first asked for: a headless run never draws, so it never
    // pays for one, and the window still sees the pose of this moment.
    void ShowPose(const BodyPose& pose, std::shared_ptr<Mesh> into);
    // The mesh handed over (a waiting pose baked into it first); null when `shape` is drawn.
    const std::shared_ptr<const Mesh>& CustomMesh() const;
    const Mesh& GetMesh() const {
        const auto& custom = CustomMesh();
        return custom ? *custom : PrimitiveMesh(shape);
    }

private:
    // A pose waiting for its bake. A copy keeps a waiting pose too: it shares the mesh, and
    // either bake writes the same triangles.
    struct PendingPose {
        std::unique_ptr<BodyPose> pose;  // kept once made: a ghost slot poses again and again
        std::shared_ptr<Mesh> into;
        bool waiting = false;
        PendingPose() = default;
        PendingPose(const PendingPose& o);
        PendingPose& operator=(const PendingPose&) = delete;
    };
    mutable PendingPose pending_;
    ListRoom<MeshRenderer> room_;
};

}  // namespace qm

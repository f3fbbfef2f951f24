#pragma once
// Draws a mesh at its object's transform: one of the procedural shapes, or a mesh handed over by
// code (a pose snapshot). Casts a soft blob shadow on the ground unless told not to.
#include <memory>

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

    const Mesh& GetMesh() const { return mesh ? *mesh : PrimitiveMesh(shape); }

private:
    ListRoom<MeshRenderer> room_;
};

}  // namespace qm

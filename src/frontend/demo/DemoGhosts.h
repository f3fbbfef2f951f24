#pragma once
// Demo scene only: leaves fading snapshots of a body behind it, as the dodge trail will, to show
// pose snapshots, named material floats and see-through meshes. Ghost objects are made once and
// reused; each keeps its own snapshot mesh.
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace qm {

class Mesh;
class MeshRenderer;
class SkinnedMeshRenderer;

class DemoGhosts : public Component {
public:
    Handle<SkinnedMeshRenderer> body;
    int count = 5;
    float interval = 0.12f;  // seconds between snapshots
    float fadeTime = 0.6f;

    void visit(FieldVisitor& v) override;
    void OnStart() override;
    void Tick() override;

private:
    struct Ghost {
        Handle<MeshRenderer> renderer;
        std::shared_ptr<Mesh> mesh;
        float age = 0.f;
    };
    std::vector<Ghost> ghosts_;
    size_t next_ = 0;
    float sinceLast_ = 0.f;
};

}  // namespace qm

#pragma once
// One ghost of a motion trail: on activation it freezes SkinMesh's current pose and shows it
// through the MeshRenderer on its object (baked into its own mesh, created on first use and then
// reused, when the window first draws it), steps the material float ValueName from 0 by
// ValueDetail every ValueTimeDelay seconds while it stays below 1.1, then deactivates itself and
// is free again. The spawner sets every field before activating.
#include <memory>
#include <string>

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace qm {
class Mesh;
class MeshRenderer;
class SkinnedMeshRenderer;
}  // namespace qm

class MotionTrailRenderer : public qm::Component {
public:
    static constexpr double kFadeEnd = 1.1;

    MotionTrailRenderer() = default;
    // A copy (a new ghost slot) bakes into a mesh of its own.
    MotionTrailRenderer(const MotionTrailRenderer& other);

    qm::Handle<qm::SkinnedMeshRenderer> SkinMesh;
    std::string ValueName;
    float ValueDetail = 0.1f;
    float ValueTimeDelay = 0.1f;
    std::shared_ptr<qm::Mesh> BakedMeshResult;

    void visit(qm::FieldVisitor& v) override;
    void OnEnable() override;

private:
    void Freeze(qm::MeshRenderer& shown);
    qm::Routine Fade();
};

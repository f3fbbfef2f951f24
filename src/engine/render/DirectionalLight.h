#pragma once
// The scene's sun: it shines along its object's forward. Ambient lifts the shadowed sides so
// silhouettes stay readable from the top-down camera.
#include "engine/core/Math.h"
#include "engine/render/ListRoom.h"
#include "engine/scene/Component.h"

namespace qm {

class DirectionalLight : public Component {
public:
    Color color{1.f, 0.97f, 0.9f, 1.f};
    float intensity = 1.f;
    Color ambient{0.38f, 0.4f, 0.46f, 1.f};

    void visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    Vec3 direction() const { return transform().forward(); }

private:
    ListRoom<DirectionalLight> room_;
};

}  // namespace qm

#include "engine/camera/CameraSystem.h"

#include "engine/camera/Camera.h"
#include "engine/camera/FollowCamera.h"

namespace qm {

void CameraSystem::LateUpdate(float dt) {
    // A rig may disable itself or another; walk by index over what is there.
    for (size_t i = 0; i < rigs_.size(); ++i) rigs_.items()[i]->Advance(dt);
}

Camera* CameraSystem::MainCamera() const {
    for (Camera* c : cameras_)
        if (c->gameObject().CompareTag("MainCamera")) return c;
    return cameras_.size() ? cameras_.items().front() : nullptr;
}

}  // namespace qm

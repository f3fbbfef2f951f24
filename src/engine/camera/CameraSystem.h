#pragma once
// Cameras and follow rigs of the world. Rigs move after the late ticks, so they see where their
// targets ended the frame.
#include "engine/render/ComponentList.h"
#include "engine/scene/System.h"

namespace qm {

class Camera;
class FollowCamera;

class CameraSystem : public System {
public:
    CameraSystem() : System(100) {}
    void LateUpdate(float dt) override;

    ComponentList<Camera>& cameras() { return cameras_; }
    ComponentList<FollowCamera>& rigs() { return rigs_; }
    Camera* MainCamera() const;

private:
    ComponentList<Camera> cameras_;
    ComponentList<FollowCamera> rigs_;
};

}  // namespace qm

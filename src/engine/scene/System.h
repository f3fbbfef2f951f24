#pragma once
// An engine service that takes part in the frame (physics, navigation, tweens, animation, input).
// Order within a phase is by `order`, lowest first. Conventions:
//   FixedStep:  100 fixed-step tweens, 150 navigation, 200 physics simulation and contact hooks
//   Update:     200 animation, 300 tweens (scaled), 310 tweens (unscaled)
//   LateUpdate: 100 camera rig
namespace qm {

class GameObject;

class System {
public:
    explicit System(int order = 0) : order_(order) {}
    virtual ~System() = default;
    int order() const { return order_; }

    virtual void FrameBegin() {}             // input
    virtual void FixedStep(float /*step*/) {} // after the components' physics ticks
    virtual void Update(float /*dt*/) {}      // after ticks and routines
    virtual void LateUpdate(float /*dt*/) {}  // after late ticks
    virtual void FrameEnd() {}                // after deferred destruction
    // A scene object is about to be freed (its handles already read empty).
    virtual void OnObjectDestroyed(GameObject& /*object*/) {}

private:
    int order_;
};

}  // namespace qm

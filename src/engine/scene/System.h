#pragma once
// An engine service that takes part in the frame (physics, navigation, tweens, animation, input).
// Order within a phase is by `order`, lowest first. Conventions:
//   FixedStep:  100 fixed-step tweens, 150 navigation, 200 physics simulation and contact hooks
//   Update:     200 animation, 300 tweens (scaled), 310 tweens (unscaled)
//   LateUpdate: 100 camera rig
#include <type_traits>

namespace qm {

class GameObject;

// The hooks a service type overrides, as bits: the frame calls a service only for those.
enum SystemHook : unsigned {
    kFrameBeginHook = 1,
    kFixedStepHook = 2,
    kUpdateHook = 4,
    kLateUpdateHook = 8,
    kFrameEndHook = 16,
    kObjectDestroyedHook = 32,
    kAllSystemHooks = 63
};

class System {
public:
    explicit System(int order = 0) : order_(order) {}
    virtual ~System() = default;
    int order() const { return order_; }
    bool Uses(SystemHook hook) const { return (hooks_ & hook) != 0; }

    virtual void FrameBegin() {}             // input
    virtual void FixedStep(float /*step*/) {} // after the components' physics ticks
    virtual void Update(float /*dt*/) {}      // after ticks and routines
    virtual void LateUpdate(float /*dt*/) {}  // after late ticks
    virtual void FrameEnd() {}                // after deferred destruction
    // A scene object is about to be freed (its handles already read empty).
    virtual void OnObjectDestroyed(GameObject& /*object*/) {}

private:
    friend class World;
    int order_;
    unsigned hooks_ = kAllSystemHooks;  // set by World::AddSystem from the added type
};

// Whether S keeps System's own (empty) hook; an override this code cannot see (private) counts
// as an override, so such a type is still called.
template <class S> constexpr unsigned SystemHooksOverriddenBy() {
    constexpr bool keepsFrameBegin = requires { requires std::is_same_v<decltype(&S::FrameBegin), void (System::*)()>; };
    constexpr bool keepsFixedStep = requires { requires std::is_same_v<decltype(&S::FixedStep), void (System::*)(float)>; };
    constexpr bool keepsUpdate = requires { requires std::is_same_v<decltype(&S::Update), void (System::*)(float)>; };
    constexpr bool keepsLateUpdate = requires { requires std::is_same_v<decltype(&S::LateUpdate), void (System::*)(float)>; };
    constexpr bool keepsFrameEnd = requires { requires std::is_same_v<decltype(&S::FrameEnd), void (System::*)()>; };
    constexpr bool keepsObjectDestroyed =
        requires { requires std::is_same_v<decltype(&S::OnObjectDestroyed), void (System::*)(GameObject&)>; };
    return (keepsFrameBegin ? 0u : kFrameBeginHook) | (keepsFixedStep ? 0u : kFixedStepHook) |
           (keepsUpdate ? 0u : kUpdateHook) | (keepsLateUpdate ? 0u : kLateUpdateHook) |
           (keepsFrameEnd ? 0u : kFrameEndHook) | (keepsObjectDestroyed ? 0u : kObjectDestroyedHook);
}

}  // namespace qm

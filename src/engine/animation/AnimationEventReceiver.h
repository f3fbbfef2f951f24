#pragma once
// Implemented by components that want the animation events of the animator on their own object.
// Events are the names written in the controller ("OnAniEvent_Attack"); each arrives once per
// pass of its clip, in clip order.
#include <string_view>

namespace qm {

class AnimationEventReceiver {
public:
    virtual void OnAnimationEvent(std::string_view name) = 0;

protected:
    ~AnimationEventReceiver() = default;
};

}  // namespace qm

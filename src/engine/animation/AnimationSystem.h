#pragma once
// Advances every enabled animator once per frame (Update, order 200: after ticks and routines,
// before the tweens). Animators enabled during the pass start moving on the next frame.
#include <vector>

#include "engine/scene/System.h"

namespace qm {

class Animator;

class AnimationSystem final : public System {
public:
    AnimationSystem();

    void Update(float dt) override;
    void Add(Animator& animator);
    void Remove(Animator& animator);
    int Count() const { return static_cast<int>(animators_.size()) - holes_; }

private:
    void Compact();

    std::vector<Animator*> animators_;
    int holes_ = 0;
};

}  // namespace qm

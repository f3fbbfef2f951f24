/*
 * Keeps a list of animators and advances them in the order they were added. An animator stores its
 * own slot number, -1 while it is not listed, so removal needs no search and a repeated Add or
 * Remove does nothing.
 */
#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animator.h"

namespace qm {

AnimationSystem::AnimationSystem() : System(200) { animators_.reserve(256); }

void AnimationSystem::Add(Animator& animator) {
    if (animator.systemIndex_ >= 0) return;
    animator.systemIndex_ = static_cast<int>(animators_.size());
    animators_.push_back(&animator);
}

void AnimationSystem::Remove(Animator& animator) {
    if (animator.systemIndex_ < 0) return;
    // A hole rather than an erase: an event handler may switch animators off mid-pass.
    animators_[static_cast<size_t>(animator.systemIndex_)] = nullptr;
    animator.systemIndex_ = -1;
    ++holes_;
}

void AnimationSystem::Update(float dt) {
    // The count is fixed before the pass, so an animator added by an event handler lands beyond it
    // and waits for the next frame.
    const size_t n = animators_.size();
    for (size_t i = 0; i < n; ++i)
        if (Animator* a = animators_[i]) a->Advance(dt);
    if (holes_ > 0) Compact();
}

void AnimationSystem::Compact() {
    size_t kept = 0;
    for (Animator* a : animators_) {
        if (!a) continue;
        // Slots move along with the pointers: [A, hole, B] becomes [A, B] and B's index drops from
        // 2 to 1.
        a->systemIndex_ = static_cast<int>(kept);
        animators_[kept++] = a;
    }
    animators_.resize(kept);
    holes_ = 0;
}

}  // namespace qm

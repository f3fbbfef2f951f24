#pragma once
// A handle to a sequence: tweens and callbacks laid out on one timeline, played, looped,
// restarted and killed as one. Add every step before the sequence first moves (the frame after
// it is made); a step's start value is read when the sequence reaches it.
//
//   Sequence s = Tweens::NewSequence();
//   s.Append(Tweens::Scale(t, up, 0.1f)).Append(Tweens::Scale(t, down, 0.1f));
//   s.InsertCallback(0.f, [] { ... }).SetUpdate(UpdateMode::Unscaled);
#include <functional>

#include "engine/tween/Tween.h"

namespace qm {

class Sequence : public Tween {
public:
    Sequence() = default;
    Sequence(uint32_t index, uint32_t generation) : Tween(index, generation) {}

    // After everything added so far.
    Sequence& Append(const Tween& step);
    // At the same time as the step added last (at the start when empty).
    Sequence& Join(const Tween& step);
    // At `time` seconds into the sequence.
    Sequence& Insert(float time, const Tween& step);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float time, std::function<void()> callback);

private:
    Sequence& Add(float time, const Tween& step);
};

}  // namespace qm

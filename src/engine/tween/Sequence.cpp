/*
 * Turns chained calls on a sequence handle into timed insertions in the tween system's pool, where
 * a step's record is linked under the sequence's. Append and Join work out a time from the
 * sequence's record and pass it to Add, while a callback becomes a zero-length step of its own. On
 * a dead handle the calls change nothing and still return the handle.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/tween/TweenRecord.h"
#include "engine/tween/TweenSystem.h"

namespace qm {

Sequence& Sequence::Add(float time, const Tween& step) {
    TweenRecord* self = Record();
    if (!self) return *this;
    TweenSystem& tweens = *TweenSystem::Find();
    if (!tweens.Get(step.Index(), step.Generation())) {
        Log::Warning("Tween: a killed tween cannot be added to a sequence");
        return *this;
    }
    tweens.Insert(Index(), step.Index(), time);
    return *this;
}

Sequence& Sequence::Append(const Tween& step) {
    const TweenRecord* self = Record();
    return self ? Add(self->duration, step) : *this;
}

Sequence& Sequence::Join(const Tween& step) {
    const TweenRecord* self = Record();
    return self ? Add(self->lastStepAt, step) : *this;
}

Sequence& Sequence::Insert(float time, const Tween& step) { return Add(time, step); }

// Only the duration grows; the gap appears because the next Append starts at the new end. After a
// 0.2 s step, an interval of 0.3 puts it at 0.5.
Sequence& Sequence::AppendInterval(float seconds) {
    if (TweenRecord* self = Record()) {
        if (self->started) Log::Warning("Tween: a sequence takes no new steps once it has started");
        else self->duration += std::max(seconds, 0.f);
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    const TweenRecord* self = Record();
    return self ? InsertCallback(self->duration, std::move(callback)) : *this;
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> callback) {
    if (!Record()) return *this;
    TweenSystem& tweens = *TweenSystem::Find();
    const uint32_t index = tweens.Create(TweenKind::Callback);
    TweenRecord& step = tweens.At(index);
    step.onComplete = std::move(callback);
    // A refused callback is killed at once: Create has already scheduled it, so it would otherwise
    // run as a free-standing tween and fire on its own.
    if (!tweens.Insert(Index(), index, time)) tweens.Kill(index);
    return *this;
}

}  // namespace qm

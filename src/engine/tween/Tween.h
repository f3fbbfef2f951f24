#pragma once
// A handle to a tween (or, through Sequence, a sequence). Cheap to copy; reads as invalid once
// the tween is killed, which by default happens when it completes. A tween kept with
// SetAutoKill(false) stays valid after completion and can be restarted; kill it when done.
//
//   _slidTweener = Tweens::Float(slider, slider.value, 1.f, 0.1f).SetEase(Ease::Linear).SetAutoKill(false);
//   _slidTweener.ChangeValues(slider.value, hp / maxHp);
//   _slidTweener.Restart();
//
// Calls on an invalid handle do nothing. Setters return the handle for chaining.
#include <cstdint>
#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenModes.h"

namespace qm {

struct TweenRecord;

class Tween {
public:
    Tween() = default;
    Tween(uint32_t index, uint32_t generation) : index_(index), generation_(generation) {}

    // The tween exists (not killed).
    bool IsActive() const { return Record() != nullptr; }
    explicit operator bool() const { return IsActive(); }
    bool IsPlaying() const;
    bool IsComplete() const;
    // Seconds into the current loop; one loop's length; loops finished so far.
    float Elapsed() const;
    float Duration() const;
    int CompletedLoops() const;

    Tween& SetEase(Ease ease);
    // count: total plays, -1 forever.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    Tween& SetAutoKill(bool autoKill);
    Tween& SetUpdate(UpdateMode mode);
    // Transform tweens: round written values to whole units.
    Tween& SetSnapping(bool snapping);
    // Runs when the tween first starts moving (its start value is read just before).
    Tween& OnStart(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);

    // New start or end value, duration unchanged; takes effect at the next restart or frame.
    // The value's kind must match the tween's (three floats, one float or a colour).
    Tween& ChangeStartValue(const Vec3& value);
    Tween& ChangeStartValue(float value);
    Tween& ChangeStartValue(const Color& value);
    Tween& ChangeEndValue(const Vec3& value);
    Tween& ChangeEndValue(float value);
    Tween& ChangeEndValue(const Color& value);
    Tween& ChangeValues(const Vec3& start, const Vec3& end);
    Tween& ChangeValues(float start, float end);

    void Play();
    void Pause();
    // Back to the start (shown at once) and playing, even after completion.
    void Restart();
    // Jumps to the end and completes (the completion callback runs).
    void Complete();
    // Stops and forgets the tween; with `complete`, completes it first.
    void Kill(bool complete = false);

    uint32_t Index() const { return index_; }
    uint32_t Generation() const { return generation_; }
    bool operator==(const Tween&) const = default;

protected:
    TweenRecord* Record() const;

private:
    enum class ValueKind { Three, One, Colour };
    Tween& ChangeValue(bool start, ValueKind kind, const Vec4& value);

    uint32_t index_ = 0;
    uint32_t generation_ = 0;  // records start at 1, so a default handle names nothing
};

}  // namespace qm

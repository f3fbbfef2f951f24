#pragma once
// The pooled state of one tween or sequence. Only the tween system and the handles touch it;
// game code holds Tween / Sequence handles, which read as invalid once the record is killed.
#include <cstdint>
#include <functional>

#include "engine/core/Math.h"
#include "engine/scene/Handle.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenCurves.h"
#include "engine/tween/TweenModes.h"

namespace qm {

class GameObject;

enum class TweenKind : uint8_t { Lerp, Punch, Shake, Jump, Callback, Sequence };

// What a tween reads and writes. Transform channels hold three floats (rotations as Euler
// degrees); Float and Color go through the record's getter and setter.
enum class TweenChannel : uint8_t { Position, LocalPosition, LocalScale, Rotation, LocalRotation, Float, Color };

// Fields are laid out hot first: what every step of a running tween or sequence reads sits in
// the record's first cache lines (records are line-aligned), the shake state and callbacks after.
// A battle steps thousands of knock-back sequences per physics step, so each step costs the lines
// it touches.
struct alignas(64) TweenRecord {
    // Identity in the pool; a handle holds (index, generation).
    uint32_t generation = 1;
    bool alive = false;
    uint8_t lists = 0;     // bit per UpdateMode: the record sits in that running list
    TweenKind kind = TweenKind::Lerp;
    TweenChannel channel = TweenChannel::Position;
    uint32_t parent = 0;   // index + 1 of the owning sequence, 0 when free-standing
    uint32_t revision = 0; // bumped by restart and kill, so a callback that does either stops the pass

    uint8_t axes = 7;  // transform channels: bit 0 x, 1 y, 2 z are written
    UpdateMode mode = UpdateMode::Frame;
    LoopType loopType = LoopType::Restart;
    bool autoKill = true;
    bool playing = false;
    bool started = false;    // start value captured, start callback raised
    bool complete = false;
    bool startGiven = false; // start value set by the caller rather than read at start
    bool snapping = false;
    bool fadeOut = true;
    bool hasTarget = false;
    bool done = false;  // as a sequence step: reached its end in the sequence's current pass
    Ease ease = kDefaultEase;

    float duration = 0.f;  // one loop; a sequence's grows as steps are added
    float time = 0.f;  // inside the current loop
    int loops = 1;     // -1: forever
    int loopsDone = 0;

    // Sequences keep their steps as a list threaded through the step records (index + 1, 0 for
    // none), sorted by start time, so a sequence needs no storage of its own. A step killed on
    // its own stays linked (dead) until its sequence goes, so its record is not reused under it.
    uint32_t firstChild = 0;
    uint32_t nextSibling = 0;
    float at = 0.f;        // as a step: its start time inside the sequence
    float position = 0.f;  // as a sequence: last position it was taken to

    // Second line: what showing a tween at a position reads.
    Handle<Object> target;
    GameObject* object = nullptr;  // for transform channels; valid while `target` is
    Vec4 start{0.f};
    Vec4 end{0.f};
    float power = 0.f;  // jump
    int jumps = 1;

    // Read when steps are added or a sequence goes backwards.
    uint32_t lastChild = 0;
    uint32_t prevSibling = 0;
    float lastStepAt = 0.f;  // as a sequence: start of the step added last (where Join puts the next)

    // Punch and shake.
    Vec3 strength{0.f};
    float vibrato = 10.f;
    float elasticity = 1.f;
    float randomness = 90.f;
    uint64_t seed = 0;
    ShakeWalk walk;

    // Value tweens only (Float and Color channels).
    std::function<float()> getFloat;
    std::function<void(float)> setFloat;
    std::function<Color()> getColor;
    std::function<void(const Color&)> setColor;
    // Any kind: on the record's last line together.
    std::function<void()> onComplete;  // for a Callback step: the callback itself
    std::function<void()> onStart;

    // All loops; an endless tween counts one loop.
    float TotalDuration() const { return duration * static_cast<float>(loops < 1 ? 1 : loops); }
    bool TargetLost() const { return hasTarget && !target; }

    // Back to the state of a fresh record, keeping identity and list membership. The punch and
    // shake state and the value callbacks are only ever set for their kinds and channels, so a
    // record of another kind keeps those lines untouched (for a crowd of knock-backs ending each
    // step, the lines a reset walks are lines read from memory).
    void Reset();
    // Reads the channel's current value from the target.
    Vec4 Read() const;
    // Writes the channel (only the axes in `axes` for transform channels).
    void Write(const Vec4& value) const;
    // Shows the tween at `position` seconds into one loop.
    void Apply(float position);
};

}  // namespace qm

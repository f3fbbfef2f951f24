/*
 * Fills in pooled tween records and hands back small handles to them. The builders go through
 * Make, which takes a record from the current world's TweenSystem and sets its channel, end,
 * duration and target; those with more to set look the record up again through Fresh. The stepping
 * itself belongs to the system, and this code keeps no state between calls. Without a current
 * world an error is logged and an empty handle is returned.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenRecord.h"
#include "engine/tween/TweenSystem.h"

namespace qm {
namespace {

// The record behind a tween just made, or null when it could not be made.
TweenRecord* Fresh(const Tween& tween) {
    // Looks the system up with Find, so it neither creates one nor logs a second error after Make
    // has failed. Callers must test the result before writing to it.
    TweenSystem* tweens = TweenSystem::Find();
    return tweens ? tweens->Get(tween.Index(), tween.Generation()) : nullptr;
}

}  // namespace

// The first tween of a world sets up its system here, since Of makes it on first use. Callers turn
// a null result into an empty handle.
TweenSystem* Tweens::System() {
    World* world = World::CurrentOrNull();
    if (!world) {
        Log::Error("Tween: there is no world to run tweens in");
        return nullptr;
    }
    return &TweenSystem::Of(*world);
}

Tween Tweens::Make(TweenKind kind, Object* target, TweenChannel channel, const Vec4& end, float duration) {
    // A duration of -0.5 becomes 0 and the tween is still made, so the caller can chain on the
    // handle as usual.
    if (duration < 0.f) {
        Log::Warning("Tween: a negative duration counts as 0");
        duration = 0.f;
    }
    TweenSystem* system = Tweens::System();
    if (!system) return {};
    TweenSystem& tweens = *system;
    const uint32_t index = tweens.Create(kind);
    // The reference holds while the pool grows: growing moves the pointers to the chunks, not the
    // records. Create has already scheduled the record, so its fields are filled here before the
    // next pass reads them.
    TweenRecord& r = tweens.At(index);
    r.channel = channel;
    r.end = end;
    r.duration = duration;
    // hasTarget tells a tween made without a target from one whose target has since been
    // destroyed.
    if (target) {
        r.hasTarget = true;
        r.target.Reset(target);
    }
    return Tween(index, r.generation);
}

// The tween is aimed at the transform's GameObject, which is also what Kill(const Transform&)
// searches for. The end value is widened to four components with w at 0.
Tween Tweens::MakeTransform(TweenKind kind, Transform& t, TweenChannel channel, const Vec3& end, float duration) {
    GameObject& owner = t.gameObject();
    Tween tween = Make(kind, &owner, channel, Vec4(end, 0.f), duration);
    if (TweenRecord* r = Fresh(tween)) r->object = &owner;
    return tween;
}

Tween Tweens::Move(Transform& t, const Vec3& end, float duration) {
    return MakeTransform(TweenKind::Lerp, t, TweenChannel::Position, end, duration);
}

Tween Tweens::LocalMove(Transform& t, const Vec3& end, float duration) {
    return MakeTransform(TweenKind::Lerp, t, TweenChannel::LocalPosition, end, duration);
}

Tween Tweens::Scale(Transform& t, const Vec3& end, float duration) {
    return MakeTransform(TweenKind::Lerp, t, TweenChannel::LocalScale, end, duration);
}

Tween Tweens::Scale(Transform& t, float end, float duration) { return Scale(t, Vec3(end), duration); }

Tween Tweens::ScaleAxis(Transform& t, int axis, float end, float duration) {
    // Checked before the axis is used as an index and a shift count; -1 or 3 would be out of range
    // for the vector.
    if (axis < 0 || axis > 2) {
        Log::Error("Tween: scale axis must be 0 (x), 1 (y) or 2 (z), not " + std::to_string(axis));
        return {};
    }
    Vec3 v = t.localScale();
    v[axis] = end;
    Tween tween = MakeTransform(TweenKind::Lerp, t, TweenChannel::LocalScale, v, duration);
    // The mask has one bit per axis: x is 1, y is 2, z is 4. The other two components of the end
    // value are just the scale at the time of the call; the mask keeps them from being written.
    if (TweenRecord* r = Fresh(tween)) r->axes = static_cast<uint8_t>(1u << axis);
    return tween;
}

Tween Tweens::Rotate(Transform& t, const Vec3& eulerEnd, float duration) {
    return MakeTransform(TweenKind::Lerp, t, TweenChannel::Rotation, eulerEnd, duration);
}

Tween Tweens::LocalRotate(Transform& t, const Vec3& eulerEnd, float duration) {
    return MakeTransform(TweenKind::Lerp, t, TweenChannel::LocalRotation, eulerEnd, duration);
}

Tween Tweens::MakePunch(Transform& t, TweenChannel channel, const Vec3& punch, float duration, float vibrato,
                         float elasticity) {
    // The end value is zero because a punch returns to rest; the size of the swing travels in
    // strength.
    Tween tween = MakeTransform(TweenKind::Punch, t, channel, Vec3(0.f), duration);
    if (TweenRecord* r = Fresh(tween)) {
        r->strength = punch;
        r->vibrato = vibrato;
        r->elasticity = elasticity;
    }
    return tween;
}

Tween Tweens::PunchPosition(Transform& t, const Vec3& punch, float duration, float vibrato, float elasticity) {
    return MakePunch(t, TweenChannel::LocalPosition, punch, duration, vibrato, elasticity);
}

Tween Tweens::PunchScale(Transform& t, const Vec3& punch, float duration, float vibrato, float elasticity) {
    return MakePunch(t, TweenChannel::LocalScale, punch, duration, vibrato, elasticity);
}

Tween Tweens::PunchRotation(Transform& t, const Vec3& punch, float duration, float vibrato, float elasticity) {
    return MakePunch(t, TweenChannel::LocalRotation, punch, duration, vibrato, elasticity);
}

Tween Tweens::ShakePosition(Transform& t, float duration, const Vec3& strength, float vibrato, float randomness,
                            bool snapping, bool fadeOut) {
    Tween tween = MakeTransform(TweenKind::Shake, t, TweenChannel::LocalPosition, Vec3(0.f), duration);
    if (TweenRecord* r = Fresh(tween)) {
        r->strength = strength;
        r->vibrato = vibrato;
        r->randomness = randomness;
        r->snapping = snapping;
        r->fadeOut = fadeOut;
    }
    return tween;
}

Tween Tweens::ShakePosition(Transform& t, float duration, float strength, float vibrato, float randomness,
                            bool snapping, bool fadeOut) {
    // The Vec3 argument selects the overload above, so this does not call itself. A strength of
    // 0.5 shakes by 0.5 on each axis.
    return ShakePosition(t, duration, Vec3(strength), vibrato, randomness, snapping, fadeOut);
}

Tween Tweens::Jump(Transform& t, const Vec3& end, float power, int jumps, float duration) {
    Tween tween = MakeTransform(TweenKind::Jump, t, TweenChannel::Position, end, duration);
    if (TweenRecord* r = Fresh(tween)) {
        r->power = power;
        // A count of 0 or -3 becomes 1, so the record holds at least one hop.
        r->jumps = std::max(jumps, 1);
    }
    return tween;
}

Tween Tweens::Value(Object& target, float& field, float end, float duration) {
    // Both lambdas copy the address, so they stay usable after this call returns. The field must
    // not move while the tween lives: an element of a vector that may reallocate will not do.
    float* f = &field;
    return Value(&target, [f] { return *f; }, [f](float v) { *f = v; }, end, duration);
}

Tween Tweens::Value(Object& target, Color& field, const Color& end, float duration) {
    Color* f = &field;
    return Value(&target, [f] { return *f; }, [f](const Color& c) { *f = c; }, end, duration);
}

Tween Tweens::Value(Object* target, std::function<float()> get, std::function<void(float)> set, float end,
                    float duration) {
    // Calling an empty std::function throws, and that would happen in a later update, far from the
    // mistake. Refusing before Make means no record has been taken from the pool.
    if (!get || !set) {
        Log::Error("Tween: a value tween needs both a getter and a setter");
        return {};
    }
    Tween tween = Make(TweenKind::Lerp, target, TweenChannel::Float, Vec4(end, 0.f, 0.f, 0.f), duration);
    if (TweenRecord* r = Fresh(tween)) {
        r->getFloat = std::move(get);
        r->setFloat = std::move(set);
    }
    return tween;
}

Tween Tweens::Value(Object* target, std::function<Color()> get, std::function<void(const Color&)> set,
                    const Color& end, float duration) {
    if (!get || !set) {
        Log::Error("Tween: a value tween needs both a getter and a setter");
        return {};
    }
    // The colour's r, g, b, a become x, y, z, w of the end value; the float version uses x alone.
    Tween tween = Make(TweenKind::Lerp, target, TweenChannel::Color, Vec4(end.r, end.g, end.b, end.a), duration);
    if (TweenRecord* r = Fresh(tween)) {
        r->getColor = std::move(get);
        r->setColor = std::move(set);
    }
    return tween;
}

Sequence Tweens::NewSequence() {
    TweenSystem* system = Tweens::System();
    if (!system) return {};
    TweenSystem& tweens = *system;
    // A sequence gets no target of its own; a kill by target finds it through its steps.
    const uint32_t index = tweens.Create(TweenKind::Sequence);
    return Sequence(index, tweens.At(index).generation);
}

int Tweens::Kill(const Object& target, bool complete) {
    // Find rather than Of, so a kill in a world without tweens does not create the system and
    // returns 0.
    TweenSystem* tweens = TweenSystem::Find();
    return tweens ? tweens->KillTweensOf(target, complete) : 0;
}

int Tweens::Kill(const Transform& t, bool complete) { return Kill(t.gameObject(), complete); }

}  // namespace qm

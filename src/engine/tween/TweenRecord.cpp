/*
 * Moves one tween's value between its target and its record. Read fetches the channel's current
 * value as four floats, Apply turns a time inside the loop into eased progress and then a value,
 * and Write puts that on the target. Apply builds on `start`, so that must be read or given before
 * the tween is first shown. Reset readies a killed record for its next use.
 */
#include "engine/tween/TweenRecord.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/tween/TweenCurves.h"

namespace qm {

void TweenRecord::Reset() {
    // These tests need the kind and channel the record had, so they come before both are set back
    // below. Otherwise an old walk or getter would carry over to the next tween.
    if (kind == TweenKind::Punch || kind == TweenKind::Shake) {
        strength = Vec3(0.f);
        vibrato = 10.f;
        elasticity = 1.f;
        randomness = 90.f;
        walk = ShakeWalk{};
    }
    if (channel == TweenChannel::Float || channel == TweenChannel::Color) {
        getFloat = nullptr;
        setFloat = nullptr;
        getColor = nullptr;
        setColor = nullptr;
    }
    parent = 0;
    kind = TweenKind::Lerp;
    channel = TweenChannel::Position;
    axes = 7;
    mode = UpdateMode::Frame;
    loopType = LoopType::Restart;
    ease = kDefaultEase;
    autoKill = true;
    playing = false;
    started = false;
    complete = false;
    startGiven = false;
    snapping = false;
    fadeOut = true;
    hasTarget = false;
    done = false;
    target.Reset();
    object = nullptr;
    start = end = Vec4(0.f);
    duration = time = 0.f;
    loops = 1;
    loopsDone = 0;
    power = 0.f;
    jumps = 1;
    seed = 0;
    // Clearing the callbacks also releases whatever they captured.
    onStart = nullptr;
    onComplete = nullptr;
    firstChild = lastChild = nextSibling = prevSibling = 0;
    at = 0.f;
    position = 0.f;
    lastStepAt = 0.f;
}

Vec4 TweenRecord::Read() const {
    switch (channel) {
    case TweenChannel::Float: return Vec4(getFloat ? getFloat() : 0.f, 0.f, 0.f, 0.f);
    case TweenChannel::Color: {
        const Color c = getColor ? getColor() : Color{};
        return {c.r, c.g, c.b, c.a};
    }
    default: break;
    }
    // Value channels have returned by now, as they need no object. Null is the only bad pointer
    // caught here, so a lost target must be ruled out before the call.
    if (!object) return Vec4(0.f);
    const Transform& t = object->transform();
    switch (channel) {
    case TweenChannel::Position: return Vec4(t.position(), 0.f);
    case TweenChannel::LocalPosition: return Vec4(t.localPosition(), 0.f);
    case TweenChannel::LocalScale: return Vec4(t.localScale(), 0.f);
    case TweenChannel::Rotation: return Vec4(t.eulerAngles(), 0.f);
    case TweenChannel::LocalRotation: return Vec4(t.localEulerAngles(), 0.f);
    default: return Vec4(0.f);
    }
}

void TweenRecord::Write(const Vec4& value) const {
    switch (channel) {
    case TweenChannel::Float:
        if (setFloat) setFloat(value.x);
        return;
    case TweenChannel::Color:
        if (setColor) setColor(Color{value.x, value.y, value.z, value.w});
        return;
    default: break;
    }
    if (!object) return;
    Vec3 v(value);
    // Rounding comes before the masked axes are filled in, so an axis this tween does not drive
    // keeps its exact value.
    if (snapping) v = glm::round(v);
    // The setters take all three axes, so the masked ones are written back as they are now: axes 5
    // drives x and z and leaves y.
    if (axes != 7) {
        const Vec3 now(Read());
        for (int i = 0; i < 3; ++i)
            if (!(axes & (1 << i))) v[i] = now[i];
    }
    Transform& t = object->transform();
    switch (channel) {
    case TweenChannel::Position: t.SetPosition(v); break;
    case TweenChannel::LocalPosition: t.SetLocalPosition(v); break;
    case TweenChannel::LocalScale: t.SetLocalScale(v); break;
    case TweenChannel::Rotation: t.SetEulerAngles(v); break;
    case TweenChannel::LocalRotation: t.SetLocalEulerAngles(v); break;
    default: break;
    }
}

void TweenRecord::Apply(float at) {
    // A zero-length tween counts as finished, which also avoids dividing by zero.
    const float progress = duration > 0.f ? at / duration : 1.f;
    // Linear (every knock-back of a crowd) is the clamp EaseValue starts with: no call for it.
    const float e = ease == Ease::Linear ? std::clamp(progress, 0.f, 1.f) : EaseValue(ease, progress);
    switch (kind) {
    // Not clamped, so an overshooting ease passes the end: from 0 to 10, e of 1.1 shows 11.
    case TweenKind::Lerp: Write(start + (end - start) * e); break;
    // The offset is added to the stored start and not to the current value, so it cannot build up
    // over frames.
    case TweenKind::Punch: Write(start + Vec4(strength * TweenCurves::Punch(e, vibrato, elasticity), 0.f)); break;
    case TweenKind::Shake:
        Write(start + Vec4(TweenCurves::Shake(e, duration, strength, vibrato, randomness, fadeOut, seed, walk), 0.f));
        break;
    case TweenKind::Jump: {
        Vec4 v = start + (end - start) * e;
        // The hop rides on the straight path's y, so a jump between different heights still lands
        // on the end value.
        v.y += TweenCurves::Jump(e, power, jumps);
        Write(v);
        break;
    }
    // Neither shows a value of its own: a callback fires through onComplete, and the system moves
    // a sequence by its steps.
    case TweenKind::Callback:
    case TweenKind::Sequence: break;
    }
}

}  // namespace qm

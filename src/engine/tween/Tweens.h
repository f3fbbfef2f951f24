#pragma once
// Making tweens. Each call returns a tween that starts playing on the next update of its clock
// (per frame in scaled time unless SetUpdate says otherwise), eases with OutQuad unless told,
// and is killed when it completes unless SetAutoKill(false). Start values are read from the
// target when the tween first moves; the target is held by handle, and a tween whose target is
// destroyed stops without touching it.
//
// Transform tweens take the transform; punch and shake work on local values (position, scale,
// rotation in Euler degrees). Value tweens write a plain field of a component (a canvas group's
// alpha, an image's fillAmount, a slider's value) or go through a getter and setter.
#include <cstdint>
#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace qm {

class Object;
class Transform;
class TweenSystem;
enum class TweenKind : uint8_t;
enum class TweenChannel : uint8_t;

class Tweens {
public:
    static Tween Move(Transform& t, const Vec3& end, float duration);
    static Tween LocalMove(Transform& t, const Vec3& end, float duration);
    static Tween Scale(Transform& t, const Vec3& end, float duration);
    static Tween Scale(Transform& t, float end, float duration);
    // One axis of the local scale (0 x, 1 y, 2 z); the other two are left alone.
    static Tween ScaleAxis(Transform& t, int axis, float end, float duration);
    static Tween Rotate(Transform& t, const Vec3& eulerEnd, float duration);
    static Tween LocalRotate(Transform& t, const Vec3& eulerEnd, float duration);

    // Swings by `punch` and back to rest; see TweenCurves::Punch.
    static Tween PunchPosition(Transform& t, const Vec3& punch, float duration, float vibrato = 10.f,
                               float elasticity = 1.f);
    static Tween PunchScale(Transform& t, const Vec3& punch, float duration, float vibrato = 10.f,
                            float elasticity = 1.f);
    static Tween PunchRotation(Transform& t, const Vec3& punch, float duration, float vibrato = 10.f,
                               float elasticity = 1.f);
    // Shakes the local position and comes back to rest; see TweenCurves::Shake.
    static Tween ShakePosition(Transform& t, float duration, const Vec3& strength, float vibrato = 10.f,
                               float randomness = 90.f, bool snapping = false, bool fadeOut = true);
    static Tween ShakePosition(Transform& t, float duration, float strength, float vibrato = 10.f,
                               float randomness = 90.f, bool snapping = false, bool fadeOut = true);
    // Moves the world position to `end` in `jumps` hops of height `power`.
    static Tween Jump(Transform& t, const Vec3& end, float power, int jumps, float duration);

    // `field` must live inside `target` (it is only written while the target exists).
    static Tween Value(Object& target, float& field, float end, float duration);
    static Tween Value(Object& target, Color& field, const Color& end, float duration);
    // Through a getter and setter; `target` (may be null) stops the tween when destroyed.
    static Tween Value(Object* target, std::function<float()> get, std::function<void(float)> set, float end,
                       float duration);
    static Tween Value(Object* target, std::function<Color()> get, std::function<void(const Color&)> set,
                       const Color& end, float duration);

    static Sequence NewSequence();

    // Kills every tween aimed at `target` (sequences holding one included); returns the count.
    static int Kill(const Object& target, bool complete = false);
    static int Kill(const Transform& t, bool complete = false);

private:
    static TweenSystem* System();
    static Tween Make(TweenKind kind, Object* target, TweenChannel channel, const Vec4& end, float duration);
    static Tween MakeTransform(TweenKind kind, Transform& t, TweenChannel channel, const Vec3& end, float duration);
    static Tween MakePunch(Transform& t, TweenChannel channel, const Vec3& punch, float duration, float vibrato,
                           float elasticity);
};

}  // namespace qm

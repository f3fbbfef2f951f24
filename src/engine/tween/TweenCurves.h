#pragma once
// The shapes of punch, shake and jump tweens, as functions of eased progress (0..1).
#include <cstdint>

#include "engine/core/Math.h"

namespace qm {

// Where a shake's walk along its points has got to, so a frame only walks on from there.
struct ShakeWalk {
    uint64_t seed = 0;
    int last = 0;       // highest point walked (0: none)
    Vec3 dir{0.f};      // direction of point `last`
    Vec3 previous{0.f}; // point last − 1
    Vec3 current{0.f};  // point last
};

class TweenCurves {
public:
    // Punch: swings out toward the punch, then back past the start and out again, `vibrato`
    // times, dying away to exactly 0 at the end. Back swings are scaled by `elasticity` (0: never
    // past the start, 1: as far back as out).
    static float Punch(float progress, float vibrato, float elasticity);

    // Shake: an offset that jumps between random points about round(vibrato × duration) times;
    // each new direction turns from the opposite of the last by up to `randomness` degrees.
    // With fadeOut the points shrink toward the end. Starts and ends at zero offset; the same
    // seed gives the same shake. `walk` carries the walk between calls (any fresh one will do).
    static Vec3 Shake(float progress, float duration, const Vec3& strength, float vibrato, float randomness,
                      bool fadeOut, uint64_t seed, ShakeWalk& walk);

    // Jump: height above the straight path, `jumps` parabolic hops of height `power`.
    static float Jump(float progress, float power, int jumps);
};

}  // namespace qm

/*
 * Computes the offsets that punch, shake and jump tweens add to their path, so a tween can be
 * shown at any progress without replaying its frames. Punch and jump are closed formulas. A shake
 * walks a chain of pseudo-random points drawn from its seed and keeps its place in the caller's
 * ShakeWalk. All three are back at zero when progress reaches 1.
 */
#include "engine/tween/TweenCurves.h"

#include <algorithm>
#include <cmath>

namespace qm {
namespace {

constexpr float kPi = 3.14159265358979f;

// A stateless random stream: value n of a seed, so a shake can be evaluated at any point.
uint64_t Mix(uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}
// Keeps the top 24 bits, which a float holds exactly, so the result stays below 1.
float Unit(uint64_t seed, uint64_t n) { return static_cast<float>(Mix(seed ^ Mix(n)) >> 40) / 16777216.f; }

Vec3 RandomDirection(uint64_t seed, uint64_t n) {
    const float z = Unit(seed, n * 2) * 2.f - 1.f;
    const float a = Unit(seed, n * 2 + 1) * 2.f * kPi;
    const float r = std::sqrt(std::max(0.f, 1.f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

}  // namespace

float TweenCurves::Punch(float progress, float vibrato, float elasticity) {
    const float p = std::clamp(progress, 0.f, 1.f);
    // An odd number of half swings makes the last one point outward: vibrato 10 gives 21, of which
    // 10 go back.
    float s = std::sin(kPi * (2.f * std::max(vibrato, 0.f) + 1.f) * p);
    if (s < 0.f) s *= std::clamp(elasticity, 0.f, 1.f);
    return s * (1.f - p);
}

Vec3 TweenCurves::Shake(float progress, float duration, const Vec3& strength, float vibrato, float randomness,
                        bool fadeOut, uint64_t seed, ShakeWalk& walk) {
    // At least two segments, so one point lies between the rest ends: vibrato 10 over 0.5 s gives
    // 5, over 0.1 s gives 1, raised to 2.
    const int points = std::max(2, static_cast<int>(std::lround(vibrato * duration)));
    const float p = std::clamp(progress, 0.f, 1.f) * static_cast<float>(points);
    // At full progress p equals `points`; holding k to the last segment makes f 1, which lands on
    // zero.
    const int k = std::min(static_cast<int>(p), points - 1);
    const float f = p - static_cast<float>(k);
    const float maxTurn = glm::radians(std::clamp(randomness, 0.f, 180.f));

    // Points 0 and `points` are the rest position; the ones between are walked in order, each
    // direction turned from the last. The walk only restarts when the shake goes backwards.
    const int target = std::min(k + 1, points - 1);
    // Only the two latest points are kept, so an earlier segment has to be walked again from the
    // first, as does a new seed.
    if (walk.seed != seed || walk.last > target) walk = ShakeWalk{seed};
    while (walk.last < target) {
        const int i = ++walk.last;
        if (i == 1) {
            walk.dir = RandomDirection(seed, 0);
        } else {
            Vec3 axis = glm::cross(walk.dir, RandomDirection(seed, static_cast<uint64_t>(i)));
            const float len = glm::length(axis);
            // Nearly parallel directions give no usable axis, and dividing by their length would
            // blow up.
            axis = len > 1e-5f ? axis / len : Vec3(0.f, 1.f, 0.f);
            const float turn = (Unit(seed, 1000u + static_cast<uint64_t>(i)) * 2.f - 1.f) * maxTurn;
            walk.dir = glm::angleAxis(turn, axis) * -walk.dir;
        }
        const float fade = fadeOut ? 1.f - static_cast<float>(i) / static_cast<float>(points) : 1.f;
        walk.previous = walk.current;
        walk.current = walk.dir * strength * fade;
    }
    Vec3 from{0.f}, to{0.f};
    if (k + 1 < points) {
        from = k == 0 ? Vec3(0.f) : walk.previous;
        to = walk.current;
    } else {
        from = walk.current;  // the last segment returns to rest
    }
    return from + (to - from) * f;
}

float TweenCurves::Jump(float progress, float power, int jumps) {
    const float p = std::clamp(progress, 0.f, 1.f);
    if (p >= 1.f) return 0.f;
    const float hop = p * static_cast<float>(std::max(jumps, 1));
    const float f = hop - std::floor(hop);
    // 4f(1 - f) peaks at 1 halfway through a hop: with two jumps, progress 0.25 gives f 0.5 and
    // the full power.
    return power * 4.f * f * (1.f - f);
}

}  // namespace qm

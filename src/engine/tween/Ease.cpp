/*
 * Turns linear progress into eased progress and gives each easing a printable name. EaseValue
 * limits its input to 0..1, settles both ends itself, then picks one formula by enum value,
 * leaning on the power and bounce helpers for those families. The Out forms of those two are In
 * forms turned about the centre, 1 - f(1 - t), and the InOut forms join two half-size copies at
 * 0.5. Nothing is stored between calls.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace qm {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;
// The InOut halves are drawn at half height, so the constant is raised to keep the overshoot near
// 10 percent, as in InBack and OutBack.
constexpr float kBackInOut = kBack * 1.525f;

// Four arcs of the same parabola, each shifted along t and raised. Neighbours meet at 1, and the
// low points between them climb through 0.75, 0.9375 and 0.984375.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.f / d) return n * t * t;
    if (t < 2.f / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float InPower(float t, int p) {
    float r = 1.f;
    for (int i = 0; i < p; ++i) r *= t;
    return r;
}
float OutPower(float t, int p) { return 1.f - InPower(1.f - t, p); }
float InOutPower(float t, int p) {
    // Each half runs at double speed and half height: with p = 2, 0.25 gives 0.125 and 0.75 gives
    // 0.875.
    return t < 0.5f ? InPower(2.f * t, p) * 0.5f : 1.f - InPower(2.f - 2.f * t, p) * 0.5f;
}

}  // namespace

float EaseValue(Ease ease, float t) {
    t = std::clamp(t, 0.f, 1.f);
    // Exact ends matter because some formulas miss them: InExpo at 0 would give 2^-10, about
    // 0.001.
    if (t <= 0.f || t >= 1.f) return t;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.f - std::cos(t * kPi * 0.5f);
    case Ease::OutSine: return std::sin(t * kPi * 0.5f);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1.f) * 0.5f;
    case Ease::InQuad: return InPower(t, 2);
    case Ease::OutQuad: return OutPower(t, 2);
    case Ease::InOutQuad: return InOutPower(t, 2);
    case Ease::InCubic: return InPower(t, 3);
    case Ease::OutCubic: return OutPower(t, 3);
    case Ease::InOutCubic: return InOutPower(t, 3);
    case Ease::InQuart: return InPower(t, 4);
    case Ease::OutQuart: return OutPower(t, 4);
    case Ease::InOutQuart: return InOutPower(t, 4);
    case Ease::InQuint: return InPower(t, 5);
    case Ease::OutQuint: return OutPower(t, 5);
    case Ease::InOutQuint: return InOutPower(t, 5);
    case Ease::InExpo: return std::pow(2.f, 10.f * t - 10.f);
    case Ease::OutExpo: return 1.f - std::pow(2.f, -10.f * t);
    case Ease::InOutExpo:
        return t < 0.5f ? std::pow(2.f, 20.f * t - 10.f) * 0.5f : (2.f - std::pow(2.f, -20.f * t + 10.f)) * 0.5f;
    case Ease::InCirc: return 1.f - std::sqrt(1.f - t * t);
    case Ease::OutCirc: return std::sqrt(1.f - (t - 1.f) * (t - 1.f));
    case Ease::InOutCirc:
        return t < 0.5f ? (1.f - std::sqrt(1.f - 4.f * t * t)) * 0.5f
                        : (std::sqrt(1.f - (2.f - 2.f * t) * (2.f - 2.f * t)) + 1.f) * 0.5f;
    // Back and elastic curves leave 0..1, so callers must accept that: InBack at 0.5 is about
    // -0.088.
    case Ease::InBack: return (kBack + 1.f) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
        const float u = t - 1.f;
        return 1.f + (kBack + 1.f) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
        const float u = 2.f * t;
        return t < 0.5f ? u * u * ((kBackInOut + 1.f) * u - kBackInOut) * 0.5f
                        : ((u - 2.f) * (u - 2.f) * ((kBackInOut + 1.f) * (u - 2.f) + kBackInOut) + 2.f) * 0.5f;
    }
    case Ease::InElastic:
        return -std::pow(2.f, 10.f * t - 10.f) * std::sin((t * 10.f - 10.75f) * (2.f * kPi / 3.f));
    case Ease::OutElastic:
        return std::pow(2.f, -10.f * t) * std::sin((t * 10.f - 0.75f) * (2.f * kPi / 3.f)) + 1.f;
    case Ease::InOutElastic: {
        const float k = 2.f * kPi / 4.5f;
        return t < 0.5f ? -(std::pow(2.f, 20.f * t - 10.f) * std::sin((20.f * t - 11.125f) * k)) * 0.5f
                        : std::pow(2.f, -20.f * t + 10.f) * std::sin((20.f * t - 11.125f) * k) * 0.5f + 1.f;
    }
    case Ease::InBounce: return 1.f - OutBounce(1.f - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? (1.f - OutBounce(1.f - 2.f * t)) * 0.5f : (1.f + OutBounce(2.f * t - 1.f)) * 0.5f;
    }
    // A value outside the listed easings behaves as linear.
    return t;
}

std::string_view EaseName(Ease ease) {
    // Indexed by the enum's numeric value, so the order here must match the declaration of Ease.
    static constexpr std::array<std::string_view, 31> kNames = {
        "Linear",   "InSine",    "OutSine",    "InOutSine",    "InQuad",    "OutQuad",    "InOutQuad",
        "InCubic",  "OutCubic",  "InOutCubic", "InQuart",      "OutQuart",  "InOutQuart", "InQuint",
        "OutQuint", "InOutQuint", "InExpo",    "OutExpo",      "InOutExpo", "InCirc",     "OutCirc",
        "InOutCirc", "InBack",   "OutBack",    "InOutBack",    "InElastic", "OutElastic", "InOutElastic",
        "InBounce", "OutBounce", "InOutBounce"};
    const auto i = static_cast<size_t>(ease);
    return i < kNames.size() ? kNames[i] : std::string_view("Unknown");
}

}  // namespace qm

#pragma once
// Easing curves: map a tween's linear progress (0..1) to the progress it shows. The usual
// sine/quad/cubic/quart/quint/expo/circ/back/elastic/bounce families in, out and in-out.
// Tweens start with OutQuad unless told otherwise.
#include <string_view>

namespace qm {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress for linear progress t; t is clamped to 0..1, and every curve gives 0 at 0 and
// 1 at 1 (back and elastic overshoot in between).
float EaseValue(Ease ease, float t);

// The curve's name as written above ("OutCubic"); content and tools use it.
std::string_view EaseName(Ease ease);

}  // namespace qm

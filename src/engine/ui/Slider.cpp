/*
 * Turns the value into a fraction of its range and writes it to the fill's right anchor, from
 * which the layout then sizes the fill.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/ui/RectTransform.h"

namespace qm {

QM_REGISTER_COMPONENT(Slider);

float Slider::Value() const {
    // std::clamp needs its low bound no higher than its high one, so reversed bounds are sorted
    // first.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    return std::clamp(value, lo, hi);
}

float Slider::normalizedValue() const {
    const float span = maxValue - minValue;
    // A reversed range still works: from 10 to 0, value 4 gives (4 - 10) / (0 - 10) = 0.6. Equal
    // bounds give 0 instead of dividing by zero.
    return span == 0.f ? 0.f : (Value() - minValue) / span;
}

void Slider::ApplyFill() const {
    if (RectTransform* fill = fillRect.Get()) fill->anchorMax.x = normalizedValue();
}

void Slider::visit(FieldVisitor& v) {
    v.Field("minValue", minValue);
    v.Field("maxValue", maxValue);
    v.Field("value", value);
    v.Ref("fillRect", fillRect);
}

}  // namespace qm

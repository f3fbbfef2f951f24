#pragma once
// A bar from minValue to maxValue (0..1 by default). `value` is a plain field (tweens drive it
// through a setter callback); reads clamp it. Each layout pass sets the fill rect's right anchor
// to the normalised value, so the fill (usually an image stretched inside the slider) grows from
// the left. Display only: the game never drags its sliders.
#include "engine/scene/Handle.h"
#include "engine/ui/UiComponent.h"

namespace qm {

class RectTransform;

class Slider : public UiComponent {
public:
    Slider() : UiComponent(UiKind::Slider) {}

    float minValue = 0.f;
    float maxValue = 1.f;
    float value = 1.f;
    Handle<RectTransform> fillRect;

    float Value() const;            // clamped to [minValue, maxValue]
    float normalizedValue() const;  // 0..1

    // Called by the layout before the slider's children are placed.
    void ApplyFill() const;

    void visit(FieldVisitor& v) override;
};

}  // namespace qm

#pragma once
// Base of the UI components, tagged with their kind so the per-frame layout finds an object's
// widgets with one cast per component instead of one lookup per widget type.
#include "engine/scene/Component.h"

namespace qm {

enum class UiKind { RectTransform, Canvas, CanvasGroup, Image, Text, Slider, Button, Text3D };

class UiComponent : public Component {
public:
    explicit UiComponent(UiKind kind) : kind_(kind) {}
    UiKind uiKind() const { return kind_; }

private:
    UiKind kind_;
};

}  // namespace qm

#pragma once
// One graphic to draw, in draw order (later items on top), as the last layout resolved it.
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"

namespace qm {

struct UiDrawItem {
    const Graphic* graphic = nullptr;
    Rect rect;            // canvas units, scales applied
    Color color;          // the graphic's colour, times its button's tint; alpha times the groups'
    bool hittable = false;  // a raycast target not under a group that lets the pointer through
    int sortOrder = 0;    // of its canvas

    const Image* image() const {
        return graphic->uiKind() == UiKind::Image ? static_cast<const Image*>(graphic) : nullptr;
    }
    const Text* text() const {
        return graphic->uiKind() == UiKind::Text ? static_cast<const Text*>(graphic) : nullptr;
    }
};

}  // namespace qm

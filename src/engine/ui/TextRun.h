#pragma once
// A stretch of text in one colour. Runs outside any colour tag use the widget's own colour.
#include <string>

#include "engine/core/Math.h"

namespace qm {

struct TextRun {
    std::string text;
    bool hasColor = false;
    Color color;

    // The colour to draw with: the tag's colour (its alpha times the widget's) or the widget's.
    Color Resolve(const Color& widget) const {
        if (!hasColor) return widget;
        return {color.r, color.g, color.b, color.a * widget.a};
    }
};

}  // namespace qm

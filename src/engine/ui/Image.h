#pragma once
// A picture by sprite name (the window maps names to textures; an empty name draws a plain
// rectangle of the colour). Filled images show only a part given by fillAmount (0..1):
//   Horizontal: from the left (fillOrigin 0) or the right (1);
//   Vertical:   from the bottom (0) or the top (1);
//   Radial360:  a sweep about the centre starting at the bottom (0), right (1), top (2) or
//               left (3), clockwise unless fillClockwise is false.
// ImageFill turns that into the polygon to draw.
#include <string>

#include "engine/ui/Graphic.h"

namespace qm {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    Image() : Graphic(UiKind::Image) {}

    std::string sprite;
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 1.f;  // a plain field: tweens and ticks write it directly
    bool fillClockwise = true;

    void visit(FieldVisitor& v) override;
};

}  // namespace qm

#pragma once
// The part of an image's rect to draw, as a polygon in canvas units. Draw it as a triangle fan
// around its first point (for radial fills that is the centre; the shape is star-shaped about it,
// not always convex). A radial sweep is uniform in the rect's own square coordinates, so one
// eighth of a fill from the top ends exactly at a corner, whatever the aspect.
#include <array>

#include "engine/ui/Rect.h"

namespace qm {

class Image;

class ImageFill {
public:
    static constexpr int kMaxPoints = 7;  // centre, start, four corners, end
    using Points = std::array<Vec2, kMaxPoints>;

    // Returns the number of points written (0 for an empty fill).
    static int Polygon(const Image& image, const Rect& rect, Points& out);

private:
    static int Linear(const Image& image, const Rect& rect, Points& out);
    static int Radial(const Image& image, const Rect& rect, Points& out);
};

}  // namespace qm

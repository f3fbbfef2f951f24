/*
 * Turns an image's fill settings into the polygon points to draw within its rect. Polygon settles
 * the full and empty cases, then hands partial fills to Linear, which shrinks the rect, or to
 * Radial, which collects the corners a sweep passes. Radial works in a square from -1 to 1 and
 * stretches to the rect only when placing points.
 */
#include "engine/ui/ImageFill.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Image.h"

namespace qm {
namespace {
constexpr float kTwoPi = 6.28318530718f;

int Corners(const Rect& r, ImageFill::Points& out) {
    out[0] = r.Min();
    out[1] = {r.x + r.w, r.y};
    out[2] = r.Max();
    out[3] = {r.x, r.y + r.h};
    return 4;
}

// A point of the unit square's border in the given direction.
Vec2 OnSquare(Vec2 d) {
    // Dividing by the larger component makes that one exactly 1 or -1, which lands on an edge; d
    // must not be zero.
    const float m = std::max(std::abs(d.x), std::abs(d.y));
    return d / m;
}

Vec2 Rotate(Vec2 v, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

int ImageFill::Polygon(const Image& image, const Rect& rect, Points& out) {
    const float amount = std::clamp(image.fillAmount, 0.f, 1.f);
    if (image.imageType == ImageType::Simple || amount >= 1.f) return Corners(rect, out);
    if (amount <= 0.f) return 0;
    return image.fillMethod == FillMethod::Radial360 ? Radial(image, rect, out) : Linear(image, rect, out);
}

int ImageFill::Linear(const Image& image, const Rect& rect, Points& out) {
    const float amount = std::clamp(image.fillAmount, 0.f, 1.f);
    Rect part = rect;
    const bool fromFar = image.fillOrigin == 1;
    if (image.fillMethod == FillMethod::Horizontal) {
        part.w = rect.w * amount;
        // Keeps the right edge fixed: with width 200 and amount 0.25 the part is 50 wide and
        // starts 150 in.
        if (fromFar) part.x = rect.x + rect.w - part.w;
    } else {
        part.h = rect.h * amount;
        if (fromFar) part.y = rect.y + rect.h - part.h;
    }
    return Corners(part, out);
}

int ImageFill::Radial(const Image& image, const Rect& rect, Points& out) {
    static constexpr Vec2 kStarts[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    const Vec2 start = kStarts[std::clamp(image.fillOrigin, 0, 3)];
    const float sweep = std::clamp(image.fillAmount, 0.f, 1.f) * kTwoPi;
    const float sign = image.fillClockwise ? -1.f : 1.f;  // y up: clockwise turns negative
    const Vec2 centre = rect.Center();
    const Vec2 half = rect.Size() * 0.5f;
    auto place = [&](Vec2 unit) { return centre + unit * half; };

    // The corners' angles from the start, in the sweep's direction.
    static constexpr Vec2 kCorners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    std::array<std::pair<float, Vec2>, 4> corners;
    for (int i = 0; i < 4; ++i) {
        const Vec2 c = kCorners[i];
        // Cross and dot products give the signed angle from the start. From the top (0, 1) to
        // corner (1, 1) they are -1 and 1, so -45 degrees, which the clockwise sign turns into 45.
        float a = std::atan2(start.x * c.y - start.y * c.x, start.x * c.x + start.y * c.y) * sign;
        // Wrapped to a full turn, so that sorting gives the order in which the sweep meets the
        // corners.
        if (a < 0.f) a += kTwoPi;
        corners[i] = {a, c};
    }
    std::sort(corners.begin(), corners.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    int n = 0;
    out[n++] = centre;
    out[n++] = place(start);
    // A corner exactly at the end is the end point itself.
    for (const auto& [angle, corner] : corners)
        if (angle < sweep - 1e-5f) out[n++] = place(corner);
    out[n++] = place(OnSquare(Rotate(start, sign * sweep)));
    return n;
}

}  // namespace qm

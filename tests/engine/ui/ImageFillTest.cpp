/*
 * Runs ImageFill::Polygon over a table of fill settings on one 200x100 rect and checks the corner
 * count, then the corners to within 1e-3. Corners are compared by index, so the right shape listed
 * from another starting corner fails. Partial radial fills start at the centre, follow the rim
 * from the origin side and end where the sweep stops; a full one is the plain four-corner rect
 * with no centre point.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/ImageFill.h"

namespace qm {
namespace {

// One image setup and the corners expected from it, in output order; an empty list means nothing
// is drawn.
struct Case {
    const char* what;
    ImageType type;
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    std::vector<Vec2> points;
};

TEST(ImageFillTest, FilledPartOfTheRect) {
    // Twice as wide as high, so the sweep is seen to stretch with the rect: an eighth clockwise
    // from the top ends at the corner (200, 100), where a true 45 degree ray would leave the top
    // edge at (150, 100).
    const Rect r{0, 0, 200, 100};  // centre (100, 50)
    const Case cases[] = {
        {"simple ignores the amount", ImageType::Simple, FillMethod::Horizontal, 0, true, 0.3f,
         {{0, 0}, {200, 0}, {200, 100}, {0, 100}}},
        {"empty", ImageType::Filled, FillMethod::Radial360, 0, true, 0.f, {}},
        {"full", ImageType::Filled, FillMethod::Radial360, 2, true, 1.f, {{0, 0}, {200, 0}, {200, 100}, {0, 100}}},
        {"left quarter", ImageType::Filled, FillMethod::Horizontal, 0, true, 0.25f,
         {{0, 0}, {50, 0}, {50, 100}, {0, 100}}},
        {"from the right", ImageType::Filled, FillMethod::Horizontal, 1, true, 0.25f,
         {{150, 0}, {200, 0}, {200, 100}, {150, 100}}},
        {"from the top", ImageType::Filled, FillMethod::Vertical, 1, true, 0.5f,
         {{0, 50}, {200, 50}, {200, 100}, {0, 100}}},
        {"radial from the top, an eighth, clockwise", ImageType::Filled, FillMethod::Radial360, 2, true, 0.125f,
         {{100, 50}, {100, 100}, {200, 100}}},
        {"radial from the top, a quarter, clockwise", ImageType::Filled, FillMethod::Radial360, 2, true, 0.25f,
         {{100, 50}, {100, 100}, {200, 100}, {200, 50}}},
        {"radial from the top, a quarter, anticlockwise", ImageType::Filled, FillMethod::Radial360, 2, false, 0.25f,
         {{100, 50}, {100, 100}, {0, 100}, {0, 50}}},
        {"radial from the bottom, three quarters", ImageType::Filled, FillMethod::Radial360, 0, true, 0.75f,
         {{100, 50}, {100, 0}, {0, 0}, {0, 100}, {200, 100}, {200, 50}}},
        // Amounts out of 0..1 draw as the nearest end.
        {"below empty", ImageType::Filled, FillMethod::Horizontal, 0, true, -0.5f, {}},
        {"radial below empty", ImageType::Filled, FillMethod::Radial360, 2, true, -2.f, {}},
        {"above full", ImageType::Filled, FillMethod::Horizontal, 0, true, 1.7f,
         {{0, 0}, {200, 0}, {200, 100}, {0, 100}}},
        {"radial above full", ImageType::Filled, FillMethod::Radial360, 2, true, 3.f,
         {{0, 0}, {200, 0}, {200, 100}, {0, 100}}},
    };
    for (const Case& c : cases) {
        Image image;
        image.imageType = c.type;
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.fillClockwise = c.clockwise;
        image.fillAmount = c.amount;
        ImageFill::Points out;
        const int n = ImageFill::Polygon(image, r, out);
        // Must stop the test on a mismatch, since the loop below indexes the expected points up to
        // n.
        ASSERT_EQ(n, static_cast<int>(c.points.size())) << c.what;
        for (int i = 0; i < n; ++i) {
            EXPECT_NEAR(out[i].x, c.points[i].x, 1e-3f) << c.what << " point " << i;
            EXPECT_NEAR(out[i].y, c.points[i].y, 1e-3f) << c.what << " point " << i;
        }
    }
}

}  // namespace
}  // namespace qm

#include <gtest/gtest.h>

#include "engine/ui/Slider.h"

namespace qm {
namespace {

// `value` is a plain field that tweens write as they like; what the bar shows is kept in range.
TEST(SliderTest, ValuesOutOfRangeShowAsTheNearestEnd) {
    struct Row {
        float min, max, value;
        float shown, normalized;
    };
    const Row rows[] = {
        {0, 1, 0.25f, 0.25f, 0.25f}, {0, 1, -0.5f, 0.f, 0.f},  {0, 1, 1.5f, 1.f, 1.f},
        {0, 10, 12.f, 10.f, 1.f},    {2, 4, 3.f, 3.f, 0.5f},   {2, 4, 0.f, 2.f, 0.f},
        {1, 1, 5.f, 1.f, 0.f},  // no span: empty bar
    };
    for (const Row& r : rows) {
        Slider s;
        s.minValue = r.min;
        s.maxValue = r.max;
        s.value = r.value;
        EXPECT_FLOAT_EQ(s.Value(), r.shown) << r.min << ".." << r.max << " value " << r.value;
        EXPECT_FLOAT_EQ(s.normalizedValue(), r.normalized) << r.min << ".." << r.max << " value " << r.value;
        EXPECT_EQ(s.value, r.value);  // the field itself is left as written
    }
}

}  // namespace
}  // namespace qm

#include <gtest/gtest.h>

#include "engine/render/Material.h"

namespace qm {
namespace {

TEST(MaterialTest, NamedFloatsAreSetAndReadBack) {
    Material m;
    EXPECT_FALSE(m.HasProperty("_Fade"));
    EXPECT_EQ(m.GetFloat("_Fade"), 0.f);
    m.SetFloat("_Fade", 0.3f);
    m.SetFloat("_Glow", 2.f);
    m.SetFloat("_Fade", 0.7f);
    EXPECT_TRUE(m.HasProperty("_Fade"));
    EXPECT_FLOAT_EQ(m.GetFloat("_Fade"), 0.7f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Glow"), 2.f);
    EXPECT_EQ(m.floats.size(), 2u);  // overwriting keeps one entry per name
}

struct FadeCase {
    const char* fadeProperty;
    float alpha, fade, drawn;
};

TEST(MaterialTest, FadePropertyScalesTheDrawnAlpha) {
    const FadeCase cases[] = {
        {"", 1.f, 0.8f, 1.f},             // no fade property: the float is just data
        {"_Fade", 1.f, 0.f, 1.f},
        {"_Fade", 1.f, 0.25f, 0.75f},
        {"_Fade", 0.5f, 0.5f, 0.25f},
        {"_Fade", 1.f, 1.1f, 0.f},        // a trail's last step overshoots 1: clamped
        {"_Other", 1.f, 0.5f, 1.f},       // the fade reads its own name only
    };
    for (const FadeCase& c : cases) {
        Material m;
        m.fadeProperty = c.fadeProperty;
        m.color.a = c.alpha;
        m.SetFloat("_Fade", c.fade);
        EXPECT_NEAR(m.DrawAlpha(), c.drawn, 1e-6f) << c.fadeProperty << " " << c.fade;
    }
}

}  // namespace
}  // namespace qm

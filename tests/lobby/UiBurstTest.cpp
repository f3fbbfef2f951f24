#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/content/ContentLoader.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "lobby/UiBurst.h"
#include "support/TestWorld.h"

namespace qm {
namespace {

// The shop's burst as a copy of its template, switched off and on again halfway as a pooled
// copy would be: each enable plays the whole burst from the centre, and it ends faded.
class UiBurstTest : public test::WorldTest {
protected:
    void SetUp() override {
        const GameObject* original = ContentLoader::Template("EffGold");
        ASSERT_NE(original, nullptr);
        copy = &world.Instantiate(*original);
        burst = copy->GetComponent<UiBurst>();
        ASSERT_NE(burst, nullptr);
        for (const auto& child : copy->children()) pieces.push_back(child->GetComponent<Image>());
        ASSERT_EQ(pieces.size(), static_cast<size_t>(burst->_count)) << "the one piece of the template, copied";
    }
    float Spread() const {
        float nearest = 1e9f;
        for (const Image* p : pieces)
            nearest = std::min(nearest, glm::length(Vec2(p->gameObject().transform().localPosition())));
        return nearest;
    }
    GameObject* copy = nullptr;
    UiBurst* burst = nullptr;
    std::vector<Image*> pieces;
};

TEST_F(UiBurstTest, EachEnablePlaysTheWholeBurstAndItEndsFaded) {
    EXPECT_TRUE(burst->Playing());
    world.RunFrames(24);  // 0.4 s: out on the rings
    EXPECT_GT(Spread(), 0.5f * burst->_radius);
    for (const Image* p : pieces) EXPECT_FALSE(p->raycastTarget) << "a piece never takes a press";

    copy->SetActive(false);
    EXPECT_FALSE(burst->Playing());
    world.RunFrames(6);
    copy->SetActive(true);
    EXPECT_TRUE(burst->Playing());
    EXPECT_EQ(Spread(), 0.f) << "back at the centre";
    for (const Image* p : pieces) {
        EXPECT_EQ(p->gameObject().transform().localScale(), Vec3(0.f));
        EXPECT_EQ(p->color.a, 1.f);
    }
    world.RunFrames(24);
    EXPECT_GT(Spread(), 0.5f * burst->_radius) << "played again";
    EXPECT_TRUE(burst->Playing());
    world.RunFrames(30);  // 0.9 s since the enable
    EXPECT_FALSE(burst->Playing());
    for (const Image* p : pieces) EXPECT_LT(p->color.a, 0.01f);
}

}  // namespace
}  // namespace qm

/*
 * Checks that a resource pool hands out the stored asset itself, not a copy, and that pools of
 * different asset types keep separate instances. Make builds a filled pool, and the tests compare
 * the pointers RentalObject gives.
 */
#include <gtest/gtest.h>

#include "core/SpritePool.h"
#include "core/TexturePool.h"
#include "support/TestWorld.h"

namespace {
using qm::LogLevel;

class ResourcePoolTest : public qm::test::WorldTest {
protected:
    template <class Pool>
    Pool& Make(std::initializer_list<const char*> names) {
        qm::GameObject& holder = world.CreateObject("Pools");
        // The holder stays inactive until `_prefabs` is filled, so the names are in place when
        // switching it on starts the pool.
        holder.SetActive(false);
        Pool& pool = holder.template AddComponent<Pool>();
        for (const char* n : names) pool._prefabs.push_back({n});
        holder.SetActive(true);
        return pool;
    }
};

TEST_F(ResourcePoolTest, EveryCallerGetsTheSameAssetForAName) {
    SpritePool& pool = Make<SpritePool>({"icon_key", "icon_jewel"});
    const Sprite* first = pool.RentalObject("icon_jewel");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, "icon_jewel");
    EXPECT_EQ(ResourcePool<Sprite>::Instance()->RentalObject("icon_jewel"), first);
    EXPECT_NE(pool.RentalObject("icon_key"), first);
}

TEST_F(ResourcePoolTest, DuplicatesKeepTheFirstAndUnknownNamesGiveNone) {
    TexturePool& pool = Make<TexturePool>({"stone", "stone"});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "stone is already in originals."));
    // Comparing with the address of entry 0 shows two things: the second "stone" did not replace
    // the first, and the pool points into `_prefabs`.
    EXPECT_EQ(pool.RentalObject("stone"), &pool._prefabs[0]);
    EXPECT_EQ(pool.RentalObject("sand"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "sand is not existing."));
}

TEST_F(ResourcePoolTest, SpriteAndTexturePoolsAreSeparateSingletons) {
    SpritePool& sprites = Make<SpritePool>({"a"});
    TexturePool& textures = Make<TexturePool>({"b"});
    EXPECT_EQ(SpritePool::Instance(), &sprites);
    EXPECT_EQ(TexturePool::Instance(), &textures);
}

}  // namespace

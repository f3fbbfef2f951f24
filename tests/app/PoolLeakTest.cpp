/*
 * Plays a full chapter with each listed hero and, once the battle is over, compares the scene's
 * objects with the books of the actor, bullet and effect pools. The check runs inside the
 * afterFrame callback, while the battle's world is the current one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/ActorPool.h"
#include "app/BattleSim.h"
#include "core/EffectPool.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "projectiles/BulletPool.h"

namespace {

// Every copy a pool made is either idle in its queue (inactive) or on loan (active): counted over
// the scene's objects by pool key at the end of a whole seeded chapter, for each hero.
template <class Pool>
void ExpectNoLeakedCopy(const Pool& pool, const std::string& what) {
    const qm::World& world = qm::World::Current();
    for (const ObjectInfo& info : pool._prefabInfos) {
        const std::string& key = info._prefab.name;
        int active = 0, inactive = 0;
        world.ForEachObject([&](qm::GameObject& o) {
            // Copies are recognised by name alone, so a copy renamed after it was made would drop
            // out of both counts.
            if (o.name == key) (o.activeSelf() ? active : inactive) += 1;
        });
        int rented = 0;
        for (const auto& copy : pool.RentedObjects()) {
            if (!copy || copy->gameObject().name != key) continue;
            ++rented;
            EXPECT_TRUE(copy->gameObject().activeSelf()) << what << ": " << key << " on loan but inactive";
        }
        // With 5 active copies and 4 on loan, one was left in the scene without its pool knowing.
        EXPECT_EQ(active, rented) << what << ": " << key << " active copies that are not on loan";
        EXPECT_EQ(static_cast<size_t>(inactive), pool.IdleCount(key)) << what << ": " << key << " idle copies not in the queue";
    }
}

class PoolLeakTest : public ::testing::TestWithParam<const char*> {};

TEST_P(PoolLeakTest, AWholeChapterLeavesEveryCopyInItsQueueOrOnLoan) {
    SimOptions options;
    options.hero = GetParam();
    options.seed = 1;
    bool checked = false;
    // Returns true to play on until the battle is over, then checks once and returns false.
    options.afterFrame = [&](bool battleOver) {
        if (!battleOver) return true;
        ExpectNoLeakedCopy(*ActorPool::Instance(), "actors");
        ExpectNoLeakedCopy(*BulletPool::Instance(), "bullets");
        ExpectNoLeakedCopy(*EffectPool::Instance(), "effects");
        checked = true;
        return false;
    };
    std::string error;
    qm::LogCapture quiet;
    ASSERT_TRUE(BattleSim::Run(options, [](const std::string&) {}, error)) << error;
    // Without this flag, a run stopped by the time limit would pass with no pool looked at.
    EXPECT_TRUE(checked) << "the battle did not end within the time limit";
}

INSTANTIATE_TEST_SUITE_P(EveryHero, PoolLeakTest,
                         ::testing::Values("FIREBAT", "SOULMASTER", "BABARIAN", "DARKMAGE", "ICEWIZARD", "BUMBER"));

}  // namespace

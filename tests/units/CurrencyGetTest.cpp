/*
 * Checks the drops that fly to the main hero and raise a key or jewel count on arrival. Three
 * templates feed a pool, a drop is rented and placed, and the world is stepped in 0.01 s frames
 * until the drop switches itself off. That happens both on collection and at the end of its
 * lifetime, so the counts on the director tell the two apart. The hero is looked up through the
 * manager's _currentPlayer, which one test changes in mid-flight.
 */
#include <gtest/gtest.h>

#include "actors/Actor.h"
#include "battle/ActorManager.h"
#include "battle/InGameManager.h"
#include "core/EffectPool.h"
#include "engine/scene/TemplateLibrary.h"
#include "support/TestWorld.h"
#include "units/CurrencyGet.h"

namespace {
using qm::Vec3;

class CurrencyGetTest : public qm::test::WorldTest {
protected:
    void SetUp() override {
        Drop("Drop_Key", CurrenyType::Key, -1.f);
        Drop("Drop_Jewel", CurrenyType::Jewel, -1.f);
        // The one template with a lifetime. The two with -1 do not run out during these tests,
        // even on a flight of 1.9 s.
        Drop("Drop_Brief", CurrenyType::Key, 0.5f);
        qm::GameObject& holder = world.CreateObject("Pools");
        // The pool is filled while its holder is off, so its entries are in place when the holder
        // is switched on.
        holder.SetActive(false);
        pool = &holder.AddComponent<EffectPool>();
        // One instance per template, which is why the lifetime test gets the same object back on
        // its second rental.
        for (const char* name : {"Drop_Key", "Drop_Jewel", "Drop_Brief"})
            pool->_prefabInfos.push_back({qm::TemplateRef{name}, 1});
        holder.SetActive(true);

        // The managers only as registries: switched off so they run no battle of their own.
        qm::GameObject& managers = world.CreateObject("Managers");
        actors = &managers.AddComponent<ActorManager>();
        actors->SetEnabled(false);
        director = &managers.AddComponent<InGameManager>();
        director->SetEnabled(false);

        hero = &world.CreateObject("Hero").AddComponent<Actor>();
        actors->_currentPlayer.Reset(hero);
    }
    void Drop(const char* name, CurrenyType type, float duration) {
        CurrencyGet& drop = world.templates().Create(name).AddComponent<CurrencyGet>();
        drop._type = type;
        drop.duration = duration;
    }
    // As a dying monster drops it: rented (not re-initialised) and placed.
    CurrencyGet* Spawn(const char* name, Vec3 at) {
        // The cast is unchecked: it relies on the name being one of the templates made in SetUp,
        // which carry a CurrencyGet.
        auto* drop = static_cast<CurrencyGet*>(pool->RentalObject(name));
        drop->transform().SetPosition(at);
        return drop;
    }
    // Gives the 1-based frame on which the drop switched off, or -1 if it was still active after
    // maxFrames. Reading the drop afterwards works because it goes back to the pool and is not
    // destroyed.
    int FramesUntilCollected(CurrencyGet* drop, int maxFrames) {
        for (int frame = 1; frame <= maxFrames; ++frame) {
            world.Step(0.01f);
            if (!drop->gameObject().activeSelf()) return frame;
        }
        return -1;
    }
    EffectPool* pool = nullptr;
    ActorManager* actors = nullptr;
    InGameManager* director = nullptr;
    Actor* hero = nullptr;
};

TEST_F(CurrencyGetTest, ADropWithinOneUnitIsCollectedOnItsFirstTick) {
    CurrencyGet* drop = Spawn("Drop_Key", Vec3(0.6f, 0.7f, 0.f));  // 0.92 from the hero
    EXPECT_EQ(FramesUntilCollected(drop, 1), 1);
    EXPECT_EQ(director->_keyCount, 1);
}

TEST_F(CurrencyGetTest, ADropTwentyUnitsAwayArrivesAfterAboutOnePointNineSeconds) {
    // The hero stands off the origin, so a drop that flew to the origin would not pass.
    hero->transform().SetPosition(Vec3(5.f, 0.f, 5.f));
    CurrencyGet* drop = Spawn("Drop_Jewel", Vec3(5.f, 0.f, 25.f));
    const int frames = FramesUntilCollected(drop, 400);
    // The drop covers 19 of the 20 units before it is within collecting distance. In 1.9 s that
    // averages 10 units a second, or 190 frames, with one frame of slack either way.
    EXPECT_GE(frames, 189);
    EXPECT_LE(frames, 191);
    EXPECT_EQ(director->_jewelCount, 1);
    EXPECT_EQ(director->_keyCount, 0);
}

TEST_F(CurrencyGetTest, EachCollectedDropRaisesItsOwnCountByOne) {
    const struct {
        const char* name;
        // The counts are running totals, since the same director serves all four drops in turn.
        int keys, jewels;
    } cases[] = {{"Drop_Key", 1, 0}, {"Drop_Jewel", 1, 1}, {"Drop_Key", 2, 1}, {"Drop_Jewel", 2, 2}};
    for (const auto& c : cases) {
        CurrencyGet* drop = Spawn(c.name, Vec3(3.f, 1.f, 0.f));
        ASSERT_GT(FramesUntilCollected(drop, 100), 0) << c.name;
        EXPECT_EQ(director->_keyCount, c.keys);
        EXPECT_EQ(director->_jewelCount, c.jewels);
    }
}

TEST_F(CurrencyGetTest, AHeroSwapRedirectsTheDropToTheNewMainHero) {
    Actor* other = &world.CreateObject("Other").AddComponent<Actor>();
    other->transform().SetPosition(Vec3(-10.f, 0.f, 0.f));
    CurrencyGet* drop = Spawn("Drop_Key", Vec3(5.f, 0.f, 0.f));
    world.RunFrames(10, 0.01f);  // toward the hero at the origin
    EXPECT_LT(drop->transform().position().x, 5.f);
    actors->_currentPlayer.Reset(other);
    ASSERT_GT(FramesUntilCollected(drop, 300), 0);
    // The drop ends within one unit of the new hero at -10. On the way it crosses the origin,
    // where the old hero still stands, without being collected there.
    EXPECT_LT(drop->transform().position().x, -9.f);
}

TEST_F(CurrencyGetTest, ADropWhoseLifetimeRunsOutFirstGoesBackUncounted) {
    // At 20 units the flight would take about 1.9 s, so the 0.5 s lifetime ends first.
    CurrencyGet* far = Spawn("Drop_Brief", Vec3(0.f, 0.f, 20.f));
    EXPECT_NEAR(FramesUntilCollected(far, 100), 50, 1);  // 0.5 s, give or take float steps
    EXPECT_EQ(director->_keyCount, 0);

    // Reused without Init, its clock is already past the lifetime: it returns on the first
    // tick even beside the hero, and that same tick must not count it.
    CurrencyGet* near = Spawn("Drop_Brief", Vec3(0.5f, 0.f, 0.f));
    EXPECT_EQ(near, far);
    EXPECT_EQ(FramesUntilCollected(near, 1), 1);
    EXPECT_EQ(director->_keyCount, 0);
}

}  // namespace

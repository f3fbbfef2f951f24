#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/EffectPool.h"
#include "engine/scene/TemplateLibrary.h"
#include "support/TestWorld.h"

namespace {
using qm::GameObject;
using qm::LogLevel;

class ObjectPoolTest : public qm::test::WorldTest {
protected:
    // A template served by EffectPool; duration -1 so no copy returns itself during a test.
    GameObject& EffectTemplate(const std::string& name) {
        GameObject& t = world.templates().Create(name);
        t.AddComponent<VfxEffect>().duration = -1.f;
        return t;
    }
    // The pool on an object built inactive and then switched on, as a scene load does.
    EffectPool& Pool(const std::vector<std::pair<std::string, int>>& entries) {
        GameObject& holder = world.CreateObject("Pools");
        holder.SetActive(false);
        EffectPool& pool = holder.AddComponent<EffectPool>();
        for (const auto& [name, count] : entries) pool._prefabInfos.push_back({qm::TemplateRef{name}, count});
        holder.SetActive(true);
        return pool;
    }
    std::vector<GameObject*> Copies(const std::string& name) {
        std::vector<GameObject*> found;
        world.ForEachObject([&](GameObject& o) {
            if (o.name == name && o.GetComponent<VfxEffect>()) found.push_back(&o);
        });
        return found;
    }
};

TEST_F(ObjectPoolTest, PreCreatesInactiveCopiesNamedLikeTheTemplateAndGrowsOnDemand) {
    EffectTemplate("Spark");
    EffectPool& pool = Pool({{"Spark", 3}});
    ASSERT_EQ(EffectPool::Instance(), &pool);

    std::vector<GameObject*> copies = Copies("Spark");
    ASSERT_EQ(copies.size(), 3u);
    for (GameObject* c : copies) {
        EXPECT_FALSE(c->activeSelf());
        EXPECT_EQ(c->parent(), nullptr);
    }

    std::vector<VfxEffect*> rented;
    for (int i = 0; i < 4; ++i) rented.push_back(pool.RentalObject("Spark"));
    for (VfxEffect* e : rented) {
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->gameObject().activeSelf());
    }
    EXPECT_EQ(Copies("Spark").size(), 4u);
    EXPECT_NE(rented[3], rented[0]);
    EXPECT_NE(rented[3], rented[1]);
    EXPECT_NE(rented[3], rented[2]);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(ObjectPoolTest, RentalsHandOutIdleCopiesOldestReturnedFirst) {
    EffectTemplate("Spark");
    EffectPool& pool = Pool({{"Spark", 3}});
    VfxEffect* a = pool.RentalObject("Spark");
    VfxEffect* b = pool.RentalObject("Spark");
    VfxEffect* c = pool.RentalObject("Spark");
    pool.ReturnObject(b);
    pool.ReturnObject(c);
    pool.ReturnObject(a);
    EXPECT_FALSE(b->gameObject().activeSelf());
    EXPECT_EQ(pool.RentalObject("Spark"), b);
    EXPECT_EQ(pool.RentalObject("Spark"), c);
    EXPECT_EQ(pool.RentalObject("Spark"), a);
    EXPECT_EQ(Copies("Spark").size(), 3u);
}

TEST_F(ObjectPoolTest, PeekOnAnEmptyQueueMakesTheCopyTheNextRentalHandsOut) {
    EffectTemplate("Spark");
    EffectPool& pool = Pool({{"Spark", 1}});
    pool.RentalObject("Spark");
    VfxEffect* peeked = pool.Peek("Spark");
    ASSERT_NE(peeked, nullptr);
    EXPECT_TRUE(peeked->gameObject().activeSelf());  // queued as created, not deactivated
    EXPECT_EQ(pool.Peek("Spark"), peeked);           // peeking does not take it
    EXPECT_EQ(Copies("Spark").size(), 2u);
    EXPECT_EQ(pool.RentalObject("Spark"), peeked);
    EXPECT_EQ(Copies("Spark").size(), 2u);
}

TEST_F(ObjectPoolTest, AfterForceReturnAllALaterReturnChangesNothing) {
    EffectTemplate("Spark");
    EffectTemplate("Smoke");
    EffectPool& pool = Pool({{"Spark", 2}, {"Smoke", 1}});
    VfxEffect* s1 = pool.RentalObject("Spark");
    VfxEffect* s2 = pool.RentalObject("Spark");
    VfxEffect* k = pool.RentalObject("Smoke");
    pool.ForceReturnAllObjects();
    for (VfxEffect* e : {s1, s2, k}) EXPECT_FALSE(e->gameObject().activeSelf());

    pool.ReturnObject(s1);  // already idle: no second queue entry, nothing destroyed
    world.Step(1.f / 60.f);
    EXPECT_TRUE(s1->IsAlive());
    EXPECT_EQ(log.Lines().size(), 0u);
    VfxEffect* r1 = pool.RentalObject("Spark");
    VfxEffect* r2 = pool.RentalObject("Spark");
    VfxEffect* r3 = pool.RentalObject("Spark");
    EXPECT_EQ(r1, s1);
    EXPECT_EQ(r2, s2);
    EXPECT_NE(r3, s1);  // a duplicate entry would hand s1 out twice
    EXPECT_EQ(pool.RentalObject("Smoke"), k);
}

TEST_F(ObjectPoolTest, UnknownNamesAndDoubleRegistrationsAreReported) {
    EffectTemplate("Spark");
    EffectPool& pool = Pool({{"Spark", 2}, {"Spark", 5}});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Spark is already in originals."));
    EXPECT_EQ(Copies("Spark").size(), 2u);  // the first registration stays

    EXPECT_EQ(pool.RentalObject("Ghost"), nullptr);
    EXPECT_EQ(pool.Peek("Ghost"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Ghost is not existing."));
}

TEST_F(ObjectPoolTest, ATemplateWithoutTheElementComponentIsAnInvalidPrefab) {
    world.templates().Create("Bare");
    EffectPool& pool = Pool({{"Bare", 2}});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Bare is invalid prefab."));
    EXPECT_EQ(pool.RentalObject("Bare"), nullptr);
    int bare = 0;
    world.ForEachObject([&](GameObject& o) { bare += o.name == "Bare"; });
    EXPECT_EQ(bare, 0);
}

TEST_F(ObjectPoolTest, ReturningAnObjectOfAnUnknownNameDestroysItAtOnce) {
    EffectTemplate("Spark");
    EffectPool& pool = Pool({{"Spark", 1}});
    VfxEffect* rented = pool.RentalObject("Spark");
    rented->gameObject().name = "Renamed";  // renaming breaks the way back
    qm::Handle<VfxEffect> handle(rented);
    pool.ReturnObject(rented);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Renamed is not existing."));
    EXPECT_FALSE(handle);
}

TEST_F(ObjectPoolTest, ReturningAnObjectThePoolNeverLentDestroysItAtTheEndOfTheFrame) {
    EffectTemplate("Spark");
    EffectPool& pool = Pool({{"Spark", 1}});
    GameObject& stranger = world.CreateObject("Spark");
    qm::Handle<VfxEffect> handle(&stranger.AddComponent<VfxEffect>());
    pool.ReturnObject(handle.Get());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "The game object is not managed by ObjectPool. name : Spark"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_TRUE(handle);  // still there until the frame ends
    EXPECT_FALSE(stranger.activeSelf());
    world.Step(1.f / 60.f);
    EXPECT_FALSE(handle);
    EXPECT_NE(pool.RentalObject("Spark"), nullptr);
}

TEST_F(ObjectPoolTest, PrewarmAddsIdleCopiesThatLaterPeaksRentWithoutMakingMore) {
    EffectTemplate("Spark");
    EffectPool& pool = Pool({{"Spark", 1}});
    VfxEffect* first = pool.RentalObject("Spark");
    VfxEffect* second = pool.RentalObject("Spark");  // the queue ran dry: one more copy
    ASSERT_EQ(pool.CopyCount("Spark"), 2u);

    pool.Prewarm("Spark", 3);
    EXPECT_EQ(pool.CopyCount("Spark"), 5u);
    EXPECT_EQ(pool.IdleCount("Spark"), 3u);
    EXPECT_EQ(Copies("Spark").size(), 5u);
    int activeCopies = 0;
    for (GameObject* c : Copies("Spark")) activeCopies += c->activeSelf() ? 1 : 0;
    EXPECT_EQ(activeCopies, 2);  // only the two on loan

    // The loan peak rises to five: every rental is served from the queue.
    for (int i = 0; i < 3; ++i) ASSERT_NE(pool.RentalObject("Spark"), nullptr);
    EXPECT_EQ(Copies("Spark").size(), 5u);
    EXPECT_EQ(pool.IdleCount("Spark"), 0u);
    pool.ReturnObject(second);
    pool.ReturnObject(first);
    EXPECT_EQ(pool.RentalObject("Spark"), second);  // the queue order holds as before

    pool.Prewarm("Ember", 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Ember is not existing."));
    EXPECT_EQ(pool.CopyCount("Ember"), 0u);
    EXPECT_EQ(pool.Names(), std::vector<std::string_view>{"Spark"});
}

// Returns in any order, around a copy destroyed behind the pool's back whose object slot a newer
// copy takes: each return files the right copy, the rest stay on loan, a second return is ignored.
TEST_F(ObjectPoolTest, ReturnsInAnyOrderKeepEveryOtherLoanAndItsWayBack) {
    EffectTemplate("Spark");
    EffectTemplate("Smoke");
    EffectPool& pool = Pool({{"Spark", 6}, {"Smoke", 2}});
    std::vector<VfxEffect*> sparks;
    for (int i = 0; i < 6; ++i) sparks.push_back(pool.RentalObject("Spark"));
    VfxEffect* smoke = pool.RentalObject("Smoke");

    // Destroyed while on loan: its entry stays, empty, and a copy made after takes its object slot.
    const uint32_t deadSlot = sparks[2]->Slot();
    qm::DestroyImmediate(&sparks[2]->gameObject());
    world.Step(1.f / 60.f);  // its memory, and with it the slot, goes at the end of the frame
    pool.Prewarm("Spark", 3);
    VfxEffect* late = nullptr;
    while (pool.IdleCount("Spark") > 0) {
        VfxEffect* copy = pool.RentalObject("Spark");
        (copy->Slot() == deadSlot ? late : sparks.emplace_back()) = copy;
    }
    ASSERT_NE(late, nullptr);

    const auto onLoan = [&](const VfxEffect* e) {
        int n = 0;
        for (const auto& h : pool.RentedObjects()) n += h.Get() == e;
        return n;
    };
    // The copy in the dead copy's slot goes back last, after the dead entry has been moved.
    const std::vector<VfxEffect*> order{sparks[4], smoke,     sparks[0], sparks[6], sparks[5],
                                        sparks[1], sparks[7], sparks[3], late};
    size_t idleSparks = pool.IdleCount("Spark");
    for (size_t i = 0; i < order.size(); ++i) {
        VfxEffect* e = order[i];
        ASSERT_EQ(onLoan(e), 1) << "return " << i;
        pool.ReturnObject(e);
        EXPECT_FALSE(e->gameObject().activeSelf()) << "return " << i;
        EXPECT_EQ(onLoan(e), 0) << "return " << i;
        if (e != smoke) {
            EXPECT_EQ(pool.IdleCount("Spark"), ++idleSparks) << "return " << i;
        }
        for (size_t j = i + 1; j < order.size(); ++j) {
            EXPECT_EQ(onLoan(order[j]), 1) << "return " << i << " lost loan " << j;
            EXPECT_TRUE(order[j]->gameObject().activeSelf()) << "return " << i << " loan " << j;
        }
        pool.ReturnObject(e);  // a second return of an idle copy changes nothing
    }
    EXPECT_EQ(pool.IdleCount("Smoke"), 2u);
    EXPECT_EQ(pool.RentedObjects().size(), 1u);  // the destroyed copy's empty entry
    EXPECT_FALSE(log.Contains(LogLevel::Info, "not managed by ObjectPool"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    for (VfxEffect* e : order) EXPECT_TRUE(e->IsAlive());

    // The queue holds them in the order they came back.
    std::vector<VfxEffect*> rentedAgain;
    while (pool.IdleCount("Spark") > 0) rentedAgain.push_back(pool.RentalObject("Spark"));
    EXPECT_EQ(rentedAgain,
              (std::vector<VfxEffect*>{sparks[4], sparks[0], sparks[6], sparks[5], sparks[1], sparks[7], sparks[3], late}));
}

}  // namespace

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"
#include "engine/physics/PhysicsFixture.h"

namespace qm::test {
namespace {

using Events = std::vector<std::string>;

// Colliders taken out of play after they have been in it: a pooled object's return, or a
// collider switched off by logic.
class DisabledColliderTest : public PhysicsTest {
protected:
    enum class Off { Collider, Object };
    static void TakeOut(GameObject& o, Off how) {
        if (how == Off::Collider)
            o.GetComponent<Collider>()->SetEnabled(false);
        else
            o.SetActive(false);
    }
    static void PutBack(GameObject& o, Off how) {
        if (how == Off::Collider)
            o.GetComponent<Collider>()->SetEnabled(true);
        else
            o.SetActive(true);
    }
};

TEST_F(DisabledColliderTest, OutOfPlayItHearsNothingAndNothingHearsIt) {
    struct Case {
        const char* name;
        Off how;
        bool solidBall;  // a dynamic ball thrown at it instead of a trigger shot
        float speed;     // 10: overlaps on the way; 200: swept past in one step
    };
    const Case cases[] = {
        {"collider off, slow shot", Off::Collider, false, 10.f},
        {"object off, slow shot", Off::Object, false, 10.f},
        {"object off, swept shot", Off::Object, false, 200.f},
        {"collider off, swept shot", Off::Collider, false, 200.f},
        {"object off, thrown ball", Off::Object, true, 10.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        GameObject& box = w.CreateObject("box");
        box.transform().SetPosition({2, 0, 0});
        box.AddComponent<BoxCollider>().size = Vec3(1.f);
        auto& boxProbe = box.AddComponent<ContactProbe>();
        GameObject& ball = w.CreateObject("ball");
        ball.SetActive(false);
        ball.transform().SetPosition({-1, 0, 0});
        ball.AddComponent<SphereCollider>().radius = 0.2f;
        ball.GetComponent<SphereCollider>()->isTrigger = !c.solidBall;
        auto& ballProbe = ball.AddComponent<ContactProbe>();
        ball.AddComponent<PhysicsBody>();
        w.RunFrames(3, w.time().fixedDeltaTime);  // the box is in play and settled
        TakeOut(box, c.how);
        ball.SetActive(true);
        ball.GetComponent<PhysicsBody>()->SetVelocity({c.speed, 0, 0});
        w.RunFrames(60, w.time().fixedDeltaTime);
        EXPECT_TRUE(boxProbe.events.empty());
        EXPECT_TRUE(ballProbe.events.empty());
        EXPECT_GT(ball.transform().position().x, 3.f);  // through where the box stands
    }
}

TEST_F(DisabledColliderTest, QueriesAndSlidesPassThroughIt) {
    for (Off how : {Off::Collider, Off::Object}) {
        SCOPED_TRACE(how == Off::Collider ? "collider off" : "object off");
        World w;
        auto box = [&](const char* name, const Vec3& pos, bool trigger) -> GameObject& {
            GameObject& o = w.CreateObject(name);
            o.transform().SetPosition(pos);
            auto& b = o.AddComponent<BoxCollider>();
            b.size = {1, 4, 4};
            b.isTrigger = trigger;
            return o;
        };
        GameObject& gone = box("gone", {3, 0, 0}, false);
        GameObject& goneZone = box("gone zone", {1.5f, 0, 0}, true);
        box("back wall", {8, 0, 0}, false);
        GameObject& mover = w.CreateObject("mover");
        mover.SetActive(false);
        mover.transform().SetPosition({0, 0, 0});
        auto& capsule = mover.AddComponent<CapsuleCollider>();
        capsule.radius = 0.5f;
        capsule.height = 2.f;
        auto& body = mover.AddComponent<PhysicsBody>();
        body.isKinematic = true;
        mover.SetActive(true);
        PhysicsWorld& physics = w.GetSystem<PhysicsWorld>();
        w.RunFrames(2, w.time().fixedDeltaTime);
        RaycastHit hit;
        ASSERT_TRUE(physics.Raycast({0, 0, 0}, {1, 0, 0}, hit, PhysicsWorld::kUnlimited, PhysicsWorld::kAllLayers, true));
        ASSERT_EQ(hit.collider, goneZone.GetComponent<Collider>());
        TakeOut(gone, how);
        TakeOut(goneZone, how);
        // At once, and after steps alike.
        for (int step = 0; step < 2; ++step) {
            ASSERT_TRUE(physics.Raycast({0, 0, 0}, {1, 0, 0}, hit, PhysicsWorld::kUnlimited, PhysicsWorld::kAllLayers, true));
            EXPECT_EQ(hit.collider->gameObject().name, "back wall");
            EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
            // Nothing anywhere below the level either, where the service keeps what is out of play.
            for (float x : {0.f, 16.f, 32.f, 48.f})
                EXPECT_FALSE(physics.Raycast({x, -1, 0}, {0, -1, 0}, hit, PhysicsWorld::kUnlimited,
                                             PhysicsWorld::kAllLayers, true));
            w.RunFrames(1, w.time().fixedDeltaTime);
        }
        // The mover walks through where the solid box stands and stops at the back wall.
        const SlideResult r = physics.MoveAndSlide(body, {20, 0, 0}, 1.f);
        EXPECT_EQ(r.collider, w.FindObject("back wall")->GetComponent<Collider>());
        EXPECT_NEAR(mover.transform().position().x, 7.5f - 0.5f - PhysicsWorld::kSkin, 0.02f);
        EXPECT_EQ(physics.ColliderCount(), 2);  // the back wall and the mover
    }
}

TEST_F(DisabledColliderTest, BackInPlayItHasThePoseAndFieldsSetMeanwhile) {
    struct Case {
        const char* name;
        void (*change)(GameObject&);
        uint32_t rayMask;
        float distance;  // along +x from the origin; 0: the ray misses it
    };
    constexpr uint32_t kAll = PhysicsWorld::kAllLayers;
    const Case cases[] = {
        {"unchanged", [](GameObject&) {}, kAll, 2.5f},
        {"moved", [](GameObject& o) { o.transform().SetPosition({5, 0, 0}); }, kAll, 4.5f},
        {"resized", [](GameObject& o) { o.GetComponent<BoxCollider>()->size = Vec3(3.f); }, kAll, 1.5f},
        {"scaled", [](GameObject& o) { o.transform().SetLocalScale(Vec3(2.f)); }, kAll, 2.f},
        {"centre moved", [](GameObject& o) { o.GetComponent<BoxCollider>()->center = {1, 0, 0}; }, kAll, 3.5f},
        {"layer changed", [](GameObject& o) { o.layer = 7; }, kAll & ~(1u << 7), 0.f},
        {"made a trigger", [](GameObject& o) { o.GetComponent<BoxCollider>()->isTrigger = true; }, kAll, 0.f},
    };
    for (Off how : {Off::Collider, Off::Object}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (how == Off::Collider ? ", collider off" : ", object off"));
            World w;
            GameObject& wall = w.CreateObject("wall");
            wall.transform().SetPosition({3, 0, 0});
            wall.AddComponent<BoxCollider>().size = Vec3(1.f);
            PhysicsWorld& physics = w.GetSystem<PhysicsWorld>();
            w.RunFrames(2, w.time().fixedDeltaTime);
            TakeOut(wall, how);
            w.RunFrames(2, w.time().fixedDeltaTime);
            c.change(wall);
            PutBack(wall, how);
            // Queries see it where its enabling left it, before any step.
            RaycastHit hit;
            const bool hitNow = physics.Raycast({0, 0, 0}, {1, 0, 0}, hit, PhysicsWorld::kUnlimited, c.rayMask);
            w.RunFrames(1, w.time().fixedDeltaTime);
            RaycastHit stepped;
            const bool hitStepped = physics.Raycast({0, 0, 0}, {1, 0, 0}, stepped, PhysicsWorld::kUnlimited, c.rayMask);
            ASSERT_EQ(hitNow, c.distance > 0.f);
            ASSERT_EQ(hitStepped, c.distance > 0.f);
            if (c.distance > 0.f) {
                EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
                EXPECT_NEAR(stepped.distance, c.distance, 1e-3f);
            }
        }
    }
}

TEST_F(DisabledColliderTest, BackInPlayItMeetsWhatIsThereNowAndFollowsTheMatrix) {
    struct Case {
        const char* name;
        int layer;  // of the zone when it comes back; layer 9 does not meet the balls' layer 0
        Events zoneHears, firstHears, secondHears;
    };
    const Case cases[] = {
        {"same layer", 0, {"enter:second", "stay:second"}, {}, {"enter:zone", "stay:zone"}},
        {"a layer that does not meet", 9, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        w.GetSystem<PhysicsWorld>().SetLayersMeet(0, 9, false);
        auto ball = [&](const char* name, const Vec3& pos) -> ContactProbe& {
            GameObject& o = w.CreateObject(name);
            o.transform().SetPosition(pos);
            o.AddComponent<SphereCollider>().radius = 0.3f;
            return o.AddComponent<ContactProbe>();
        };
        ContactProbe& first = ball("first", {0, 0, 0});
        ContactProbe& second = ball("second", {10, 0, 0});
        GameObject& zone = w.CreateObject("zone");
        zone.transform().SetPosition({0, 0, 0});
        auto& box = zone.AddComponent<BoxCollider>();
        box.size = Vec3(2.f);
        box.isTrigger = true;
        ContactProbe& zoneProbe = zone.AddComponent<ContactProbe>();
        w.RunFrames(2, w.time().fixedDeltaTime);
        ASSERT_EQ(zoneProbe.events, (Events{"enter:first", "stay:first"}));
        zone.SetActive(false);  // returned to its pool while overlapping: no exit
        w.RunFrames(2, w.time().fixedDeltaTime);
        zone.transform().SetPosition({10, 0, 0});
        zone.layer = c.layer;
        zoneProbe.events.clear();
        first.events.clear();
        second.events.clear();
        zone.SetActive(true);  // rented again elsewhere
        w.RunFrames(2, w.time().fixedDeltaTime);
        EXPECT_EQ(zoneProbe.events, c.zoneHears);
        EXPECT_EQ(first.events, c.firstHears);
        EXPECT_EQ(second.events, c.secondHears);
    }
}

// Taken out of play mid-contact, a collider's pairs may outlive it in the broadphase for a few
// steps: they must stay silent and push nothing, and back in play (at once, a step later, or once
// the broadphase has dropped them) it starts fresh where it is.
TEST_F(DisabledColliderTest, TakenOutMidContactItLeavesNoTraceAndComesBackFresh) {
    struct Case {
        const char* name;
        Off how;
        int outFor;     // steps out of play
        bool moved;     // put back far from the zone instead of where it was
        Events hears;   // the shot, from taking out on
    };
    const Case cases[] = {
        {"object off, back at once", Off::Object, 0, false, {"enter:zone", "stay:zone"}},
        {"collider off, back a step later", Off::Collider, 1, false, {"enter:zone", "stay:zone"}},
        {"object off, back after the pairs are gone", Off::Object, 30, false, {"enter:zone", "stay:zone"}},
        {"object off, back elsewhere", Off::Object, 1, true, {}},
        {"collider off, back elsewhere after a while", Off::Collider, 30, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        GameObject& zone = w.CreateObject("zone");
        auto& box = zone.AddComponent<BoxCollider>();
        box.size = Vec3(2.f);
        box.isTrigger = true;
        ContactProbe& zoneProbe = zone.AddComponent<ContactProbe>();
        GameObject& shot = w.CreateObject("shot");
        shot.AddComponent<SphereCollider>().radius = 0.3f;
        ContactProbe& shotProbe = shot.AddComponent<ContactProbe>();
        w.RunFrames(3, w.time().fixedDeltaTime);
        ASSERT_EQ(shotProbe.Count("enter:zone"), 1);
        shotProbe.events.clear();
        zoneProbe.events.clear();
        TakeOut(shot, c.how);
        w.RunFrames(c.outFor, w.time().fixedDeltaTime);
        EXPECT_TRUE(zoneProbe.events.empty());
        EXPECT_EQ(w.GetSystem<PhysicsWorld>().TriggerOverlapCount(), 0);
        if (c.moved) shot.transform().SetPosition({20, 0, 0});
        PutBack(shot, c.how);
        w.RunFrames(2, w.time().fixedDeltaTime);
        EXPECT_EQ(shotProbe.events, c.hears);
        EXPECT_EQ(zoneProbe.Count("exit:shot"), 0);
    }
    // A dynamic ball resting on a floor: the floor taken out, the ball falls through where it
    // stood, and hears no more of it.
    GameObject& floor = Box("floor", {0, 0, 0}, {4, 1, 4});
    GameObject& ball = world.CreateObject("ball");
    ball.SetActive(false);
    ball.transform().SetPosition({0, 0.8f, 0});
    ball.AddComponent<SphereCollider>().radius = 0.3f;
    ball.AddComponent<PhysicsBody>().useGravity = true;
    ball.AddComponent<ContactProbe>();
    ball.SetActive(true);
    Steps(30);
    ASSERT_EQ(Probe(ball).Count("hit:floor"), 1);
    ASSERT_NEAR(ball.transform().position().y, 0.8f, 0.02f);
    floor.SetActive(false);
    Steps(30);
    EXPECT_LT(ball.transform().position().y, -0.5f);
    EXPECT_EQ(Probe(ball).Count("hit:floor"), 1);
    EXPECT_EQ(Probe(floor).events, (Events{"hit:ball"}));
}

// Back on a layer its old one was kept apart from: what moves on a layer that meets the new one
// finds it, and what meets only the old one does not.
TEST_F(DisabledColliderTest, BackOnAnotherLayerItIsMetAsThatLayer) {
    physics().SetLayersMeet(0, 9, false);
    physics().SetLayersMeet(5, 7, false);
    GameObject& zone = Box("zone", {0, 0, 0}, {2, 2, 2}, 9);
    zone.GetComponent<BoxCollider>()->isTrigger = true;
    Steps(2);
    zone.SetActive(false);
    Steps(2);
    zone.layer = 7;
    zone.SetActive(true);
    Steps(2);
    GameObject& meets = Shot("meets", {-3, 0, -0.6f}, 0.2f, {5, 0, 0}, 0);     // 0 meets 7, not 9
    GameObject& keptOut = Shot("kept out", {3, 0, 0.6f}, 0.2f, {-5, 0, 0}, 5);  // 5 meets 9, not 7
    Steps(60);  // both cross the zone, 0.1 a step
    EXPECT_EQ(Probe(meets).Count("enter:zone"), 1);
    EXPECT_EQ(Probe(meets).Count("exit:zone"), 1);
    EXPECT_TRUE(Probe(keptOut).events.empty());
    EXPECT_EQ(Probe(zone).Count("enter:meets"), 1);
    EXPECT_EQ(Probe(zone).Count("enter:kept out"), 0);
}

// Made a trigger while out of play: a mover walking into it hears it as one.
TEST_F(DisabledColliderTest, BackAsATriggerItIsMetAsATrigger) {
    GameObject& zone = Box("zone", {0, 0, 0}, {2, 4, 2});
    Steps(2);
    zone.SetActive(false);
    Steps(2);
    zone.GetComponent<BoxCollider>()->isTrigger = true;
    zone.SetActive(true);
    GameObject& mover = Mover("mover", {-3, 0, 0}, 0.4f);
    Steps(2);
    for (int i = 0; i < 50; ++i) {  // 0.1 a step, to x = 2
        physics().MoveAndSlide(*mover.GetComponent<PhysicsBody>(), {5, 0, 0}, world.time().fixedDeltaTime);
        Steps(1);
    }
    EXPECT_NEAR(mover.transform().position().x, 2.f, 1e-3f);  // through it: triggers do not block
    EXPECT_EQ(Probe(mover).Count("enter:zone"), 1);
    EXPECT_EQ(Probe(zone).Count("enter:mover"), 1);
}

// Pooled shots returned and rented again at new places every step, among a wall and a mover.
TEST_F(DisabledColliderTest, ReturningAndRentingAllocatesNothingOnceWarm) {
    Random::Seed(3);
    Box("wall", {0, 0, 0}, {4, 4, 4});
    GameObject& mover = Mover("mover", {6, 0, 0});
    std::vector<GameObject*> shots;
    for (int i = 0; i < 24; ++i)
        shots.push_back(&Shot("shot", {Random::RandomFloat(-8, 8), 0, Random::RandomFloat(-8, 8)}, 0.3f, {3, 0, 0}));
    int entersHeard = 0;
    auto churn = [&](int steps) {
        for (int s = 0; s < steps; ++s) {
            for (size_t i = 0; i < shots.size(); ++i) {
                GameObject& shot = *shots[i];
                if ((i + static_cast<size_t>(s)) % 3 == 0) {
                    shot.SetActive(false);
                    shot.transform().SetPosition({Random::RandomFloat(-8, 8), 0, Random::RandomFloat(-8, 8)});
                    shot.SetActive(true);
                    shot.GetComponent<PhysicsBody>()->SetVelocity({Random::RandomFloat(-20, 20), 0, 3});
                }
            }
            physics().MoveAndSlide(*mover.GetComponent<PhysicsBody>(), {s % 40 < 20 ? 2.f : -2.f, 0, 0},
                                   world.time().fixedDeltaTime);
            Steps(1);
        }
        for (GameObject* shot : shots) {
            entersHeard += Probe(*shot).Count("enter:");
            Probe(*shot).events.clear();
        }
    };
    churn(120);
    const long long before = PhysicsWorld::BulletAllocations();
    churn(300);
    EXPECT_EQ(PhysicsWorld::BulletAllocations() - before, 0);
    EXPECT_GT(entersHeard, 50);  // the shots did meet the wall and the mover
    EXPECT_EQ(physics().ColliderCount(), 26);
}

}  // namespace
}  // namespace qm::test

#include <gtest/gtest.h>

#include "engine/physics/PhysicsFixture.h"

namespace qm::test {
namespace {

using Events = std::vector<std::string>;

class TriggerTest : public PhysicsTest {};

TEST_F(TriggerTest, FastSmallTriggerCrossingABoxEntersOnceStaysThenExitsOnce) {
    GameObject& box = Box("box", {0, 0, 0}, {1, 1, 1});
    GameObject& ball = Ball("ball", {-2.1f, 0, 0}, 0.1f, true);
    ball.GetComponent<PhysicsBody>()->SetVelocity({10, 0, 0});  // 0.2 units per step
    Steps(40);
    const Events& e = Probe(ball).events;
    ASSERT_EQ(Probe(ball).Count("enter:box"), 1);
    EXPECT_EQ(Probe(ball).Count("exit:box"), 1);
    // Overlap while |x| < 0.6: the centre stands at -0.5, -0.3 ... 0.5, an enter and five stays.
    EXPECT_EQ(Probe(ball).Count("stay:box"), 5);
    EXPECT_EQ(e.front(), "enter:box");
    EXPECT_EQ(e.back(), "exit:box");
    // The box hears the mirror image.
    EXPECT_EQ(Probe(box).Count("enter:ball"), 1);
    EXPECT_EQ(Probe(box).Count("stay:ball"), 5);
    EXPECT_EQ(Probe(box).Count("exit:ball"), 1);
    EXPECT_NEAR(ball.transform().position().x, -2.1f + 40 * 0.2f, 1e-3f);
}

TEST_F(TriggerTest, StayIsReportedEveryStepWhileResting) {
    Box("box", {0, 0, 0}, {2, 2, 2});
    GameObject& ball = Ball("ball", {0.5f, 0, 0}, 0.3f, true);
    Steps(10);
    EXPECT_EQ(Probe(ball).Count("enter:box"), 1);
    EXPECT_EQ(Probe(ball).Count("stay:box"), 9);
    EXPECT_EQ(physics().TriggerOverlapCount(), 1);
}

TEST_F(TriggerTest, DisabledColliderGetsNothing) {
    GameObject& box = Box("box", {0, 0, 0}, {1, 1, 1});
    box.GetComponent<BoxCollider>()->SetEnabled(false);
    GameObject& ball = Ball("ball", {-2, 0, 0}, 0.1f, true);
    ball.GetComponent<PhysicsBody>()->SetVelocity({10, 0, 0});
    Steps(40);
    EXPECT_TRUE(Probe(ball).events.empty());
    EXPECT_TRUE(Probe(box).events.empty());
}

TEST_F(TriggerTest, DisablingMidOverlapEndsItSilentlyAndReenablingStartsFresh) {
    Box("box", {0, 0, 0}, {2, 2, 2});
    GameObject& ball = Ball("ball", {0, 0, 0}, 0.3f, true);
    Steps(3);
    ASSERT_EQ(Probe(ball).events, (Events{"enter:box", "stay:box", "stay:box"}));
    ball.GetComponent<SphereCollider>()->SetEnabled(false);
    Steps(3);
    ball.GetComponent<SphereCollider>()->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(Probe(ball).events, (Events{"enter:box", "stay:box", "stay:box", "enter:box"}));
}

// A pooled object: deactivated while overlapping, moved away, reactivated elsewhere and back.
TEST_F(TriggerTest, DeactivatedAndReactivatedObjectStartsWithNoStaleContacts) {
    Box("box", {0, 0, 0}, {2, 2, 2});
    GameObject& ball = Ball("ball", {0, 0, 0}, 0.3f, true);
    Steps(2);
    ball.SetActive(false);
    ball.transform().SetPosition({10, 0, 0});
    Steps(2);
    ball.SetActive(true);
    Steps(2);
    EXPECT_EQ(Probe(ball).events, (Events{"enter:box", "stay:box"}));  // no exit, no stay far away
    ball.transform().SetPosition({0, 0, 0});
    Steps(1);
    EXPECT_EQ(Probe(ball).events.back(), "enter:box");
}

TEST_F(TriggerTest, HooksMayDestroyOrDeactivateEitherSide) {
    struct Case {
        const char* name;
        void (*onEnter)(ContactProbe&, Collider&);
    };
    const Case cases[] = {
        {"destroy other", [](ContactProbe&, Collider& other) { World::Current().DestroyImmediate(&other.gameObject()); }},
        {"deactivate self", [](ContactProbe& self, Collider&) { self.gameObject().SetActive(false); }},
        {"disable other", [](ContactProbe&, Collider& other) { other.SetEnabled(false); }},
        {"deferred destroy other", [](ContactProbe&, Collider& other) { World::Current().Destroy(&other.gameObject()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        GameObject& box = w.CreateObject("box");
        box.AddComponent<BoxCollider>().size = Vec3(2.f);
        GameObject& ball = w.CreateObject("ball");
        ball.AddComponent<SphereCollider>().isTrigger = true;
        ball.AddComponent<PhysicsBody>();
        auto& ballProbe = ball.AddComponent<ContactProbe>();
        auto& boxProbe = box.AddComponent<ContactProbe>();
        // Whichever side hears the enter first ends the contact; the other side hears nothing.
        ballProbe.onEnter = boxProbe.onEnter = c.onEnter;
        Events heard;
        ballProbe.shared = boxProbe.shared = &heard;
        w.RunFrames(5, 0.02f);
        // A deferred destroy lets the other side hear the enter of that step too.
        const bool deferred = std::string(c.name) == "deferred destroy other";
        EXPECT_EQ(ContactProbe::CountIn(heard, "enter:"), deferred ? 2 : 1);
        EXPECT_EQ(heard.size(), deferred ? 2u : 1u);
    }
}

// 4 units per step, radius 0.1: the end poses never overlap what lies between them.
TEST_F(TriggerTest, FastTriggerReportsWhatItPassedInOrderAlongItsMotion) {
    // Made far box first, so record order and pair order disagree with the order along the path.
    GameObject& far = Box("far", {3, 0, 0}, {1, 1, 1});
    GameObject& near = Box("near", {1.5f, 0, 0}, {1, 1, 1});
    GameObject& shot = Shot("shot", {0, 0, 0}, 0.1f, {200, 0, 0});
    Steps(1);
    EXPECT_EQ(Probe(shot).events, (Events{"enter:near", "exit:near", "enter:far", "exit:far"}));
    EXPECT_EQ(Probe(near).events, (Events{"enter:shot", "exit:shot"}));
    EXPECT_EQ(Probe(far).events, (Events{"enter:shot", "exit:shot"}));
    Steps(3);
    EXPECT_EQ(Probe(shot).events.size(), 4u);  // once only
}

// One step's events from plain overlaps (a shot resting in a zone, a sensor a slow ball enters)
// and from a sweep (a fast shot passing three boxes, made in the reverse of their order along its
// path, and stopping in a fourth) go out together: the plain ones first as they were found, then
// the sweep's in order along its motion.
TEST_F(TriggerTest, PlainOverlapsGoOutFirstThenASweepsEventsAlongItsMotion) {
    Events log;
    auto share = [&](GameObject& o) -> GameObject& {
        Probe(o).shared = &log;
        return o;
    };
    share(Box("c", {4.5f, 0, 0}, {1, 1, 1}));
    share(Box("b", {3, 0, 0}, {1, 1, 1}));
    share(Box("a", {1.5f, 0, 0}, {1, 1, 1}));
    share(Box("zone", {0, 0, 10}, {2, 2, 2})).GetComponent<BoxCollider>()->isTrigger = true;
    share(Box("end", {6.05f, 0, 0}, {1, 1, 1}));
    share(Shot("resting", {0, 0, 10}, 0.2f, {0, 0, 0}));
    share(Box("sensor", {0, 0, -10}, {1, 1, 1})).GetComponent<BoxCollider>()->isTrigger = true;
    GameObject& slow = share(Ball("slow", {0, 0, -11}, 0.2f, false));
    slow.GetComponent<PhysicsBody>()->SetVelocity({0, 0, 10});  // reaches the sensor in the 2nd step
    Steps(1);
    log.clear();
    share(Shot("fast", {0, 0, 0}, 0.1f, {300, 0, 0}));  // 0 to 6 in the next step
    Steps(1);
    const Events plain{"stay:resting", "stay:zone", "enter:slow", "enter:sensor"};
    // Each of the sweep's events goes to the box (the older record) first, then to the shot.
    const Events swept{"enter:fast", "enter:a", "exit:fast", "exit:a", "enter:fast", "enter:b", "exit:fast",
                       "exit:b", "enter:fast", "enter:c", "exit:fast", "exit:c", "enter:fast", "enter:end"};
    ASSERT_EQ(log.size(), plain.size() + swept.size());
    // The plain ones come first, each pair's two sides together (which side first follows the
    // records: not checked here).
    Events first(log.begin(), log.begin() + static_cast<std::ptrdiff_t>(plain.size()));
    std::sort(first.begin(), first.end());
    Events plainSorted = plain;
    std::sort(plainSorted.begin(), plainSorted.end());
    EXPECT_EQ(first, plainSorted);
    EXPECT_EQ(Events(log.begin() + static_cast<std::ptrdiff_t>(plain.size()), log.end()), swept);
}

TEST_F(TriggerTest, FastTriggerThatStopsInsideEntersOnceAndStays) {
    Box("box", {4, 0, 0}, {2, 2, 2});
    GameObject& shot = Shot("shot", {-0.5f, 0, 0}, 0.1f, {200, 0, 0});  // to x = 3.5, inside
    Steps(1);
    shot.GetComponent<PhysicsBody>()->SetVelocity({0, 0, 0});
    Steps(2);
    EXPECT_EQ(Probe(shot).events, (Events{"enter:box", "stay:box", "stay:box"}));
}

TEST_F(TriggerTest, FastTriggerThatEndsItselfOnItsFirstEnterHearsNothingBeyond) {
    // A shot that ends itself on its first enter never hears the second box.
    GameObject& first = Box("first", {1.5f, 0, 0}, {1, 1, 1});
    GameObject& second = Box("second", {3, 0, 0}, {1, 1, 1});
    GameObject& shot = Shot("shot", {0, 0, 0}, 0.1f, {200, 0, 0});
    Probe(shot).onEnter = [](ContactProbe& self, Collider&) { self.gameObject().SetActive(false); };
    Steps(1);
    EXPECT_EQ(Probe(shot).events, (Events{"enter:first"}));
    EXPECT_EQ(Probe(first).events, (Events{"enter:shot"}));  // and no exit: the shot left silently
    EXPECT_TRUE(Probe(second).events.empty());
}

TEST_F(TriggerTest, SweepsFollowTheLayerMatrixAndSkipTeleports) {
    Box("wall", {1.5f, 0, 0}, {1, 1, 1}, 12);
    GameObject& monster = Box("monster", {3, 0, 0}, {1, 1, 1}, 9);
    physics().SetLayersMeet(10, 12, false);
    GameObject& shot = Shot("shot", {0, 0, 0}, 0.1f, {200, 0, 0}, 10);
    Steps(1);
    EXPECT_EQ(Probe(shot).events, (Events{"enter:monster", "exit:monster"}));
    // Logic placing it across the monster is a teleport: nothing passed.
    shot.GetComponent<PhysicsBody>()->SetVelocity({0, 0, 0});
    shot.transform().SetPosition({6, 0, 0});
    Steps(1);
    EXPECT_EQ(Probe(monster).events.size(), 2u);
}

TEST_F(TriggerTest, TwoSolidCollidersWithoutTriggerRaiseNoTriggerEvents) {
    Box("a", {0, 0, 0}, {2, 2, 2});
    GameObject& b = Box("b", {0.5f, 0, 0}, {2, 2, 2});
    Steps(3);
    EXPECT_TRUE(Probe(b).events.empty());
}

// Spheres and capsules meet when their cores (a point, a segment) come closer than the sum of
// their radii; their boxes may overlap long before (past a capsule's rounded end). Box triggers
// meet at their faces.
struct RoundCase {
    const char* name;
    char trigger;  // 's' a sphere of radius 0.3, 'c' a capsule of radius 0.5 and height 2, 'b' a unit box
    Vec3 triggerAt;
    Vec3 triggerTurn;     // degrees
    Vec3 moverTurn;
    bool meets;
};

TEST_F(TriggerTest, TriggerShapesMeetACapsuleWhereTheyTouchIt) {
    // The mover: an upright capsule of radius 0.5 whose core runs from y -0.5 to 0.5.
    const RoundCase cases[] = {
        {"beside", 's', {0.79f, 0, 0}, {}, {}, true},
        {"just beside", 's', {0.81f, 0, 0}, {}, {}, false},
        {"above the end", 's', {0, 1.29f, 0}, {}, {}, true},
        {"just above the end", 's', {0, 1.31f, 0}, {}, {}, false},
        {"off the rounded end", 's', {0.6f, 1.1f, 0}, {}, {}, false},  // 0.85 from the end
        {"on the rounded end", 's', {0.5f, 1.0f, 0}, {}, {}, true},    // 0.71 from the end
        {"lying mover, past its end", 's', {1.29f, 0, 0}, {}, {0, 0, 90}, true},
        {"lying mover, above", 's', {0.3f, 0.81f, 0}, {}, {0, 0, 90}, false},
        {"capsules side by side", 'c', {0.99f, 0, 0}, {}, {}, true},
        {"capsules apart", 'c', {1.01f, 0, 0}, {}, {}, false},
        {"lying capsules, one above the other", 'c', {0.3f, 0.99f, 0}, {0, 0, 90}, {0, 0, 90}, true},
        {"crossed capsules apart", 'c', {0, 1.01f, 0}, {90, 0, 0}, {0, 0, 90}, false},
        {"box face on the side", 'b', {0.99f, 0, 0}, {}, {}, true},
        {"box face off the side", 'b', {1.01f, 0, 0}, {}, {}, false},
        {"box turned, corner in", 'b', {1.2f, 0, 0}, {0, 45, 0}, {}, true},   // corner at 0.49
        {"box turned, corner out", 'b', {1.22f, 0, 0}, {0, 45, 0}, {}, false},
        {"box deep in the mover", 'b', {0.2f, 0, 0}, {}, {}, true},
        // Its edge (core 0.69 out, rounded by 0.01) along a lying mover's core: 1.203 up touches.
        {"box edge over a lying mover", 'b', {0, 1.198f, 0}, {45, 0, 0}, {0, 0, 90}, true},
        {"box edge just over a lying mover", 'b', {0, 1.208f, 0}, {45, 0, 0}, {0, 0, 90}, false},
        // Turned about z beside the top of the mover's core: its face 0.507 / 0.521 from the end.
        {"tilted box by the mover's top", 'b', {0.91f, 1, 0}, {0, 0, 45}, {}, true},
        {"tilted box off the mover's top", 'b', {0.93f, 1, 0}, {0, 0, 45}, {}, false},
    };
    std::vector<GameObject*> triggers;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const RoundCase& c = cases[i];
        const Vec3 base(20.f * static_cast<float>(i), 0, 0);
        GameObject& mover = Mover("mover", base);
        mover.transform().SetRotation(glm::quat(glm::radians(c.moverTurn)));
        GameObject& t = world.CreateObject("trigger");
        t.SetActive(false);
        t.transform().SetPosition(base + c.triggerAt);
        t.transform().SetRotation(glm::quat(glm::radians(c.triggerTurn)));
        if (c.trigger == 'b') {
            t.AddComponent<BoxCollider>().isTrigger = true;
        } else if (c.trigger == 'c') {
            auto& capsule = t.AddComponent<CapsuleCollider>();
            capsule.radius = 0.5f;
            capsule.height = 2.f;
            capsule.isTrigger = true;
        } else {
            auto& sphere = t.AddComponent<SphereCollider>();
            sphere.radius = 0.3f;
            sphere.isTrigger = true;
        }
        t.AddComponent<ContactProbe>();
        t.SetActive(true);
        triggers.push_back(&t);
    }
    Steps(1);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(Probe(*triggers[i]).Count("enter:mover"), cases[i].meets ? 1 : 0) << cases[i].name;
}

// Box and sphere triggers against a solid unit box, turned: faces are exact, edges and corners
// rounded by the margin (a unit box's core reaches 0.49, its rounded corner 0.49 * sqrt 2 + 0.01
// = 0.703 out along a diagonal). The crossed edges meet only along an axis neither box has.
struct BoxCase {
    const char* name;
    char trigger;  // 'b' a unit box, 's' a sphere of radius 0.3
    Vec3 triggerAt;
    Vec3 triggerTurn;  // degrees
    Vec3 targetTurn;
    bool meets;
};

TEST_F(TriggerTest, TriggersMeetATurnedBoxWhereTheyTouchIt) {
    const BoxCase cases[] = {
        {"faces overlapping", 'b', {0.99f, 0, 0}, {}, {}, true},
        {"faces apart", 'b', {1.01f, 0, 0}, {}, {}, false},
        {"corner into a face", 'b', {1.195f, 0, 0}, {0, 45, 0}, {}, true},
        {"corner off a face", 'b', {1.215f, 0, 0}, {0, 45, 0}, {}, false},
        {"crossed edges deep", 'b', {0, 1.3f, 0}, {45, 0, 0}, {0, 0, 45}, true},
        {"crossed edges touching", 'b', {0, 1.401f, 0}, {45, 0, 0}, {0, 0, 45}, true},
        {"crossed edges apart", 'b', {0, 1.411f, 0}, {45, 0, 0}, {0, 0, 45}, false},
        {"turned box in a box", 'b', {0.1f, 0.2f, 0}, {30, 20, 10}, {0, 15, 0}, true},
        {"ball on a corner", 's', {0.998f, 0, 0}, {}, {0, 45, 0}, true},
        {"ball off a corner", 's', {1.008f, 0, 0}, {}, {0, 45, 0}, false},
        {"ball on an edge", 's', {0, 0.998f, 0}, {}, {0, 0, 45}, true},
        {"ball off an edge", 's', {0, 1.008f, 0}, {}, {0, 0, 45}, false},
    };
    std::vector<GameObject*> triggers;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const BoxCase& c = cases[i];
        const Vec3 base(20.f * static_cast<float>(i), 0, 0);
        GameObject& target = Box("target", base, {1, 1, 1});
        target.transform().SetRotation(glm::quat(glm::radians(c.targetTurn)));
        GameObject& t = c.trigger == 'b' ? world.CreateObject("trigger") : Ball("trigger", base + c.triggerAt, 0.3f, true);
        if (c.trigger == 'b') {
            t.SetActive(false);
            t.transform().SetPosition(base + c.triggerAt);
            t.transform().SetRotation(glm::quat(glm::radians(c.triggerTurn)));
            t.AddComponent<BoxCollider>().isTrigger = true;
            t.AddComponent<ContactProbe>();
            t.SetActive(true);
        }
        triggers.push_back(&t);
    }
    Steps(1);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(Probe(*triggers[i]).Count("enter:target"), cases[i].meets ? 1 : 0) << cases[i].name;
}

// The broadphase may hold a mover's box a little grown; events still come at the step the shapes
// touch, walking in small steps toward a trigger and away again.
TEST_F(TriggerTest, SmallStepsMeetATriggerAtTheStepTheyTouch) {
    GameObject& mover = Mover("mover", {-2, 0, 0});
    GameObject& sensor = world.CreateObject("sensor");
    auto& sphere = sensor.AddComponent<SphereCollider>();
    sphere.isTrigger = true;
    sphere.radius = 0.3f;
    sensor.AddComponent<ContactProbe>();
    auto& body = *mover.GetComponent<PhysicsBody>();
    int entered = -1, exited = -1;
    for (int step = 0; step < 200; ++step) {
        physics().MoveAndSlide(body, {step < 100 ? 1.f : -1.f, 0, 0}, 0.02f);  // 0.02 a step
        Steps(1);
        if (entered < 0 && Probe(sensor).Count("enter:mover") == 1) entered = step;
        if (exited < 0 && Probe(sensor).Count("exit:mover") == 1) exited = step;
    }
    // Overlapping while x > -0.8: after step k the mover stands at -2 + 0.02 (k + 1) on the way
    // in (past -0.8 from step 60) and at -0.02 (k - 99) on the way out (at -0.8 at step 139).
    EXPECT_EQ(entered, 60);
    EXPECT_EQ(exited, 139);
}

// The broadphase files a flying trigger's box stretched ahead along its motion. A shot slow enough
// never to be swept (0.1 a step, reach 0.2) meets only what its filed box finds, so it must still
// meet a box at the step the shapes touch when it turns back or aside, speeds up, or when the box
// appears in its way. Each case flies at `first` for 20 steps, then at `then`.
TEST_F(TriggerTest, AFlyingTriggerMeetsWhatItTurnsToAtTheStepItTouchesIt) {
    struct Case {
        const char* name;
        Vec3 first, then;
        Vec3 box;           // centre of a unit box
        bool boxAppears;    // made after the first 20 steps instead of at the start
        int enterAfter;     // steps after the first 20 at which the enter comes
    };
    const Case cases[] = {
        // Back to -x from x = 2: touches once x < -0.35, at x = -0.4.
        {"turns back", {5, 0, 0}, {-5, 0, 0}, {-1.05f, 0, 0}, false, 24},
        // Aside to +z from (2, 0, 0): touches once z > 0.35, at z = 0.4.
        {"turns aside", {5, 0, 0}, {0, 0, 5}, {2, 0, 1.05f}, false, 4},
        // Down and back at once from (2, 0, 0): touches once y < -0.35, at y = -0.4.
        {"turns down and back", {5, 0, 0}, {-2.5f, -5, 0}, {1.8f, -1.05f, 0}, false, 4},
        // Faster (0.15 a step, still unswept) along +x from x = 2: touches once x > 2.85, at x = 2.9.
        {"speeds up", {5, 0, 0}, {7.5f, 0, 0}, {3.55f, 0, 0}, false, 6},
        // A box made ahead of the flying shot: touches once x > 2.35, at x = 2.4.
        {"box appears ahead", {5, 0, 0}, {5, 0, 0}, {3.05f, 0, 0}, true, 4},
        // A box made behind it, the shot turning back to it: touches once x < 1.15, at x = 1.1.
        {"box appears behind", {5, 0, 0}, {-5, 0, 0}, {0.45f, 0, 0}, true, 9},
    };
    for (const Case& c : cases) {
        GameObject& shot = Shot(std::string("shot ") + c.name, {0, 0, 0}, 0.2f, c.first);
        GameObject* box = c.boxAppears ? nullptr : &Box(std::string("box ") + c.name, c.box, {1, 1, 1});
        Steps(20);
        ASSERT_TRUE(Probe(shot).events.empty()) << c.name;
        if (!box) box = &Box(std::string("box ") + c.name, c.box, {1, 1, 1});
        shot.GetComponent<PhysicsBody>()->SetVelocity(c.then);
        int entered = -1;
        for (int step = 1; step <= 40 && entered < 0; ++step) {
            Steps(1);
            if (Probe(shot).Count("enter:box") == 1) entered = step;
        }
        EXPECT_EQ(entered, c.enterAfter) << c.name;
        shot.SetActive(false);
        box->SetActive(false);
    }
}

// The step passes over colliders that are as it left them; a collider long still, changed in any
// way the step reads without moving itself, is met as changed at the next step. Each case leaves a
// still zone (a unit box trigger at the origin, layer 0, under a still holder) beside a still ball
// (radius 0.3, at x = 0.7 overlapping it or at x = 1.2 not), then changes one thing. The zone also
// flies (a point body drifting 0.001 a step along z, moved by the step and followed after it), so
// the step's first pass must compare it too.
TEST_F(TriggerTest, AStillColliderChangedWithoutAMoveIsMetAsChanged) {
    struct Case {
        const char* name;
        void (*change)(GameObject& zone, GameObject& holder, GameObject& other, PhysicsWorld& physics);
        bool before, after;  // the ball and the zone overlap before and after the change
    };
    const Case cases[] = {
        {"grown size field", [](GameObject& z, GameObject&, GameObject&, PhysicsWorld&) {
             z.GetComponent<BoxCollider>()->size = {2, 1, 1};
         }, false, true},
        {"moved centre", [](GameObject& z, GameObject&, GameObject&, PhysicsWorld&) {
             z.GetComponent<BoxCollider>()->center = {0.6f, 0, 0};
         }, false, true},
        {"scaled holder", [](GameObject&, GameObject& h, GameObject&, PhysicsWorld&) {
             h.transform().SetLocalScale({2, 1, 1});
         }, false, true},
        {"moved to another holder", [](GameObject& z, GameObject&, GameObject& other, PhysicsWorld&) {
             z.SetParent(&other, false);  // keeps its local pose: now stands at the other holder
         }, false, true},
        {"layer kept apart", [](GameObject& z, GameObject&, GameObject&, PhysicsWorld& p) {
             p.SetLayersMeet(0, 7, false);
             z.layer = 7;
         }, true, false},
        {"matrix row changed", [](GameObject&, GameObject&, GameObject&, PhysicsWorld& p) {
             p.SetLayersMeet(0, 0, false);
         }, true, false},
        {"matrix replaced", [](GameObject&, GameObject&, GameObject&, PhysicsWorld& p) {
             LayerMatrix apart;
             apart.Set(0, 0, false);
             p.SetLayerMatrix(apart);
         }, true, false},
        {"made solid", [](GameObject& z, GameObject&, GameObject&, PhysicsWorld&) {
             z.GetComponent<BoxCollider>()->isTrigger = false;  // ball and zone are both solid now
         }, true, false},
    };
    for (const bool flying : {false, true}) {
        for (const Case& c : cases) {
            const bool solid = std::string(c.name) == "made solid";
            if (flying && solid) continue;  // a flying solid is a dynamic body: it would push the ball
            SCOPED_TRACE(std::string(c.name) + (flying ? ", flying" : ", still"));
            World w;
            GameObject& holder = w.CreateObject("holder");
            GameObject& other = w.CreateObject("other holder");
            other.transform().SetPosition({1.2f, 0, 0});
            GameObject& zone = w.CreateObject("zone");
            zone.SetParent(&holder);
            auto& box = zone.AddComponent<BoxCollider>();
            box.size = Vec3(1.f);
            box.isTrigger = true;
            if (flying) zone.AddComponent<PhysicsBody>().SetVelocity({0, 0, 0.05f});
            GameObject& ball = w.CreateObject("ball");
            ball.transform().SetPosition({c.before ? 0.7f : 1.2f, 0, 0});
            ball.AddComponent<SphereCollider>().radius = 0.3f;
            ContactProbe& probe = ball.AddComponent<ContactProbe>();
            PhysicsWorld& physics = w.GetSystem<PhysicsWorld>();
            w.RunFrames(10, w.time().fixedDeltaTime);
            ASSERT_EQ(physics.TriggerOverlapCount(), c.before ? 1 : 0);
            probe.events.clear();
            c.change(zone, holder, other, physics);
            w.RunFrames(1, w.time().fixedDeltaTime);
            EXPECT_EQ(physics.TriggerOverlapCount(), c.after ? 1 : 0);
            EXPECT_EQ(probe.events, c.after ? Events{c.before ? "stay:zone" : "enter:zone"}
                                            : c.before ? Events{"exit:zone"} : Events{});
        }
    }
}

// Colliders that stood still for a long while are still met where logic moves them.
TEST_F(TriggerTest, CollidersLongStillAreMetWhereLogicMovesThem) {
    GameObject& wall = Box("wall", {0, 0, 0}, {1, 1, 1});
    GameObject& sensor = world.CreateObject("sensor");
    sensor.transform().SetPosition({10, 0, 0});
    sensor.AddComponent<SphereCollider>().isTrigger = true;
    sensor.AddComponent<ContactProbe>();
    Steps(300);
    EXPECT_TRUE(Probe(sensor).events.empty());
    sensor.transform().SetPosition({0.5f, 0, 0});
    Steps(1);
    EXPECT_EQ(Probe(sensor).events, (Events{"enter:wall"}));
    // The wall, still since it was placed, moves onto another sensor that stood still as long.
    GameObject& far = world.CreateObject("far");
    far.transform().SetPosition({-30, 0, 0});
    far.AddComponent<SphereCollider>().isTrigger = true;
    far.AddComponent<ContactProbe>();
    Steps(300);
    wall.transform().SetPosition({-30.5f, 0, 0});
    Steps(1);
    EXPECT_EQ(Probe(far).events, (Events{"enter:wall"}));
    EXPECT_EQ(Probe(sensor).Count("exit:wall"), 1);
}

// The colliders carried by a flying point body follow it within the step through changes below
// it mid-flight: riders added (more than a few), a rider taken off and destroyed, the body's own
// collider switched off and on again. Every rider, as big as the carrier and beside it, meets
// the box ahead at the carrier's steps (one posed only by the next step's pass would be a step late).
TEST_F(TriggerTest, CollidersOnAFlyingBodyFollowItThroughChangesBelowIt) {
    Box("box", {0, 0, 0}, {1, 1, 1});
    GameObject& carrier = Shot("carrier", {-3, 0, 0}, 0.1f, {5, 0, 0});  // 0.1 a step
    const auto addRider = [&](const std::string& name, float z) -> GameObject& {
        GameObject& rider = world.CreateObject(name);
        rider.SetParent(&carrier, false);
        rider.transform().SetLocalPosition({0, 0, z});
        auto& s = rider.AddComponent<SphereCollider>();
        s.radius = 0.1f;
        s.isTrigger = true;
        rider.AddComponent<ContactProbe>();
        return rider;
    };
    Steps(3);
    std::vector<GameObject*> riders;
    for (int i = 0; i < 6; ++i) riders.push_back(&addRider("rider" + std::to_string(i), 0.05f * static_cast<float>(i)));
    Steps(2);
    GameObject& leaving = addRider("leaving", 0.3f);
    Steps(2);
    world.DestroyImmediate(&leaving);
    carrier.GetComponent<SphereCollider>()->SetEnabled(false);
    Steps(2);
    carrier.GetComponent<SphereCollider>()->SetEnabled(true);
    // The step of each probe's first enter and first exit.
    const auto firstStep = [](const ContactProbe& p, const std::string& e, std::vector<int>& at, int step) {
        if (at.empty() && p.Count(e) > 0) at.push_back(step);
    };
    std::vector<std::vector<int>> enters(riders.size() + 1), exits(riders.size() + 1);
    for (int step = 0; step < 50; ++step) {  // the carrier ends at x = 2.9, past the box
        Steps(1);
        for (size_t k = 0; k <= riders.size(); ++k) {
            const ContactProbe& p = Probe(k == 0 ? carrier : *riders[k - 1]);
            firstStep(p, "enter:box", enters[k], step);
            firstStep(p, "exit:box", exits[k], step);
        }
    }
    EXPECT_NEAR(carrier.transform().position().x, 2.9f, 1e-3f);
    ASSERT_EQ(enters[0].size(), 1u);
    ASSERT_EQ(exits[0].size(), 1u);
    EXPECT_EQ(Probe(carrier).Count("enter:box"), 1);
    EXPECT_EQ(Probe(carrier).Count("exit:box"), 1);
    for (size_t k = 1; k <= riders.size(); ++k) {
        SCOPED_TRACE(riders[k - 1]->name);
        EXPECT_EQ(enters[k], enters[0]);
        EXPECT_EQ(exits[k], exits[0]);
        EXPECT_EQ(Probe(*riders[k - 1]).Count("enter:box"), 1);
        EXPECT_EQ(Probe(*riders[k - 1]).Count("exit:box"), 1);
    }
}

}  // namespace
}  // namespace qm::test

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/content/ContentLoader.h"
#include "engine/navigation/DestinationSetter.h"
#include "engine/navigation/NavGeometry.h"
#include "engine/navigation/NavMeshSettings.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/navigation/PathFollower.h"
#include "support/TestWorld.h"

namespace qm::test {
namespace {

// Agents stand on the mesh, a cell or so above the ground's top: compare on the ground plane.
float Flat(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

// A 20 x 20 ground at y = 0 with a 6 x 2 x 2 box across the straight line from (0, 0, -6) to
// (0, 0, 6).
class NavigationTest : public WorldTest {
protected:
    void SetUp() override {
        GameObject& ground = world.CreateObject("ground");
        ground.transform().SetPosition({0, -0.5f, 0});
        auto& g = ground.AddComponent<NavGeometry>();
        g.size = {20, 1, 20};
        GameObject& box = world.CreateObject("box");
        box.transform().SetPosition({0, 1, 0});
        auto& o = box.AddComponent<NavGeometry>();
        o.area = NavGeometry::Obstacle;
        o.size = {6, 2, 2};
    }

    PathFollower& Agent(const char* name, const Vec3& at) {
        GameObject& a = world.CreateObject(name);
        a.transform().SetPosition(at);
        auto& f = a.AddComponent<PathFollower>();
        f.maxSpeed = 4.f;
        return f;
    }

    NavigationWorld& nav() { return world.GetSystem<NavigationWorld>(); }
    // Frames of exactly one physics step each: agents move only in physics steps.
    void Steps(int n) { world.RunFrames(n, world.time().fixedDeltaTime); }
    // Velocities avoidance tried over the next n steps (the crowd steers every second one).
    int SamplesOver(int n) {
        int samples = 0;
        for (int i = 0; i < n; ++i) {
            Steps(1);
            samples += nav().VelocitySampleCount();
        }
        return samples;
    }
};

TEST_F(NavigationTest, AgentWalksAroundTheObstacleAndReportsReached) {
    PathFollower& f = Agent("a", {0, 0, -6});
    f.SetDestination({0, 0, 6});
    float widest = 0.f;
    bool crossedInside = false;
    const bool reached = world.RunUntil(
        [&] {
            const Vec3 p = f.transform().position();
            widest = std::max(widest, std::abs(p.x));
            crossedInside |= std::abs(p.x) < 3.f && std::abs(p.z) < 1.f;
            return f.reachedDestination();
        },
        600);
    ASSERT_TRUE(reached);
    EXPECT_FALSE(crossedInside);
    EXPECT_GE(widest, 3.f + f.radius - 0.1f);  // went round an end of the box
    EXPECT_LE(Flat(f.transform().position(), {0, 0, 6}), f.endReachedDistance + 0.05f);
    EXPECT_LE(f.remainingDistance(), f.endReachedDistance);
    // Stays reached and standing.
    const Vec3 at = f.transform().position();
    world.RunFrames(30);
    EXPECT_TRUE(f.reachedDestination());
    EXPECT_LT(Distance(at, f.transform().position()), 0.01f);
}

TEST_F(NavigationTest, RemainingDistanceFollowsThePathNotTheStraightLine) {
    PathFollower& f = Agent("a", {0, 0, -6});
    f.SetDestination({0, 0, 6});
    world.RunFrames(3);
    // Around the box the path is longer than the 12 units straight through it.
    EXPECT_GT(f.remainingDistance(), 12.5f);
    EXPECT_FALSE(f.reachedDestination());
}

TEST_F(NavigationTest, AgentStandsWhileMayMoveIsOffOrTimeIsStopped) {
    struct Case {
        const char* name;
        bool canMove;
        float timeScale;
    };
    for (const Case& c : {Case{"may-move off", false, 1.f}, Case{"time scale 0", true, 0.f}}) {
        SCOPED_TRACE(c.name);
        PathFollower& f = Agent(c.name, {-5, 0, -6});
        f.canMove = c.canMove;
        world.time().timeScale = c.timeScale;
        f.SetDestination({5, 0, -6});
        world.RunFrames(60);
        EXPECT_LT(Flat(f.transform().position(), {-5, 0, -6}), 0.05f);
        EXPECT_FALSE(f.reachedDestination());
        // Released, it goes.
        f.canMove = true;
        world.time().timeScale = 1.f;
        EXPECT_TRUE(world.RunUntil([&] { return f.reachedDestination(); }, 300));
        world.DestroyImmediate(&f.gameObject());
    }
}

TEST_F(NavigationTest, TwoAgentsWithAvoidanceDoNotOverlap) {
    PathFollower& a = Agent("a", {-6, 0, -6});
    PathFollower& b = Agent("b", {6, 0, -6});
    a.SetDestination({6, 0, -6});
    b.SetDestination({-6, 0, -6});
    float closest = 100.f;
    world.RunUntil(
        [&] {
            closest = std::min(closest, Distance(a.transform().position(), b.transform().position()));
            return a.reachedDestination() && b.reachedDestination();
        },
        900);
    EXPECT_TRUE(a.reachedDestination());
    EXPECT_TRUE(b.reachedDestination());
    EXPECT_GE(closest, a.radius + b.radius - 0.1f);
}

// An agent with nowhere to go is not steered (no avoidance is sampled for it, no push moves it):
// one set down overlapping it walks out alone, and walkers heading for its very spot from all
// sides crowd round it without overlapping it.
TEST_F(NavigationTest, StandingAgentIsNotMovedByWalkersPressingOnIt) {
    enum class Why { NoDestination, Held, Arrived, Frozen };
    for (Why why : {Why::NoDestination, Why::Held, Why::Arrived, Why::Frozen}) {
        SCOPED_TRACE(static_cast<int>(why));
        const Vec3 spot(-5, 0, -6);
        const Vec3 away(5, 0, -6);
        PathFollower& stander = Agent("stander", spot);
        if (why == Why::Held) {
            stander.canMove = false;
            stander.SetDestination(away);
        }
        if (why == Why::Arrived) stander.SetDestination(spot);
        if (why == Why::Frozen) {
            // Frozen on its way: it has a path but no speed.
            stander.SetDestination(away);
            Steps(3);
            stander.maxSpeed = 0.f;
        }
        const long long planned = nav().PathRequestCount();
        Steps(2);
        if (why != Why::Held) {
            EXPECT_EQ(nav().PathRequestCount(), planned);  // nothing to plan
        }
        EXPECT_EQ(nav().VelocitySampleCount(), 0);  // costs the crowd no avoidance
        const Vec3 at = stander.transform().position();
        // One set down overlapping it walks out of it alone.
        PathFollower& leaving = Agent("leaving", spot + Vec3(0.3f, 0, 0));
        leaving.SetDestination(spot + Vec3(4, 0, 0));
        Steps(30);
        EXPECT_LT(Flat(stander.transform().position(), at), 1e-3f);
        EXPECT_GE(Flat(leaving.transform().position(), at), 2.f * stander.radius - 0.05f);
        world.DestroyImmediate(&leaving.gameObject());
        std::vector<PathFollower*> walkers;
        for (const Vec3 from : {Vec3(-9, 0, -6), Vec3(-1, 0, -6), Vec3(-5, 0, -9.5f), Vec3(-5, 0, -2.5f)}) {
            walkers.push_back(&Agent("walker", from));
            walkers.back()->SetDestination(spot);
        }
        float closest = 100.f;
        for (int i = 0; i < 200; ++i) {
            Steps(1);
            for (PathFollower* w : walkers)
                closest = std::min(closest, Flat(w->transform().position(), stander.transform().position()));
        }
        EXPECT_LT(Flat(stander.transform().position(), at), 1e-3f);
        EXPECT_GE(closest, 2.f * stander.radius - 0.1f);
        for (PathFollower* w : walkers) {
            EXPECT_LT(Flat(w->transform().position(), at), 2.f * stander.radius + 0.6f);  // they got there
            world.DestroyImmediate(&w->gameObject());
        }
        if (why == Why::Frozen) {
            // Thawed, it walks on along the path it had.
            const long long paths = nav().PathRequestCount();
            stander.maxSpeed = 4.f;
            EXPECT_TRUE(world.RunUntil([&] { return stander.reachedDestination(); }, 600));
            EXPECT_EQ(nav().PathRequestCount(), paths);
        }
        world.DestroyImmediate(&stander.gameObject());
    }
}

// Settings changed after an agent joined the crowd are its settings from the next step on.
TEST_F(NavigationTest, SettingsChangedAfterJoiningTakeEffect) {
    // No acceleration: it cannot start.
    PathFollower& still = Agent("still", {-6, 0, -6});
    Steps(3);
    still.acceleration = 0.f;
    still.SetDestination({6, 0, -6});
    Steps(20);
    EXPECT_LT(Flat(still.transform().position(), {-6, 0, -6}), 1e-3f);
    world.DestroyImmediate(&still.gameObject());
    // A wider stander keeps a walker farther off.
    PathFollower& stander = Agent("stander", {0, 0, -6});
    PathFollower& walker = Agent("walker", {-6, 0, -6});
    Steps(3);
    stander.radius = 1.5f;
    walker.SetDestination({0, 0, -6});
    float closest = 100.f;
    for (int i = 0; i < 200; ++i) {
        Steps(1);
        closest = std::min(closest, Flat(walker.transform().position(), stander.transform().position()));
    }
    EXPECT_GE(closest, stander.radius + walker.radius - 0.1f);
    EXPECT_LT(closest, stander.radius + walker.radius + 0.6f) << "it got there";
}

// Every avoidance quality unlocks a head-on pair and goes round the box; the better ones try
// more velocities for it.
class AvoidanceQualityTest : public NavigationTest,
                             public ::testing::WithParamInterface<PathFollower::AvoidanceQuality> {};

TEST_P(AvoidanceQualityTest, HeadOnPairPassesWithoutOverlapAndGoesRoundTheBox) {
    PathFollower& a = Agent("a", {-6, 0, -6});
    PathFollower& b = Agent("b", {6, 0, -6});
    a.avoidanceQuality = b.avoidanceQuality = GetParam();
    a.SetDestination({6, 0, -6});
    b.SetDestination({-6, 0, -6});
    float closest = 100.f;
    world.RunUntil(
        [&] {
            closest = std::min(closest, Flat(a.transform().position(), b.transform().position()));
            return a.reachedDestination() && b.reachedDestination();
        },
        900);
    EXPECT_TRUE(a.reachedDestination());
    EXPECT_TRUE(b.reachedDestination());
    EXPECT_GE(closest, a.radius + b.radius - 0.1f);
    // Then behind the box.
    a.SetDestination({0, 0, 6});
    bool crossedInside = false;
    EXPECT_TRUE(world.RunUntil(
        [&] {
            const Vec3 p = a.transform().position();
            crossedInside |= std::abs(p.x) < 3.f && std::abs(p.z) < 1.f;
            return a.reachedDestination();
        },
        600));
    EXPECT_FALSE(crossedInside);
}

// Sampling is spent only on walkers with someone to avoid: a lone walker takes its desired
// velocity as is; side by side, the better qualities try more velocities.
TEST_F(NavigationTest, BetterAvoidanceQualityTriesMoreVelocitiesAndALoneWalkerNone) {
    PathFollower& a = Agent("a", {-6, 0, -6});
    a.SetDestination({6, 0, -6});
    EXPECT_EQ(SamplesOver(3), 0);
    PathFollower& b = Agent("b", {-6, 0, -4.5f});
    b.SetDestination({6, 0, -4.5f});
    Steps(2);  // under way side by side, each in the other's range
    int last = 0;
    for (auto q : {PathFollower::AvoidanceQuality::Low, PathFollower::AvoidanceQuality::Medium,
                   PathFollower::AvoidanceQuality::High}) {
        a.avoidanceQuality = b.avoidanceQuality = q;
        const int samples = SamplesOver(2);
        EXPECT_GT(samples, last) << static_cast<int>(q);
        last = samples;
    }
    a.avoidance = b.avoidance = false;
    EXPECT_EQ(SamplesOver(2), 0);
}

TEST_F(NavigationTest, AvoidanceQualityIsReadByNameAndAnUnknownOneFailsTheFile) {
    const auto text = [](const char* quality) {
        return std::string(R"({"name": "M", "components": [{"type": "PathFollower", "avoidanceQuality": ")") + quality +
               "\"}]}";
    };
    GameObject* low = ContentLoader::ReadTemplate("M", text("Low"), "m.json");
    ASSERT_NE(low, nullptr);
    EXPECT_EQ(low->GetComponent<PathFollower>()->avoidanceQuality, PathFollower::AvoidanceQuality::Low);
    EXPECT_EQ(ContentLoader::ReadTemplate("M", text("Ultra"), "m.json"), nullptr);
    EXPECT_TRUE(log.ContainsSubstring("PathFollower.avoidanceQuality': unknown value 'Ultra' (one of: Low, Medium, High)"));
    EXPECT_EQ(PathFollower().avoidanceQuality, PathFollower::AvoidanceQuality::Medium);
}

// Logic that only turns an agent (an attacker facing its target) leaves it where it is, on its
// path: no re-placing, no new search.
TEST_F(NavigationTest, TurningAnAgentKeepsItsPlaceAndPath) {
    PathFollower& f = Agent("a", {-6, 0, -6});
    f.updateRotation = false;
    f.SetDestination({6, 0, -6});
    Steps(2);
    const long long planned = nav().PathRequestCount();
    float angle = 0.f;
    const bool reached = world.RunUntil(
        [&] {
            angle += 0.3f;
            f.transform().SetRotation(glm::angleAxis(angle, Vec3(0, 1, 0)));
            return f.reachedDestination();
        },
        600);
    EXPECT_TRUE(reached);
    EXPECT_EQ(nav().PathRequestCount(), planned);
    EXPECT_LT(Flat(f.transform().position(), {6, 0, -6}), 0.3f);
}

TEST_F(NavigationTest, DestinationSetterFollowsItsTargetAndKeepsTheLastWhenItGoes) {
    PathFollower& f = Agent("a", {-6, 0, -6});
    GameObject& target = world.CreateObject("target");
    target.transform().SetPosition({6, 0, -6});
    f.gameObject().AddComponent<DestinationSetter>().target = &target;
    world.RunFrames(2);
    EXPECT_EQ(f.destination(), Vec3(6, 0, -6));
    target.transform().SetPosition({6, 0, 6});
    world.RunFrames(2);
    EXPECT_EQ(f.destination(), Vec3(6, 0, 6));
    target.SetActive(false);
    target.transform().SetPosition({-6, 0, 6});
    world.RunFrames(2);
    EXPECT_EQ(f.destination(), Vec3(6, 0, 6));
    world.DestroyImmediate(&target);
    EXPECT_TRUE(world.RunUntil([&] { return f.reachedDestination(); }, 900));
    EXPECT_LT(Flat(f.transform().position(), {6, 0, 6}), 0.3f);
}

// With updatePosition off the crowd steers and the logic moves: the object goes only where the
// logic puts it, the agent keeps its path (no re-plan) while following it, and a teleport
// re-places it.
// A setter keeps to the follower on its own object: a copy steers the copy's follower, and a
// follower replaced on the object is the one steered next.
TEST_F(NavigationTest, DestinationSetterSteersTheFollowerOnItsOwnObject) {
    PathFollower& f = Agent("a", {-6, 0, -6});
    GameObject& target = world.CreateObject("target");
    target.transform().SetPosition({6, 0, -6});
    f.gameObject().AddComponent<DestinationSetter>().target = &target;
    world.RunFrames(2);
    GameObject& copy = world.Instantiate(f.gameObject());
    auto* copied = copy.GetComponent<PathFollower>();
    target.transform().SetPosition({6, 0, 6});
    world.RunFrames(2);
    EXPECT_EQ(copied->destination(), Vec3(6, 0, 6));
    EXPECT_EQ(f.destination(), Vec3(6, 0, 6));
    world.DestroyImmediate(copied);
    auto& replacement = copy.AddComponent<PathFollower>();
    target.transform().SetPosition({-6, 0, 6});
    world.RunFrames(2);
    EXPECT_EQ(replacement.destination(), Vec3(-6, 0, 6));
}

TEST_F(NavigationTest, FollowerThatMovesItselfIsSteeredAndFollowed) {
    PathFollower& f = Agent("a", {0, 0, -6});
    f.updatePosition = false;
    f.SetDestination({0, 0, 6});
    Steps(1);
    EXPECT_EQ(f.transform().position(), Vec3(0, 0, -6));  // steered, not moved
    const long long paths = nav().PathRequestCount();
    bool crossedInside = false;
    int steps = 0;
    for (; steps < 600 && !f.reachedDestination(); ++steps) {
        // A mover of its own, slower than the crowd would go: the agent must wait for it.
        Transform& t = f.transform();
        t.SetPosition(t.position() + f.velocity() * (0.5f * world.time().fixedDeltaTime));
        const Vec3 p = t.position();
        crossedInside |= std::abs(p.x) < 3.f && std::abs(p.z) < 1.f;
        Steps(1);
    }
    EXPECT_LT(steps, 600);
    EXPECT_FALSE(crossedInside);
    EXPECT_LE(Flat(f.transform().position(), {0, 0, 6}), f.endReachedDistance + 0.1f);
    EXPECT_EQ(nav().PathRequestCount(), paths);
    // A teleport: the agent starts again where the object now stands.
    f.transform().SetPosition({-6, 0, -6});
    f.SetDestination({-6, 0, -2});
    Steps(2);
    EXPECT_EQ(f.transform().position(), Vec3(-6, 0, -6));
    EXPECT_GT(f.velocity().z, 0.5f);  // heading for the new destination, from where it stands
}

TEST_F(NavigationTest, PooledAgentLeavesAndRejoinsWhereItsObjectStands) {
    PathFollower& f = Agent("a", {-6, 0, -6});
    Steps(1);
    EXPECT_EQ(nav().AgentCount(), 1);
    f.gameObject().SetActive(false);
    Steps(1);
    EXPECT_EQ(nav().AgentCount(), 0);
    f.transform().SetPosition({6, 0, 6});
    f.gameObject().SetActive(true);
    f.SetDestination({6, 0, 2});
    Steps(1);
    EXPECT_EQ(nav().AgentCount(), 1);
    EXPECT_LT(Flat(f.transform().position(), {6, 0, 6}), 0.2f);
    EXPECT_TRUE(world.RunUntil([&] { return f.reachedDestination(); }, 300));
    // A logic teleport (a knockback) moves the agent with it.
    f.transform().SetPosition({-6, 1, 6});
    Steps(1);
    EXPECT_LT(std::abs(f.transform().position().x + 6.f), 0.2f);
}


TEST_F(NavigationTest, PushedAgentKeepsItsPathUnlessThePushCrossesAnObstacle) {
    struct Case {
        const char* name;
        Vec3 from, to, pushedTo;
        int newPlans;  // a push the agent can walk along the mesh keeps its path
    };
    // The mesh ends about half a unit inside the ground's edge at z = -10.
    for (const Case& c : {Case{"short push on open ground", {-6, 0, -6}, {-6, 0, 6}, {-5, 0, -3.5f}, 0},
                          Case{"push off the edge", {-6, 0, -6}, {-6, 0, 6}, {-6, 0, -10.4f}, 0},
                          Case{"push past the box", {0, 0, -3}, {0, 0, -8}, {0, 0, 3}, 1}}) {
        SCOPED_TRACE(c.name);
      // Pushed at either step of a glide (see GlidingObjectsStayOnTheMeshAndStopWhereHeld).
      for (int phase = 0; phase < 2; ++phase) {
        SCOPED_TRACE(phase);
        PathFollower& f = Agent(c.name, c.from);
        f.SetDestination(c.to);
        Steps(40 + phase);
        ASSERT_GT(glm::length(f.velocity()), 3.f);  // under way
        const long long planned = nav().PathRequestCount();
        f.transform().SetPosition(c.pushedTo);
        Steps(1);
        EXPECT_EQ(nav().PathRequestCount(), planned + c.newPlans);
        // Where re-placing it would put it: the mesh's nearest point.
        Vec3 standsAt;
        ASSERT_TRUE(nav().SamplePosition(c.pushedTo, 2.f, standsAt));
        EXPECT_LT(Flat(f.transform().position(), standsAt), 0.06f);
        // Starts again from rest, as it would had it just joined.
        EXPECT_LT(glm::length(f.velocity()), 1.f);
        EXPECT_TRUE(world.RunUntil([&] { return f.reachedDestination(); }, 600));
        EXPECT_LE(Flat(f.transform().position(), c.to), f.endReachedDistance + 0.05f);
        world.DestroyImmediate(&f.gameObject());
      }
    }
}
TEST_F(NavigationTest, DestinationOffTheMeshGoesToTheNearestReachablePoint) {
    PathFollower& f = Agent("a", {0, 0, -6});
    f.SetDestination({0, 0, 13});  // 3 units past the edge
    ASSERT_TRUE(world.RunUntil([&] { return f.reachedDestination(); }, 600));
    const Vec3 p = f.transform().position();
    EXPECT_GT(p.z, 10.f - f.radius - 0.5f);
    EXPECT_LT(p.z, 10.f);
}

TEST_F(NavigationTest, GeometryChangeRebuildsBeforeTheNextAgentUpdate) {
    PathFollower& f = Agent("a", {0, 0, -6});
    world.RunFrames(1);
    Vec3 on;
    EXPECT_FALSE(nav().SamplePosition({0, 0, 0}, 0.2f, on));  // under the box
    world.FindObject("box")->SetActive(false);
    world.RunFrames(1);
    EXPECT_TRUE(nav().SamplePosition({0, 0, 0}, 0.2f, on));
    f.SetDestination({0, 0, 6});
    ASSERT_TRUE(world.RunUntil([&] { return f.reachedDestination(); }, 600));
}

TEST_F(NavigationTest, BadInputIsLoggedAndNeverHangs) {
    PathFollower& far = Agent("far", {500, 0, 500});
    world.RunFrames(3);
    EXPECT_FALSE(far.onNavMesh());
    EXPECT_TRUE(log.ContainsSubstring("PathFollower on 'far': no nav mesh within"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);  // once, not every frame
    far.SetDestination({std::nanf(""), 0, 0});
    EXPECT_TRUE(log.ContainsSubstring("ignoring a non-finite destination"));
    PathFollower& slow = Agent("slow", {-6, 0, -6});
    slow.maxSpeed = -3.f;
    slow.SetDestination({6, 0, -6});
    world.RunFrames(10);
    EXPECT_LT(Flat(slow.transform().position(), {-6, 0, -6}), 0.05f);
}

// Where its object stands at each physics tick.
class StepProbe : public Component {
public:
    std::vector<Vec3> seen;
    void PhysicsTick() override { seen.push_back(transform().position()); }
};

TEST_F(NavigationTest, AgentsMoveInThePhysicsStepsOnly) {
    PathFollower& f = Agent("a", {-6, 0, -6});
    auto& probe = f.gameObject().AddComponent<StepProbe>();
    f.SetDestination({6, 0, -6});
    world.RunFrames(2);  // started and walking
    // Frames of 0.1 s hold five steps: the agent moves between the ticks of one frame.
    for (int frame = 0; frame < 4; ++frame) {
        probe.seen.clear();
        world.Step(0.1f);
        ASSERT_EQ(probe.seen.size(), 5u);
        for (size_t i = 1; i < probe.seen.size(); ++i) {
            const float moved = Flat(probe.seen[i - 1], probe.seen[i]);
            EXPECT_GT(moved, 0.f) << "frame " << frame << ", step " << i;
            EXPECT_LE(moved, f.maxSpeed * world.time().fixedDeltaTime + 1e-3f);
        }
    }
    // A frame too short for a step leaves it where it is.
    world.time().fixedAccumulator = 0.0;
    const Vec3 at = f.transform().position();
    world.Step(0.01f);
    EXPECT_EQ(f.transform().position(), at);
}

// The crowd steers every second physics step and the objects glide to where it put them: at
// every step an object stands on the mesh (rounding the box's corners too), moves no farther
// than its speed allows, and one held mid-glide stands where it was stopped.
TEST_F(NavigationTest, GlidingObjectsStayOnTheMeshAndStopWhereHeld) {
    for (const float speed : {4.f, 9.f}) {
        for (int phase = 0; phase < 2; ++phase) {
            SCOPED_TRACE(testing::Message() << "speed " << speed << ", phase " << phase);
            PathFollower& f = Agent("a", {0, 0, -6});
            f.maxSpeed = speed;
            f.acceleration = 40.f;
            f.SetDestination({0, 0, 6});
            Vec3 last = f.transform().position();
            float worst = 0.f, longest = 0.f;
            for (int i = 0; i < 600 && !f.reachedDestination(); ++i) {
                Steps(1);
                const Vec3 p = f.transform().position();
                Vec3 on;
                ASSERT_TRUE(nav().SamplePosition(p, 1.f, on));
                worst = std::max(worst, Flat(p, on));
                longest = std::max(longest, Flat(p, last));
                last = p;
            }
            EXPECT_TRUE(f.reachedDestination());
            EXPECT_LT(worst, 0.01f);
            EXPECT_LE(longest, speed * world.time().fixedDeltaTime + 1e-3f);
            // Held on its way back, at either step of a glide: it stands from then on.
            f.SetDestination({0, 0, -6});
            Steps(20 + phase);
            ASSERT_GT(glm::length(f.velocity()), 1.f);
            f.canMove = false;
            Steps(1);
            const Vec3 held = f.transform().position();
            Steps(10);
            EXPECT_EQ(f.transform().position(), held);
            EXPECT_EQ(f.velocity(), Vec3(0.f));
            world.DestroyImmediate(&f.gameObject());
        }
    }
}

TEST_F(NavigationTest, UpdateRotationTurnsTheAgentToItsTravelOrLeavesItAlone) {
    struct Case {
        const char* name;
        bool updateRotation;
        Vec3 facing;  // forward after walking toward +x
    };
    for (const Case& c : {Case{"on", true, {1, 0, 0}}, Case{"off", false, {0, 0, 1}}}) {
        SCOPED_TRACE(c.name);
        PathFollower& f = Agent(c.name, {-6, 0, -6});
        f.updateRotation = c.updateRotation;
        f.SetDestination({6, 0, -6});
        Steps(40);
        EXPECT_GT(glm::dot(f.transform().rotation() * Vec3(0, 0, 1), c.facing), 0.95f);
        world.DestroyImmediate(&f.gameObject());
    }
}

// Logic turning a walker between steps (an attacker facing its target) has it face its travel
// again after each step, as the way turns round the box.
TEST_F(NavigationTest, WalkerTurnedByLogicFacesItsTravelAgainAfterEachStep) {
    PathFollower& f = Agent("a", {0, 0, -6});
    f.SetDestination({0, 0, 6});
    int checked = 0;
    Vec3 first(0.f);
    float widest = 1.f;  // the least cosine between the first direction of travel and a later one
    for (int i = 0; i < 300 && !f.reachedDestination(); ++i) {
        f.transform().SetRotation(glm::angleAxis(0.7f * static_cast<float>(i), Vec3(0, 1, 0)));
        Steps(1);
        const Vec3 flat(f.velocity().x, 0.f, f.velocity().z);
        if (glm::length(flat) <= 0.1f) continue;
        const Vec3 travel = glm::normalize(flat);
        EXPECT_GT(glm::dot(f.transform().rotation() * Vec3(0, 0, 1), travel), 0.999f) << "step " << i;
        if (checked++ == 0) first = travel;
        widest = std::min(widest, glm::dot(first, travel));
    }
    EXPECT_TRUE(f.reachedDestination());
    EXPECT_GT(checked, 50);
    EXPECT_LT(widest, 0.9f) << "the way turns round the box";
}

TEST_F(NavigationTest, RepathPlansAgainEvenForTheSameDestination) {
    PathFollower& f = Agent("a", {-6, 0, -6});
    f.SetDestination({6, 0, -6});
    Steps(2);
    const long long planned = nav().PathRequestCount();
    EXPECT_GE(planned, 1);
    f.SetDestination({6, 0, -6});  // unchanged
    Steps(2);
    EXPECT_EQ(nav().PathRequestCount(), planned);
    f.Repath();
    Steps(1);
    EXPECT_EQ(nav().PathRequestCount(), planned + 1);
    Steps(1);  // once, not every step
    EXPECT_EQ(nav().PathRequestCount(), planned + 1);
    EXPECT_TRUE(world.RunUntil([&] { return f.reachedDestination(); }, 600));
}

TEST_F(NavigationTest, SmallDestinationShiftMovesTheEndOfThePath) {
    PathFollower& f = Agent("a", {-6, 0, -6});
    f.endReachedDistance = 0.05f;
    f.SetDestination({6, 0, -6});
    Steps(20);
    const long long planned = nav().PathRequestCount();
    const Vec3 shifted(6, 0, -6.28f);  // under the re-planning distance
    f.SetDestination(shifted);
    ASSERT_TRUE(world.RunUntil([&] { return f.reachedDestination(); }, 600));
    EXPECT_LE(Flat(f.transform().position(), shifted), 0.06f);
    EXPECT_EQ(nav().PathRequestCount(), planned);  // no new search for it
}

// A destination drifting step by step (a chased hero) is followed by the path's end and planned
// afresh about once per unit it drifts, not every few tenths; a jump past a unit plans at once.
TEST_F(NavigationTest, DriftingDestinationIsPlannedOncePerUnitOfDrift) {
    PathFollower& f = Agent("a", {-6, 0, -8});
    f.SetDestination({6, 0, -8});
    Steps(4);
    const long long planned = nav().PathRequestCount();
    // 4 units along z in steps of 0.05, well ahead of the agent.
    for (int i = 1; i <= 80; ++i) {
        f.SetDestination({6, 0, -8 + 0.05f * static_cast<float>(i)});
        Steps(1);
    }
    const long long drifted = nav().PathRequestCount() - planned;
    EXPECT_GE(drifted, 3);
    EXPECT_LE(drifted, 4);
    f.SetDestination({6, 0, -4 + 1.2f});
    Steps(1);
    EXPECT_EQ(nav().PathRequestCount(), planned + drifted + 1);
    ASSERT_TRUE(world.RunUntil([&] { return f.reachedDestination(); }, 600));
    EXPECT_LE(Flat(f.transform().position(), {6, 0, -2.8f}), f.endReachedDistance + 0.05f);
}

TEST_F(NavigationTest, DestinationSetWhileHeldIsTakenUpWhenReleased) {
    PathFollower& f = Agent("a", {-6, 0, -6});
    f.SetDestination({-4, 0, -6});
    ASSERT_TRUE(world.RunUntil([&] { return f.reachedDestination(); }, 300));
    f.canMove = false;  // an attack holds it; its target walks off
    f.SetDestination({6, 0, -6});
    Steps(10);
    EXPECT_LT(Flat(f.transform().position(), {-4, 0, -6}), 0.3f);
    // Not there, though it stands where it arrived before.
    EXPECT_FALSE(f.reachedDestination());
    EXPECT_GT(f.remainingDistance(), 9.5f);
    f.canMove = true;
    ASSERT_TRUE(world.RunUntil([&] { return f.reachedDestination(); }, 600));
    EXPECT_LT(Flat(f.transform().position(), {6, 0, -6}), 0.3f);
}

TEST_F(NavigationTest, CrowdTakesItsCapacityFromTheSceneAndExtraAgentsStand) {
    world.CreateObject("nav").AddComponent<NavMeshSettings>().maxAgents = 3;
    std::vector<PathFollower*> agents;
    for (int i = 0; i < 5; ++i) agents.push_back(&Agent(i < 3 ? "in" : "extra", {-8.f + 2.f * i, 0, -6}));
    for (PathFollower* a : agents) a->SetDestination({-8, 0, 6});
    Steps(30);
    EXPECT_EQ(nav().Capacity(), 3);
    EXPECT_EQ(nav().AgentCount(), 3);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.ContainsSubstring("the crowd is full (NavMeshSettings.maxAgents = 3)"));
    for (int i = 3; i < 5; ++i) {
        EXPECT_FALSE(agents[i]->onNavMesh());
        EXPECT_EQ(agents[i]->transform().position(), Vec3(-8.f + 2.f * i, 0, -6));
    }
    // A place comes free: one extra joins and walks.
    world.DestroyImmediate(&agents[0]->gameObject());
    Steps(30);
    EXPECT_EQ(nav().AgentCount(), 3);
    EXPECT_NE(agents[3]->onNavMesh(), agents[4]->onNavMesh());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

// The crowd starts small and grows as agents join. Growing mid-battle must keep every agent
// where it is, moving along its path at its speed, and must keep the paths still being planned.
TEST_F(NavigationTest, CrowdThatGrowsKeepsEveryAgentMovingToItsDestination) {
    std::vector<PathFollower*> walkers, planned;
    for (int i = 0; i < 8; ++i) {
        walkers.push_back(&Agent("walker", {-8.f + 2.f * i, 0, -8}));
        walkers.back()->SetDestination({-8.f + 2.f * i, 0, -3});
    }
    Steps(10);
    std::vector<Vec3> before, velocity;
    for (PathFollower* w : walkers) {
        before.push_back(w->transform().position());
        velocity.push_back(w->velocity());
    }
    // 24 more with destinations, whose paths are still to be planned when the 40 after them make
    // the crowd grow past 32 and 64 in the same step.
    for (int row = 0; row < 3; ++row)
        for (int i = 0; i < 8; ++i) {
            planned.push_back(&Agent("planned", {-8.f + 2.f * i, 0, 2.f + 2.f * row}));
            planned.back()->SetDestination({-7.f + 2.f * i, 0, 2.f + 2.f * row});
        }
    for (int i = 0; i < 40; ++i) Agent("stander", {-9.5f + static_cast<float>(i % 20), 0, 8.f + static_cast<float>(i / 20)});
    Steps(1);
    EXPECT_EQ(nav().AgentCount(), 72);
    const float step = world.time().fixedDeltaTime * walkers[0]->maxSpeed;
    for (size_t i = 0; i < walkers.size(); ++i) {
        const float moved = Flat(walkers[i]->transform().position(), before[i]);
        EXPECT_GT(moved, 0.5f * step) << i;
        EXPECT_LT(moved, 1.5f * step) << i;
        EXPECT_GT(glm::dot(walkers[i]->velocity(), velocity[i]), 0.f) << i;
    }
    // Neighbours and separation may hold an agent a little off its point: near is arrived.
    auto near = [](const PathFollower* f) { return Flat(f->transform().position(), f->destination()) < 0.5f; };
    const bool arrived = world.RunUntil(
        [&] { return std::all_of(walkers.begin(), walkers.end(), near) && std::all_of(planned.begin(), planned.end(), near); },
        600, world.time().fixedDeltaTime);
    EXPECT_TRUE(arrived);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// Past the first size the crowd still stops at maxAgents, with the same single error.
class CrowdLimitTest : public NavigationTest, public ::testing::WithParamInterface<int> {};

TEST_P(CrowdLimitTest, GrownCrowdStopsAtMaxAgents) {
    const int limit = GetParam();
    world.CreateObject("nav").AddComponent<NavMeshSettings>().maxAgents = limit;
    std::vector<PathFollower*> agents;
    for (int i = 0; i < limit + 5; ++i)
        agents.push_back(&Agent("m", {-9.f + 0.75f * static_cast<float>(i % 25), 0, -9.f + 0.75f * static_cast<float>(i / 25)}));
    Steps(2);
    EXPECT_EQ(nav().Capacity(), limit);
    EXPECT_EQ(nav().AgentCount(), limit);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.ContainsSubstring("the crowd is full (NavMeshSettings.maxAgents = " + std::to_string(limit) + ")"));
    int onMesh = 0;
    for (PathFollower* a : agents) onMesh += a->onNavMesh() ? 1 : 0;
    EXPECT_EQ(onMesh, limit);
}

INSTANTIATE_TEST_SUITE_P(PastTheFirstSize, CrowdLimitTest, ::testing::Values(33, 64, 70));

INSTANTIATE_TEST_SUITE_P(Qualities, AvoidanceQualityTest,
                         ::testing::Values(PathFollower::AvoidanceQuality::Low, PathFollower::AvoidanceQuality::Medium,
                                           PathFollower::AvoidanceQuality::High));

TEST_F(NavigationTest, DefaultCrowdHoldsTwoThousand) {
    for (int i = 0; i < 600; ++i) Agent("m", {-9.f + 0.75f * static_cast<float>(i % 25), 0, -9.f + 0.75f * (i / 25)});
    Steps(1);
    EXPECT_GE(nav().Capacity(), 2000);
    EXPECT_EQ(nav().AgentCount(), 600);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(NavigationTest, CapacityBelowOneIsAContentErrorAndClampedFromCode) {
    for (const char* value : {"0", "-4"}) {
        const std::string text =
            std::string(R"({"name": "Nav", "components": [{"type": "NavMeshSettings", "maxAgents": )") + value + "}]}";
        EXPECT_EQ(ContentLoader::ReadTemplate("Nav", text, "nav.json"), nullptr) << value;
        EXPECT_TRUE(log.ContainsSubstring("Cannot load nav.json: object 'Nav', field 'NavMeshSettings.maxAgents': the crowd must hold "
                                          "at least 1 agent, got " + std::string(value)));
    }
    world.CreateObject("nav").AddComponent<NavMeshSettings>().maxAgents = 0;
    Agent("a", {0, 0, -6});
    Agent("b", {2, 0, -6});
    Steps(1);
    EXPECT_TRUE(log.ContainsSubstring("NavMeshSettings on 'nav': maxAgents must be at least 1, got 0; the crowd holds 1"));
    EXPECT_EQ(nav().Capacity(), 1);
    EXPECT_EQ(nav().AgentCount(), 1);
}

TEST_F(NavigationTest, FindPathGivesTheCornersAroundTheObstacle) {
    std::vector<Vec3> corners;
    ASSERT_EQ(nav().FindPath({0, 0, -6}, {0, 0, 6}, corners), NavigationWorld::PathStatus::Complete);
    ASSERT_GE(corners.size(), 3u);
    EXPECT_LT(Flat(corners.front(), {0, 0, -6}), 0.05f);
    EXPECT_LT(Flat(corners.back(), {0, 0, 6}), 0.05f);
    float length = 0.f;
    for (size_t i = 1; i < corners.size(); ++i) {
        length += Flat(corners[i - 1], corners[i]);
        for (float t = 0.f; t <= 1.f; t += 0.05f) {  // no leg cuts through the box
            const Vec3 p = glm::mix(corners[i - 1], corners[i], t);
            EXPECT_FALSE(std::abs(p.x) < 3.f && std::abs(p.z) < 1.f) << "leg " << i;
        }
    }
    EXPECT_GT(length, 12.5f);
}

// A query answers the same whatever was asked before: its ends are looked for first on the
// polygons the last query's ends were on, and only a point over one of those may be put there.
TEST_F(NavigationTest, FindPathAnswersTheSameWhateverWasAskedBefore) {
    struct Query {
        Vec3 from, to;
    };
    const std::vector<Query> queries = {
        {{0, 0, -6}, {0, 0, 6}}, {{0, 0, -6}, {0, 0, 6}},  {{0, 0, -5}, {0, 0, 5}},
        {{-8, 0, 8}, {8, 0, -8}}, {{0, 0, -6}, {0, 0, 6}},  {{5, 1, 0}, {-5, 2, 0}},
        {{0, 0, 6}, {0, 0, -6}},  {{0, 0, 13}, {0, 0, -6}}, {{0, 0, -6}, {0, 0, 6}}};
    std::vector<std::vector<Vec3>> alone;
    std::vector<NavigationWorld::PathStatus> status;
    for (const Query& q : queries) {
        nav().MarkDirty();  // a new mesh: nothing asked before
        std::vector<Vec3> corners;
        status.push_back(nav().FindPath(q.from, q.to, corners));
        alone.push_back(corners);
    }
    std::vector<Vec3> corners;
    for (size_t i = 0; i < queries.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(nav().FindPath(queries[i].from, queries[i].to, corners), status[i]);
        EXPECT_EQ(corners, alone[i]);
    }
}

TEST_F(NavigationTest, FindPathReportsWhyThereIsNone) {
    using S = NavigationWorld::PathStatus;
    struct Case {
        Vec3 from, to;
        S status;
    };
    std::vector<Vec3> corners{{1, 2, 3}};
    for (const Case& c : {Case{{500, 0, 500}, {0, 0, 6}, S::StartOffMesh}, Case{{0, 0, -6}, {0, 0, 500}, S::EndOffMesh}}) {
        EXPECT_EQ(nav().FindPath(c.from, c.to, corners), c.status);
        EXPECT_TRUE(corners.empty());
    }
    World empty;
    LogCapture quiet;
    EXPECT_EQ(empty.GetSystem<NavigationWorld>().FindPath({0, 0, 0}, {1, 0, 1}, corners), S::NoNavMesh);
}

// A path kept by a caller is good while the mesh's version stays: it stays through queries and
// frames that change nothing, and changes as a geometry change rebuilds the mesh (before the next
// query, which then sees the new mesh), never coming back to a number another mesh had.
TEST_F(NavigationTest, MeshVersionChangesExactlyWhenTheMeshIsRebuilt) {
    std::vector<Vec3> corners;
    const uint64_t first = nav().MeshVersion();
    ASSERT_EQ(nav().FindPath({0, 0, -6}, {0, 0, 6}, corners), NavigationWorld::PathStatus::Complete);
    EXPECT_GE(corners.size(), 3u) << "round the box";
    world.RunFrames(3);
    EXPECT_EQ(nav().MeshVersion(), first) << "no build without a change";
    world.FindObject("box")->SetActive(false);
    const uint64_t second = nav().MeshVersion();
    EXPECT_NE(second, first) << "the query itself brings the mesh up to date";
    ASSERT_EQ(nav().FindPath({0, 0, -6}, {0, 0, 6}, corners), NavigationWorld::PathStatus::Complete);
    EXPECT_EQ(corners.size(), 2u) << "straight through where the box stood";
    EXPECT_EQ(nav().MeshVersion(), second);
    World other;
    other.CreateObject("ground").AddComponent<NavGeometry>().size = {4, 1, 4};
    const uint64_t elsewhere = other.GetSystem<NavigationWorld>().MeshVersion();
    EXPECT_NE(elsewhere, first);
    EXPECT_NE(elsewhere, second);
}

// The version a query reports is the mesh it answered on: the one it rebuilt first when the
// geometry changed, and reported for an end off the mesh too.
TEST_F(NavigationTest, FindPathReportsTheMeshVersionItAnsweredOn) {
    std::vector<Vec3> corners;
    uint64_t seen = 0;
    ASSERT_EQ(nav().FindPath({0, 0, -6}, {0, 0, 6}, corners, &seen), NavigationWorld::PathStatus::Complete);
    const uint64_t first = nav().MeshVersion();
    EXPECT_EQ(seen, first);
    GameObject& box = *world.FindObject("box");
    box.SetActive(false);
    ASSERT_EQ(nav().FindPath({0, 0, -6}, {0, 0, 6}, corners, &seen), NavigationWorld::PathStatus::Complete);
    EXPECT_EQ(corners.size(), 2u) << "the query saw the mesh without the box";
    EXPECT_NE(seen, first);
    EXPECT_EQ(seen, nav().MeshVersion()) << "no second build after the query's";
    box.SetActive(true);
    seen = 0;
    EXPECT_EQ(nav().FindPath({0, 0, -6}, {500, 0, 500}, corners, &seen), NavigationWorld::PathStatus::EndOffMesh);
    EXPECT_EQ(seen, nav().MeshVersion());
    EXPECT_NE(seen, first);
}

// Ends over the same stretch of open ground: the path is the two ends as they were asked for
// (on the ground's height), and one corner when they are the same point or all but.
TEST_F(NavigationTest, PathBetweenNearPointsOnOpenGroundIsItsEnds) {
    std::vector<Vec3> corners;
    const Vec3 a(-7.f, 0.f, -7.f), b(-6.5f, 0.f, -7.25f);
    ASSERT_EQ(nav().FindPath(a, b, corners), NavigationWorld::PathStatus::Complete);
    ASSERT_EQ(corners.size(), 2u);
    EXPECT_EQ(corners[0].x, a.x);
    EXPECT_EQ(corners[0].z, a.z);
    EXPECT_EQ(corners[1].x, b.x);
    EXPECT_EQ(corners[1].z, b.z);
    EXPECT_NEAR(corners[1].y, 0.f, 0.5f);
    for (const Vec3& end : {a, a + Vec3(1e-5f, 0.f, 0.f)}) {
        ASSERT_EQ(nav().FindPath(a, end, corners), NavigationWorld::PathStatus::Complete);
        ASSERT_EQ(corners.size(), 1u);
        EXPECT_EQ(corners[0].x, a.x);
        EXPECT_EQ(corners[0].z, a.z);
    }
    ASSERT_EQ(nav().FindPath(a, a + Vec3(1e-3f, 0.f, 0.f), corners), NavigationWorld::PathStatus::Complete);
    EXPECT_EQ(corners.size(), 2u) << "a thousandth of a unit apart is two corners";
}

// Every change of a geometry's box rebuilds the mesh before the next query; setting a box to what
// it is (or 0 to -0) does not.
TEST_F(NavigationTest, MeshIsRebuiltForEachKindOfGeometryChangeAndOnlyThen) {
    struct Case {
        const char* name;
        std::function<void(NavGeometry&)> change;
        bool rebuilds;
    };
    const std::vector<Case> cases = {
        {"moved", [](NavGeometry& g) { g.transform().SetPosition(g.transform().position() + Vec3(0, 0, 1)); }, true},
        {"turned", [](NavGeometry& g) { g.transform().SetRotation(glm::angleAxis(0.5f, Vec3(0, 1, 0))); }, true},
        {"center x", [](NavGeometry& g) { g.center.x += 0.5f; }, true},
        {"center z", [](NavGeometry& g) { g.center.z += 0.5f; }, true},
        {"size x", [](NavGeometry& g) { g.size.x += 1.f; }, true},
        {"size z", [](NavGeometry& g) { g.size.z += 1.f; }, true},
        {"area", [](NavGeometry& g) { g.area = NavGeometry::Walkable; }, true},
        {"the same", [](NavGeometry& g) { g.size = Vec3(g.size.x, g.size.y, g.size.z); }, false},
        {"minus zero", [](NavGeometry& g) { g.center = Vec3(-0.f, -0.f, -0.f); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavGeometry& box = *world.FindObject("box")->GetComponent<NavGeometry>();
        const uint64_t before = nav().MeshVersion();
        c.change(box);
        EXPECT_EQ(nav().MeshVersion() != before, c.rebuilds);
        EXPECT_EQ(nav().MeshVersion() != before, c.rebuilds) << "asked again";
        world.DestroyImmediate(world.FindObject("box"));
        GameObject& fresh = world.CreateObject("box");
        fresh.transform().SetPosition({0, 1, 0});
        auto& o = fresh.AddComponent<NavGeometry>();
        o.area = NavGeometry::Obstacle;
        o.size = {6, 2, 2};
    }
}

// The same ends asked for again are put on the mesh as it is now: a point inside the box is put
// at the box's edge while the box stands, and where it is while the box is gone.
TEST_F(NavigationTest, FindPathPutsTheSameEndsOnTheMeshAsItIsNow) {
    const Vec3 from{0, 0, -6}, inBox{0.5f, 0, 0};
    std::vector<Vec3> corners;
    GameObject& box = *world.FindObject("box");
    for (bool standing : {true, false, false, true, true}) {
        SCOPED_TRACE(standing ? "box standing" : "box gone");
        box.SetActive(standing);
        ASSERT_EQ(nav().FindPath(from, inBox, corners), NavigationWorld::PathStatus::Complete);
        ASSERT_GE(corners.size(), 2u);
        EXPECT_LT(Flat(corners.front(), from), 0.05f);
        if (standing) {
            EXPECT_GT(Flat(corners.back(), inBox), 0.9f);
        } else {
            EXPECT_EQ(corners.size(), 2u);
            EXPECT_LT(Flat(corners.back(), inBox), 0.05f);
        }
    }
}

// So is a point sampled again: the same answer while the mesh stays, the new mesh's after it
// changed, and for the range asked.
TEST_F(NavigationTest, SamplePositionAnswersForTheMeshAsItIsNow) {
    const Vec3 inBox{0.5f, 0, 0};
    GameObject& box = *world.FindObject("box");
    Vec3 at(0.f);
    auto expectInBox = [&](bool standing) {
        ASSERT_TRUE(nav().SamplePosition(inBox, 5.f, at));
        if (standing) EXPECT_GT(Flat(at, inBox), 0.9f);
        else EXPECT_LT(Flat(at, inBox), 0.05f);
    };
    for (bool standing : {true, true, false, false, true}) {
        SCOPED_TRACE(standing ? "box standing" : "box gone");
        box.SetActive(standing);
        expectInBox(standing);
        // Under the box's middle, nothing is within 0.2.
        EXPECT_EQ(nav().SamplePosition({0, 0, 0}, 0.2f, at), !standing);
        EXPECT_TRUE(nav().SamplePosition({0, 0, 0}, 5.f, at));
        expectInBox(standing);
    }
}

TEST(NavigationEmptyScene, NoWalkableAreaIsLoggedAndAgentsStand) {
    LogCapture log;
    World world;
    GameObject& a = world.CreateObject("a");
    auto& f = a.AddComponent<PathFollower>();
    f.SetDestination({3, 0, 3});
    world.RunFrames(5);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Navigation: the scene has no walkable area"));
    EXPECT_EQ(a.transform().position(), Vec3(0.f));
    EXPECT_FALSE(world.GetSystem<NavigationWorld>().HasNavMesh());
}

}  // namespace
}  // namespace qm::test

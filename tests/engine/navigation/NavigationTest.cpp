#include <gtest/gtest.h>

#include <cmath>

#include "engine/navigation/DestinationSetter.h"
#include "engine/navigation/NavGeometry.h"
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

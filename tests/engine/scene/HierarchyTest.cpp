/*
 * Tests the object tree: scene membership, world and local transforms, lookups, deferred
 * destruction, refused reparenting and the spread of activation from parent to child. The tests
 * build small chains of objects, change one link or flag and read the effect at the far end,
 * usually a leaf. Marker serves as the component to look up and as the subscriber for Delegate,
 * which must let go of a destroyed target. The last suite counts enable and disable hooks under an
 * inactive ancestor.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include <cstring>

#include "engine/scene/Delegate.h"
#include "support/TestWorld.h"

namespace qm {
namespace {

// Compares each axis within 1e-4, since rotations built from angles leave small float errors.
bool Near(const Vec3& a, const Vec3& b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

class Marker : public Component {
public:
    int calls = 0;
    int lastArg = 0;
    void OnHit(int v) {
        ++calls;
        lastArg = v;
    }
    // Has the same signature as OnHit, so a test can try to remove the right object with the wrong
    // method.
    void OnOther(int) {}
};

class HierarchyTest : public test::WorldTest {};

TEST_F(HierarchyTest, ASubtreeTakesTheSceneOfItsNewParentDownToItsLeaves) {
    Scene& other = world.CreateScene("Other");
    GameObject& weapon = world.CreateObject("Weapon");
    GameObject& leaf = world.CreateObject("Blade", &world.CreateObject("Grip", &weapon));
    GameObject& hand = world.CreateObject("Hand");
    world.MoveToScene(hand, other);
    // Only the top of the chain is reparented; the scene change has to reach Blade two levels
    // further down.
    weapon.SetParent(&hand);
    EXPECT_EQ(leaf.scene(), &other);
    // Detached first, so that Weapon is a root when it is moved back and does not leave Hand's
    // scene while still its child.
    weapon.SetParent(nullptr);
    world.MoveToScene(weapon, *world.activeScene());
    EXPECT_EQ(leaf.scene(), world.activeScene());
}

TEST_F(HierarchyTest, WorldTransformsFollowTheParentChainLeftHanded) {
    GameObject& parent = world.CreateObject("p");
    parent.transform().SetPosition(Vec3(1, 0, 0));
    parent.transform().SetEulerAngles(Vec3(0, 90, 0));  // yaw right: +z turns toward +x
    EXPECT_TRUE(Near(parent.transform().forward(), Vec3(1, 0, 0)));
    EXPECT_TRUE(Near(parent.transform().right(), Vec3(0, 0, -1)));
    GameObject& child = world.CreateObject("c", &parent);
    child.transform().SetLocalPosition(Vec3(0, 0, 2));
    // The child's local +z is world +x under the turned parent, so 2 units ahead of x = 1 lands on
    // x = 3.
    EXPECT_TRUE(Near(child.transform().position(), Vec3(3, 0, 0)));
    child.SetParent(nullptr);  // keeps its world pose
    EXPECT_TRUE(Near(child.transform().localPosition(), Vec3(3, 0, 0)));
    EXPECT_TRUE(Near(child.transform().forward(), Vec3(1, 0, 0)));
}

// The one-walk read must give the three world values bit for bit as the separate reads do
// (physics mirrors them and replays depend on it), at every depth of a turned, scaled chain.
TEST_F(HierarchyTest, TheWorldPoseReadMatchesTheSeparateReadsExactly) {
    GameObject& root = world.CreateObject("root");
    root.transform().SetPosition(Vec3(1.3f, -0.7f, 2.9f));
    root.transform().SetEulerAngles(Vec3(10, 37, -5));
    // Uneven scales on turned objects, with a negative one on the leaf, make the order of the
    // multiplications matter, so a differently arranged calculation is likely to show up in the
    // last bits.
    root.transform().SetLocalScale(Vec3(1.5f, 0.8f, 2.2f));
    GameObject& mid = world.CreateObject("mid", &root);
    mid.transform().SetLocalPosition(Vec3(0.4f, 1.1f, -3.3f));
    mid.transform().SetLocalEulerAngles(Vec3(-20, 71, 33));
    mid.transform().SetLocalScale(Vec3(0.3f, 1.7f, 0.9f));
    GameObject& leaf = world.CreateObject("leaf", &mid);
    leaf.transform().SetLocalPosition(Vec3(-2.6f, 0.05f, 0.7f));
    leaf.transform().SetLocalEulerAngles(Vec3(5, -140, 12));
    leaf.transform().SetLocalScale(Vec3(1.1f, 1.1f, -0.6f));
    // Compares bytes because == treats 0 and -0 as equal, and a tolerance would hide a difference
    // in rounding.
    const auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; };
    for (GameObject* o : {&root, &mid, &leaf}) {
        SCOPED_TRACE(o->name);
        const Transform& t = o->transform();
        // Starts from zeros, so an output that GetWorldPose left unwritten would not match the
        // real values.
        Vec3 position(0.f), scale(0.f);
        Quat rotation(0.f, 0.f, 0.f, 0.f);
        t.GetWorldPose(position, rotation, scale);
        EXPECT_TRUE(same(position, t.position()));
        EXPECT_TRUE(same(rotation, t.rotation()));
        EXPECT_TRUE(same(scale, t.lossyScale()));
    }
    // Guards the comparison itself: if both reads ignored the parents, they would agree and the
    // loop above would still pass.
    EXPECT_FALSE(same(leaf.transform().rotation(), leaf.transform().localRotation()));  // the chain counts
}

TEST_F(HierarchyTest, LookRotationTurnsForwardAlongTheDirection) {
    // The set includes straight up, where the direction is parallel to the usual up axis and a
    // plain cross product vanishes, and vectors that are not of unit length.
    for (const Vec3& d : {Vec3(1, 0, 0), Vec3(0, 0, -1), Vec3(1, 0, 1), Vec3(0, 1, 0), Vec3(0.3f, -0.5f, 0.2f)}) {
        EXPECT_TRUE(Near(LookRotation(d) * kForward, Normalized(d))) << d.x << "," << d.y << "," << d.z;
    }
    // A zero vector has no direction to turn to; the result leaves forward where it was.
    EXPECT_TRUE(Near(LookRotation(Vec3(0)) * kForward, kForward));
    EXPECT_TRUE(Near(QuatToEuler(EulerToQuat(Vec3(30, 45, 10))), Vec3(30, 45, 10)));
}

TEST_F(HierarchyTest, LookupsSearchSelfParentsChildrenAndActiveScenes) {
    GameObject& root = world.CreateObject("root");
    GameObject& mid = world.CreateObject("mid", &root);
    GameObject& leaf = world.CreateObject("leaf", &mid);
    Marker& m = leaf.AddComponent<Marker>();
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), &m);
    // The search upward starts at the object itself, so the leaf finds its own component.
    EXPECT_EQ(leaf.GetComponentInParent<Marker>(), &m);
    EXPECT_EQ(root.Find("mid/leaf"), &leaf);
    EXPECT_EQ(world.FindObjectOfType<Marker>(), &m);
    // Switching off the middle object hides the leaf from lookups without touching the leaf's own
    // flag. Passing true to GetComponentInChildren includes inactive objects again.
    mid.SetActive(false);
    EXPECT_FALSE(leaf.activeInHierarchy());
    EXPECT_TRUE(leaf.activeSelf());
    EXPECT_EQ(world.FindObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(true), &m);
}

// By name: the first active object depth first, roots in order, scenes in order (the persistent
// scene first); inactive ones are passed over, and so are active ones under an inactive parent.
TEST_F(HierarchyTest, FindObjectTakesTheFirstActiveOneDepthFirst) {
    GameObject& a = world.CreateObject("a");
    GameObject& deep = world.CreateObject("x", &world.CreateObject("a1", &a));
    GameObject& b = world.CreateObject("b");
    GameObject& shallow = world.CreateObject("x", &b);
    // The deeper x wins: root a is walked down to its leaves before b is looked at, so depth does
    // not count, only the order of the walk.
    EXPECT_EQ(world.FindObject("x"), &deep);
    deep.SetActive(false);
    EXPECT_EQ(world.FindObject("x"), &shallow);
    b.SetActive(false);
    EXPECT_EQ(world.FindObject("x"), nullptr);
    Scene& later = world.CreateScene("later");
    GameObject& other = world.CreateObject("y");
    world.MoveToScene(other, later);
    GameObject& kept = world.CreateObject("y");
    world.DontDestroyOnLoad(kept);
    // kept was created last, yet it is found first, because DontDestroyOnLoad moved it to the
    // persistent scene.
    EXPECT_EQ(world.FindObject("y"), &kept);
    kept.SetActive(false);
    EXPECT_EQ(world.FindObject("y"), &other);
    EXPECT_EQ(world.FindObject("a"), &a);
    EXPECT_EQ(world.FindObject(""), nullptr);
}

TEST_F(HierarchyTest, DestroyingAParentTakesItsChildrenAtTheEndOfTheFrame) {
    GameObject& root = world.CreateObject("root");
    Handle<GameObject> child(&world.CreateObject("child", &root));
    world.Destroy(&root);
    // Destroy only marks the tree. The handle stays valid until the end of the next Step, which
    // then takes root and child together.
    EXPECT_TRUE(child);
    world.Step(0.01f);
    EXPECT_FALSE(child);
    EXPECT_EQ(world.ObjectCount(), 0);
}

TEST_F(HierarchyTest, ReparentingUnderADescendantIsRefused) {
    GameObject& a = world.CreateObject("a");
    GameObject& b = world.CreateObject("b", &a);
    // Accepting this would close a loop, a under b under a, that a walk up the parents could not
    // leave. The call changes nothing and logs one error.
    a.SetParent(&b);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(HierarchyTest, DelegatesHoldOneHandlerAndForgetDestroyedSubscribers) {
    Delegate<void(int)> d;
    d.Invoke(1);  // unset: nothing happens
    Marker& a = world.CreateObject("a").AddComponent<Marker>();
    Marker& b = world.CreateObject("b").AddComponent<Marker>();
    d.Set(&a, &Marker::OnHit);
    d.Set(&b, &Marker::OnHit);  // replaces
    d.Invoke(5);
    EXPECT_EQ(a.calls, 0);
    EXPECT_EQ(b.lastArg, 5);
    // Remove takes effect only if both object and method match the held handler; the two calls
    // here each miss one of them.
    d.Remove(&a, &Marker::OnHit);  // not the held handler
    d.Remove(&b, &Marker::OnOther);
    EXPECT_TRUE(d.IsSet());
    d.Remove(&b, &Marker::OnHit);
    EXPECT_FALSE(d.IsSet());
    d.Set(&a, &Marker::OnHit);
    // Destroying the subscriber empties the delegate without a Remove, so the Invoke below calls
    // nothing instead of reaching a dead object.
    world.DestroyImmediate(&a.gameObject());
    EXPECT_FALSE(d.IsSet());
    d.Invoke(3);
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

class EnableCounter : public Component {
public:
    int enables = 0;
    int disables = 0;
    int ticks = 0;
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
    void Tick() override { ++ticks; }
};

TEST(ActivationTest, AChildActivatedUnderAnInactiveParentStaysInactiveInTheHierarchy) {
    World world;
    GameObject& grand = world.CreateObject("grand");
    GameObject& parent = world.CreateObject("parent", &grand);
    GameObject& child = world.CreateObject("child", &parent);
    EnableCounter& c = child.AddComponent<EnableCounter>();
    ASSERT_EQ(c.enables, 1);
    grand.SetActive(false);
    ASSERT_EQ(c.disables, 1);
    child.SetActive(false);
    child.SetActive(true);  // its own flag is on, but an ancestor is off
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_FALSE(c.isActiveAndEnabled());
    // Toggling flags below the inactive grandparent must run no hooks: enables is still 1 after
    // these calls and the two frames.
    parent.SetActive(false);
    parent.SetActive(true);  // still under the inactive grandparent
    EXPECT_FALSE(parent.activeInHierarchy());
    EXPECT_FALSE(child.activeInHierarchy());
    world.RunFrames(2);
    EXPECT_EQ(c.enables, 1);
    EXPECT_EQ(c.ticks, 0);
    // The flags of parent and child are both on by now, so this one switch reactivates the chain
    // and enables the component exactly once, from 1 to 2.
    grand.SetActive(true);
    EXPECT_TRUE(child.activeInHierarchy());
    EXPECT_EQ(c.enables, 2);
    world.Step(0.02f);
    EXPECT_EQ(c.ticks, 1);
}

}  // namespace
}  // namespace qm

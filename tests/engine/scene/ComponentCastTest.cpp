/*
 * Checks casts between component classes against dynamic_cast, and the searches by type on objects
 * and in the world. A small family of classes supplies the cases: a base, a class derived from it,
 * an unrelated sibling, and one that also carries an interface. Tests that loop over two rounds
 * keep the same objects, so the second round meets a table the first has filled. The last tests
 * cover destroyed components and the numbers given to types.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/ComponentCast.h"
#include "support/TestWorld.h"

namespace qm {
namespace {

class CastBase : public Component {};
class CastDerived : public CastBase {};
class CastOther : public Component {};
// An interface outside the component tree, placed after the Component part so a cross-cast has to
// move the pointer.
class CastMixin {
public:
    virtual ~CastMixin() = default;
    // The answer 7 differs from CastMulti's 42, so a call through the cast pointer shows which
    // override it reached.
    virtual int Mark() const { return 7; }
    // Known values: reading padding[2] as 3 shows that the cast pointer lands on the interface's
    // own data.
    int padding[3] = {1, 2, 3};
};
class CastMulti : public CastDerived, public CastMixin {
public:
    int Mark() const override { return 42; }
};

using CastTest = test::WorldTest;

// Each lookup is asked twice: the first answer comes from dynamic_cast, the second from the table
// it left behind, and both must agree with dynamic_cast.
TEST_F(CastTest, AgreesWithDynamicCastForEveryPairBothTimes) {
    GameObject& o = world.CreateObject("o");
    std::vector<Component*> all = {&o.AddComponent<Component>(), &o.AddComponent<CastBase>(),
                                   &o.AddComponent<CastDerived>(), &o.AddComponent<CastOther>(),
                                   &o.AddComponent<CastMulti>()};
    // Misses are asked again too: a CastOther is no CastBase, and the null for that pair must come
    // back in the second round just as a hit would.
    for (int round = 0; round < 2; ++round) {
        for (Component* c : all) {
            SCOPED_TRACE(testing::Message() << "round " << round << ", component " << typeid(*c).name());
            EXPECT_EQ(ComponentCast::To<CastBase>(c), dynamic_cast<CastBase*>(c));
            EXPECT_EQ(ComponentCast::To<CastDerived>(c), dynamic_cast<CastDerived*>(c));
            EXPECT_EQ(ComponentCast::To<CastOther>(c), dynamic_cast<CastOther*>(c));
            EXPECT_EQ(ComponentCast::To<CastMulti>(c), dynamic_cast<CastMulti*>(c));
            EXPECT_EQ(ComponentCast::To<CastMixin>(c), dynamic_cast<CastMixin*>(c));
            EXPECT_EQ(ComponentCast::To<Object>(c), static_cast<Object*>(c));
            const Component* k = c;
            EXPECT_EQ(ComponentCast::To<const CastBase>(k), dynamic_cast<const CastBase*>(k));
        }
    }
    EXPECT_EQ(ComponentCast::To<CastBase>(static_cast<Component*>(nullptr)), nullptr);
}

// From a pointer typed as a derived class (an Actor* asked whether it is a monster).
TEST_F(CastTest, StartsFromAnyComponentClass) {
    GameObject& o = world.CreateObject("o");
    CastMulti& multi = o.AddComponent<CastMulti>();
    CastDerived& derived = o.AddComponent<CastDerived>();
    // Both are seen through the same static type, so only the real type tells them apart: multi
    // reaches CastMulti and CastMixin, derived gives null for both.
    CastBase* asBase[] = {&multi, &derived};
    for (int round = 0; round < 2; ++round) {
        for (CastBase* b : asBase) {
            EXPECT_EQ(ComponentCast::To<CastMulti>(b), dynamic_cast<CastMulti*>(b));
            EXPECT_EQ(ComponentCast::To<CastMixin>(b), dynamic_cast<CastMixin*>(b));
            const CastBase* k = b;
            EXPECT_EQ(ComponentCast::To<const CastMixin>(k), dynamic_cast<const CastMixin*>(k));
            EXPECT_EQ(ComponentCast::To<CastBase>(b), b);
        }
    }
    EXPECT_EQ(ComponentCast::To<CastMulti>(static_cast<CastBase*>(nullptr)), nullptr);
}

TEST_F(CastTest, CrossCastReachesTheInterfaceInsideTheComponent) {
    GameObject& o = world.CreateObject("o");
    CastMulti& multi = o.AddComponent<CastMulti>();
    for (int round = 0; round < 2; ++round) {
        CastMixin* mixin = o.GetComponent<CastMixin>();
        // As CastMixin pointers the two are equal, because static_cast has already moved &multi to
        // its interface part. As raw addresses they must differ, or a cast that forgot to move the
        // pointer would pass this test.
        ASSERT_EQ(mixin, static_cast<CastMixin*>(&multi));
        ASSERT_NE(static_cast<void*>(mixin), static_cast<void*>(&multi));  // the offset is real
        EXPECT_EQ(mixin->Mark(), 42);
        EXPECT_EQ(mixin->padding[2], 3);
    }
}

TEST_F(CastTest, BaseTypeFindsDerivedButNotTheOtherWayRound) {
    GameObject& a = world.CreateObject("a");
    a.AddComponent<CastOther>();
    CastBase& base = a.AddComponent<CastBase>();
    GameObject& b = world.CreateObject("b");
    CastDerived& derived = b.AddComponent<CastDerived>();

    EXPECT_EQ(a.GetComponent<CastBase>(), &base);
    EXPECT_EQ(a.GetComponent<CastDerived>(), nullptr);
    EXPECT_EQ(b.GetComponent<CastBase>(), &derived);
    EXPECT_EQ(b.GetComponent<CastDerived>(), &derived);
    EXPECT_EQ(b.GetComponent<CastOther>(), nullptr);

    std::vector<CastBase*> found;
    world.FindObjectsOfType(found);
    // The world search is expected in order of creation, and takes the derived component along
    // with the plain one.
    EXPECT_EQ(found, (std::vector<CastBase*>{&base, &derived}));

    std::vector<CastBase*> onA;
    a.GetComponents(onA);
    EXPECT_EQ(onA, std::vector<CastBase*>{&base});
}

TEST_F(CastTest, RemovedAndDestroyedComponentsAreNotFound) {
    GameObject& o = world.CreateObject("o");
    CastBase& first = o.AddComponent<CastBase>();
    CastDerived& second = o.AddComponent<CastDerived>();
    ASSERT_EQ(o.GetComponent<CastBase>(), &first);  // warms the table for both types

    world.DestroyImmediate(&first);
    // The search moves on to second, which counts as a CastBase through its own base class.
    EXPECT_EQ(o.GetComponent<CastBase>(), &second);

    world.Destroy(&second);
    world.Step(1.f / 60.f);
    EXPECT_EQ(o.GetComponent<CastBase>(), nullptr);
    EXPECT_EQ(o.GetComponent<CastDerived>(), nullptr);

    GameObject& gone = world.CreateObject("gone");
    gone.AddComponent<CastDerived>();
    world.Destroy(&gone);
    world.Step(1.f / 60.f);
    CastBase* any = nullptr;
    world.ForEachObject([&](GameObject& g) {
        // Keeps the first hit, so a later object without one cannot reset it to null and hide it.
        if (!any) any = g.GetComponent<CastBase>();
    });
    EXPECT_EQ(any, nullptr);
    EXPECT_EQ(world.FindObjectOfType<CastBase>(), nullptr);
}

TEST_F(CastTest, TypeNumbersFollowTheMostDerivedType) {
    GameObject& o = world.CreateObject("o");
    // All three are held as Component&, so the declared type cannot tell them apart and the
    // numbers must come from the real one.
    Component& b1 = o.AddComponent<CastBase>();
    Component& b2 = o.AddComponent<CastBase>();
    Component& d = o.AddComponent<CastDerived>();
    EXPECT_EQ(ComponentCast::TypeOf(b1), ComponentCast::TypeOf(b2));
    EXPECT_NE(ComponentCast::TypeOf(b1), ComponentCast::TypeOf(d));
    // Numbers stay below TypeCount, which lets a table of that size be indexed by them.
    EXPECT_LT(ComponentCast::TypeOf(d), ComponentCast::TypeCount());
}

}  // namespace
}  // namespace qm

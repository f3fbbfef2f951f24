/*
 * Tests how a World finds its systems by type. GetSystem creates a missing one and returns the
 * same object from then on, while FindSystem only looks and gives null. Lookup goes by the exact
 * type and separately per world.
 */
#include <gtest/gtest.h>

#include "support/TestWorld.h"

namespace qm {
namespace {

struct Alpha : System {
    Alpha() : System(10) {}
    int id = 0;
};
struct Beta : System {
    Beta() : System(5) {}
};
// Derives from another service type: its slot is its own, not its base's.
struct Gamma : Alpha {};

class SystemLookupTest : public test::WorldTest {};

TEST_F(SystemLookupTest, GetSystemCreatesOncePerTypeAndFindSystemSeesIt) {
    EXPECT_EQ(world.FindSystem<Alpha>(), nullptr);
    Alpha& a = world.GetSystem<Alpha>();
    EXPECT_EQ(&world.GetSystem<Alpha>(), &a);
    EXPECT_EQ(world.FindSystem<Alpha>(), &a);
    EXPECT_EQ(world.FindSystem<Beta>(), nullptr);
    Beta& b = world.GetSystem<Beta>();
    EXPECT_EQ(world.FindSystem<Beta>(), &b);
    EXPECT_EQ(world.FindSystem<Alpha>(), &a);
    EXPECT_EQ(world.FindSystem<Gamma>(), nullptr);
}

TEST_F(SystemLookupTest, TheFirstAddedOfATypeIsTheOneFound) {
    auto& first = world.AddSystem(std::make_unique<Alpha>());
    first.id = 1;
    // Adding a second Alpha is allowed, but it does not displace the first: both lookups still
    // give id 1.
    auto& second = world.AddSystem(std::make_unique<Alpha>());
    second.id = 2;
    EXPECT_EQ(world.FindSystem<Alpha>()->id, 1);
    EXPECT_EQ(world.GetSystem<Alpha>().id, 1);
}

TEST_F(SystemLookupTest, EachWorldHasItsOwnServices) {
    Alpha& mine = world.GetSystem<Alpha>();
    {
        // Lives only in this block, so the last check also shows that destroying one world leaves
        // the other's lookup intact.
        World other;
        EXPECT_EQ(other.FindSystem<Alpha>(), nullptr);
        EXPECT_NE(&other.GetSystem<Alpha>(), &mine);
    }
    EXPECT_EQ(world.FindSystem<Alpha>(), &mine);
}

}  // namespace
}  // namespace qm

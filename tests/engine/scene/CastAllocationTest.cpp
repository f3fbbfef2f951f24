#include <gtest/gtest.h>

#include "engine/scene/ComponentCast.h"
#include "engine/scene/ComponentRegistry.h"
#include "support/CountingNew.h"
#include "support/TestWorld.h"

// Every allocation of this test program is counted (support/CountingNew.h), so a test can hold
// the cast and registry tables to "a kind first met mid-battle allocates nothing".

namespace qm {
namespace {

class Target : public Component {};
class MetFirst : public Target {};
class MetLater : public Component {};
class MetLast : public Target {};
QM_REGISTER_COMPONENT(MetFirst);
QM_REGISTER_COMPONENT(MetLater);
QM_REGISTER_COMPONENT(MetLast);

using CastAllocationTest = test::WorldTest;

// A weapon's trigger asks every object it meets for its actor: the first kind it meets makes
// the table, and a kind numbered after it (met later in the battle) must find its slot there.
TEST_F(CastAllocationTest, AKindFirstAskedAboutAfterTheTableExistsFindsItsSlotReady) {
    GameObject& o = world.CreateObject("o");
    o.SetActive(false);  // nothing enabled: only this test's lookups number and resolve the kinds
    Component* first = &o.AddComponent<MetFirst>();
    Component* later = &o.AddComponent<MetLater>();
    Component* last = &o.AddComponent<MetLast>();
    // Numbered in this order, after every kind the world itself met.
    const uint32_t n = ComponentCast::TypeOf(*first);
    ASSERT_LT(n, ComponentCast::TypeOf(*later));
    ASSERT_LT(ComponentCast::TypeOf(*later), ComponentCast::TypeOf(*last));
    ASSERT_EQ(ComponentCast::To<Target>(first), first);
    ASSERT_NE(ComponentRegistry::Of(*first), nullptr);

    const long before = test::Allocations();
    EXPECT_EQ(ComponentCast::To<Target>(later), nullptr);
    EXPECT_EQ(ComponentCast::To<Target>(last), static_cast<Target*>(static_cast<MetLast*>(last)));
    EXPECT_EQ(ComponentRegistry::Of(*later), ComponentRegistry::Find("MetLater"));
    EXPECT_EQ(ComponentRegistry::Of(*last), ComponentRegistry::Find("MetLast"));
    EXPECT_EQ(test::Allocations() - before, 0);
}

}  // namespace
}  // namespace qm

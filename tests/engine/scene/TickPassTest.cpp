// The tick passes list only the types that override their hook; these are the ways an override
// can hide from that check, each of which must still be called.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "support/TestWorld.h"

namespace qm {
namespace {

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

class PassNone : public Component {};
class PassLateOnly : public Component {
public:
    void LateTick() override { Calls().push_back("late"); }
};
// The override sits in a base the registered type inherits.
class PassTicker : public Component {
public:
    void Tick() override { Calls().push_back("tick"); }
};
class PassInheritsTick : public PassTicker {};
// Private overrides: not visible to the registry's check.
class PassPrivate : public Component {
    void PhysicsTick() override { Calls().push_back("physics"); }
};
// Registered with no hooks, but run as an unregistered subclass that has one.
class PassQuiet : public Component {};
class PassLoudChild : public PassQuiet {
public:
    void Tick() override { Calls().push_back("child"); }
};
QM_REGISTER_COMPONENT(PassNone);
QM_REGISTER_COMPONENT(PassLateOnly);
QM_REGISTER_COMPONENT(PassInheritsTick);
QM_REGISTER_COMPONENT(PassPrivate);
QM_REGISTER_COMPONENT(PassQuiet);

TEST(TickHooksTest, TheCheckSeesOverridesThroughBasesAndCountsHiddenOnes) {
    EXPECT_EQ(TickHooksOverriddenBy<PassNone>(), 0u);
    EXPECT_EQ(TickHooksOverriddenBy<PassLateOnly>(), unsigned{kLateTickHook});
    EXPECT_EQ(TickHooksOverriddenBy<PassInheritsTick>(), unsigned{kTickHook});
    // PhysicsTick is private here; Tick and LateTick are plainly inherited.
    EXPECT_EQ(TickHooksOverriddenBy<PassPrivate>(), unsigned{kPhysicsTickHook});
}

using TickPassTest = test::WorldTest;

TEST_F(TickPassTest, EveryOverriddenHookRunsWhateverHidesIt) {
    struct Case {
        const char* name;
        Component& (*add)(GameObject&);
        std::vector<std::string> perFrame;  // one frame of exactly one physics step
    };
    const Case cases[] = {
        {"late only", [](GameObject& o) -> Component& { return o.AddComponent<PassLateOnly>(); }, {"late"}},
        {"inherited tick", [](GameObject& o) -> Component& { return o.AddComponent<PassInheritsTick>(); }, {"tick"}},
        {"private physics tick", [](GameObject& o) -> Component& { return o.AddComponent<PassPrivate>(); }, {"physics"}},
        {"unregistered subclass", [](GameObject& o) -> Component& { return o.AddComponent<PassLoudChild>(); }, {"child"}},
        {"no hooks", [](GameObject& o) -> Component& { return o.AddComponent<PassNone>(); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& o = world.CreateObject(c.name);
        Component& component = c.add(o);
        world.Step(world.time().fixedDeltaTime);  // starts it
        Calls().clear();
        world.Step(world.time().fixedDeltaTime);
        EXPECT_EQ(Calls(), c.perFrame);
        // Disabled it leaves every pass; enabled again it is back in the ones it belongs to.
        component.SetEnabled(false);
        Calls().clear();
        world.Step(world.time().fixedDeltaTime);
        EXPECT_TRUE(Calls().empty());
        component.SetEnabled(true);
        world.Step(world.time().fixedDeltaTime);
        Calls().clear();
        world.Step(world.time().fixedDeltaTime);
        EXPECT_EQ(Calls(), c.perFrame);
        world.DestroyImmediate(&o);
        Calls().clear();
        world.Step(world.time().fixedDeltaTime);
        EXPECT_TRUE(Calls().empty());
    }
}

// Components without a hook still count as ticking (enabled), as the debug overlay shows.
TEST_F(TickPassTest, ComponentsWithoutHooksStillCountAsTicking) {
    GameObject& o = world.CreateObject("o");
    o.AddComponent<PassNone>();
    Component& late = o.AddComponent<PassLateOnly>();
    EXPECT_EQ(world.TickingCount(), 2);
    late.SetEnabled(false);
    EXPECT_EQ(world.TickingCount(), 1);
    o.SetActive(false);
    EXPECT_EQ(world.TickingCount(), 0);
}

}  // namespace
}  // namespace qm

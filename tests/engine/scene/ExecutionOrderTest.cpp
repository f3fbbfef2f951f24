#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "support/TestWorld.h"

namespace qm {
namespace {

// Every hook writes "<phase><name>" to one journal, so a test reads the frame's order.
std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

class Journaled : public Component {
public:
    std::string id;
    void PhysicsTick() override { Journal().push_back("P" + id); }
    void Tick() override { Journal().push_back("T" + id); }
    void LateTick() override { Journal().push_back("L" + id); }
};
class OrderManager : public Journaled {};
class OrderActor : public Journaled {};
class OrderHud : public Journaled {};
QM_REGISTER_COMPONENT_ORDER(OrderManager, -100);
QM_REGISTER_COMPONENT(OrderActor);
QM_REGISTER_COMPONENT_ORDER(OrderHud, 50);

class ExecutionOrderTest : public test::WorldTest {
protected:
    ExecutionOrderTest() { Journal().clear(); }
    ~ExecutionOrderTest() override { ComponentRegistry::ResetExecutionOrders(); }

    template <class T> T& Make(const std::string& id) {
        T& c = world.CreateObject(id).AddComponent<T>();
        c.id = id;
        return c;
    }
    // The journal of one frame of exactly one physics step, phase by phase.
    std::vector<std::string> Frame() {
        Journal().clear();
        world.Step(world.time().fixedDeltaTime);
        return Journal();
    }
    static std::vector<std::string> Phases(const std::vector<std::string>& ids) {
        std::vector<std::string> out;
        for (const char* phase : {"P", "T", "L"})
            for (const auto& id : ids) out.push_back(phase + id);
        return out;
    }
};

TEST_F(ExecutionOrderTest, EveryPassRunsLowerOrdersFirstThenEnablingOrder) {
    Make<OrderHud>("hud");
    Make<OrderActor>("a1");
    Make<Journaled>("plain");  // unregistered: order 0, among the actors
    Make<OrderManager>("manager");
    Make<OrderActor>("a2");
    Frame();  // starts
    EXPECT_EQ(Frame(), Phases({"manager", "a1", "plain", "a2", "hud"}));
}

TEST_F(ExecutionOrderTest, AReEnabledComponentTicksAmongItsOrderNotAtTheEnd) {
    OrderManager& manager = Make<OrderManager>("manager");
    OrderActor& pooled = Make<OrderActor>("pooled");
    Make<OrderActor>("other");
    Make<OrderHud>("hud");
    Frame();
    pooled.gameObject().SetActive(false);
    manager.SetEnabled(false);
    Frame();
    pooled.gameObject().SetActive(true);  // back from the pool: last among the actors
    manager.SetEnabled(true);
    EXPECT_EQ(Frame(), Phases({"manager", "other", "pooled", "hud"}));
}

TEST_F(ExecutionOrderTest, ContentOverridesATypesOrderForComponentsEnabledAfterwards) {
    EXPECT_FALSE(ComponentRegistry::SetExecutionOrder("NoSuchType", 1));
    ASSERT_TRUE(ComponentRegistry::SetExecutionOrder("OrderHud", -200));
    Make<OrderManager>("manager");
    Make<OrderHud>("hud");
    Frame();
    EXPECT_EQ(Frame(), Phases({"hud", "manager"}));
    ComponentRegistry::ResetExecutionOrders();
    Make<OrderHud>("late");
    Frame();
    EXPECT_EQ(Frame(), Phases({"hud", "manager", "late"}));
}

// A hook that enables a component of an order not seen before inserts a tick list mid-pass:
// the pass goes on where it was (nothing ticks twice) and the newcomer waits for its start.
class Spawner : public Journaled {
public:
    bool armed = false;
    void Tick() override {
        Journaled::Tick();
        if (!armed) return;
        armed = false;
        OrderManager& m = World::Current().CreateObject("m").AddComponent<OrderManager>();
        m.id = "spawnedManager";
    }
};

TEST_F(ExecutionOrderTest, AListMadeMidPassDoesNotDisturbThePass) {
    Spawner& spawner = Make<Spawner>("spawner");
    Make<OrderActor>("a");
    Frame();
    spawner.armed = true;
    EXPECT_EQ(Frame(), Phases({"spawner", "a"}));
    EXPECT_EQ(Frame(), Phases({"spawnedManager", "spawner", "a"}));
    EXPECT_EQ(world.TickingCount(), 3);
}

}  // namespace
}  // namespace qm

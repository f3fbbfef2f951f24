/*
 * Tests when component hooks run in relation to frames, activation, spawning and destruction.
 * Probe writes each hook as "id.hook" to the shared journal g_events, and the tests compare that
 * journal with the exact sequence they expect. Other small components act from inside their own
 * Tick, creating or destroying objects while the pass is under way. Further tests cover handles,
 * routines that wait, and the repointing of references when a template is instantiated.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestWorld.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/TemplateLibrary.h"

namespace qm {
namespace {

// Shared by the probes of the whole file; SetUp empties it before a test, and tests clear it again
// to look at one stretch of frames.
std::vector<std::string> g_events;

class Probe : public Component {
public:
    std::string id = "p";
    void OnCreate() override { g_events.push_back(id + ".create"); }
    void OnEnable() override { g_events.push_back(id + ".enable"); }
    void OnStart() override { g_events.push_back(id + ".start"); }
    void Tick() override { g_events.push_back(id + ".tick"); }
    void LateTick() override { g_events.push_back(id + ".late"); }
    void OnDisable() override { g_events.push_back(id + ".disable"); }
    void OnDestroy() override { g_events.push_back(id + ".destroy"); }
};
QM_REGISTER_COMPONENT(Probe);

class LifecycleTest : public test::WorldTest {
protected:
    void SetUp() override { g_events.clear(); }
};

TEST_F(LifecycleTest, HooksRunInEngineOrder) {
    GameObject& o = world.CreateObject("o");
    o.AddComponent<Probe>();
    EXPECT_EQ(g_events, (std::vector<std::string>{"p.create", "p.enable"}));
    // Create and enable ran inside AddComponent; OnStart waits for the first frame and comes just
    // before the first tick.
    world.Step(0.1f);
    EXPECT_EQ(g_events, (std::vector<std::string>{"p.create", "p.enable", "p.start", "p.tick", "p.late"}));
    g_events.clear();
    o.SetActive(false);
    o.SetActive(true);
    // Destroy is deferred, so the next Step still ticks the object before disable and destroy.
    // There is no second p.start: toggling the object repeats enable but not start.
    world.Destroy(&o);
    EXPECT_EQ(g_events, (std::vector<std::string>{"p.disable", "p.enable"}));
    world.Step(0.1f);
    EXPECT_EQ(g_events, (std::vector<std::string>{"p.disable", "p.enable", "p.tick", "p.late", "p.disable",
                                                  "p.destroy"}));
}

TEST_F(LifecycleTest, HandleReadsEmptyOnceDestroyed) {
    GameObject& o = world.CreateObject("o");
    Handle<GameObject> h(&o);
    Handle<Probe> hp(&o.AddComponent<Probe>());
    world.Destroy(&o);
    EXPECT_TRUE(h);
    world.Step(0.1f);
    EXPECT_FALSE(h);
    EXPECT_FALSE(hp);
}

class Spawner : public Component {
public:
    void Tick() override {
        if (!spawned) {
            spawned = true;
            GameObject& child = world().CreateObject("child");
            // Switched off before the probe is added, so its create and enable hooks wait for
            // SetActive(true). By then id is "c"; on an active object they would run inside
            // AddComponent and be logged as "p".
            child.SetActive(false);
            child.AddComponent<Probe>().id = "c";
            child.SetActive(true);
        }
    }
    static World& world() { return World::Current(); }
    bool spawned = false;
};

TEST_F(LifecycleTest, ObjectCreatedInTickWaitsForNextFrame) {
    world.CreateObject("s").AddComponent<Spawner>();
    world.Step(0.1f);
    // The child was enabled during the tick pass, yet it gets neither tick nor late tick in this
    // frame; its start comes with the next one.
    EXPECT_EQ(g_events, (std::vector<std::string>{"c.create", "c.enable"}));
    world.Step(0.1f);
    EXPECT_EQ(g_events, (std::vector<std::string>{"c.create", "c.enable", "c.start", "c.tick", "c.late"}));
}

// Lists a litter of probes from its tick: enough to make its own tick list grow and move.
class Breeder : public Component {
public:
    int litter = 0;
    void Tick() override {
        g_events.push_back("breeder.tick");
        for (; litter > 0; --litter) World::Current().CreateObject("kid").AddComponent<Probe>().id = "kid";
    }
};
QM_REGISTER_COMPONENT(Breeder);

TEST_F(LifecycleTest, ATickThatGrowsItsListLetsTheRestOfThePassTickOnceAndTheNewWait) {
    world.CreateObject("breeder").AddComponent<Breeder>();
    world.CreateObject("after").AddComponent<Probe>().id = "after";
    world.Step(0.1f);
    auto& breeder = *world.FindObject("breeder")->GetComponent<Breeder>();
    // Set after the first frame, so both objects are started and "after" already stands behind the
    // breeder in the pass when 300 newcomers arrive.
    breeder.litter = 300;
    g_events.clear();
    world.Step(0.1f);
    std::vector<std::string> expected{"breeder.tick"};
    for (int i = 0; i < 300; ++i) {
        expected.push_back("p.create");  // named after the hooks that AddComponent runs
        expected.push_back("p.enable");
    }
    // One tick and no repeat: the pass continues with the entry after the breeder although the
    // list has grown under it. The kids add no tick or late tick here.
    expected.push_back("after.tick");
    expected.push_back("after.late");
    EXPECT_EQ(g_events, expected);
    g_events.clear();
    world.Step(0.1f);
    int kidTicks = 0, afterTicks = 0;
    for (const std::string& e : g_events) {
        kidTicks += e == "kid.tick";
        afterTicks += e == "after.tick";
    }
    EXPECT_EQ(kidTicks, 300);
    EXPECT_EQ(afterTicks, 1);
}

class Waiter : public Component {
public:
    int count = 0;
    // A coroutine member works on its component through this, so it must not be resumed once that
    // component is gone.
    Routine Run() {
        co_await Wait(0.5f);
        ++count;
        co_await NextFrame();
        ++count;
    }
};

TEST_F(LifecycleTest, RoutineWaitsScaledTimeAndStopsOnDeactivation) {
    GameObject& o = world.CreateObject("o");
    auto& w = o.AddComponent<Waiter>();
    RoutineHandle h = w.StartRoutine(w.Run());
    EXPECT_TRUE(h.IsRunning());
    // Four frames make 0.4 s, short of the 0.5 s wait; the fifth reaches it, and NextFrame costs
    // one more frame, which ends the routine.
    world.RunFrames(4, 0.1f);
    EXPECT_EQ(w.count, 0);
    world.Step(0.1f);  // t = 0.5
    EXPECT_EQ(w.count, 1);
    world.Step(0.1f);
    EXPECT_EQ(w.count, 2);
    EXPECT_FALSE(h.IsRunning());

    w.count = 0;
    h = w.StartRoutine(w.Run());
    // Deactivation ends the routine rather than pausing it: after reactivation a full second
    // passes, twice the wait, and count is still 0.
    o.SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    o.SetActive(true);
    world.RunFrames(10, 0.1f);
    EXPECT_EQ(w.count, 0);
}

TEST_F(LifecycleTest, InstantiateRepointsInsideReferences) {
    struct Pointer : Component {
        Handle<GameObject> target;
        Handle<Probe> probe;
        // Reports both handles as references, which lets Instantiate find them and swap template
        // objects for their copies. A handle not listed here would be out of its reach.
        void visit(FieldVisitor& v) override {
            v.Ref("target", target);
            v.Ref("probe", probe);
        }
    };
    // A function-local static, so the type is registered a single time even if the test is
    // repeated in one process.
    static bool once = ComponentRegistry::Register<Pointer>("TestPointer");
    (void)once;
    GameObject& t = world.templates().Create("T");
    GameObject& child = world.templates().AddChild(t, "Child");
    auto& probe = child.AddComponent<Probe>();
    auto& ptr = t.AddComponent<Pointer>();
    ptr.target = Handle<GameObject>(&child);
    ptr.probe = Handle<Probe>(&probe);
    EXPECT_TRUE(g_events.empty());  // templates never run hooks

    GameObject& copy = world.Instantiate(t);
    auto* cp = copy.GetComponent<Pointer>();
    ASSERT_NE(cp, nullptr);
    // The copy must point to its own Child. The template's Child would be a valid object too, so
    // checking for non-null would not be enough.
    EXPECT_EQ(cp->target.Get(), copy.Find("Child"));
    EXPECT_EQ(cp->probe.Get(), copy.Find("Child")->GetComponent<Probe>());
    EXPECT_EQ(g_events, (std::vector<std::string>{"p.create", "p.enable"}));
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

class Killer : public Component {
public:
    GameObject* victim = nullptr;
    bool immediate = true;
    void Tick() override {
        if (!victim) return;
        if (immediate) World::Current().DestroyImmediate(victim);
        else World::Current().Destroy(victim);
        // Cleared after use because the object is gone now or at the end of the frame; a second
        // tick would otherwise pass on a dangling pointer.
        victim = nullptr;
    }
};

TEST_F(LifecycleTest, DestroyingDuringATickIsSafeForThePassUnderWay) {
    for (bool immediate : {true, false}) {
        g_events.clear();
        // Created before the victim, so the killer ticks first and can remove an object whose turn
        // in the same pass is still to come.
        GameObject& k = world.CreateObject("killer");
        auto& killer = k.AddComponent<Killer>();
        GameObject& v = world.CreateObject("victim");
        v.AddComponent<Probe>();
        // Runs with no victim set, so that both components are started and the journal afterwards
        // holds no p.start.
        world.Step(0.1f);
        g_events.clear();
        killer.victim = &v;
        killer.immediate = immediate;
        world.Step(0.1f);
        // Immediate: gone before its turn. Deferred: it still ticks in this frame, then goes.
        const std::vector<std::string> expected =
            immediate ? std::vector<std::string>{"p.disable", "p.destroy"}
                      : std::vector<std::string>{"p.tick", "p.late", "p.disable", "p.destroy"};
        EXPECT_EQ(g_events, expected) << (immediate ? "immediate" : "deferred");
        // One more frame must add nothing: the victim neither ticks again nor is destroyed twice.
        world.Step(0.1f);
        EXPECT_EQ(g_events, expected);
        world.DestroyImmediate(&k);
    }
}

}  // namespace
}  // namespace qm

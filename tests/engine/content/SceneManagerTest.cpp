#include <gtest/gtest.h>

#include <chrono>

#include "ContentFixture.h"
#include "engine/content/SceneLoadQueue.h"
#include "engine/content/SceneManager.h"
#include "engine/scene/ComponentRegistry.h"

namespace qm::test {
namespace {

using Events = std::vector<std::string>;

class SceneManagerTest : public ContentTest {
protected:
    // An object in the starting scene and one kept across loads.
    void SetUp() override {
        ContentTest::SetUp();
        world.CreateObject("Old").AddComponent<TestProbe>().id = "old";
        GameObject& keeper = world.CreateObject("Keeper");
        keeper.AddComponent<TestProbe>().id = "keeper";
        world.DontDestroyOnLoad(keeper);
        TestProbe::Events().clear();
    }
    std::vector<std::string> SceneNames() const {
        std::vector<std::string> names;
        for (const auto& s : world.scenes()) names.push_back(s->name());
        return names;
    }
};

TEST_F(SceneManagerTest, LoadSceneReplacesTheCurrentSceneAndKeepsPersistentObjects) {
    ASSERT_TRUE(SceneManager::LoadScene("Town"));
    EXPECT_EQ(TestProbe::Events(), (Events{"old.destroy", "mayor.create", "mayor.enable"}));
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"DontDestroyOnLoad", "Town"}));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Town");
    EXPECT_NE(world.FindObject("Keeper"), nullptr);
    EXPECT_EQ(world.FindObject("Old"), nullptr);

    // A scene loaded a second time is a fresh copy.
    GameObject* firstMayor = world.FindObject("Mayor");
    TestProbe::Events().clear();
    ASSERT_TRUE(SceneManager::LoadScene("Town"));
    EXPECT_EQ(TestProbe::Events(), (Events{"mayor.destroy", "mayor.create", "mayor.enable"}));
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"DontDestroyOnLoad", "Town"}));
    GameObject* secondMayor = world.FindObject("Mayor");
    ASSERT_NE(secondMayor, nullptr);
    EXPECT_NE(secondMayor, firstMayor);
    EXPECT_EQ(world.ObjectCount(), 2);
}

TEST_F(SceneManagerTest, SceneObjectsReferenceEachOtherAndTemplateInstancesTakeOverrides) {
    ASSERT_TRUE(SceneManager::LoadScene("Arena"));
    GameObject* manager = world.FindObject("Manager");
    GameObject* boss = world.FindObject("Boss");
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->scene(), SceneManager::GetActiveScene());
    EXPECT_EQ(boss->tag, "Enemy");
    EXPECT_EQ(boss->transform().localPosition(), Vec3(0, 0, 10));
    EXPECT_NE(boss->Find("Crown"), nullptr);  // a child added to the instance
    EXPECT_NE(boss->Find("Model/Hand"), nullptr);
    auto* stats = boss->GetComponent<TestStats>();
    EXPECT_EQ(stats->count, 99);
    EXPECT_EQ(stats->label, "고블린");
    auto* links = manager->GetComponent<TestLinks>();
    EXPECT_EQ(links->target.Get(), boss->Find("Model"));
    EXPECT_EQ(links->stats.Get(), stats);
    // The instance's own references point at itself.
    EXPECT_EQ(boss->GetComponent<TestLinks>()->target.Get(), boss->Find("Model/Hand"));
    // Roots wake in file order; the inactive one runs no hooks.
    EXPECT_EQ(TestProbe::Events(),
              (Events{"old.destroy", "manager.create", "manager.enable", "boss.create", "boss.enable"}));
    EXPECT_FALSE(world.FindObject("Sleeper"));
}

TEST_F(SceneManagerTest, PersistentManagerInASceneLoadedTwiceKeepsTheFirstCopy) {
    TestKeeper::Instance().Reset();
    ASSERT_TRUE(SceneManager::LoadScene("Home"));
    TestKeeper* first = TestKeeper::Instance().Get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->gameObject().scene()->isPersistent());
    ASSERT_TRUE(SceneManager::LoadScene("Home"));
    world.Step(0.1f);
    EXPECT_EQ(TestKeeper::Instance().Get(), first);
    std::vector<TestKeeper*> keepers;
    world.FindObjectsOfType(keepers);
    EXPECT_EQ(keepers, std::vector<TestKeeper*>{first});
    // The second manager went before its probe woke; the scene's other objects came anew.
    EXPECT_EQ(TestProbe::Events(), (Events{"old.destroy", "manager.create", "manager.enable", "home.create",
                                           "home.enable", "home.destroy", "home.create", "home.enable"}));
    EXPECT_EQ(world.ObjectCount(), 3);  // Keeper, the first manager, the second Local
    TestKeeper::Instance().Reset();
}

// Asks for a load from its tick and notes the active scene it sees in that frame (it goes
// with its scene, so it notes into the shared event list).
class Loader : public Component {
public:
    void Tick() override {
        SceneManager::LoadScene("Town");
        TestProbe::Events().push_back("loader.tick in " + SceneManager::GetActiveScene()->name());
    }
    void LateTick() override { TestProbe::Events().push_back("loader.late"); }
};

TEST_F(SceneManagerTest, LoadAskedDuringAFrameTakesEffectAtItsEnd) {
    world.CreateObject("Loader").AddComponent<Loader>();
    world.Step(0.1f);
    EXPECT_EQ(TestProbe::Events(), (Events{"loader.tick in Untitled", "loader.late", "old.destroy", "mayor.create",
                                           "mayor.enable"}));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Town");
}

TEST_F(SceneManagerTest, AdditiveLoadKeepsTheLoadedScenesAndTheActiveOne) {
    Scene* start = SceneManager::GetActiveScene();
    ASSERT_TRUE(SceneManager::LoadScene("Town", LoadSceneMode::Additive));
    ASSERT_TRUE(SceneManager::LoadScene("Town", LoadSceneMode::Additive));
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"DontDestroyOnLoad", "Untitled", "Town", "Town"}));
    EXPECT_EQ(SceneManager::GetActiveScene(), start);
    EXPECT_EQ(TestProbe::Events(), (Events{"mayor.create", "mayor.enable", "mayor.create", "mayor.enable"}));
    EXPECT_NE(world.FindObject("Old"), nullptr);

    // A single load then unloads all three.
    TestProbe::Events().clear();
    ASSERT_TRUE(SceneManager::LoadScene("Town"));
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"DontDestroyOnLoad", "Town"}));
    EXPECT_EQ(world.ObjectCount(), 2);
}

TEST_F(SceneManagerTest, BackgroundLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    // One step a frame, so the rise is seen frame by frame.
    world.GetSystem<SceneLoadQueue>().SetFrameBudget(std::chrono::nanoseconds(0));
    auto load = SceneManager::LoadSceneAsync("Arena");
    load->allowSceneActivation = false;
    EXPECT_EQ(load->progress(), 0.f);
    std::vector<float> progress;
    for (int i = 0; i < 12; ++i) {
        world.Step(0.1f);
        progress.push_back(load->progress());
    }
    // Rises over several frames, then stays at 0.9.
    EXPECT_GT(progress[0], 0.f);
    EXPECT_LT(progress[0], progress[1]);
    EXPECT_LT(progress[1], 0.9f);
    for (size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i], progress[i - 1]);
    EXPECT_EQ(progress.back(), 0.9f);
    EXPECT_EQ(progress[progress.size() - 3], 0.9f);
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(world.FindObject("Manager"), nullptr);
    EXPECT_NE(world.FindObject("Old"), nullptr);
    EXPECT_TRUE(TestProbe::Events().empty());

    load->allowSceneActivation = true;
    world.Step(0.1f);
    EXPECT_TRUE(load->isDone());
    EXPECT_FALSE(load->failed());
    EXPECT_EQ(load->progress(), 1.f);
    EXPECT_NE(world.FindObject("Manager"), nullptr);
    EXPECT_EQ(world.FindObject("Old"), nullptr);
    EXPECT_NE(world.FindObject("Keeper"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Arena");
}

TEST_F(SceneManagerTest, BackgroundLoadsActivateInRequestOrder) {
    auto arena = SceneManager::LoadSceneAsync("Arena");
    auto town = SceneManager::LoadSceneAsync("Town", LoadSceneMode::Additive);
    arena->allowSceneActivation = false;
    world.RunFrames(20);
    EXPECT_EQ(arena->progress(), 0.9f);
    EXPECT_EQ(town->progress(), 0.f);  // waits behind the held load
    arena->allowSceneActivation = true;
    EXPECT_TRUE(world.RunUntil([&] { return town->isDone(); }, 20));
    EXPECT_TRUE(arena->isDone());
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"DontDestroyOnLoad", "Arena", "Town"}));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Arena");
}


// The budget tests measure on a clock of their own: every reading moves it on by `tick` (the
// cost of a cheap step), and an object with a TestSlowStep costs its `ms` more when its fields
// are read, so "a long step" is a fact of the scene rather than of the machine's speed.
struct FakeClock {
    static inline SceneLoadQueue::TimePoint now{};
    static inline std::chrono::nanoseconds tick{0};
};

class TestSlowStep : public Component {
public:
    float ms = 0.f;
    void visit(FieldVisitor& v) override {
        v.Field("ms", ms);
        FakeClock::now += std::chrono::microseconds(static_cast<long long>(ms * 1000.f));
    }
};
QM_REGISTER_COMPONENT(TestSlowStep);

class SceneLoadBudgetTest : public SceneManagerTest {
protected:
    void SetUp() override {
        SceneManagerTest::SetUp();
        UseScratchFolder();
        FakeClock::now = {};
        queue().SetClock([] { return FakeClock::now += FakeClock::tick; });
    }
    SceneLoadQueue& queue() { return world.GetSystem<SceneLoadQueue>(); }
    // A scene of `cheap` plain roots, with a root costing `slowMs` at position `slowAt` (none if < 0).
    void WriteScene(const std::string& name, int cheap, int slowAt = -1, float slowMs = 0.f) {
        std::string objects;
        for (int i = 0; i < cheap; ++i) {
            if (i == slowAt)
                objects += R"({"name": "Slow", "components": [{"type": "TestSlowStep", "ms": )" +
                           std::to_string(slowMs) + "}]},";
            objects += R"({"name": "Cheap)" + std::to_string(i) + R"("},)";
        }
        objects.pop_back();
        WriteContent("scenes/" + name + ".json", R"({"objects": [)" + objects + "]}");
    }
    // Steps frames until the load is built (progress 0.9) or done; the frames it took.
    int FramesToBuild(const AsyncSceneLoad& load, std::vector<float>* progress = nullptr) {
        int frames = 0;
        while (load.progress() < 0.9f && frames < 1000) {
            world.Step(1.f / 60.f);
            ++frames;
            if (progress) progress->push_back(load.progress());
        }
        return frames;
    }
};

TEST_F(SceneLoadBudgetTest, ManyCheapStepsBuildInOneFrameAndActivateOnTheNext) {
    EXPECT_EQ(queue().frameBudget(), SceneLoadQueue::kDefaultFrameBudget);
    FakeClock::tick = std::chrono::microseconds(20);  // 81 steps: 1.6 ms, inside the budget
    WriteScene("Many", 40);
    auto load = SceneManager::LoadSceneAsync("Many");
    world.Step(1.f / 60.f);
    EXPECT_EQ(load->progress(), 0.9f) << "every step fitted in the first frame";
    EXPECT_FALSE(load->isDone()) << "activation waits for a frame of its own";
    EXPECT_EQ(world.FindObject("Cheap0"), nullptr);
    world.Step(1.f / 60.f);
    EXPECT_TRUE(load->isDone());
    EXPECT_FALSE(load->failed());
    EXPECT_NE(world.FindObject("Cheap39"), nullptr);
    EXPECT_TRUE(log.ContainsSubstring("Scene 'Many' loaded in the background: built in 1 frame (1.6 ms of building)"));
}

TEST_F(SceneLoadBudgetTest, EachFrameTakesTheStepsThatFitAndProgressOnlyRises) {
    // 1 ms a step against 4 ms: four steps a frame; 20 roots are 41 steps, so 11 frames.
    FakeClock::tick = std::chrono::milliseconds(1);
    WriteScene("Steady", 20);
    auto load = SceneManager::LoadSceneAsync("Steady");
    load->allowSceneActivation = false;
    std::vector<float> progress;
    EXPECT_EQ(FramesToBuild(*load, &progress), 11);
    for (size_t i = 1; i < progress.size(); ++i) EXPECT_GT(progress[i], progress[i - 1]) << "frame " << i;
    EXPECT_FLOAT_EQ(progress[0], 0.9f * 4.f / 41.f);
    world.RunFrames(5);
    EXPECT_EQ(load->progress(), 0.9f);  // held
    EXPECT_FALSE(load->isDone());
    load->allowSceneActivation = true;
    world.Step(1.f / 60.f);
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(load->progress(), 1.f);
}

TEST_F(SceneLoadBudgetTest, AStepThatOverrunsTheBudgetEndsTheFramesWork) {
    FakeClock::tick = std::chrono::microseconds(10);
    // Roots: Cheap0, Slow (10 ms), Cheap1..Cheap5: 15 steps.
    WriteScene("Lumpy", 6, 1, 10.f);
    auto load = SceneManager::LoadSceneAsync("Lumpy");
    world.Step(1.f / 60.f);
    // The file, the seven objects, the fields of Cheap0 and of Slow: ten steps, then the frame ends.
    EXPECT_FLOAT_EQ(load->progress(), 0.9f * 10.f / 15.f);
    world.Step(1.f / 60.f);
    EXPECT_EQ(load->progress(), 0.9f);
    EXPECT_FALSE(load->isDone());
    world.Step(1.f / 60.f);
    EXPECT_TRUE(load->isDone());
    EXPECT_NE(world.FindObject("Slow"), nullptr);
}

// A caller waits for exactly 0.9 (the lobby's loading panel does): the last step's ratio must
// not round below it, whatever the number of steps.
TEST_F(SceneLoadBudgetTest, ABuiltLoadReadsNinetyPercentWhateverItsStepCount) {
    FakeClock::tick = std::chrono::microseconds(1);
    for (int roots = 1; roots <= 40; ++roots) {
        const std::string name = "Roots" + std::to_string(roots);
        WriteScene(name, roots);
        auto load = SceneManager::LoadSceneAsync(name, LoadSceneMode::Additive);
        load->allowSceneActivation = false;
        world.RunFrames(2);
        EXPECT_EQ(load->progress(), 0.9f) << roots << " roots";
        load->allowSceneActivation = true;
        world.RunFrames(1);
        EXPECT_TRUE(load->isDone()) << roots << " roots";
    }
}

TEST_F(SceneLoadBudgetTest, ZeroBudgetTakesOneStepAFrame) {
    FakeClock::tick = std::chrono::microseconds(1);
    queue().SetFrameBudget(std::chrono::nanoseconds(0));
    WriteScene("Few", 3);
    auto load = SceneManager::LoadSceneAsync("Few");
    EXPECT_EQ(FramesToBuild(*load), 7);  // the file and two steps a root
}

TEST_F(SceneLoadBudgetTest, ALoadBehindWaitsForTheFrontOneToActivate) {
    FakeClock::tick = std::chrono::microseconds(10);
    WriteScene("First", 3);
    WriteScene("Second", 3);
    auto first = SceneManager::LoadSceneAsync("First");
    auto second = SceneManager::LoadSceneAsync("Second", LoadSceneMode::Additive);
    world.Step(1.f / 60.f);
    EXPECT_EQ(first->progress(), 0.9f);
    EXPECT_EQ(second->progress(), 0.f) << "the budget left over is not spent on the next load";
    world.Step(1.f / 60.f);
    EXPECT_TRUE(first->isDone());
    EXPECT_EQ(second->progress(), 0.f) << "the activation frame builds nothing else";
    world.Step(1.f / 60.f);
    EXPECT_EQ(second->progress(), 0.9f);
    world.Step(1.f / 60.f);
    EXPECT_TRUE(second->isDone());
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"DontDestroyOnLoad", "First", "Second"}));
}
}  // namespace
}  // namespace qm::test

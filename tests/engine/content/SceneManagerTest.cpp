#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "engine/content/SceneManager.h"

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

}  // namespace
}  // namespace qm::test

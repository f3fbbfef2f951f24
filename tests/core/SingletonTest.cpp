/*
 * Exercises two kinds of singleton: one that lives and dies with its scene, and one that is kept
 * across scenes. The scene-bound accessor gives null when there is no instance, while the
 * persistent one creates an object. KeptManager counts how often its own start-up steps run, which
 * tells a kept instance from a discarded duplicate.
 */
#include <gtest/gtest.h>

#include "core/DontMonoSingleton.h"
#include "core/MonoSingleton.h"
#include "support/TestWorld.h"

namespace {
using qm::GameObject;

class LocalManager : public MonoSingleton<LocalManager> {
public:
    int id = 0;
};

class KeptManager : public DontMonoSingleton<KeptManager> {
public:
    static inline int ownSteps = 0;
    void OnCreate() override {
        // The base call comes first because it settles which instance is kept. A duplicate then
        // leaves before the counter, so `ownSteps` counts kept instances only.
        DontMonoSingleton<KeptManager>::OnCreate();
        if (!IsKeptInstance()) return;
        ++ownSteps;
    }
};

class SingletonTest : public qm::test::WorldTest {
protected:
    // The counter is static and would otherwise carry over from one test to the next.
    void SetUp() override { KeptManager::ownSteps = 0; }

    // A scene holding a manager on an object, as scene content would.
    qm::Scene& SceneWithManager(const char* name, bool asChild = false) {
        qm::Scene& scene = world.CreateScene(name);
        world.SetActiveScene(scene);
        GameObject& holder = world.CreateObject("Managers");
        // A manager on a child object is not moved to the persistent scene, so it is lost when its
        // own scene unloads.
        GameObject& target = asChild ? world.CreateObject("Child", &holder) : holder;
        target.AddComponent<KeptManager>();
        return scene;
    }
};

TEST_F(SingletonTest, SceneLocalInstanceIsTheLastCreatedAndEmptyAfterItsScene) {
    EXPECT_EQ(LocalManager::Instance(), nullptr);
    GameObject& a = world.CreateObject("a");
    a.AddComponent<LocalManager>().id = 1;
    GameObject& b = world.CreateObject("b");
    b.AddComponent<LocalManager>().id = 2;
    ASSERT_NE(LocalManager::Instance(), nullptr);
    EXPECT_EQ(LocalManager::Instance()->id, 2);
    world.UnloadScene(*world.activeScene());
    EXPECT_EQ(LocalManager::Instance(), nullptr);
}

TEST_F(SingletonTest, PersistentCopyInASecondSceneIsDiscardedBeforeItsOwnSteps) {
    qm::Scene& first = SceneWithManager("Lobby");
    KeptManager* kept = KeptManager::Instance();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->gameObject().name, "KeptManager");
    EXPECT_TRUE(kept->gameObject().scene()->isPersistent());

    world.UnloadScene(first);
    qm::Scene& second = SceneWithManager("Lobby");
    EXPECT_EQ(KeptManager::Instance(), kept);
    EXPECT_EQ(KeptManager::ownSteps, 1);
    // The first holder now bears the name "KeptManager", so an object still called "Managers"
    // could only be the duplicate's.
    EXPECT_EQ(world.FindObject("Managers"), nullptr);  // the copy took its object with it
    (void)second;
}

TEST_F(SingletonTest, PersistentManagerOnAChildGoesWithItsSceneAndIsRecreatedHidden) {
    qm::Scene& scene = SceneWithManager("Battle", true);
    KeptManager* first = KeptManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->gameObject().scene()->isPersistent());
    world.UnloadScene(scene);

    KeptManager* fresh = KeptManager::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, first);
    EXPECT_EQ(fresh->gameObject().name, "KeptManager");
    EXPECT_EQ(fresh->gameObject().hideFlags, qm::kHideAndDontSave);
    EXPECT_TRUE(fresh->gameObject().scene()->isPersistent());
    // One step came from the manager on the child and one from the instance the accessor created
    // after the unload.
    EXPECT_EQ(KeptManager::ownSteps, 2);
}

TEST_F(SingletonTest, AccessorCreatesAHiddenPersistentInstanceOnFirstUse) {
    KeptManager* m = KeptManager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->gameObject().name, "KeptManager");
    EXPECT_TRUE(m->gameObject().scene()->isPersistent());
    EXPECT_EQ(KeptManager::Instance(), m);
    EXPECT_EQ(KeptManager::ownSteps, 1);
}

}  // namespace

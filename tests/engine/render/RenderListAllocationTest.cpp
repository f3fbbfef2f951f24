#include <gtest/gtest.h>

#include <vector>

#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "support/CountingNew.h"
#include "support/TestWorld.h"

// Every allocation of this test program is counted (support/CountingNew.h), so a test can hold
// the render lists to "enabling what already exists allocates nothing".

namespace qm {
namespace {

using RenderListAllocationTest = test::WorldTest;

// A pool made up front, inactive, like the bullet and effect pools, each copy used once alone;
// then more of it enabled at once than ever before, in the middle of a battle. The lists took room when the copies were
// made, so the new record finds it ready.
TEST_F(RenderListAllocationTest, EnablingMorePooledRenderersThanEverBeforeAllocatesNothing) {
    GameObject& proto = world.CreateObject("Shot");
    proto.SetActive(false);
    proto.AddComponent<MeshRenderer>();
    proto.AddComponent<SkinnedMeshRenderer>();
    proto.AddComponent<SpriteRenderer>();
    proto.AddComponent<DirectionalLight>();
    std::vector<GameObject*> pool;
    for (int i = 0; i < 300; ++i) pool.push_back(&world.Instantiate(proto));
    // Warm: each copy has been out once on its own (started, then back in the pool), so the
    // most ever enabled at once is one.
    for (GameObject* o : pool) {
        o->SetActive(true);
        world.RunFrames(1);
        o->SetActive(false);
    }

    const long before = test::Allocations();
    for (GameObject* o : pool) o->SetActive(true);
    const long during = test::Allocations() - before;
    for (GameObject* o : pool) o->SetActive(false);
    EXPECT_EQ(during, 0);
    EXPECT_EQ(test::Allocations() - before, 0);
    RenderSystem& rs = world.GetSystem<RenderSystem>();
    EXPECT_EQ(rs.meshes().size(), 0u);
    pool[7]->SetActive(true);
    EXPECT_EQ(rs.bodies().size(), 1u);
}

}  // namespace
}  // namespace qm

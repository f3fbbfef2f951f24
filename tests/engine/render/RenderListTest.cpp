#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "support/TestWorld.h"

namespace qm {
namespace {

using RenderListTest = test::WorldTest;

std::set<MeshRenderer*> Listed(RenderSystem& rs) { return {rs.meshes().begin(), rs.meshes().end()}; }

// The list keeps each renderer's slot: after any mix of enables and disables (pooled shots going
// in and out every frame) it holds exactly the enabled renderers, each once.
TEST_F(RenderListTest, HoldsExactlyTheEnabledRenderersThroughAnyOrderOfEnablesAndDisables) {
    std::vector<MeshRenderer*> all;
    for (int i = 0; i < 40; ++i) all.push_back(&world.CreateObject("r").AddComponent<MeshRenderer>());
    RenderSystem& rs = world.GetSystem<RenderSystem>();
    std::set<MeshRenderer*> expected(all.begin(), all.end());
    ASSERT_EQ(Listed(rs), expected);
    // Steps: which renderer, and whether it is switched by the component or by its object.
    for (int step = 0; step < 400; ++step) {
        MeshRenderer* r = all[static_cast<size_t>((step * 17 + step / 7) % 40)];
        const bool on = (step * 31) % 5 < 2;
        if (step % 3 == 0) r->gameObject().SetActive(on);
        else r->SetEnabled(on);
        if (r->isActiveAndEnabled()) expected.insert(r);
        else expected.erase(r);
        ASSERT_EQ(Listed(rs), expected) << "step " << step;
        ASSERT_EQ(rs.meshes().size(), expected.size()) << "step " << step;  // no renderer twice
    }
}

TEST_F(RenderListTest, ADestroyedRendererLeavesTheList) {
    GameObject& a = world.CreateObject("a");
    GameObject& b = world.CreateObject("b");
    a.AddComponent<MeshRenderer>();
    MeshRenderer& kept = b.AddComponent<MeshRenderer>();
    world.DestroyImmediate(&a);
    RenderSystem& rs = world.GetSystem<RenderSystem>();
    ASSERT_EQ(rs.meshes().size(), 1u);
    EXPECT_EQ(rs.meshes().items().front(), &kept);
    b.SetActive(false);
    EXPECT_EQ(rs.meshes().size(), 0u);
}

}  // namespace
}  // namespace qm

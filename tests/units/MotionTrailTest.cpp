#include <gtest/gtest.h>

#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "support/TestWorld.h"
#include "units/MotionTrail.h"
#include "units/MotionTrailRenderer.h"

namespace {

using qm::GameObject;

constexpr float kFrame = 0.02f;

class MotionTrailTest : public qm::test::WorldTest {
protected:
    void SetUp() override {
        body.transform().SetPosition(qm::Vec3(1.f, 0.f, 2.f));
        body.AddComponent<qm::SkinnedMeshRenderer>();
        spawner.SetActive(false);
        trail = &spawner.AddComponent<MotionTrail>();
        trail->SetEnabled(false);  // as content has it: off until a dodge
        trail->ValueName = "_Fade";
        AddGhost("GhostTemplate");
        AddGhost("Ghost1");
        spawner.SetActive(true);
        trail->TargetSkinMesh.Reset(&body);
    }

    GameObject& AddGhost(const char* name) {
        GameObject& g = world.CreateObject(name, &spawner);
        g.SetActive(false);
        g.AddComponent<qm::MeshRenderer>().material.fadeProperty = "_Fade";
        g.AddComponent<MotionTrailRenderer>();
        return g;
    }

    int ActiveGhosts() const {
        int n = 0;
        for (int i = 1; i < spawner.childCount(); ++i) n += spawner.GetChild(i)->activeSelf() ? 1 : 0;
        return n;
    }
    float Fade(int slot) const { return spawner.GetChild(slot)->GetComponent<qm::MeshRenderer>()->material.GetFloat("_Fade"); }
    void Run(float seconds) { world.RunFrames(static_cast<int>(seconds / kFrame + 0.5f), kFrame); }

    GameObject& body = world.CreateObject("Body");
    GameObject& spawner = world.CreateObject("Trail");
    MotionTrail* trail = nullptr;
};

TEST_F(MotionTrailTest, ADodgePlacesAGhostAtOnceThenOneEveryTenthGrowingTheSlotsWhenAllAreBusy) {
    trail->SetEnabled(true);
    EXPECT_EQ(ActiveGhosts(), 1);  // at once, in the free slot
    EXPECT_TRUE(trail->NeedObject);
    Run(0.41f);
    EXPECT_EQ(ActiveGhosts(), 5);  // 0, 0.1, 0.2, 0.3, 0.4
    // One ghost child at the start: every later ghost needed a new copy of the template.
    EXPECT_EQ(spawner.childCount(), 1 + 5);
    EXPECT_FALSE(spawner.GetChild(0)->activeSelf());  // the template is never shown
    trail->SetEnabled(false);
    Run(0.5f);
    EXPECT_EQ(spawner.childCount(), 1 + 5);  // switched off: nothing new
    EXPECT_FALSE(trail->NeedObject);
    Run(1.2f);
    EXPECT_EQ(ActiveGhosts(), 0);  // every ghost faded and is free again
    trail->SetEnabled(true);
    EXPECT_EQ(ActiveGhosts(), 1);
    EXPECT_EQ(spawner.childCount(), 1 + 5);  // free ghosts are reused
}

TEST_F(MotionTrailTest, AGhostStepsItsFadeFromZeroToOneAndIsFreed1Point1SecondsAfterPlacement) {
    trail->SetEnabled(true);
    trail->SetEnabled(false);  // a single ghost
    GameObject& ghost = *spawner.GetChild(1);
    ASSERT_TRUE(ghost.activeSelf());
    EXPECT_EQ(Fade(1), 0.f);
    Run(0.1f);
    EXPECT_NEAR(Fade(1), 0.1f, 1e-6f);
    Run(0.5f);
    EXPECT_NEAR(Fade(1), 0.6f, 1e-6f);
    Run(0.44f);  // 1.04 s: the last step shows 1 (eleven values in all)
    EXPECT_NEAR(Fade(1), 1.f, 1e-6f);
    EXPECT_TRUE(ghost.activeSelf());
    Run(0.08f);  // 1.12 s
    EXPECT_FALSE(ghost.activeSelf());
}

TEST_F(MotionTrailTest, AGhostKeepsThePoseAndPlaceOfTheMomentItWasPlaced) {
    auto* skin = body.GetComponent<qm::SkinnedMeshRenderer>();
    skin->SetPoseState("Run");
    skin->AdvancePose(0.2f);
    trail->SetEnabled(true);
    trail->SetEnabled(false);
    GameObject& ghost = *spawner.GetChild(1);
    const auto* shown = ghost.GetComponent<qm::MeshRenderer>();
    ASSERT_TRUE(shown->mesh);
    qm::Mesh expected;
    skin->BakeMesh(expected);
    ASSERT_EQ(shown->GetMesh().vertices.size(), expected.vertices.size());
    const qm::Vec3 before = shown->GetMesh().vertices[5].position;
    EXPECT_EQ(before, expected.vertices[5].position);
    EXPECT_EQ(ghost.transform().position(), qm::Vec3(1.f, 0.f, 2.f));

    body.transform().SetPosition(qm::Vec3(4.f, 0.f, 0.f));  // the hero dashes on and strides
    skin->AdvancePose(0.3f);
    Run(0.2f);
    EXPECT_EQ(shown->GetMesh().vertices[5].position, before);
    EXPECT_EQ(ghost.transform().position(), qm::Vec3(1.f, 0.f, 2.f));
    skin->BakeMesh(expected);
    EXPECT_NE(expected.vertices[5].position, before);  // the live body did move
}

// Nothing draws a headless run, so a ghost bakes nothing until the window asks for its mesh;
// asked late, it still shows the pose of the moment it was placed, and a reused slot shows its
// new placement rather than the old bake.
TEST_F(MotionTrailTest, AGhostBakesOnlyWhenDrawnYetShowsThePoseOfItsPlacement) {
    auto* skin = body.GetComponent<qm::SkinnedMeshRenderer>();
    skin->SetPoseState("Run");
    skin->AdvancePose(0.2f);
    qm::Mesh placed;
    skin->BakeMesh(placed);
    trail->SetEnabled(true);
    trail->SetEnabled(false);
    const auto* shown = spawner.GetChild(1)->GetComponent<qm::MeshRenderer>();
    ASSERT_TRUE(shown->mesh);
    skin->AdvancePose(0.3f);  // the hero strides on
    Run(0.2f);
    EXPECT_TRUE(shown->mesh->vertices.empty());  // not baked while nobody looked

    const qm::Mesh& drawn = shown->GetMesh();
    ASSERT_EQ(drawn.vertices.size(), placed.vertices.size());
    for (size_t i = 0; i < placed.vertices.size(); ++i)
        ASSERT_EQ(drawn.vertices[i].position, placed.vertices[i].position) << "vertex " << i;

    Run(1.f);  // the ghost is free again
    ASSERT_FALSE(spawner.GetChild(1)->activeSelf());
    qm::Mesh replaced;
    skin->BakeMesh(replaced);
    ASSERT_NE(replaced.vertices[5].position, placed.vertices[5].position);
    trail->SetEnabled(true);  // the same slot, placed again
    trail->SetEnabled(false);
    ASSERT_TRUE(spawner.GetChild(1)->activeSelf());
    EXPECT_EQ(shown->GetMesh().vertices[5].position, replaced.vertices[5].position);
}

TEST_F(MotionTrailTest, SwitchingOnAgainRestartsSpawningAtOnceAndLeavesFadingGhostsAlone) {
    trail->SetEnabled(true);
    Run(0.05f);
    trail->SetEnabled(false);
    Run(0.2f);
    const float fading = Fade(1);
    trail->SetEnabled(true);  // mid-wait of the old routine: a ghost at once, not 0.05 s later
    EXPECT_EQ(ActiveGhosts(), 2);
    EXPECT_EQ(Fade(1), fading);
    Run(0.1f);
    EXPECT_GT(Fade(1), fading);
}

TEST_F(MotionTrailTest, WithALifetimeSpawningEndsOnItsOwn) {
    trail->UseLifeTime = true;
    trail->EffectLifeTime = 0.25f;
    trail->SetEnabled(true);
    Run(0.6f);
    EXPECT_EQ(spawner.childCount(), 1 + 3);  // 0, 0.1, 0.2; none after 0.25 s though still on
}

struct Unfit {
    const char* name;
    bool target;
    const char* valueName;
};

TEST_F(MotionTrailTest, WithoutABodyOrAPropertyNameSwitchingOnDoesNothing) {
    for (const Unfit& c : {Unfit{"no body", false, "_Fade"}, Unfit{"no property", true, ""}}) {
        SCOPED_TRACE(c.name);
        trail->SetEnabled(false);
        trail->TargetSkinMesh.Reset(c.target ? &body : nullptr);
        trail->ValueName = c.valueName;
        trail->SetEnabled(true);
        Run(0.3f);
        EXPECT_EQ(ActiveGhosts(), 0);
    }
}

TEST_F(MotionTrailTest, ASpawnerHoldingOnlyTheTemplateGrowsOneGhostAndGoesOn) {
    world.DestroyImmediate(spawner.GetChild(1));
    world.RunFrames(1, kFrame);  // the destroyed slot leaves at the frame's end
    ASSERT_EQ(spawner.childCount(), 1);
    trail->SetEnabled(true);
    EXPECT_EQ(spawner.childCount(), 2);
    EXPECT_EQ(ActiveGhosts(), 1);
}

}  // namespace

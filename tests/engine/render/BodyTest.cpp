/*
 * Checks how a body made of primitive shapes is posed, baked and listed for drawing. PoseBody
 * turns a look, a state name and a time into parts, each with a shape and a local matrix, and the
 * first tests call it directly. The others go through SkinnedMeshRenderer, which supplies the
 * state and the clock, either its own or those of an Animator above it. Time reaches that clock
 * through AdvancePose or through the frames of the fixture's world.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorControllerLibrary.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "support/TestWorld.h"

namespace qm {
namespace {

class BodyTest : public test::WorldTest {
protected:
    SkinnedMeshRenderer& MakeBody(BodyFigure figure, BodyProp prop = BodyProp::Sword) {
        auto& b = world.CreateObject("hero").AddComponent<SkinnedMeshRenderer>();
        b.look.figure = figure;
        b.look.prop = prop;
        return b;
    }
    // Column 3 of the matrix is its translation, so a part that only turns or scales about its own
    // centre counts as not having moved.
    static Vec3 PartCentre(const BodyPose& p, int i) { return Vec3(p.parts[static_cast<size_t>(i)].local[3]); }
};

TEST_F(BodyTest, EveryFigureHasPartsAndTheStateChangesThePose) {
    for (BodyFigure f : {BodyFigure::Humanoid, BodyFigure::Brute, BodyFigure::Slime, BodyFigure::Flyer, BodyFigure::Golem}) {
        SCOPED_TRACE(static_cast<int>(f));
        BodyLook look;
        look.figure = f;
        look.prop = BodyProp::Hammer;
        BodyPose idle, run, attack, dead;
        PoseBody(look, "Idle", 0.3f, idle);
        PoseBody(look, "Run", 0.3f, run);
        PoseBody(look, "Attack", 0.3f, attack);
        PoseBody(look, "Dead", 1.f, dead);
        ASSERT_GE(idle.count, 4);
        // The loop below reads the run pose with idle's indices, so a differing count has to end
        // the test here.
        ASSERT_EQ(idle.count, run.count);
        // Each maximum is taken over all parts: one part that travels far enough passes, and parts
        // that stay still in a state do no harm.
        float runMoved = 0, attackMoved = 0, deadMoved = 0;
        for (int i = 0; i < idle.count; ++i) {
            runMoved = std::max(runMoved, Distance(PartCentre(idle, i), PartCentre(run, i)));
            attackMoved = std::max(attackMoved, Distance(PartCentre(idle, i), PartCentre(attack, i)));
            deadMoved = std::max(deadMoved, Distance(PartCentre(idle, i), PartCentre(dead, i)));
        }
        EXPECT_GT(runMoved, 0.05f);
        EXPECT_GT(attackMoved, 0.1f);
        EXPECT_GT(deadMoved, 0.5f);
    }
}

TEST_F(BodyTest, SilhouettesDifferBetweenFigures) {
    BodyLook a, b;
    a.figure = BodyFigure::Humanoid;
    b.figure = BodyFigure::Golem;
    BodyPose pa, pb;
    PoseBody(a, "Idle", 0, pa);
    PoseBody(b, "Idle", 0, pb);
    Mesh ma, mb;
    // Appending every part under its own matrix gives one mesh whose bounds are those of the whole
    // figure, which no single part could show.
    for (int i = 0; i < pa.count; ++i) ma.Append(PrimitiveMesh(pa.parts[i].shape), pa.parts[i].local);
    for (int i = 0; i < pb.count; ++i) mb.Append(PrimitiveMesh(pb.parts[i].shape), pb.parts[i].local);
    Vec3 loA, hiA, loB, hiB;
    ma.Bounds(loA, hiA);
    mb.Bounds(loB, hiB);
    EXPECT_GT((hiB.x - loB.x) / (hiA.x - loA.x), 1.3f);  // the golem is far broader
    EXPECT_NEAR(loA.y, 0.f, 0.05f);                       // feet on the ground
}

TEST_F(BodyTest, BakedSnapshotKeepsThePoseOfItsMomentAndReusesStorage) {
    SkinnedMeshRenderer& body = MakeBody(BodyFigure::Humanoid);
    body.SetPoseState("Run");
    body.AdvancePose(0.1f);
    Mesh snapshot;
    body.BakeMesh(snapshot);
    // This has to be a copy, because the second bake below writes into the same mesh and would
    // change a reference along with it.
    const auto frozen = snapshot.vertices;
    const uint32_t version = snapshot.version();
    BodyPose pose;
    body.CurrentPose(pose);
    int expected = 0;
    for (int i = 0; i < pose.count; ++i) expected += PrimitiveMesh(pose.parts[i].shape).triangleCount();
    EXPECT_EQ(snapshot.triangleCount(), expected);

    world.RunFrames(7);  // the body runs on; the snapshot does not
    EXPECT_EQ(snapshot.vertices.size(), frozen.size());
    EXPECT_EQ(snapshot.vertices[0].position, frozen[0].position);

    // The figure is unchanged, so the second bake needs as many vertices as the first and must fit
    // the storage already there. The version still has to change, since the contents did.
    const size_t capacity = snapshot.vertices.capacity();
    body.BakeMesh(snapshot);
    EXPECT_NE(snapshot.version(), version);
    EXPECT_EQ(snapshot.vertices.capacity(), capacity);
    bool changed = false;
    // One vertex that differs is enough; parts that happen to be back in the same place are
    // allowed.
    for (size_t i = 0; i < frozen.size(); ++i) changed |= snapshot.vertices[i].position != frozen[i].position;
    EXPECT_TRUE(changed);
}

TEST_F(BodyTest, PoseClockRunsInScaledTimeAndRestartsOnANewState) {
    SkinnedMeshRenderer& body = MakeBody(BodyFigure::Slime);
    body.SetPoseState("Run");
    world.RunFrames(30, 1.f / 60.f);
    EXPECT_NEAR(body.poseTime(), 0.5f, 1e-4f);
    // Setting the state already in force must not restart the clock: 30 frames of 1/60 s made 0.5
    // s, and it stays 0.5 s.
    body.SetPoseState("Run");
    EXPECT_NEAR(body.poseTime(), 0.5f, 1e-4f);
    body.SetPoseState("Attack");
    EXPECT_EQ(body.poseTime(), 0.f);
    world.time().timeScale = 0.f;
    world.RunFrames(10);
    EXPECT_EQ(body.poseTime(), 0.f);
}

TEST_F(BodyTest, PoseFollowsTheActorsAnimatorOverItsOwnState) {
    ASSERT_TRUE(AnimatorControllerLibrary::Register("BodyTestHero", R"({"states": [
        {"name": "Idle", "length": 1, "loop": true},
        {"name": "Attack", "length": 0.5, "next": "Idle"}]})"));
    GameObject& actor = world.CreateObject("actor");
    auto& anim = actor.AddComponent<Animator>();
    anim.controller = "BodyTestHero";
    // The renderer sits on a child of the object with the Animator, so it has to find the animator
    // on its parent.
    GameObject& model = world.CreateObject("Model", &actor);
    auto& body = model.AddComponent<SkinnedMeshRenderer>();
    body.SetPoseState("Run");  // ignored while an animator drives the body
    anim.Play("Attack");
    // 6 frames of 1/60 s put the attack at 0.1 s, well inside its 0.5 s length.
    world.RunFrames(6, 1.f / 60.f);
    EXPECT_EQ(body.poseState(), "Attack");
    EXPECT_NEAR(body.poseTime(), 0.1f, 1e-3f);
    BodyPose drawn, expected;
    body.CurrentPose(drawn);
    // Feeding the body's own clock back in gives both poses the same inputs, which is why the
    // matrices can be compared exactly.
    PoseBody(body.look, "Attack", body.poseTime(), expected);
    ASSERT_EQ(drawn.count, expected.count);
    for (int i = 0; i < drawn.count; ++i) EXPECT_EQ(drawn.parts[i].local, expected.parts[i].local);
    // Together with the first 6 frames this makes 0.6 s, past the 0.5 s of the clip.
    world.RunFrames(30, 1.f / 60.f);  // the attack clip ends and hands over to Idle
    EXPECT_EQ(body.poseState(), "Idle");
}

TEST_F(BodyTest, MaterialColourTintsEveryPart) {
    SkinnedMeshRenderer& body = MakeBody(BodyFigure::Brute);
    BodyPose plain, frozen;
    body.CurrentPose(plain);
    // The material colour multiplies each part's colour: with blue (0, 0, 1), a part of red 0.6
    // and blue 0.4 ends up with red 0 and blue 0.4.
    body.material.SetColor({0, 0, 1, 1});
    body.CurrentPose(frozen);
    for (int i = 0; i < frozen.count; ++i) {
        EXPECT_EQ(frozen.parts[i].color.r, 0.f);
        EXPECT_EQ(frozen.parts[i].color.b, plain.parts[i].color.b);
    }
}

TEST_F(BodyTest, RenderSystemListsOnlyEnabledRenderers) {
    SkinnedMeshRenderer& body = MakeBody(BodyFigure::Flyer);
    auto& sys = world.GetSystem<RenderSystem>();
    EXPECT_EQ(sys.bodies().size(), 1u);
    body.gameObject().SetActive(false);
    EXPECT_EQ(sys.bodies().size(), 0u);
    body.gameObject().SetActive(true);
    body.SetEnabled(false);
    EXPECT_EQ(sys.bodies().size(), 0u);
    // Enabled again first, so that the empty list at the end comes from the destruction and not
    // from the earlier disabling.
    body.SetEnabled(true);
    world.Destroy(&body.gameObject());
    world.Step(0.016f);
    EXPECT_EQ(sys.bodies().size(), 0u);
}

}  // namespace
}  // namespace qm

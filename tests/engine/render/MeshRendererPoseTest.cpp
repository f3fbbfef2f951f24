/*
 * Checks that MeshRenderer puts off baking a pose handed to ShowPose until its mesh is asked for
 * through CustomMesh or GetMesh. SetUp takes a pose and a finished bake from one skinned body, and
 * the tests compare the late bake with that reference. They also cover copying a renderer while
 * its pose waits and replacing the mesh before the bake.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/BodyPose.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "support/TestWorld.h"

namespace qm {
namespace {

class MeshRendererPoseTest : public test::WorldTest {
protected:
    void SetUp() override {
        SkinnedMeshRenderer& body = world.CreateObject("Body").AddComponent<SkinnedMeshRenderer>();
        body.SetPoseState("Attack");
        // Pose and reference mesh are both taken after this advance with no time passing between
        // them, so they describe the same moment of the attack.
        body.AdvancePose(0.15f);
        body.CurrentPose(pose);
        body.BakeMesh(expected);
    }
    static bool SameTriangles(const Mesh& a, const Mesh& b) {
        // Comparing the sizes first keeps the loop within both vertex arrays. The comparison is
        // exact, so vertex order matters too.
        if (a.vertices.size() != b.vertices.size() || a.indices != b.indices) return false;
        for (size_t i = 0; i < a.vertices.size(); ++i)
            if (a.vertices[i].position != b.vertices[i].position || a.vertices[i].normal != b.vertices[i].normal)
                return false;
        return true;
    }
    BodyPose pose;
    Mesh expected;
};

TEST_F(MeshRendererPoseTest, AShownPoseIsBakedWhenItsMeshIsFirstAskedFor) {
    MeshRenderer& r = world.CreateObject("Ghost").AddComponent<MeshRenderer>();
    auto into = std::make_shared<Mesh>();
    r.ShowPose(pose, into);
    EXPECT_EQ(r.mesh, into);
    // The mesh is already assigned but still empty, so reading the field alone does not trigger
    // the bake.
    EXPECT_TRUE(into->vertices.empty());
    EXPECT_EQ(r.CustomMesh(), into);
    EXPECT_TRUE(SameTriangles(*into, expected));
    const uint32_t version = into->version();
    EXPECT_TRUE(SameTriangles(r.GetMesh(), expected));
    EXPECT_EQ(into->version(), version);  // baked once: the window does not upload it again
}

// A copy made before anyone drew the original (a pool growing) shows the same pose.
TEST_F(MeshRendererPoseTest, ACopyOfAWaitingPoseShowsThatPose) {
    GameObject& ghost = world.CreateObject("Ghost");
    MeshRenderer& r = ghost.AddComponent<MeshRenderer>();
    r.ShowPose(pose, std::make_shared<Mesh>());
    const MeshRenderer* copy = world.Instantiate(ghost).GetComponent<MeshRenderer>();
    ASSERT_NE(copy, &r);
    // The copy is asked before the original, so it cannot pass by relying on a bake the original
    // has already done.
    EXPECT_TRUE(SameTriangles(copy->GetMesh(), expected));
    EXPECT_TRUE(SameTriangles(r.GetMesh(), expected));
}

// Code handing over a mesh of its own afterwards wins; the waiting pose is dropped, not baked
// into a mesh nobody shows.
TEST_F(MeshRendererPoseTest, AMeshHandedOverLaterReplacesAWaitingPose) {
    MeshRenderer& r = world.CreateObject("Ghost").AddComponent<MeshRenderer>();
    auto into = std::make_shared<Mesh>();
    r.ShowPose(pose, into);
    auto other = std::make_shared<Mesh>(PrimitiveMesh(MeshShape::Sphere));
    // The mesh is replaced by plain assignment, with no call that cancels the waiting pose.
    r.mesh = other;
    EXPECT_EQ(r.CustomMesh(), other);
    EXPECT_EQ(r.GetMesh().vertices.size(), PrimitiveMesh(MeshShape::Sphere).vertices.size());
    // Checked after CustomMesh and GetMesh, the two calls that could have set off the bake; any
    // earlier it would prove nothing.
    EXPECT_TRUE(into->vertices.empty());
}

}  // namespace
}  // namespace qm

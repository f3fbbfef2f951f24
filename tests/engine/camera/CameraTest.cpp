/*
 * Tests the camera's mapping between world and screen, the matrices it keeps between calls, the
 * choice of main camera, and a follow rig that moves the main camera with easing and noise. Camera
 * tests pose a camera through MakeCamera and compare results with worked values or with a second,
 * new camera. The follow tests build a target and a rig in SetUp, then step the world and look at
 * the camera's transform rather than the rig's. Screen size is shared static state, so SetUp sets
 * it for each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraNoise.h"
#include "engine/camera/FollowCamera.h"
#include "engine/camera/Screen.h"
#include "support/TestWorld.h"

namespace qm {
namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class CameraTest : public test::WorldTest {
protected:
    void SetUp() override { Screen::SetSize(540, 960); }
    // The pose is set before the Camera is added, and the tag decides whether Camera::main()
    // prefers this object.
    Camera& MakeCamera(const Vec3& at, const Quat& rotation, const char* tag = "Untagged") {
        GameObject& o = world.CreateObject("cam");
        o.tag = tag;
        o.transform().SetPosition(at);
        o.transform().SetRotation(rotation);
        return o.AddComponent<Camera>();
    }
};

// Screen positions are in pixels from the bottom-left corner, with z holding the depth in front of
// the camera.
struct ProjectionCase {
    Vec3 world;
    Vec3 screen;
};

TEST_F(CameraTest, WorldToScreenPointFollowsThePortraitFrustum) {
    Camera& cam = MakeCamera({0, 0, 0}, Quat(1, 0, 0, 0));
    // At depth 10 the half height is 10 * tan(30°), about 5.77, and the half width is 5.77 * 540 /
    // 960, about 3.25. Points at these distances must land exactly on the screen's edges.
    const float top = 10.f * std::tan(glm::radians(30.f));  // 60 degree vertical field of view
    const float right = top * 540.f / 960.f;
    const ProjectionCase cases[] = {
        {{0, 0, 10}, {270, 480, 10}},      // straight ahead: centre
        {{0, top, 10}, {270, 960, 10}},    // top edge
        {{right, 0, 10}, {540, 480, 10}},  // +x is right on screen
        {{-right, -top, 10}, {0, 0, 10}},  // bottom-left corner is the origin
        {{0, 0, -4}, {270, 480, -4}},      // behind: negative depth
    };
    for (const ProjectionCase& c : cases) ExpectNear(cam.WorldToScreenPoint(c.world), c.screen, 0.05f);
}

TEST_F(CameraTest, ScreenToWorldInvertsProjectionForATiltedCamera) {
    Camera& cam = MakeCamera({3, 12, -9}, EulerToQuat({55, 20, 0}));
    for (const Vec3 p : {Vec3(0, 0, 0), Vec3(4, 1, 2), Vec3(-3, 0, 6)}) {
        const Vec3 s = cam.WorldToScreenPoint(p);
        // Depth has to be positive here, since the way back uses s.z as the distance in front of
        // the camera.
        EXPECT_GT(s.z, 0.f);
        ExpectNear(cam.ScreenToWorldPoint(s), p, 1e-2f);
    }
    // A ray through a point's screen position passes through the point.
    const Vec3 target(2, 0, 3);
    const Vec3 s = cam.WorldToScreenPoint(target);
    const Ray ray = cam.ScreenPointToRay({s.x, s.y});
    // The dot product gives the distance to the ray's point nearest the target, as long as the
    // direction has unit length. If the ray missed, that nearest point would differ from the
    // target.
    const float along = glm::dot(target - ray.origin, ray.direction);
    ExpectNear(ray.GetPoint(along), target, 1e-2f);
}

// The camera keeps its matrices between calls; after any change of what they are made from, a
// camera asked for the first time (on the same object, same settings) must give the same bits.
TEST_F(CameraTest, KeptMatricesFollowEveryChangeOfPoseAndSettings) {
    GameObject& rig = world.CreateObject("rig");
    GameObject& otherRig = world.CreateObject("other rig");
    otherRig.transform().SetPosition({-2, 1, 0});
    Camera& cam = MakeCamera({1, 8, -6}, EulerToQuat({50, 10, 0}));
    // Under a parent, the camera's world pose can change without any call on its own transform,
    // which the parent cases below rely on.
    cam.gameObject().SetParent(&rig, true);
    const Vec3 probe{2.f, 0.5f, 3.f};
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // Changes add up: each case starts from the state the previous one left.
    const Case cases[] = {
        {"nothing", [] {}},
        {"moved", [&] { cam.transform().SetPosition({1.5f, 8, -6}); }},
        {"turned", [&] { cam.transform().SetRotation(EulerToQuat({45, 10, 0})); }},
        {"parent moved", [&] { rig.transform().SetPosition({0, 0, 2}); }},
        {"parent turned", [&] { rig.transform().SetRotation(EulerToQuat({0, 30, 0})); }},
        // The same local values under a parent posed elsewhere: only the move itself tells.
        {"moved to another parent", [&] { cam.gameObject().SetParent(&otherRig, false); }},
        {"field of view", [&] { cam.fieldOfView = 40.f; }},
        {"near plane", [&] { cam.nearClipPlane = 1.f; }},
        {"far plane", [&] { cam.farClipPlane = 50.f; }},
        {"screen", [&] { Screen::SetSize(960, 540); }},
    };
    (void)cam.WorldToScreenPoint(probe);
    // The call just above fills the kept matrices, so even the first change meets a camera that
    // already has something to reuse.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        // A screen point asked first, before any matrix: the projection path reads the kept
        // matrices on its own and must notice the change by itself.
        const Vec3 screenFirst = cam.WorldToScreenPoint(probe);
        // A new camera on the same object shares the pose but has kept nothing, so its answers are
        // computed from the current state. Only the settings need copying.
        Camera& fresh = cam.gameObject().AddComponent<Camera>();
        fresh.fieldOfView = cam.fieldOfView;
        fresh.nearClipPlane = cam.nearClipPlane;
        fresh.farClipPlane = cam.farClipPlane;
        EXPECT_EQ(cam.viewMatrix(), fresh.viewMatrix());
        EXPECT_EQ(cam.projectionMatrix(), fresh.projectionMatrix());
        EXPECT_EQ(cam.projectionMatrix(0.5f), fresh.projectionMatrix(0.5f));
        EXPECT_EQ(cam.WorldToScreenPoint(probe), fresh.WorldToScreenPoint(probe));
        EXPECT_EQ(screenFirst, fresh.WorldToScreenPoint(probe));
        // Removed at once, so that the next round again compares against a camera that has never
        // been asked.
        world.DestroyImmediate(&fresh);
    }
    Screen::SetSize(540, 960);
}

// Covers the order of choice: null without a camera, an untagged one if it is alone, the tagged
// one once it exists, and the untagged one again when the tagged object is inactive.
TEST_F(CameraTest, MainCameraPrefersTheTaggedOne) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& other = MakeCamera({0, 0, 0}, Quat(1, 0, 0, 0));
    EXPECT_EQ(Camera::main(), &other);
    Camera& tagged = MakeCamera({0, 0, 0}, Quat(1, 0, 0, 0), "MainCamera");
    EXPECT_EQ(Camera::main(), &tagged);
    tagged.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), &other);
}

class FollowCameraTest : public CameraTest {
protected:
    // The rig is never handed the camera. The tests expect it to move the one tagged MainCamera,
    // so that camera has to exist before the world is stepped.
    void SetUp() override {
        CameraTest::SetUp();
        cam = &MakeCamera({0, 0, 0}, Quat(1, 0, 0, 0), "MainCamera");
        target = &world.CreateObject("hero");
        GameObject& rigObject = world.CreateObject("rig");
        rigObject.transform().SetRotation(EulerToQuat({50, 0, 0}));
        rig = &rigObject.AddComponent<FollowCamera>();
        rig->offset = {0, 10, -8};
        rig->damping = 0.2f;
        noise = &rigObject.AddComponent<CameraNoise>();
        rig->Follow(target);
    }
    // Plain pointers to objects that live in the world, set anew by SetUp for each test.
    Camera* cam = nullptr;
    GameObject* target = nullptr;
    FollowCamera* rig = nullptr;
    CameraNoise* noise = nullptr;
};

TEST_F(FollowCameraTest, SnapsToTheNewTargetThenEasesAfterIt) {
    target->transform().SetPosition({5, 0, 5});
    world.Step(1.f / 60.f);
    // The first step applies no damping: target (5, 0, 5) plus offset (0, 10, -8) gives (5, 10,
    // -3).
    ExpectNear(cam->transform().position(), {5, 10, -3});
    ExpectNear(cam->transform().forward(), rig->transform().forward());
    target->transform().SetPosition({15, 0, 5});
    world.Step(1.f / 60.f);
    const float x = cam->transform().position().x;
    EXPECT_GT(x, 5.f);
    EXPECT_LT(x, 7.f);  // damped: one frame closes only part of the 10-unit gap
    world.RunFrames(120);
    EXPECT_NEAR(cam->transform().position().x, 15.f, 1e-2f);
}

TEST_F(FollowCameraTest, NoiseGainShakesTheCameraAndZeroGainRestoresTheRigPose) {
    // Lets the rig reach its pose first, so that rest is a settled position and later movement can
    // come only from the noise.
    world.RunFrames(5);
    const Vec3 rest = cam->transform().position();
    noise->amplitudeGain = 2.f;
    float largest = 0.f;
    for (int i = 0; i < 30; ++i) {
        world.Step(1.f / 60.f);
        // The largest distance over 30 frames is used because noise may pass close to zero in a
        // single frame.
        largest = std::max(largest, Distance(cam->transform().position(), rest));
    }
    EXPECT_GT(largest, 0.1f);
    ExpectNear(rig->transform().position(), rest, 1e-4f);  // the rig itself never drifts
    noise->amplitudeGain = 0.f;
    world.Step(1.f / 60.f);
    ExpectNear(cam->transform().position(), rest, 1e-4f);
    // Two unit quaternions for the same rotation have a dot product of 1, so this checks that no
    // tilt from the noise is left behind.
    EXPECT_NEAR(glm::dot(cam->transform().rotation(), rig->transform().rotation()), 1.f, 1e-5f);
}

TEST_F(FollowCameraTest, StandsStillWhileTimeIsStopped) {
    world.RunFrames(3);
    world.time().timeScale = 0.f;
    noise->amplitudeGain = 1.f;
    // One step with the noise on comes before the reading, so any offset it gives at the stopped
    // time is already part of before. After that neither the target's jump nor the noise may move
    // the camera.
    world.Step(1.f / 60.f);
    target->transform().SetPosition({20, 0, 0});
    const Vec3 before = cam->transform().position();
    world.RunFrames(10);
    ExpectNear(cam->transform().position(), before, 1e-5f);
}

}  // namespace
}  // namespace qm

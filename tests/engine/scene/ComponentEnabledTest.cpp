// A component's `enabled` is on by default; every service must stop acting on a component that
// is switched off, and take it up again when switched back on. One row per component kind: the
// same three phases (on, off, on again) watch the behaviour that the switch must stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorControllerLibrary.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraNoise.h"
#include "engine/camera/FollowCamera.h"
#include "engine/navigation/NavGeometry.h"
#include "engine/navigation/PathFollower.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text3D.h"
#include "engine/ui/UiSystem.h"
#include "support/TestWorld.h"

namespace qm {
namespace {

class TickCounter : public Component {
public:
    int ticks = 0;
    void Tick() override { ++ticks; }
};

// Registered in SetUp under the name the Animator row asks for. The state loops, so it does not
// run out over the three phases.
constexpr const char* kLoop = R"({"defaultState": "Loop", "states": [{"name": "Loop", "length": 1, "loop": true}]})";

// The test calls make once, then for each phase reset, five frames and acted. reset and acted
// receive the component make returned and cast it down unchecked, so the three must agree on its
// type.
struct Row {
    const char* what;
    // Builds the scene and returns the component under test.
    std::function<Component&(World&)> make;
    // Forgets what the last phase did (moves the target, rewinds a clock, ...).
    std::function<void(Component&)> reset;
    // Whether the component acted during the phase just run.
    std::function<bool(Component&)> acted;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in messages instead
// of the bytes of the struct.
void PrintTo(const Row& row, std::ostream* os) { *os << row.what; }

// A camera tagged MainCamera, a target at `at` and a follow rig on it with no damping.
FollowCamera& Rig(World& w, const Vec3& at) {
    GameObject& cam = w.CreateObject("camera");
    cam.tag = "MainCamera";
    cam.AddComponent<Camera>();
    GameObject& target = w.CreateObject("hero");
    target.transform().SetPosition(at);
    auto& rig = w.CreateObject("rig").AddComponent<FollowCamera>();
    rig.damping = 0.f;
    rig.Follow(&target);
    return rig;
}

// Needs a main camera to exist; the rows that call this switch off the rig or its noise, not the
// camera.
Vec3 MainCameraPosition() { return Camera::main()->transform().position(); }

const Row kRows[] = {
    {"tick hooks", [](World& w) -> Component& { return w.CreateObject("o").AddComponent<TickCounter>(); },
     [](Component& c) { static_cast<TickCounter&>(c).ticks = 0; },
     [](Component& c) { return static_cast<TickCounter&>(c).ticks > 0; }},
    {"FollowCamera", [](World& w) -> Component& { return Rig(w, {5, 0, 0}); },
     [](Component& c) {
         auto& rig = static_cast<FollowCamera&>(c);
         // The target moves on by 3 each phase: 5 to 8, then 11. A rig that is off leaves the
         // camera at 8 plus offset. Without the move, the camera would still sit at the right
         // place and look as if it were following.
         rig.follow->transform().SetPosition(rig.follow->transform().position() + Vec3(3, 0, 0));
     },
     [](Component& c) {
         auto& rig = static_cast<FollowCamera&>(c);
         return Distance(MainCameraPosition(), rig.follow->transform().position() + rig.offset) < 1e-4f;
     }},
    {"CameraNoise",
     [](World& w) -> Component& {
         // The rig stays on while the noise is switched off, so the camera has to settle back at
         // the rig's own position; acted measures how far it strays from there.
         FollowCamera& rig = Rig(w, {0, 0, 0});
         auto& noise = rig.gameObject().AddComponent<CameraNoise>();
         noise.amplitudeGain = 2.f;
         return noise;
     },
     [](Component&) {},
     [](Component& c) { return Distance(MainCameraPosition(), c.transform().position()) > 1e-3f; }},
    {"Camera", [](World& w) -> Component& { return w.CreateObject("camera").AddComponent<Camera>(); },
     [](Component&) {}, [](Component& c) { return Camera::main() == &c; }},
    {"Animator",
     [](World& w) -> Component& {
         auto& a = w.CreateObject("model").AddComponent<Animator>();
         a.SetController("EnabledSwitchLoop");
         return a;
     },
     [](Component& c) { static_cast<Animator&>(c).Play("Loop", 0.f); },
     [](Component& c) { return static_cast<Animator&>(c).StateTime() > 0.f; }},
    {"ParticleEmitter",
     [](World& w) -> Component& {
         auto& e = w.CreateObject("fx").AddComponent<ParticleEmitter>();
         e.loop = true;
         e.rateOverTime = 120.f;
         // Long enough to outlive the phases, so without Clear the particles of the first phase
         // would still be counted while the emitter is off.
         e.lifetime = 10.f;
         return e;
     },
     [](Component& c) { static_cast<ParticleEmitter&>(c).Clear(); },
     [](Component& c) { return static_cast<ParticleEmitter&>(c).particleCount() > 0; }},
    {"PhysicsBody",
     [](World& w) -> Component& {
         GameObject& o = w.CreateObject("ball");
         o.AddComponent<SphereCollider>().radius = 0.5f;
         return o.AddComponent<PhysicsBody>();
     },
     [](Component& c) {
         c.transform().SetPosition(Vec3(0.f));
         // At 5 units a second, 0.01 s of travel already covers the 0.05 that acted looks for. A
         // body that is off must stay at 0 even though it was just given this velocity.
         static_cast<PhysicsBody&>(c).SetVelocity({5, 0, 0});
     },
     [](Component& c) { return c.transform().position().x > 0.05f; }},
    {"PathFollower",
     [](World& w) -> Component& {
         GameObject& ground = w.CreateObject("ground");
         ground.transform().SetPosition({0, -0.5f, 0});
         ground.AddComponent<NavGeometry>().size = {20, 1, 20};
         GameObject& a = w.CreateObject("agent");
         a.transform().SetPosition({-5, 0, 0});
         auto& f = a.AddComponent<PathFollower>();
         // Set once and not repeated by reset, so the destination has to outlast the time the
         // follower is off.
         f.SetDestination({5, 0, 0});
         return f;
     },
     [](Component& c) { c.transform().SetPosition({-5, 0, 0}); },
     [](Component& c) { return c.transform().position().x > -4.95f; }},
    {"CollisionMatrix",
     [](World& w) -> Component& {
         GameObject& o = w.CreateObject("matrix");
         o.SetActive(false);  // the rules are read as the matrix is enabled, as from content
         auto& m = o.AddComponent<CollisionMatrix>();
         // Layer 10 is given only layer 9, so 10 no longer meets 10; with the matrix off that pair
         // must meet again.
         m.layers = {LayerRule{10, {9}}};
         o.SetActive(true);
         return m;
     },
     [](Component&) {},
     [](Component&) { return !World::Current().GetSystem<PhysicsWorld>().layerMatrix().Meets(10, 10); }},
    {"Canvas",
     [](World& w) -> Component& {
         GameObject& canvas = w.CreateObject("canvas");
         // The image itself stays enabled throughout, so an empty draw list can come only from the
         // canvas being off.
         w.CreateObject("panel", &canvas).AddComponent<Image>();
         return canvas.AddComponent<Canvas>();
     },
     [](Component&) {},
     [](Component&) {
         UiSystem& ui = World::Current().GetSystem<UiSystem>();
         ui.Layout();
         return !ui.DrawList().empty();
     }},
    {"Text3D", [](World& w) -> Component& { return w.CreateObject("damage").AddComponent<Text3D>(); },
     [](Component&) {},
     [](Component& c) {
         const auto& texts = World::Current().GetSystem<UiSystem>().Texts3D();
         return std::find(texts.begin(), texts.end(), &c) != texts.end();
     }},
};

class ComponentEnabledTest : public test::WorldTest, public testing::WithParamInterface<Row> {
protected:
    // Runs anew for each row, so registering the same name again has to succeed. A failed ASSERT
    // here makes GoogleTest skip the test body.
    void SetUp() override { ASSERT_TRUE(AnimatorControllerLibrary::Register("EnabledSwitchLoop", kLoop)); }
    // Frames of one physics step each.
    void Phase(const Row& row, Component& c) {
        row.reset(c);
        world.RunFrames(5, world.time().fixedDeltaTime);
    }
};

TEST_P(ComponentEnabledTest, SwitchedOffItStopsActingAndSwitchedOnItActsAgain) {
    const Row& row = GetParam();
    Component& c = row.make(world);
    Phase(row, c);
    // The first phase shows that the scene works at all; without it, the off phase could pass
    // because nothing ever acted.
    EXPECT_TRUE(row.acted(c)) << "on";
    c.SetEnabled(false);
    Phase(row, c);
    EXPECT_FALSE(row.acted(c)) << "off";
    c.SetEnabled(true);
    Phase(row, c);
    EXPECT_TRUE(row.acted(c)) << "on again";
}

// GoogleTest allows no spaces in test names, so "tick hooks" becomes tickhooks. Two rows must not
// end up with the same name after that.
std::string RowName(const testing::TestParamInfo<Row>& info) {
    std::string name = info.param.what;
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    return name;
}

INSTANTIATE_TEST_SUITE_P(EveryKind, ComponentEnabledTest, testing::ValuesIn(kRows), RowName);

}  // namespace
}  // namespace qm

/*
 * Checks the button that switches slow motion on and off. A press changes the time scale between 1
 * and 0.7 and scales the physics step with it, and the tests read both back through Time.
 */
#include <gtest/gtest.h>

#include "core/MNTime.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/Time.h"
#include "support/TestWorld.h"

namespace {

class MNTimeTest : public qm::test::WorldTest {
protected:
    void SetUp() override {
        // The step at normal speed; slow motion makes it 0.02 times 0.7, which is 0.014.
        world.time().fixedDeltaTime = 0.02f;
        world.CreateObject("Clock").AddComponent<MNTime>();
        world.Step(0.01f);  // the clock starts
    }
    // The key goes down and up in separate steps, so that the next call counts as a new press.
    void Press() {
        qm::InputSystem& input = qm::Input::System();
        input.KeyDown("Left Ctrl");
        world.Step(0.01f);
        input.KeyUp("Left Ctrl");
        world.Step(0.01f);
    }
};

TEST_F(MNTimeTest, EachPressTogglesSlowMotionWithAScaledPhysicsStep) {
    Press();
    EXPECT_FLOAT_EQ(qm::Time::TimeScale(), 0.7f);
    EXPECT_FLOAT_EQ(qm::Time::FixedDeltaTime(), 0.014f);
    Press();
    EXPECT_FLOAT_EQ(qm::Time::TimeScale(), 1.f);
    EXPECT_FLOAT_EQ(qm::Time::FixedDeltaTime(), 0.02f);
}

TEST_F(MNTimeTest, APressDuringAPauseResumesAtNormalSpeed) {
    qm::Time::SetTimeScale(0.f);
    // From a scale of 0 the press goes to 1 and not to 0.7; slow motion is entered only from
    // normal speed.
    Press();
    EXPECT_FLOAT_EQ(qm::Time::TimeScale(), 1.f);
    EXPECT_FLOAT_EQ(qm::Time::FixedDeltaTime(), 0.02f);
}

// The clock keeps the button it found; bound afresh to another key, only that key toggles.
TEST_F(MNTimeTest, ARebindingIsHeardFromTheNextPress) {
    Press();
    EXPECT_FLOAT_EQ(qm::Time::TimeScale(), 0.7f);
    qm::Input::System().BindButton("Fire1", {"F"});
    Press();  // Left Ctrl no longer fires
    EXPECT_FLOAT_EQ(qm::Time::TimeScale(), 0.7f);
    qm::InputSystem& input = qm::Input::System();
    input.KeyDown("F");
    world.Step(0.01f);
    input.KeyUp("F");
    world.Step(0.01f);
    EXPECT_FLOAT_EQ(qm::Time::TimeScale(), 1.f);
}

TEST_F(MNTimeTest, HoldingTheButtonTogglesOnce) {
    qm::Input::System().KeyDown("Left Ctrl");
    world.RunFrames(5, 0.01f);
    EXPECT_FLOAT_EQ(qm::Time::TimeScale(), 0.7f);
}

}  // namespace

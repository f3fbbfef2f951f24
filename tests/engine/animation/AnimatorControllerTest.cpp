/*
 * Checks how animator controllers are read from JSON and fetched by name.
 * AnimatorController::Parse returns either a complete controller or an empty result with one
 * logged error, and AnimatorControllerLibrary::Get does the same for a content file and remembers
 * a failed name. States and parameters refer to each other by index, so the tests turn names into
 * indexes with FindState and FindParameter before they compare or look anything up.
 */
#include "engine/animation/AnimatorController.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/animation/AnimatorControllerLibrary.h"
#include "engine/core/Log.h"

namespace qm {
namespace {

TEST(AnimatorController, ShippedHumanoidHasTheActorStatesAndEvents) {
    LogCapture log;
    auto humanoid = AnimatorControllerLibrary::Get("Humanoid");
    ASSERT_TRUE(humanoid) << (log.Lines().empty() ? "" : log.Lines().front().text);
    for (const char* state : {"Idle", "Run", "Attack", "Attack_Idle", "Attack_Run", "Skill", "SkillEnd", "Hit", "Dash",
                              "Dead"})
        EXPECT_GE(humanoid->FindState(state), 0) << state;
    // The index is signed because negative means not found. Cast to size_t, a negative one would
    // become a huge subscript, so a state has to be known to exist before it is looked up this
    // way.
    EXPECT_EQ(humanoid->states()[static_cast<size_t>(humanoid->defaultState())].name, "Idle");
    // Asserted first because the comparison below would also pass if both sides were -1.
    ASSERT_GE(humanoid->FindParameter("Attack"), 0);

    const AnimatorState& attack = humanoid->states()[static_cast<size_t>(humanoid->FindState("Attack"))];
    EXPECT_EQ(attack.speedParameter, humanoid->FindParameter("Attack"));
    ASSERT_EQ(attack.events.size(), 3u);
    EXPECT_EQ(attack.events[0].name, "OnAniEvent_AttackBegin");
    EXPECT_EQ(attack.events[1].name, "OnAniEvent_Attack");
    EXPECT_EQ(attack.events[2].name, "OnAniEvent_AttackEnd");
    EXPECT_FLOAT_EQ(attack.events[2].time, attack.length);  // actors leave the attack on it

    const AnimatorState& skill = humanoid->states()[static_cast<size_t>(humanoid->FindState("Skill"))];
    EXPECT_EQ(skill.next, humanoid->FindState("Idle"));
    const AnimatorState& dead = humanoid->states()[static_cast<size_t>(humanoid->FindState("Dead"))];
    EXPECT_FALSE(dead.loop);
    // Here -1 means that no state follows, so the clip has nowhere to go when it ends.
    EXPECT_EQ(dead.next, -1);
}

TEST(AnimatorController, EventsAreSortedAndNextIsResolvedAfterAllStates) {
    LogCapture log;
    // A names B before B has been read, and its events are listed latest first. With no
    // defaultState given, the first state is used, hence index 0 below.
    auto c = AnimatorController::Parse("Sorted", R"({"states": [
        {"name": "A", "length": 1, "next": "B", "events": [{"time": 0.9, "name": "late"}, {"time": 0.1, "name": "early"}]},
        {"name": "B", "length": 2, "loop": true}]})");
    ASSERT_TRUE(c);
    const AnimatorState& a = c->states()[0];
    EXPECT_EQ(a.events[0].name, "early");
    EXPECT_EQ(a.next, 1);
    EXPECT_EQ(c->defaultState(), 0);
}

// A JSON text that must be refused, with a fragment that the error has to contain.
struct BadController {
    const char* json;
    const char* message;
};

class BadControllers : public ::testing::TestWithParam<BadController> {};

TEST_P(BadControllers, AreRefusedWithAClearError) {
    LogCapture log;
    EXPECT_FALSE(AnimatorController::Parse("Broken", GetParam().json));
    // Exactly one error is expected, so a refused controller does not produce a trail of follow-up
    // messages.
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    const std::string& text = log.Lines().front().text;
    // rfind with position 0 can match just at the start, so this checks that the message begins
    // with the controller's name.
    EXPECT_EQ(text.rfind("Animator controller 'Broken': ", 0), 0u) << text;
    EXPECT_NE(text.find(GetParam().message), std::string::npos) << text;
}

// Apart from the texts with no usable object or states, each case breaks a single rule in an
// otherwise valid controller, so the message points at that rule. The misspelt lenght is
// deliberate: a key the parser does not know is an error, not something to pass over. The event at
// 1.5 is outside because its clip lasts 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadControllers,
    ::testing::Values(
        BadController{"{", "parse"}, BadController{"[]", "must hold a JSON object"},
        BadController{R"({"states": []})", "'states' is empty"},
        BadController{R"({"states": [{"length": 1}]})", "state 0 needs 'name'"},
        BadController{R"({"states": [{"name": "A", "length": 0}]})", "state 'A': length must be above 0"},
        BadController{R"({"states": [{"name": "A", "length": 1}, {"name": "A", "length": 1}]})", "defined twice"},
        BadController{R"({"states": [{"name": "A", "length": 1, "lenght": 2}]})", "unknown key 'lenght'"},
        BadController{R"({"states": [{"name": "A", "length": 1, "next": "Nowhere"}]})",
                      "unknown next state 'Nowhere'"},
        BadController{R"({"states": [{"name": "A", "length": 1, "loop": true, "next": "A"}]})",
                      "a looping state has no 'next'"},
        BadController{R"({"states": [{"name": "A", "length": 1, "speedParameter": "Attack"}]})",
                      "unknown speed parameter 'Attack'"},
        BadController{R"({"states": [{"name": "A", "length": 1, "events": [{"time": 1.5, "name": "E"}]}]})",
                      "lies outside the clip"},
        BadController{R"({"defaultState": "Z", "states": [{"name": "A", "length": 1}]})",
                      "unknown default state 'Z'"},
        BadController{R"({"parameters": {"Attack": "fast"}, "states": [{"name": "A", "length": 1}]})",
                      "parameter 'Attack' must be a number"}));

TEST(AnimatorControllerLibrary, MissingFileIsReportedOnce) {
    LogCapture log;
    EXPECT_FALSE(AnimatorControllerLibrary::Get("NoSuchController"));
    // The second request still returns nothing, but the failure is remembered and not logged
    // again.
    EXPECT_FALSE(AnimatorControllerLibrary::Get("NoSuchController"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Animator controller 'NoSuchController': no content file animation/NoSuchController.json"));
}

}  // namespace
}  // namespace qm

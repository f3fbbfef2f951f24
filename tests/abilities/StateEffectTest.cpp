#include <gtest/gtest.h>

#include "abilities/AbilityFixture.h"
#include "engine/scene/Time.h"

namespace {
using qm::Vec3;

class StateEffectTest : public qm::test::AbilityFixture {
protected:
    static float Speed(EnemyActor& m) { return m._aiPath->maxSpeed; }
    static float AnimSpeed(EnemyActor& m) { return m._anim->speed; }
    static qm::Color Tint(EnemyActor& m) { return m._renderer->material.GetColor(); }
};

TEST_F(StateEffectTest, ASlowHitAgainRestartsItsTimeWithoutSlowingFurther) {
    EnemyActor& monster = MakeMonster(Vec3(0.f));
    AddIce(monster, 1.f);
    EXPECT_FLOAT_EQ(Speed(monster), 3.2f);
    EXPECT_FLOAT_EQ(AnimSpeed(monster), 0.8f);
    RunSeconds(0.6f);
    AddIce(monster, 1.f);  // the refresh: time back to 1 s, nothing applied twice
    EXPECT_FLOAT_EQ(Speed(monster), 3.2f);
    EXPECT_EQ(EffectCount(monster), 1u);
    RunSeconds(0.9f);  // 1.5 s after the first hit: the first run alone would have ended
    EXPECT_FLOAT_EQ(Speed(monster), 3.2f);
    RunSeconds(0.2f);
    EXPECT_FLOAT_EQ(Speed(monster), 4.f);  // restored once, to the saved speed
    EXPECT_FLOAT_EQ(AnimSpeed(monster), 1.f);
    EXPECT_EQ(effects->FindList(&monster), nullptr);  // the emptied list is dropped
}

TEST_F(StateEffectTest, AFreezeTintsAndStopsTheMonsterAndGivesBothBackAtItsEnd) {
    EnemyActor& monster = MakeMonster(Vec3(0.f));
    AddIce(monster, 0.2f, StateEffectType::IceWave);
    EXPECT_FLOAT_EQ(Speed(monster), 0.f);
    EXPECT_FLOAT_EQ(AnimSpeed(monster), 0.f);
    EXPECT_EQ(Tint(monster), (qm::Color{0.f, 0.f, 1.f, 1.f}));
    RunSeconds(0.16f);
    EXPECT_EQ(Tint(monster), (qm::Color{0.f, 0.f, 1.f, 1.f}));
    RunSeconds(0.08f);
    EXPECT_FLOAT_EQ(Speed(monster), 4.f);
    EXPECT_FLOAT_EQ(AnimSpeed(monster), 1.f);
    EXPECT_EQ(Tint(monster), (qm::Color{1.f, 1.f, 1.f, 1.f}));
}

TEST_F(StateEffectTest, EffectsAndListsMadeAgainAfterOthersEndedStartAfresh) {
    // Dropped lists and the blocks of ended effects are reused: what they held before must not
    // show in the next actor's list or in the next effect's saved speeds.
    EnemyActor& first = MakeMonster(Vec3(0.f), 4.f);
    AddIce(first, 0.1f);
    AddIce(first, 0.1f, StateEffectType::IceWave);
    effects->ClearEffect(&first);  // both finish (the freeze last, so the slowed speed is back)
    first._aiPath->maxSpeed = 4.f;
    AddIce(first, 0.1f);
    RunSeconds(0.2f);
    ASSERT_EQ(effects->FindList(&first), nullptr);
    EXPECT_FLOAT_EQ(Speed(first), 4.f);

    EnemyActor& second = MakeMonster(Vec3(3.f, 0.f, 0.f), 6.f);
    AddIce(second, 0.5f);
    ASSERT_EQ(EffectCount(second), 1u);
    const StateEffect& slow = *(*effects->FindList(&second))[0];
    EXPECT_EQ(slow._type, StateEffectType::Ice);
    EXPECT_FLOAT_EQ(slow._timeTicker, 0.5f);
    EXPECT_FLOAT_EQ(Speed(second), 4.8f);
    EXPECT_EQ(effects->FindList(&first), nullptr);

    // The first monster's speed changed meanwhile: a new slow saves and restores the new one.
    first._aiPath->maxSpeed = 5.f;
    AddIce(first, 0.1f);
    EXPECT_FLOAT_EQ(Speed(first), 4.f);
    RunSeconds(0.2f);
    EXPECT_FLOAT_EQ(Speed(first), 5.f);
    EXPECT_FLOAT_EQ(Speed(second), 4.8f);
    RunSeconds(0.4f);
    EXPECT_FLOAT_EQ(Speed(second), 6.f);
    EXPECT_TRUE(effects->_effects.empty());
}

TEST_F(StateEffectTest, TheCountdownStandsStillWhileTheGameIsPaused) {
    EnemyActor& monster = MakeMonster(Vec3(0.f));
    AddIce(monster, 0.5f);
    RunSeconds(0.1f);
    const float left = (*effects->FindList(&monster))[0]->_timeTicker;
    qm::Time::SetTimeScale(0.f);
    RunFrames(200);
    EXPECT_FLOAT_EQ((*effects->FindList(&monster))[0]->_timeTicker, left);
    EXPECT_FLOAT_EQ(Speed(monster), 3.2f);
    qm::Time::SetTimeScale(1.f);
    RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(Speed(monster), 4.f);
}

// Types without an effect class, and requests for no target or a dead one, change nothing.
struct NoEffectCase {
    const char* name;
    StateEffectType type;
    bool dead;
};
class NoEffectTest : public StateEffectTest, public ::testing::WithParamInterface<NoEffectCase> {};

TEST_P(NoEffectTest, LeavesTheTargetAsItWas) {
    EnemyActor& monster = MakeMonster(Vec3(0.f));
    if (GetParam().dead) monster._hp = 0.f;
    AddIce(monster, 1.f, GetParam().type);
    effects->AddEffect(nullptr, StateBuffType::Buff, GetParam().type, 1.f, Sprite{}, "", 0, 0, 0, 0, true);
    EXPECT_EQ(effects->FindList(&monster), nullptr);
    EXPECT_TRUE(effects->_effects.empty());
    EXPECT_FLOAT_EQ(Speed(monster), 4.f);
    EXPECT_FLOAT_EQ(AnimSpeed(monster), 1.f);
}

INSTANTIATE_TEST_SUITE_P(Cases, NoEffectTest,
                         ::testing::Values(NoEffectCase{"Poisoning", StateEffectType::Poisoning, false},
                                           NoEffectCase{"Burn", StateEffectType::Burn, false},
                                           NoEffectCase{"Stun", StateEffectType::Stun, false},
                                           NoEffectCase{"None", StateEffectType::None, false},
                                           NoEffectCase{"IceOnTheDead", StateEffectType::Ice, true},
                                           NoEffectCase{"IceWaveOnTheDead", StateEffectType::IceWave, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Frames after the request in which the effect ends (frames of 0.02 s).
struct EndFrameCase {
    float duration;
    int endsOnFrame;
};
class EndFrameTest : public StateEffectTest, public ::testing::WithParamInterface<EndFrameCase> {};

TEST_P(EndFrameTest, EndsOnItsFrame) {
    EnemyActor& monster = MakeMonster(Vec3(0.f));
    AddIce(monster, GetParam().duration);
    for (int frame = 1; frame < GetParam().endsOnFrame; ++frame) {
        RunFrames(1);
        ASSERT_EQ(EffectCount(monster), 1u) << "frame " << frame;
    }
    RunFrames(1);
    EXPECT_EQ(EffectCount(monster), 0u);
    EXPECT_FLOAT_EQ(Speed(monster), 4.f);
}

INSTANTIATE_TEST_SUITE_P(Cases, EndFrameTest,
                         ::testing::Values(EndFrameCase{0.f, 1}, EndFrameCase{0.01f, 1}, EndFrameCase{0.02f, 1},
                                           EndFrameCase{0.05f, 3}),
                         [](const auto& info) { return "frames" + std::to_string(info.param.endsOnFrame) + "_" +
                                                       std::to_string(static_cast<int>(info.param.duration * 100)); });

TEST_F(StateEffectTest, TheEffectBehindOneThatEndsIsTickedAFrameLate) {
    EnemyActor& monster = MakeMonster(Vec3(0.f));
    AddIce(monster, 0.05f);                              // ends on frame 3
    AddIce(monster, 0.05f, StateEffectType::IceWave);  // moves into its place on frame 3
    RunFrames(3);
    ASSERT_EQ(EffectCount(monster), 1u);
    EXPECT_EQ((*effects->FindList(&monster))[0]->_type, StateEffectType::IceWave);
    RunFrames(1);  // alone it would have ended on frame 3
    EXPECT_EQ(EffectCount(monster), 0u);
}

TEST_F(StateEffectTest, ASlowEndingUnderAFreezeGivesFullSpeedAndTheFreezeThenRestoresTheSlowedOne) {
    EnemyActor& monster = MakeMonster(Vec3(0.f));
    AddIce(monster, 0.1f);
    AddIce(monster, 0.3f, StateEffectType::IceWave);  // saves the slowed 3.2
    RunSeconds(0.14f);
    EXPECT_FLOAT_EQ(Speed(monster), 4.f);
    EXPECT_FLOAT_EQ(AnimSpeed(monster), 1.f);
    EXPECT_EQ(Tint(monster), (qm::Color{0.f, 0.f, 1.f, 1.f}));  // still frozen-coloured
    RunSeconds(0.3f);
    EXPECT_FLOAT_EQ(Speed(monster), 3.2f);  // and that stays
    EXPECT_EQ(Tint(monster), (qm::Color{1.f, 1.f, 1.f, 1.f}));
    RunSeconds(1.f);
    EXPECT_FLOAT_EQ(Speed(monster), 3.2f);
}

TEST_F(StateEffectTest, ClearingAnActorRestoresItsSpeedAtOnce) {
    EnemyActor& monster = MakeMonster(Vec3(0.f));
    AddIce(monster, 5.f);
    effects->ClearEffect(&monster);
    EXPECT_FLOAT_EQ(Speed(monster), 4.f);
    EXPECT_EQ(effects->FindList(&monster), nullptr);
}

TEST_F(StateEffectTest, AMonsterWithoutAFollowerIsSlowedThroughItsMoveSpeed) {
    EnemyActor& monster = MakeMonster(Vec3(0.f));
    monster._aiPath.Reset();
    monster._moveSpeed = 5.f;
    AddIce(monster, 0.1f);
    EXPECT_FLOAT_EQ(monster._moveSpeed, 4.f);
    RunSeconds(0.14f);
    EXPECT_FLOAT_EQ(monster._moveSpeed, 5.f);
}

TEST_F(StateEffectTest, AStunHoldsItsTargetInCCAndLetsItGoUnlessItDied) {
    Actor& target = MakeBody(Vec3(0.f), AllianceType::Enemy);
    target._moveSpeed = 3.f;
    target.SetState(ActorState::Idle);
    Stun stun;
    stun._duration = 1.f;
    stun.StartEffect(&target);
    EXPECT_EQ(stun._type, StateEffectType::Stun);
    EXPECT_EQ(target._actorState, ActorState::CC);
    EXPECT_EQ(target._moveSpeed, 0.f);
    target._hp = 0.f;
    stun.FinishEffect();
    EXPECT_EQ(target._moveSpeed, 3.f);
    EXPECT_EQ(target._actorState, ActorState::CC);  // a dead target keeps its state
}

// A monster walks at its follower's speed: a stun that zeroed only the actor's own speed left it
// walking with the crowd while it stood in CC.
TEST_F(StateEffectTest, AStunnedMonsterStandsStillUntilTheStunEnds) {
    EnemyActor& monster = MakeMonster(Vec3(0.f), 4.f);
    monster._moveSpeed = 4.f;
    monster.SetState(ActorState::Idle);
    Stun stun;
    stun._duration = 1.f;
    stun.StartEffect(&monster);
    EXPECT_EQ(monster._actorState, ActorState::CC);
    EXPECT_FLOAT_EQ(Speed(monster), 0.f);
    stun.FinishEffect();
    EXPECT_FLOAT_EQ(Speed(monster), 4.f);
    EXPECT_EQ(monster._actorState, ActorState::Idle);
}

TEST_F(StateEffectTest, AMeteoEffectThatLeavesWhileItBeginsStillEndsByItsTime) {
    Actor& hero = MakeBody(Vec3(0.f), AllianceType::Player);
    AddIce(hero, 0.1f, StateEffectType::Meteo);
    EXPECT_EQ(runner->_actor.Get(), &hero);  // it handed its target to the runner
    EXPECT_EQ(EffectCount(hero), 1u);
    RunSeconds(0.14f);
    EXPECT_EQ(effects->FindList(&hero), nullptr);
}

}  // namespace

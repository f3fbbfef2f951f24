/*
 * Checks the behaviour common to all actors: state changes and their animations, hits and death,
 * the pause after an attack, knockback, the skill timer and the health bar. Most tests build an
 * actor through MakeActor, which runs InitActor, then set a few fields directly and let frames
 * pass before looking at the outcome. SetState is the usual way in, as its entry action starts the
 * animation, the turn toward the target or the attack pause. Timed behaviour is checked just
 * before and just after it should end, with room for the 0.02 s frame. Two small helper components
 * count the death callbacks and skill routines that the actor starts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "actors/Actor.h"
#include "battle/HpBar.h"
#include "engine/animation/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "support/BattleFixture.h"
#include "battle/MNUi.h"

namespace qm {
namespace {

// Counts the death callbacks an actor raises.
class DeathCounter : public Component {
public:
    int calls = 0;
    Actor* last = nullptr;
    void OnDie(Actor* a) {
        ++calls;
        last = a;
    }
};

// Runs the skill timer every frame and counts the skill routines started.
class SkillActor : public Actor {
public:
    int skills = 0;
    void Tick() override { SkillCool(); }
    // The count rises inside the coroutine body, so it shows that the routine really ran. It
    // finishes without waiting, which leaves the timer as the only thing spacing the skills.
    Routine OnSkill() override {
        ++skills;
        co_return;
    }
};

class ActorTest : public test::BattleFixture {
protected:
    // An actor with the humanoid animator (or none), set up by InitActor.
    template <class T = Actor>
    T& MakeActor(Vec3 position = Vec3(0.f), bool withAnimator = true) {
        // The order matters: _anim is linked and _hpMax set before InitActor, which fills _hp from
        // _hpMax. Without an animator _anim stays empty, and Playing must not be called on that
        // actor.
        GameObject& object = MakeObject("Actor", position);
        if (withAnimator) object.AddComponent<Animator>().controller = "Humanoid";
        T& actor = object.AddComponent<T>();
        if (withAnimator) actor._anim.Reset(object.GetComponent<Animator>());
        actor._hpMax = 100.f;
        actor.InitActor();
        return actor;
    }
    // During a transition the state being entered is returned, so a test need not wait for the
    // blend to finish. The actor must have an animator, since the pointer is not checked.
    static std::string Playing(const Actor& a) {
        const Animator* anim = a._anim.Get();
        return std::string(anim->IsInTransition() ? anim->NextStateName() : anim->CurrentStateName());
    }
};

TEST_F(ActorTest, ConstructionAndInitActor) {
    GameObject& object = MakeObject("Fresh");
    Actor& a = object.AddComponent<Actor>();
    EXPECT_EQ(a._actorState, ActorState::Waiting);
    EXPECT_EQ(a._maxMoveSpeed, 3.f);
    EXPECT_EQ(a._maxSkillTimer, 3.f);
    // Each maximum gets its own value, so a field copied from the wrong source would show. _hp
    // starts at 3 to prove that InitActor refills it to 80.
    a._maxAttackPower = 12.f;
    a._maxAttackDelay = 0.5f;
    a._maxAttackRange = 2.f;
    a._maxAttackSpeed = 1.5f;
    a._hpMax = 80.f;
    a._hp = 3.f;
    a.InitActor();
    EXPECT_EQ(a._actorState, ActorState::Idle);
    EXPECT_EQ(a._attackPower, 12.f);
    EXPECT_EQ(a._attackDelay, 0.5f);
    EXPECT_EQ(a._attackRange, 2.f);
    EXPECT_EQ(a._attackSpeed, 1.5f);
    EXPECT_EQ(a._moveSpeed, 3.f);
    EXPECT_EQ(a._hp, 80.f);
}

struct EntryCase {
    ActorState state;
    const char* animation;  // what plays afterwards
    ActorState after;       // the state afterwards
};

class ActorEntryTest : public ActorTest, public ::testing::WithParamInterface<EntryCase> {};

// Every case starts from Skill (playing "Skill"), so states without an entry action leave it on.
TEST_P(ActorEntryTest, EntryActionPlaysItsState) {
    const EntryCase c = GetParam();
    Actor& a = MakeActor();
    // Setting the state an actor already has runs no entry action, so the Skill case has to start
    // from somewhere else.
    const ActorState from = c.state == ActorState::Skill ? ActorState::Roll : ActorState::Skill;
    a.SetState(from);
    // Gives the starting animation time to take over, so that a later "Skill" means it was left
    // playing and not that it had yet to begin.
    RunFrames(2);
    a.SetState(c.state);
    RunFrames(2);
    EXPECT_EQ(a._actorState, c.after);
    EXPECT_EQ(Playing(a), c.animation);
}

// EndAttack is the one state that does not last: its entry action passes straight on to Idle. CC
// has no animation of its own and shows "Idle". In the last row "Skill" is really started, coming
// from Roll.
INSTANTIATE_TEST_SUITE_P(
    AllStates, ActorEntryTest,
    ::testing::Values(EntryCase{ActorState::Idle, "Idle", ActorState::Idle},
                      EntryCase{ActorState::BeginAttack, "Attack", ActorState::BeginAttack},
                      EntryCase{ActorState::EndAttack, "Idle", ActorState::Idle},
                      EntryCase{ActorState::BeginMove, "Run", ActorState::BeginMove},
                      EntryCase{ActorState::EndMove, "Skill", ActorState::EndMove},
                      EntryCase{ActorState::MoveAttack, "Skill", ActorState::MoveAttack},
                      EntryCase{ActorState::SearchActor, "Skill", ActorState::SearchActor},
                      EntryCase{ActorState::Hit, "Skill", ActorState::Hit},
                      EntryCase{ActorState::Die, "Dead", ActorState::Die},
                      EntryCase{ActorState::Waiting, "Idle", ActorState::Waiting},
                      EntryCase{ActorState::CC, "Idle", ActorState::CC},
                      EntryCase{ActorState::Roll, "Dash", ActorState::Roll},
                      EntryCase{ActorState::SubAttak_Idle, "Attack_Idle", ActorState::SubAttak_Idle},
                      EntryCase{ActorState::SubAttak_Run, "Attack_Run", ActorState::SubAttak_Run},
                      EntryCase{ActorState::Skill, "Skill", ActorState::Skill}));

TEST_F(ActorTest, BeginMoveWithoutSpeedPlaysIdle) {
    Actor& a = MakeActor();
    // Moves the animation away from "Idle" first; otherwise the check would pass even if BeginMove
    // played nothing.
    a.SetState(ActorState::Skill);
    a._moveSpeed = 0.f;
    a.SetState(ActorState::BeginMove);
    RunFrames(2);
    EXPECT_EQ(Playing(a), "Idle");
}

TEST_F(ActorTest, TheSameStateRunsNoEntryAction) {
    Actor& a = MakeActor();
    Actor& other = MakeActor(Vec3(5.f, 0.f, 0.f));
    // A target is needed for any turn at all, while the direction comes from _destPosition.
    // Changing only the destination later therefore shows whether the entry action ran again.
    a._goTarget.Reset(&other);
    a._destPosition = Vec3(5.f, 0.f, 0.f);
    a.SetState(ActorState::BeginAttack);  // turns toward +x
    EXPECT_NEAR(a.transform().forward().x, 1.f, 1e-4f);
    a._destPosition = Vec3(0.f, 0.f, 5.f);
    a.SetState(ActorState::BeginAttack);  // no second turn
    EXPECT_NEAR(a.transform().forward().x, 1.f, 1e-4f);
}

TEST_F(ActorTest, MissingAnimatorIsReportedAndTheStateStillChanges) {
    Actor& a = MakeActor<Actor>(Vec3(0.f), false);
    // Counted as a difference, because the setup may already have logged errors. Exactly one
    // report is expected for the state change.
    const int before = log.Count(LogLevel::Error);
    a.SetState(ActorState::Roll);
    EXPECT_EQ(a._actorState, ActorState::Roll);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "애니메니션 컴포넌트 추가 하세요"));
    EXPECT_EQ(log.Count(LogLevel::Error), before + 1);
}

TEST_F(ActorTest, OutOfDeadAnyStatePlaysAtOnceEvenInactive) {
    Actor& a = MakeActor();
    a.SetState(ActorState::Die);
    // The animator must have settled in "Dead", since leaving that state is the special case: the
    // new animation starts without a blend and even on an inactive object.
    RunFrames(3);
    ASSERT_EQ(a._anim->CurrentStateName(), "Dead");
    a.gameObject().SetActive(false);
    a.SetAnim("Run");
    EXPECT_EQ(a._anim->CurrentStateName(), "Run");
    EXPECT_FALSE(a._anim->IsInTransition());
    // Not dead and inactive: nothing plays.
    a.SetAnim("Skill");
    EXPECT_EQ(a._anim->CurrentStateName(), "Run");
    EXPECT_FALSE(a._anim->IsInTransition());
}

struct HitCase {
    float hp;
    float damage;
    bool immortal;
    // What BeHit returns: true for any hit on a living actor, even one that takes no health, and
    // false if it was already dead.
    bool result;
    float hpAfter;
    int deaths;
};

class ActorHitTest : public ActorTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(ActorHitTest, TruncatesDamageAndFloorsHp) {
    const HitCase c = GetParam();
    Actor& a = MakeActor();
    auto& counter = MakeObject("Counter").AddComponent<DeathCounter>();
    // The callback is connected before the hit, because it is raised from within BeHit.
    a.DieEventHandler.Set(&counter, &DeathCounter::OnDie);
    a._hp = c.hp;
    a._isImmortal = c.immortal;
    EXPECT_EQ(a.BeHit(c.damage, nullptr), c.result);
    EXPECT_EQ(a._hp, c.hpAfter);
    EXPECT_EQ(counter.calls, c.deaths);
    // The row that starts at 0 health is dead by its health alone. It was not killed by a hit, so
    // it neither enters Die nor raises the callback.
    EXPECT_EQ(a._actorState == ActorState::Die, c.deaths == 1 && c.hp > 0.f);
    if (c.deaths) {
        EXPECT_EQ(counter.last, &a);
    }
    // A further hit on the dead changes nothing and raises nothing.
    if (a.IsDead()) {
        EXPECT_FALSE(a.BeHit(10.f, nullptr));
        EXPECT_EQ(counter.calls, c.deaths);
    }
}

// Damage loses its fraction before it is subtracted: 30.9 takes 30 and leaves 70, and 0.99 takes
// nothing yet still counts as a hit. 250 on 30 health stops at 0. An immortal actor keeps its
// health but still reports the hit.
INSTANTIATE_TEST_SUITE_P(Hits, ActorHitTest,
                         ::testing::Values(HitCase{100.f, 30.9f, false, true, 70.f, 0},
                                           HitCase{100.f, 0.99f, false, true, 100.f, 0},
                                           HitCase{100.f, 100.f, false, true, 0.f, 1},
                                           HitCase{100.f, 100.7f, false, true, 0.f, 1},
                                           HitCase{30.f, 250.f, false, true, 0.f, 1},
                                           HitCase{100.f, 500.f, true, true, 100.f, 0},
                                           HitCase{0.f, 10.f, false, false, 0.f, 0}));

TEST_F(ActorTest, AttackPauseLastsTheDelayWithinOnePercent) {
    // 10 s: ±1 % is ±0.1 s, five frames either way.
    float shortest = 1e9f, longest = 0.f;
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        Random::Seed(seed);
        Actor& a = MakeActor();
        a._attackDelay = 10.f;
        a.SetState(ActorState::BeginAttack);
        // EndAttack returns the actor to Idle and starts the pause, during which _waitingAttack
        // stays true.
        a.SetState(ActorState::EndAttack);
        EXPECT_EQ(a._actorState, ActorState::Idle);
        EXPECT_TRUE(a._waitingAttack);
        const double start = Now();
        ASSERT_TRUE(RunUntil([&] { return !a._waitingAttack; }, 11.f));
        const float took = static_cast<float>(Now() - start);
        // The end is seen only at a frame boundary, so one frame is allowed on top of the 1 %
        // spread.
        EXPECT_GE(took, 9.9f - kFrame);
        EXPECT_LE(took, 10.1f + kFrame);
        shortest = std::min(shortest, took);
        longest = std::max(longest, took);
    }
    EXPECT_GT(longest - shortest, kFrame);  // it does vary
}

TEST_F(ActorTest, ASecondAttackEndRestartsThePause) {
    Actor& a = MakeActor();
    a._attackDelay = 1.f;
    a.SetState(ActorState::BeginAttack);
    a.SetState(ActorState::EndAttack);
    RunSeconds(0.6f);
    ASSERT_TRUE(a._waitingAttack);
    a.SetState(ActorState::BeginAttack);
    // The animation event takes the same path as setting EndAttack. 1.2 s after the first end that
    // pause of about 1 s would be over, so still waiting proves it was replaced.
    a.OnAniEvent_AttackEnd();
    const double restart = Now();
    RunSeconds(0.6f);
    EXPECT_TRUE(a._waitingAttack);  // the first pause would have ended by now
    ASSERT_TRUE(RunUntil([&] { return !a._waitingAttack; }, 1.f));
    EXPECT_NEAR(Now() - restart, 1.0, 0.01 + kFrame);
}

TEST_F(ActorTest, DeadActorsIgnoreTheAttackEndEvent) {
    Actor& a = MakeActor();
    a.SetState(ActorState::BeginAttack);
    // Health is set directly, so the state remains BeginAttack and any reaction to the event would
    // be visible.
    a._hp = 0.f;
    a.OnAniEvent_AttackEnd();
    EXPECT_EQ(a._actorState, ActorState::BeginAttack);
    EXPECT_FALSE(a._waitingAttack);
}

struct WallCase {
    int layer;         // the wall's layer; only 12 stops a knockback
    float wallX;       // centre of a 1-unit-thick wall across the push
    bool stops;        // expect the actor to stop at the wall's face
};

class KnockbackWallTest : public ActorTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(KnockbackWallTest, StopsAtTheWallOnlyWhenCloserThanThePush) {
    const WallCase c = GetParam();
    // The wall is 1 thick, so its near face lies half a unit before wallX. It spans y from -1 to 3
    // and z from -10 to 10, too large for the actor to pass over or beside it.
    GameObject& wall = MakeObject("Wall", Vec3(c.wallX, 1.f, 0.f));
    wall.layer = c.layer;
    wall.AddComponent<BoxCollider>().size = Vec3(1.f, 4.f, 20.f);
    Actor& a = MakeActor();
    RunFrames(1);  // the wall enters the physics world
    // The first argument is where the push comes from: a source at x = -1 drives the actor along
    // +x. With magnitude 1 it travels 2, 3 or 4 units, so a face at 1.5 stops every push and one
    // at 9.5 stops none.
    a.Knockback(Vec3(-1.f, 0.f, 0.f), 1.f, false);
    EXPECT_EQ(a._actorState, ActorState::CC);
    RunSeconds(0.6f);
    EXPECT_EQ(a._actorState, ActorState::Idle);
    const Vec3 p = a.transform().position();
    // The actor started at y = 0 but comes to rest at y = 1, the height at which a knockback ends.
    EXPECT_NEAR(p.y, 1.f, 1e-4f);
    EXPECT_NEAR(p.z, 0.f, 1e-4f);
    if (c.stops) {
        EXPECT_NEAR(p.x, c.wallX - 0.5f, 1e-3f);
    } else {
        // 2, 3 or 4 times the magnitude along +x.
        const float k = std::round(p.x);
        EXPECT_NEAR(p.x, k, 1e-3f);
        EXPECT_TRUE(k == 2.f || k == 3.f || k == 4.f) << p.x;
    }
}

INSTANTIATE_TEST_SUITE_P(Walls, KnockbackWallTest,
                         ::testing::Values(WallCase{12, 2.f, true},     // face at 1.5: closer than any push
                                           WallCase{0, 2.f, false},     // an obstacle on another layer
                                           WallCase{12, 10.f, false})); // farther than the longest push

TEST_F(ActorTest, KnockbackFromStraightAboveJumpsInPlace) {
    Actor& a = MakeActor(Vec3(3.f, 0.f, -2.f));
    // The source shares the actor's x and z, so the flat direction has no length and cannot be
    // normalised. The jump must still run, and x and z must come back unchanged rather than as
    // invalid numbers.
    a.Knockback(Vec3(3.f, 5.f, -2.f), 1.f, false);
    RunSeconds(0.2f);
    EXPECT_EQ(a._actorState, ActorState::CC);
    EXPECT_GT(a.transform().position().y, 1.f);  // in the air
    RunSeconds(0.4f);
    EXPECT_EQ(a._actorState, ActorState::Idle);
    const Vec3 p = a.transform().position();
    EXPECT_NEAR(p.x, 3.f, 1e-4f);
    EXPECT_NEAR(p.y, 1.f, 1e-4f);
    EXPECT_NEAR(p.z, -2.f, 1e-4f);
}

TEST_F(ActorTest, HitKnockbackSlidesInPointThreeSeconds) {
    Actor& a = MakeActor();
    a.HitKnockback(Vec3(0.f, 0.f, -1.f), 0.5f, false);
    // Still sliding at 0.26 s and finished by 0.32 s, which brackets the 0.3 s duration with a
    // little room for whole frames.
    RunSeconds(0.26f);
    EXPECT_EQ(a._actorState, ActorState::CC);
    RunSeconds(0.06f);
    EXPECT_EQ(a._actorState, ActorState::Idle);
    const Vec3 p = a.transform().position();
    EXPECT_NEAR(p.y, 1.f, 1e-4f);
    // The distance is a whole multiple of the magnitude, from 2 to 4 times. With 0.5 the slide
    // ends at z = 1, 1.5 or 2.
    const float k = p.z / 0.5f;
    EXPECT_TRUE(std::fabs(k - std::round(k)) < 1e-3f && k >= 2.f - 1e-3f && k <= 4.f + 1e-3f) << p.z;
}

TEST_F(ActorTest, BossesIgnoreKnockbackEntirely) {
    Actor& a = MakeActor();
    a._unitType = UnitType::Boss;
    a.Knockback(Vec3(-1.f, 0.f, 0.f), 3.f, false);
    a.HitKnockback(Vec3(-1.f, 0.f, 0.f), 3.f, false);
    EXPECT_EQ(a._actorState, ActorState::Idle);
    RunSeconds(0.6f);
    // The unchanged y matters too: a knockback that ran would have left the actor at y = 1.
    EXPECT_EQ(a.transform().position(), Vec3(0.f));
}

TEST_F(ActorTest, ARentedActorDoesNotInheritAPauseOrKnockback) {
    Actor& a = MakeActor();
    // Long enough that the pause would still be running when the actor is used again, so only a
    // reset can clear _waitingAttack.
    a._attackDelay = 5.f;
    a.SetState(ActorState::EndAttack);
    a.Knockback(Vec3(-1.f, 0.f, 0.f), 1.f, false);
    RunFrames(2);
    a.gameObject().SetActive(false);  // back to the pool mid-pause and mid-flight
    a.gameObject().SetActive(true);
    // Placed after reactivation, as a rented actor would be. The 0.6 s that follow exceed the rest
    // of the flight, so a surviving knockback would move it off this spot.
    a.transform().SetPosition(Vec3(0.f, 0.f, 8.f));
    a.InitActor();
    EXPECT_FALSE(a._waitingAttack);
    RunSeconds(0.6f);
    EXPECT_EQ(a.transform().position(), Vec3(0.f, 0.f, 8.f));
}

TEST_F(ActorTest, SkillTimerFiresTheSkillEveryPeriod) {
    auto& a = MakeActor<SkillActor>();
    RunSeconds(2.9f);
    EXPECT_EQ(a.skills, 0);
    // The value is the share of the cooldown still to go: with a period of 3 s, about 0.033 is
    // left after 2.9 s.
    EXPECT_NEAR(a.CalculateSkillCool(), 1.f - 2.9f / 3.f, 1e-3f);
    RunSeconds(0.12f);
    EXPECT_EQ(a.skills, 1);
    // The timer starts over when the skill fires. The next one is due at about 6 s, so 5.82 s
    // still shows one skill and 6.12 s shows two.
    EXPECT_LT(a._skillTimer, 0.2f);
    RunSeconds(2.8f);
    EXPECT_EQ(a.skills, 1);
    RunSeconds(0.3f);
    EXPECT_EQ(a.skills, 2);
}

TEST_F(ActorTest, HpUpAbilityAccumulatesAndTruncates) {
    Actor& a = MakeActor();
    a.HpUpAbility(10.f, 2);
    EXPECT_EQ(a._hpMax, 120.f);
    a.HpUpAbility(10.f, 2);
    EXPECT_EQ(a._hpMax, 140.f);
    // The gain is the first argument times the second, added to the current maximum, and the sum
    // loses its fraction: 140 + 0.5 * 3 = 141.5 becomes 141.
    a.HpUpAbility(0.5f, 3);
    EXPECT_EQ(a._hpMax, 141.f);
}

TEST_F(ActorTest, LookTargetTurnsFlatTowardTheDestination) {
    Actor& a = MakeActor();
    a.LookTarget();  // no target: nothing
    EXPECT_NEAR(a.transform().forward().z, 1.f, 1e-4f);
    Actor& b = MakeActor(Vec3(0.f, 0.f, -4.f));
    a._goTarget.Reset(&b);
    // The destination lies in another direction than the target, so facing -x shows that the
    // destination decides. Its height of 3 must not tilt the actor.
    a._destPosition = Vec3(-4.f, 3.f, 0.f);
    a.LookTarget();
    EXPECT_NEAR(a.transform().forward().x, -1.f, 1e-4f);
    EXPECT_NEAR(a.transform().forward().y, 0.f, 1e-4f);
}

TEST_F(ActorTest, HpBarSitsUnderTheHudAndFollowsTheGroundPoint) {
    // The HUD supplies the bar's parent and the pool its object, so both are in place before
    // CreateHp.
    MNUi& hud = AddHud();
    AddEffectPool({"UIPlayerHp"});
    Actor& a = MakeActor(Vec3(2.f, 5.f, 1.f));
    a.CreateHp();
    ASSERT_TRUE(a._hpBar);
    GameObject& bar = a._hpBar->gameObject();
    EXPECT_EQ(bar.parent(), hud._trHpBarParent.Get());
    EXPECT_EQ(bar.transform().localScale(), Vec3(0.5f));
    // Where a widget under the same parent lands for the ground point raised by 3.
    GameObject& probe = world.CreateObject("Probe", hud._trHpBarParent.Get());
    auto& expected = probe.AddComponent<RectTransform>();
    // The actor stands at y = 5, yet the bar belongs at y = 3: its own height is ignored and only
    // x and z are followed. The probe goes through the same screen-to-canvas conversion, so the
    // comparison does not depend on the canvas layout.
    const Vec3 screen = hud._camera->WorldToScreenPoint(Vec3(2.f, 3.f, 1.f));
    expected.SetScreenPosition(Vec2(screen.x, screen.y));
    auto* rect = bar.GetComponent<RectTransform>();
    ASSERT_NE(rect, nullptr);
    EXPECT_NEAR(rect->canvasPosition().x, expected.canvasPosition().x, 1e-3f);
    EXPECT_NEAR(rect->canvasPosition().y, expected.canvasPosition().y, 1e-3f);
}

}  // namespace
}  // namespace qm

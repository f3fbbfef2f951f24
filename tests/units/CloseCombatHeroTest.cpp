/*
 * Checks how two close-range heroes deal damage: a flame that is shown while a target is known,
 * and a spin routine that strikes around the hero at a fixed interval. The fixture attaches the
 * effect child, the animator and passive monsters by hand. The tests then call the hero directly
 * or advance the world, and compare monster HP, hero state, the routine handle and the effect's
 * active flag. Time-based expectations depend on the 0.2 s interval, so run lengths are chosen to
 * end just after a pass. A parameterized suite at the end covers the spin's scale after a range
 * upgrade.
 */
#include <gtest/gtest.h>

#include <string>

#include "abilities/TiggerEffect.h"
#include "abilities/ActorActiveAbility.h"
#include "battle/ActorManager.h"
#include "core/MGSound.h"
#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "units/BarBarPlayer.h"
#include "units/EnemyActor.h"
#include "units/FirePlayer.h"
#include "units/UnitFixture.h"
#include "support/PlayCountingDevice.h"

namespace {
using qm::GameObject;
using qm::Vec3;

class CloseCombatHeroTest : public qm::test::UnitFixture {
protected:
    void SetUp() override {
        UnitFixture::SetUp();
        AddEffects();
    }
    // The hero's attack effect: a child volume, switched off as templates keep it.
    GameObject& AttackEffect(Actor& hero, bool withZone) {
        // Parented to the hero, so the volume's centre is an offset from the hero. With withZone
        // false there is no collider or damage zone, which suits tests that look at nothing but
        // the active flag or the scale.
        GameObject& effect = world.CreateObject("AttackEffect", &hero.gameObject());
        if (withZone) {
            auto& box = effect.AddComponent<qm::BoxCollider>();
            box.isTrigger = true;
            box.size = Vec3(3.f, 2.f, 3.f);
            // With the size above, the box spans z 0 to 3 and x -1.5 to 1.5 in front of the hero,
            // so a monster standing at z = 2 is inside it.
            box.center = Vec3(0.f, 1.f, 1.5f);
            auto& zone = effect.AddComponent<TiggerEffect>();
            zone._isDotDamage = true;
            zone._maxTimer = 0.2f;
        }
        effect.SetActive(false);
        hero._attackEffect.Reset(&effect);
        return effect;
    }
    qm::Animator& Animate(Actor& hero) {
        auto& anim = hero.gameObject().AddComponent<qm::Animator>();
        anim.controller = "HeroMelee";
        hero._anim.Reset(&anim);
        return anim;
    }
    // Accepts the next state as well as the current one, so a cross-fade still in progress counts
    // as showing the target state.
    static bool Shows(const qm::Animator& anim, const char* state) {
        return anim.CurrentStateName() == state || anim.NextStateName() == state;
    }
    EnemyActor& Monster(Vec3 at) {
        EnemyActor& m = MakeMonster<EnemyActor>(at);
        // Far more HP than a test takes away, so the monster survives and the loss can be read
        // back as a number of hits.
        m._hp = m._hpMax = 10000.f;
        auto& body = m.gameObject().AddComponent<qm::CapsuleCollider>();
        body.radius = 0.5f;
        body.height = 2.f;
        body.center = Vec3(0.f, 1.f, 0.f);
        m.SetState(ActorState::Waiting);  // stands still: no search, no attack
        return m;
    }
};

TEST_F(CloseCombatHeroTest, TheBarbariansSkillIsHeardEachTimeItIsCast) {
    auto& device = qm::test::PlayCountingDevice::Install();
    MGSound::Instance();
    world.CreateObject("ActorActiveAbility").AddComponent<ActorActiveAbility>();
    auto& hero = MakeHero<BarBarPlayer>(Vec3(0.f));
    hero.StartRoutine(hero.OnSkill());
    // No frame runs between StartRoutine and this check, so the sound has to start in the part of
    // the routine that runs at once, before its first wait.
    EXPECT_EQ(device.Starts("barskill"), 1);
    hero.StartRoutine(hero.OnSkill());
    EXPECT_EQ(device.Starts("barskill"), 2);
}

TEST_F(CloseCombatHeroTest, FirebatsFlameBurnsWhileATargetIsKnownAndGoesOutWithout) {
    auto& hero = MakeHero<FirePlayer>(Vec3(0.f));
    hero._idx = 1;
    GameObject& flame = AttackEffect(hero, true);
    qm::Animator& anim = Animate(hero);
    // InitActor comes after the flame and the animator are attached, because the checks below
    // expect it to have passed the hero and its power on to the zone.
    hero.InitActor();
    auto* zone = flame.GetComponent<TiggerEffect>();
    EXPECT_EQ(zone->_myActor.Get(), &hero);
    EXPECT_EQ(zone->_attackPower, hero._attackPower);  // the hero's own power after set-up
    // The power is also the divisor of the burn count below, so a zero has to stop the test here.
    ASSERT_GT(hero._attackPower, 0.f);

    RunFrames(3);  // nothing in sight: standing, flame off, "Attack_Idle"
    EXPECT_FALSE(flame.activeSelf());
    EXPECT_TRUE(Shows(anim, "Attack_Idle"));
    EXPECT_EQ(hero._actorState, ActorState::Idle);

    EnemyActor& monster = Monster(Vec3(0.f, 0.f, 2.f));
    RunFrames(2);
    EXPECT_TRUE(flame.activeSelf());
    EXPECT_EQ(hero._actorState, ActorState::Idle);  // FIREBAT never enters an attack state
    const float start = monster._hp;
    RunSeconds(1.f);
    const float burnt = start - monster._hp;
    // A hit takes a whole number of HP, hence the truncated divisor: with a power of 12.7 five
    // burns take 60, and 60 / 12 gives 5. The tolerance of one burn covers where in the interval
    // the second begins and ends.
    EXPECT_NEAR(burnt / std::trunc(hero._attackPower), 5.f, 1.f);  // one burn every 0.2 s

    // Writing the HP directly bypasses BeHit and its death handling, so the flame has to go out
    // through the hero's own frames.
    monster._hp = 0.f;  // the target is gone
    RunFrames(2);
    EXPECT_FALSE(flame.activeSelf());
}

TEST_F(CloseCombatHeroTest, FirebatStoppingPutsItsFlameOut) {
    auto& hero = MakeHero<FirePlayer>(Vec3(0.f));
    GameObject& flame = AttackEffect(hero, false);
    flame.SetActive(true);
    // No frame runs before the check, so the stop call itself has to hide the flame.
    hero.AttackStopCorutine();
    EXPECT_FALSE(flame.activeSelf());
}

TEST_F(CloseCombatHeroTest, TheSpinHitsEveryoneInReachFiveTimesASecond) {
    auto& hero = MakeHero<BarBarPlayer>(Vec3(0.f));
    hero._attackRange = 6.f;  // wide enough that the odd knock-back keeps them in reach
    hero._hitVFX = "Laser";
    GameObject& spin = AttackEffect(hero, false);
    EnemyActor& near1 = Monster(Vec3(1.f, 0.f, 0.f));
    EnemyActor& near2 = Monster(Vec3(0.f, 0.f, -1.5f));
    EnemyActor& far = Monster(Vec3(0.f, 0.f, 14.f));
    hero.SetState(ActorState::BeginAttack);
    // The handle is already set when SetState returns; the later checks use it to tell whether the
    // spin is still running.
    ASSERT_TRUE(hero._barbarianAttack);
    RunSeconds(1.01f);  // passes at 0, 0.2, ... 1.0
    // Six passes, the one at time 0 included, of 10 damage each take 60. The extra 0.01 s above
    // lets the pass at 1.0 s fall inside the run.
    EXPECT_EQ(near1._hpMax - near1._hp, 6.f * 10.f);
    EXPECT_EQ(near2._hpMax - near2._hp, 6.f * 10.f);
    EXPECT_EQ(far._hp, far._hpMax);
    // The spin goes on through other states...
    hero.SetState(ActorState::Idle);
    RunSeconds(0.2f);
    EXPECT_TRUE(hero._barbarianAttack);
    // ...and ends at its next pass once the hero dashes.
    spin.SetActive(true);
    hero._isDash = true;
    // Slightly longer than one interval, so at least one pass sees the dash flag whatever the
    // phase.
    RunSeconds(0.21f);
    EXPECT_FALSE(hero._barbarianAttack);
    EXPECT_FALSE(spin.activeSelf());
}

TEST_F(CloseCombatHeroTest, ASpinPassWithNobodyInReachWaitsAndTriesAgain) {
    auto& hero = MakeHero<BarBarPlayer>(Vec3(0.f));
    hero._attackRange = 3.f;
    hero.SetState(ActorState::BeginAttack);
    RunSeconds(0.5f);
    EXPECT_TRUE(hero._barbarianAttack);
    // Placed at 0.5 s, after the passes at 0, 0.2 and 0.4 s found nobody. The next one is due at
    // 0.6 s, inside the 0.21 s that follow.
    EnemyActor& late = Monster(Vec3(1.f, 0.f, 0.f));
    RunSeconds(0.21f);
    EXPECT_GT(late._hpMax - late._hp, 0.f);
}

TEST_F(CloseCombatHeroTest, ALoopBabarianWithASpinRunningDoesNotStartItAgain) {
    auto& hero = MakeHero<BarBarPlayer>(Vec3(0.f));
    hero._attacktype = AttackType::Loop;
    hero._attackRange = 3.f;
    hero._recognitionRange = 10.f;
    GameObject& spin = AttackEffect(hero, false);
    Monster(Vec3(2.f, 0.f, 0.f));
    // The search has to come first, since SetMove acts on the target it found: 2 units away,
    // inside the attack range of 3.
    hero.SetSearchActor();
    hero.SetMove();
    ASSERT_EQ(hero._actorState, ActorState::BeginAttack);
    const qm::RoutineHandle first = hero._barbarianAttack;
    EXPECT_TRUE(spin.activeSelf());
    hero.SetState(ActorState::Idle);
    hero.SetMove();
    EXPECT_EQ(hero._actorState, ActorState::Idle);  // not re-entered while the spin runs
    // The same handle as before shows that the first routine was neither stopped nor replaced.
    EXPECT_EQ(hero._barbarianAttack, first);
}

// One range upgrade and the x and z scale it should give. The rows fit (maxRange + value * level)
// / 5: for 2.5, 0.5 and level 3 that is (2.5 + 1.5) / 5 = 0.8, and at level 0 the value adds
// nothing.
struct RangeCase {
    float maxRange, value;
    int level;
    float scale;
};
class SpinScaleTest : public CloseCombatHeroTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(SpinScaleTest, FollowsTheNewAttackRange) {
    auto& hero = MakeHero<BarBarPlayer>(Vec3(0.f));
    GameObject& spin = AttackEffect(hero, false);
    hero._maxAttackRange = GetParam().maxRange;
    hero.AttackPowerRangeUp(GetParam().value, GetParam().level);
    const Vec3 s = spin.transform().localScale();
    EXPECT_FLOAT_EQ(s.x, GetParam().scale);
    // The upgrade widens the spin on the ground and must leave its height alone.
    EXPECT_FLOAT_EQ(s.y, 1.f);
    EXPECT_FLOAT_EQ(s.z, GetParam().scale);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpinScaleTest,
                         ::testing::Values(RangeCase{2.5f, 0.5f, 0, 0.5f}, RangeCase{2.5f, 0.5f, 3, 0.8f},
                                           RangeCase{5.f, 1.f, 5, 2.f}));

}  // namespace

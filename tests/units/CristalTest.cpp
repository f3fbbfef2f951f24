/*
 * Checks the crystal, a player-side unit that takes damage and breaks but is never moved by a
 * knock-back in these tests. The fixture builds it with an intact and a broken model, a core
 * object and a HUD stone, registers it with the manager and runs one frame so that its on-start
 * code has finished before a test begins. Hits then go through BeHit, and the tests follow the HP,
 * the two shake tweens, the death callback and the swap of models. The order inside the breaking
 * hit matters: the callback runs while the core is still shown.
 */
#include <gtest/gtest.h>

#include "battle/ActorManager.h"
#include "battle/HpBar.h"
#include "battle/MNUi.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenSystem.h"
#include "units/Cristal.h"
#include "units/UnitFixture.h"

namespace {
using qm::GameObject;
using qm::Vec3;

// Notes, when the crystal's death callback runs, whether _childObj was still shown.
class BreakProbe : public qm::Component {
public:
    // Has to be set before the crystal breaks; an empty handle makes childShownAtCallback false,
    // just as a hidden core would.
    qm::Handle<GameObject> child;
    int calls = 0;
    bool childShownAtCallback = false;
    void Died(Actor*) {
        ++calls;
        childShownAtCallback = child && child->activeSelf();
    }
};

class CristalTest : public qm::test::UnitFixture {
protected:
    void SetUp() override {
        UnitFixture::SetUp();
        AddEffects();
        hud->_shackStone.Reset(&world.CreateObject("Stone"));
        GameObject& object = world.CreateObject("Cristal");
        intact = &world.CreateObject("Intact", &object);
        broken = &world.CreateObject("Broken", &object);
        // The broken model starts hidden and the intact one shown; the breaking hit has to reverse
        // both.
        broken->SetActive(false);
        child = &world.CreateObject("Core", &object);
        cristal = &object.AddComponent<Cristal>();
        cristal->_allianceType = AllianceType::Player;
        cristal->_unitType = UnitType::Cristal;
        // The order matters: the first entry is the model hidden on breaking, the second the one
        // shown.
        cristal->_hitEffect = {intact, broken};
        cristal->_childObj.Reset(child);
        // Put into the player list by hand, which is where Cristal::Find looks for it.
        manager->_player.emplace_back(cristal);
        RunFrames(1);  // on-start: 2000 HP and the bar
    }

    Cristal* cristal = nullptr;
    GameObject* intact = nullptr;
    GameObject* broken = nullptr;
    GameObject* child = nullptr;
};

TEST_F(CristalTest, BurstsAndKnockingShotsBesideItLeaveItWhereItStands) {
    // Off the origin and raised to 0.6, so a reset to zero or a drop to the ground would show as
    // well as a sideways push.
    cristal->transform().SetPosition(Vec3(0.f, 0.6f, -6.f));
    const ActorState state = cristal->_actorState;
    cristal->Knockback(Vec3(1.f, 0.f, -6.f), 0.5f, false);      // a splash burst's push
    cristal->HitKnockback(Vec3(0.f, 0.f, -7.f), 0.5f, false);   // a knocking shot's
    RunSeconds(1.f);
    EXPECT_EQ(cristal->transform().position(), Vec3(0.f, 0.6f, -6.f));
    EXPECT_EQ(cristal->_actorState, state);
}

TEST_F(CristalTest, StartsWith2000HpABarAndTheManagersDeathHandler) {
    EXPECT_EQ(cristal->_hp, 2000.f);
    EXPECT_EQ(cristal->_hpMax, 2000.f);
    ASSERT_NE(cristal->_hpBar.Get(), nullptr);
    EXPECT_EQ(cristal->_hpBar->gameObject().name, "UIPlayerHp");
    EXPECT_EQ(cristal->_hpBar->transform().localScale(), Vec3(0.8f));
    // The delegates compare equal when they are bound to the same object and method, so this
    // checks the wiring without a death.
    EXPECT_TRUE(cristal->DieEventHandler == qm::Delegate<void(Actor*)>::Bind(manager, &ActorManager::OnDieEventHandler));
}

TEST_F(CristalTest, FirstHitBuildsBothShakesAndTheSecondRestartsThem) {
    qm::TweenSystem& tweens = qm::TweenSystem::Of(world);
    // Other tweens may already be alive, so the test counts relative to this value: two more after
    // the first hit, and still two after the second.
    const int before = tweens.LiveCount();
    cristal->BeHit(10.f, nullptr);
    // Copies of the handles, kept so that the second hit can be shown to restart these same tweens
    // and not build new ones.
    const qm::Tween shake = cristal->_hitShake;
    const qm::Tween stone = cristal->_hitImgShake;
    ASSERT_TRUE(shake.IsPlaying());
    ASSERT_TRUE(stone.IsPlaying());
    EXPECT_EQ(tweens.LiveCount(), before + 2);
    EXPECT_EQ(cristal->_hp, 1990.f);

    // Lets the shakes advance; without it an elapsed time of 0 after the second hit would prove
    // nothing.
    RunFrames(3);
    ASSERT_GT(shake.Elapsed(), 0.f);
    // The fraction is dropped, so this hit takes 10 and the HP goes from 1990 to 1980.
    cristal->BeHit(10.9f, nullptr);
    EXPECT_EQ(cristal->_hitShake, shake);
    EXPECT_EQ(cristal->_hitImgShake, stone);
    EXPECT_EQ(shake.Elapsed(), 0.f);
    EXPECT_EQ(stone.Elapsed(), 0.f);
    EXPECT_TRUE(shake.IsPlaying());
    EXPECT_EQ(tweens.LiveCount(), before + 2);
    EXPECT_EQ(cristal->_hp, 1980.f);

    RunSeconds(0.5f);  // kept after completing, and the crystal is back at rest
    EXPECT_TRUE(shake.IsActive());
    EXPECT_EQ(cristal->transform().position(), Vec3(0.f));
}

TEST_F(CristalTest, ExactRemainingHpBreaksItAndTheCallbackRunsBeforeTheCoreHides) {
    auto& probe = world.CreateObject("Probe").AddComponent<BreakProbe>();
    probe.child.Reset(child);
    // Bound after the fixture's frame, because on-start puts the manager's handler in this
    // delegate and would otherwise come later.
    cristal->DieEventHandler.Set(&probe, &BreakProbe::Died);
    // Leaves exactly 1 HP, so the next hit lands on zero without overshooting: the crystal must
    // break at 0, not just below it.
    cristal->BeHit(1999.f, nullptr);
    EXPECT_EQ(probe.calls, 0);
    // Taken while the crystal still has its bar, so the bar can be checked after the break.
    const qm::GameObject& bar = cristal->_hpBar->gameObject();

    EXPECT_TRUE(cristal->BeHit(1.f, nullptr));
    EXPECT_EQ(cristal->_hp, 0.f);
    EXPECT_EQ(probe.calls, 1);
    EXPECT_TRUE(probe.childShownAtCallback);
    EXPECT_FALSE(child->activeSelf());
    EXPECT_FALSE(intact->activeSelf());
    EXPECT_TRUE(broken->activeSelf());
    EXPECT_FALSE(bar.activeSelf());  // back in the pool

    EXPECT_FALSE(cristal->BeHit(5.f, nullptr));  // broken: refused, no second callback
    EXPECT_EQ(probe.calls, 1);
}

TEST_F(CristalTest, ImmortalAbsorbsWithoutShakingThenTakesTheNextHit) {
    cristal->_isImmortal = true;
    // The return value tells that the hit was accepted, not that HP was lost: an immortal crystal
    // returns true, a broken one false.
    EXPECT_TRUE(cristal->BeHit(500.f, nullptr));
    EXPECT_EQ(cristal->_hp, 2000.f);
    EXPECT_FALSE(cristal->_hitShake.IsActive());

    cristal->_isImmortal = false;
    EXPECT_TRUE(cristal->BeHit(500.f, nullptr));
    EXPECT_EQ(cristal->_hp, 1500.f);
    EXPECT_TRUE(cristal->_hitShake.IsPlaying());
}

// A monster's splash knocks back every player-side actor around it, the crystal among them. The
// crystal stands: no jump off its spot (to height 1), no CC state, which it has no animator to show.
TEST_F(CristalTest, KnockbackAndHitKnockbackLeaveItWhereItStands) {
    cristal->transform().SetPosition(Vec3(0.f, 0.f, -6.f));
    qm::LogCapture log;
    cristal->Knockback(Vec3(1.f, 0.f, -6.f), 0.5f, false);
    // Comes from another side and with a larger second argument than the call before, so the
    // result does not hang on one direction or strength.
    cristal->HitKnockback(Vec3(0.f, 0.f, -5.f), 2.f, false);
    RunSeconds(0.6f);
    EXPECT_EQ(cristal->transform().position(), Vec3(0.f, 0.f, -6.f));
    EXPECT_NE(cristal->_actorState, ActorState::CC);
    EXPECT_EQ(log.Count(qm::LogLevel::Error), 0);
}

TEST_F(CristalTest, FindGivesTheStandingCrystalOnly) {
    EXPECT_EQ(Cristal::Find(), cristal);
    manager->_player.erase(manager->_player.begin());  // broken and removed: a hero comes first
    // The player list now holds a hero and no crystal, so Find has to give null and must not
    // return the first entry as it is.
    MakeTarget(Vec3(1.f, 0.f, 0.f));
    EXPECT_EQ(Cristal::Find(), nullptr);
}

}  // namespace

/*
 * Drives weapons through simulated physics frames to check when a weapon's trigger can hurt, whom
 * it hurts and how often. The combat tests place actors around an armed owner, run frames so that
 * start-up has taken place, then call the animation sender's attack events by hand instead of
 * playing an animation, and read HP after more frames. The last test needs no frames and only
 * looks at which model objects are active.
 */
#include <gtest/gtest.h>

#include "actors/Actor.h"
#include "actors/PlayerWeapon.h"
#include "actors/Weapon.h"
#include "core/AniEventSender.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Transform.h"
#include "support/BattleFixture.h"

namespace qm {
namespace {

class WeaponTest : public test::BattleFixture {
protected:
    // The maxima are set before InitActor, which fills the current values from them: actors start
    // at 100 HP and one hit takes 7. The kinematic body keeps contacts from pushing an actor off
    // its spot.
    Actor& MakeActor(const std::string& name, AllianceType side, Vec3 position, bool withSender = true) {
        GameObject& object = MakeObject(name, position);
        auto& body = object.AddComponent<PhysicsBody>();
        body.isKinematic = true;
        object.AddComponent<SphereCollider>().radius = 0.4f;
        auto& a = object.AddComponent<Actor>();
        if (withSender) a._aniEventSender.Reset(&object.AddComponent<AniEventSender>());
        a._allianceType = side;
        a._hpMax = 100.f;
        a._maxAttackPower = 7.f;
        a.InitActor();
        return a;
    }
    // A sword of radius 2 on a child of the owner.
    Weapon& Arm(Actor& owner) {
        // Targets stand 1 unit from the owner, well within the trigger's 2 plus their own 0.4, so
        // a swing needs no movement to connect.
        GameObject& sword = world.CreateObject("Sword", &owner.gameObject());
        auto& trigger = sword.AddComponent<SphereCollider>();
        trigger.isTrigger = true;
        trigger.radius = 2.f;
        return sword.AddComponent<Weapon>();
    }
};

TEST_F(WeaponTest, HitsEachEnemyOncePerContactAndNeverItsOwnSide) {
    Actor& hero = MakeActor("Hero", AllianceType::Player, Vec3(0.f));
    Weapon& sword = Arm(hero);
    Actor& a = MakeActor("MonsterA", AllianceType::Enemy, Vec3(1.f, 0.f, 0.f));
    Actor& b = MakeActor("MonsterB", AllianceType::Enemy, Vec3(-1.f, 0.f, 0.f));
    Actor& ally = MakeActor("Ally", AllianceType::Player, Vec3(0.f, 0.f, 1.f));
    RunFrames(2);  // on-start: the weapon registers with the sender
    EXPECT_EQ(a._hp, 100.f);  // off until the hit event
    hero._aniEventSender->OnAniEvent_Attack();
    // The overlap lasts for all five frames but costs 7 once; a hit on each frame would leave 65.
    RunFrames(5);
    EXPECT_EQ(a._hp, 93.f);
    EXPECT_EQ(b._hp, 93.f);
    EXPECT_EQ(ally._hp, 100.f);
    hero._aniEventSender->OnAniEvent_AttackEnd();
    // These frames with the swing over separate the two contacts, so the next one counts anew: 93
    // - 7 = 86.
    RunFrames(2);
    hero._aniEventSender->OnAniEvent_Attack();  // the next swing
    RunFrames(3);
    EXPECT_EQ(a._hp, 86.f);
    EXPECT_EQ(b._hp, 86.f);
    EXPECT_EQ(ally._hp, 100.f);
    (void)sword;
}

TEST_F(WeaponTest, AKnockbackWeaponPushesBeforeItHurts) {
    Actor& monster = MakeActor("Monster", AllianceType::Enemy, Vec3(0.f));
    Weapon& claw = Arm(monster);
    claw._hasKnockback = true;
    Actor& hero = MakeActor("Hero", AllianceType::Player, Vec3(1.f, 0.f, 0.f));
    // Set after InitActor, which would put it back to 100.
    hero._hp = 7.f;  // the hit kills: CC first, then Die
    RunFrames(2);
    monster._aniEventSender->OnAniEvent_Attack();
    RunFrames(3);
    EXPECT_EQ(hero._actorState, ActorState::Die);
    EXPECT_EQ(hero._hp, 0.f);
}

TEST_F(WeaponTest, AnOwnerWithoutSenderNeverSwingsAndIsNamedOnce) {
    Actor& hero = MakeActor("Senderless", AllianceType::Player, Vec3(0.f), false);
    Weapon& sword = Arm(hero);
    Actor& monster = MakeActor("Monster", AllianceType::Enemy, Vec3(1.f, 0.f, 0.f));
    RunFrames(5);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Senderless"));
    EXPECT_FALSE(sword.gameObject().GetComponent<Collider>()->enabled());
    // The monster is within reach, so its full HP comes from the disabled collider and not from
    // distance.
    EXPECT_EQ(monster._hp, 100.f);
}

TEST_F(WeaponTest, PlayerWeaponShowsMainOrSubModels) {
    GameObject& hero = MakeObject("Hero");
    auto& weapons = hero.AddComponent<PlayerWeapon>();
    GameObject& left = world.CreateObject("Left", &hero);
    GameObject& right = world.CreateObject("Right", &hero);
    GameObject& sub = world.CreateObject("Sub", &hero);
    weapons._weapon = {Handle<GameObject>(&left), Handle<GameObject>(&right)};
    weapons._subWeapon.Reset(&sub);
    weapons.UpdateWeapon(false);
    EXPECT_FALSE(left.activeSelf());
    EXPECT_FALSE(right.activeSelf());
    EXPECT_TRUE(sub.activeSelf());
    // Starts from the state the first call left, so it has to reverse all three objects.
    weapons.UpdateWeapon(true);
    EXPECT_TRUE(left.activeSelf() && right.activeSelf());
    EXPECT_FALSE(sub.activeSelf());
}

}  // namespace
}  // namespace qm

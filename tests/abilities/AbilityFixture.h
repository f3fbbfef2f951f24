#pragma once
// Scenes built in code for status effects, trigger zones and abilities: the battle fixture's
// world with the actor manager, the status-effect manager and the ability runner, and helpers
// that make monsters (with a body, an animator and a follower to slow) and heroes.
#include <string>

#include "abilities/ActorActiveAbility.h"
#include "abilities/StateEffectManager.h"
#include "abilities/Stun.h"
#include "abilities/TiggerEffect.h"
#include "actors/Actor.h"
#include "battle/ActorManager.h"
#include "engine/animation/Animator.h"
#include "engine/navigation/PathFollower.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/World.h"
#include "support/BattleFixture.h"
#include "units/EnemyActor.h"

namespace qm::test {

class AbilityFixture : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        manager = &AddActorManager();
        effects = &world.CreateObject("StateEffectManager").AddComponent<StateEffectManager>();
        runner = &world.CreateObject("ActorActiveAbility").AddComponent<ActorActiveAbility>();
    }

    // A monster that is never initialised from a spec row: it waits (no search) and keeps the
    // stats set here. Its follower's speed is what a slow works on.
    EnemyActor& MakeMonster(Vec3 position, float followerSpeed = 4.f) {
        GameObject& object = MakeObject("Monster", position);
        auto& path = object.AddComponent<PathFollower>();
        path.maxSpeed = followerSpeed;
        auto& monster = object.AddComponent<EnemyActor>();
        monster._allianceType = AllianceType::Enemy;
        monster._hp = monster._hpMax = 1000.f;
        monster._anim.Reset(&object.AddComponent<Animator>());
        monster._renderer.Reset(&object.AddComponent<SkinnedMeshRenderer>());
        monster._aiPath.Reset(&path);
        manager->_monster.emplace_back(&monster);
        return monster;
    }
    // A plain combatant with a body (hits go to the base BeHit).
    Actor& MakeBody(Vec3 position, AllianceType side, float hp = 1000.f) {
        GameObject& object = MakeObject(side == AllianceType::Enemy ? "Monster" : "Hero", position);
        auto& body = object.AddComponent<CapsuleCollider>();
        body.radius = 0.5f;
        body.height = 2.f;
        body.center = Vec3(0.f, 1.f, 0.f);
        auto& actor = object.AddComponent<Actor>();
        actor._allianceType = side;
        actor._hp = actor._hpMax = hp;
        (side == AllianceType::Enemy ? manager->_monster : manager->_player).emplace_back(&actor);
        return actor;
    }
    // A zone of radius `radius` at `position`, initialised for `owner` unless it is null.
    TiggerEffect& MakeZone(Vec3 position, float radius, Actor* owner, float power) {
        GameObject& object = MakeObject("Zone", position);
        auto& volume = object.AddComponent<SphereCollider>();
        volume.isTrigger = true;
        volume.radius = radius;
        auto& zone = object.AddComponent<TiggerEffect>();
        if (owner) zone.Init(owner, power);
        return zone;
    }

    void AddIce(Actor& target, float duration, StateEffectType type = StateEffectType::Ice) {
        effects->AddEffect(&target, StateBuffType::Buff, type, duration, Sprite{}, "", 0.f, 0.f, 0.f, 0.f, true);
    }
    size_t EffectCount(const Actor& target) {
        StateEffectManager::EffectList* list = effects->FindList(&target);
        return list ? list->size() : 0u;
    }

    ActorManager* manager = nullptr;
    StateEffectManager* effects = nullptr;
    ActorActiveAbility* runner = nullptr;
};

}  // namespace qm::test

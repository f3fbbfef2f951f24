#pragma once
// A small hand-built battle for bullet tests: a bullet pool and an effect pool over templates
// made in code, the actor manager as a registry, and actors that record the hits they take.
#include <string>
#include <vector>

#include "actors/Actor.h"
#include "battle/ActorManager.h"
#include "core/EffectPool.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/SphereCollider.h"
#include "projectiles/BulletPool.h"
#include "support/TestWorld.h"

namespace bullet_test {

using qm::GameObject;
using qm::Vec3;

struct HitRecord {
    float damage;
    Actor* attacker;
    ActorState stateAtHit;
};

// An actor that notes every hit before taking it the ordinary way.
class HitLog : public Actor {
public:
    std::vector<HitRecord> hits;
    bool BeHit(float damage, Actor* attacker) override {
        hits.push_back({damage, attacker, _actorState});
        return Actor::BeHit(damage, attacker);
    }
};

constexpr float kStep = 0.125f;  // exact in binary, so clocks land on their limits

class BulletScene : public qm::test::WorldTest {
protected:
    void SetUp() override {
        BulletTemplate<DefaultBullet>("Shot");
        qm::GameObject& boom = world.templates().Create("Boom");
        boom.AddComponent<VfxEffect>().duration = 2.f;
        world.templates().Create("Marker").AddComponent<VfxEffect>().duration = -1.f;
    }
    // A bullet template: trigger sphere, body without gravity, the bullet kind, hit effect "Boom".
    template <class Kind>
    void BulletTemplate(const std::string& name) {
        qm::GameObject& t = world.templates().Create(name);
        t.AddComponent<qm::PhysicsBody>();
        auto& trigger = t.AddComponent<qm::SphereCollider>();
        trigger.isTrigger = true;
        trigger.radius = 0.2f;
        t.AddComponent<Kind>()._hitEffectName = "Boom";
    }
    // Pools and manager, once the templates a test needs exist.
    void Build(std::vector<std::string> bullets = {"Shot"}) {
        qm::GameObject& holder = world.CreateObject("Pools");
        holder.SetActive(false);
        bulletPool = &holder.AddComponent<BulletPool>();
        for (const std::string& b : bullets) bulletPool->_prefabInfos.push_back({qm::TemplateRef{b}, 1});
        effectPool = &holder.AddComponent<EffectPool>();
        effectPool->_prefabInfos.push_back({qm::TemplateRef{"Boom"}, 1});
        effectPool->_prefabInfos.push_back({qm::TemplateRef{"Marker"}, 1});
        holder.SetActive(true);
        // Only its lists and queries: switched off so it adds no hero of its own.
        manager = &world.CreateObject("ActorManager").AddComponent<ActorManager>();
        manager->SetEnabled(false);
        shooter = &MakeActor("Shooter", AllianceType::Player, Vec3(0.f, 0.f, -5.f));
    }
    HitLog& MakeActor(const std::string& name, AllianceType side, Vec3 at, float hp = 100.f) {
        GameObject& o = world.CreateObject(name);
        o.transform().SetPosition(at);
        o.AddComponent<qm::SphereCollider>().radius = 0.5f;
        HitLog& a = o.AddComponent<HitLog>();
        a._allianceType = side;
        a._hp = a._hpMax = hp;
        return a;
    }
    // Rent, place, Init and Fire along +z as a hero does.
    template <class Kind = DefaultBullet>
    Kind* Shoot(const std::string& name, float duration = 5.f, Vec3 at = Vec3(0.f), float speed = 10.f) {
        auto* b = static_cast<Kind*>(bulletPool->RentalObject(name));
        b->transform().SetPosition(at);
        b->Init(AllianceType::Player, nullptr, 12.f, speed, shooter, duration, 0.f, nullptr);
        b->Fire(qm::kForward);
        return b;
    }
    int ActiveEffects(const std::string& name) {
        int n = 0;
        world.ForEachObject([&](GameObject& o) { n += o.name == name && o.activeSelf(); });
        return n;
    }

    BulletPool* bulletPool = nullptr;
    EffectPool* effectPool = nullptr;
    ActorManager* manager = nullptr;
    HitLog* shooter = nullptr;
};

}  // namespace bullet_test

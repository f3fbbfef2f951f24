#pragma once
// Battle scenes built in code for the monster, crystal and hero kinds: the battle fixture's world
// plus hand-made effect and bullet templates (so the checks do not hang on content looks), a
// monster spec row the test owns, and helpers that place actors on either side.
#include <string>
#include <vector>

#include "actors/Actor.h"
#include "data/MonsterSpec.h"
#include "engine/core/Math.h"
#include "projectiles/DefaultBullet.h"
#include "support/BattleFixture.h"

class ActorManager;
class BulletPool;
class EffectPool;
class MNUi;

// A bullet that remembers how it was fired, in firing order across all copies.
class RecordingBullet : public DefaultBullet {
public:
    static inline std::vector<qm::Handle<RecordingBullet>> fired;
    qm::Vec3 fireVector{0.f};

    void Fire(qm::Vec3 v) override;
};

namespace qm::test {

class UnitFixture : public BattleFixture {
protected:
    static constexpr int kRow = 901;  // a monster row of the test's own
    static constexpr const char* kShot = "TestShot";

    void SetUp() override;
    void TearDown() override;

    // The test's monster row (Index kRow), appended to the loaded table.
    MonsterSpec& Row();
    // Every effect the units rent, built by hand (duration -1 unless the test changes it).
    EffectPool& AddEffects();
    BulletPool& AddBullets();

    // A monster of kind T on the enemy side, initialised from Row() (made if the test has not yet
    // set it up) and listed with the manager.
    // withFollower adds a path follower and destination setter, as monster templates carry.
    template <class T>
    T& MakeMonster(Vec3 position, UnitType unit = UnitType::Basic, bool withFollower = false);
    // A plain player-side actor (a hero stand-in) with HP, listed with the manager.
    Actor& MakeTarget(Vec3 position, float bodyRadius = 0.f);
    template <class T>
    T& MakeHero(Vec3 position);

    // Active objects named `name`.
    int CountActive(const std::string& name) const;
    // Yaw in degrees of an object's facing, from +z toward +x.
    static float Yaw(const GameObject& object);

    ActorManager* manager = nullptr;
    MNUi* hud = nullptr;

private:
    GameObject& ActorObject(const std::string& name, Vec3 position);
    static void AddFollower(GameObject& object);
    void ListMonster(Actor& monster);
    void ListPlayer(Actor& actor);
};

template <class T>
T& UnitFixture::MakeMonster(Vec3 position, UnitType unit, bool withFollower) {
    GameObject& object = ActorObject("Monster", position);
    if (withFollower) AddFollower(object);
    T& monster = object.AddComponent<T>();
    Row();
    monster._idx = kRow;
    monster._allianceType = AllianceType::Enemy;
    monster._unitType = unit;
    monster.InitActor();
    ListMonster(monster);
    return monster;
}

template <class T>
T& UnitFixture::MakeHero(Vec3 position) {
    GameObject& object = ActorObject("Hero", position);
    T& hero = object.AddComponent<T>();
    hero._allianceType = AllianceType::Player;
    hero._hp = hero._hpMax = 100.f;
    hero._attackPower = 10.f;
    return hero;
}

}  // namespace qm::test

#include "support/BattleCrowd.h"

#include <cmath>
#include <cstdlib>
#include <span>

#include "abilities/ActorActiveAbility.h"
#include "abilities/StateEffectManager.h"
#include "abilities/TiggerEffect.h"
#include "actors/ActorPool.h"
#include "battle/ActorManager.h"
#include "battle/InGameManager.h"
#include "core/EffectPool.h"
#include "core/VfxEffect.h"
#include "data/DBManager.h"
#include "data/SpecManager.h"
#include "engine/camera/Screen.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Files.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/scene/World.h"
#include "lobby/CharacterManager.h"
#include "projectiles/BulletPool.h"
#include "projectiles/DotDamageBullet.h"
#include "projectiles/FollowBullet.h"
#include "projectiles/GuidedBullet.h"
#include "projectiles/InsideDamageBullet.h"
#include "projectiles/KnockBullet.h"
#include "projectiles/MineBullet.h"
#include "projectiles/MineDefaultBullet.h"
#include "projectiles/ParabolaBullet.h"
#include "projectiles/ReflectBullet.h"
#include "projectiles/StraightKnockBullet.h"
#include "projectiles/SwordBullet.h"
#include "units/BulletShot.h"

namespace qm::bench {
namespace {

// Who fires a kind of shot, and what its Fire takes: a direction, the point it flies to, or its
// velocity itself.
enum class Shooter { None, Hero, Monster };
enum class Aim { Direction, Point, Velocity };

}  // namespace

struct BattleCrowd::ShotKind {
    const char* key;  // BulletPool template
    Shooter shooter;
    Aim aim;
    float speed;
    float duration;
    float splashRange;
};

namespace {

using ShotKind = BattleCrowd::ShotKind;

const char* const kMonsters[] = {"Goblin", "Wolf", "Orc", "SkeletonArcher", "Treant", "Shaman"};
constexpr float kHalfWidth = 7.f, kFront = -10.f, kBack = 14.f;

Vec3 RandomPointInArena() { return {Random::RandomFloat(-kHalfWidth, kHalfWidth), 0.f, Random::RandomFloat(kFront, kBack)}; }

// The plain battle's shots: enemy shots with no shooter and no end but the arena's edge.
const ShotKind kEnemyShots[] = {{"ShamanOrb", Shooter::None, Aim::Direction, 10.f, 1e9f, 0.f},
                                {"Arrow", Shooter::None, Aim::Direction, 10.f, 1e9f, 0.f}};

// The whole fight's shots: one entry per template, with the speed, lifetime and splash of the unit
// that fires it. The tornado is cast by the ability runner and the black hole is left by the dark
// orb, so they are not fired here. The templates after the first ten are not in the content (no
// unit fires those kinds); the benchmark makes them (MakeShotTemplates), named after their kind,
// with figures like the units' own. Its bouncing shot has only the trigger: it hits monsters and
// ends by its clock, but does not bounce off walls.
const ShotKind kWholeFightShots[] = {
    {"Arrow", Shooter::Monster, Aim::Direction, 10.f, 5.f, 0.f},
    {"ShamanOrb", Shooter::Monster, Aim::Direction, 8.f, 5.f, 0.f},
    {"DragonFire", Shooter::Monster, Aim::Direction, 9.f, 5.f, 0.f},
    {"RockMissleSkill", Shooter::Monster, Aim::Direction, 15.f, 5.f, 0.f},
    {"TreantSeed", Shooter::Monster, Aim::Point, 1.f, 5.f, 0.f},
    {"GolemRock", Shooter::Monster, Aim::Point, 4.f, 3.f, 3.f},
    {"SoulArrow", Shooter::Hero, Aim::Direction, 16.f, 5.f, 0.f},
    {"IceShard", Shooter::Hero, Aim::Direction, 14.f, 5.f, 0.f},
    {"DarkOrb", Shooter::Hero, Aim::Direction, 7.f, 0.3f, 0.f},
    {"Mine", Shooter::Hero, Aim::Point, 3.f, 3.f, 3.f},
    {"DefaultBullet", Shooter::Hero, Aim::Direction, 0.f, 2.f, 0.f},
    {"FollowBullet", Shooter::Hero, Aim::Direction, 0.f, 2.f, 0.f},
    {"ParabolaBullet", Shooter::Monster, Aim::Point, 1.f, 5.f, 0.f},
    {"SwordBullet", Shooter::Hero, Aim::Point, 20.f, 2.f, 0.f},
    {"DotDamageBullet", Shooter::Hero, Aim::Direction, 5.f, 5.f, 0.f},
    {"InsideDamageBullet", Shooter::Hero, Aim::Direction, 0.f, 2.f, 0.f},
    {"MineBullet", Shooter::Hero, Aim::Velocity, 6.f, 3.f, 3.f},
    {"MineDefaultBullet", Shooter::Hero, Aim::Direction, 0.f, 3.f, 3.f},
    {"KnockBullet", Shooter::Hero, Aim::Direction, 12.f, 5.f, 0.f},
    {"StraightKnockBullet", Shooter::Monster, Aim::Direction, 2.f, 5.f, 0.f},
    {"GuidedBullet", Shooter::Monster, Aim::Point, 1.f, 5.f, 0.f},
    {"ReflectBullet", Shooter::Hero, Aim::Direction, 4.f, 5.f, 0.f},
};
constexpr int kContentShotKinds = 10;

// A shot template as the content's are made: trigger sphere, body without gravity, the kind on the
// hero shots' layer (11) or the monster shots' (13), the common hit effect.
template <class Kind>
void ShotTemplate(TemplateLibrary& templates, const char* name, bool heroShot) {
    GameObject& t = templates.Create(name);
    t.layer = heroShot ? 11 : 13;
    t.AddComponent<PhysicsBody>().useGravity = false;
    auto& trigger = t.AddComponent<SphereCollider>();
    trigger.isTrigger = true;
    trigger.radius = 0.35f;
    auto& shot = t.AddComponent<Kind>();
    shot._allianceType = heroShot ? AllianceType::Player : AllianceType::Enemy;
    shot._hitEffectName = "FX_Player_Hit_1";
}

void MakeShotTemplates(TemplateLibrary& t) {
    ShotTemplate<DefaultBullet>(t, "DefaultBullet", true);
    ShotTemplate<FollowBullet>(t, "FollowBullet", true);
    ShotTemplate<ParabolaBullet>(t, "ParabolaBullet", false);
    ShotTemplate<SwordBullet>(t, "SwordBullet", true);
    ShotTemplate<DotDamageBullet>(t, "DotDamageBullet", true);
    ShotTemplate<InsideDamageBullet>(t, "InsideDamageBullet", true);
    ShotTemplate<MineBullet>(t, "MineBullet", true);
    ShotTemplate<MineDefaultBullet>(t, "MineDefaultBullet", true);
    ShotTemplate<KnockBullet>(t, "KnockBullet", true);
    ShotTemplate<StraightKnockBullet>(t, "StraightKnockBullet", false);
    ShotTemplate<GuidedBullet>(t, "GuidedBullet", false);
    ShotTemplate<ReflectBullet>(t, "ReflectBullet", true);
}

// The damage zones kept up among the monsters in the whole fight (EffectPool templates with a
// trigger zone), and how often the runner casts.
const char* const kZones[] = {"Meteo", "Laser", "Shield", "FX_ShockWave"};
constexpr int kTornadoFrames = 120, kMeteorFrames = 240;
// A third of the monsters carry a slow or a freeze, requested again every kStatusFrames (staggered
// over the monsters) for kStatusSeconds: each one ends and is made anew within the cycle.
constexpr int kStatusFrames = 45;
constexpr float kStatusSeconds = 0.6f;

Actor* RandomOf(const std::vector<Handle<Actor>>& actors) {
    if (actors.empty()) return nullptr;
    return actors[static_cast<size_t>(Random::RandomInt(0, static_cast<int>(actors.size())))].Get();
}

// A zone of `key` at a random monster, fighting for `hero` with its attack power.
VfxEffect* OpenZone(const char* key, Actor& hero) {
    auto* pool = EffectPool::Instance();
    Actor* at = RandomOf(ActorManager::Instance()->_monster);
    VfxEffect* zone = pool && at ? pool->RentalObject(key) : nullptr;
    if (!zone) return nullptr;
    const Vec3 p = at->transform().position();
    zone->transform().SetPosition(Vec3(p.x, 0.f, p.z));
    zone->transform().SetRotation(EulerToQuat(Vec3(0.f, Random::RandomFloat(0.f, 360.f), 0.f)));
    if (auto* trigger = zone->gameObject().GetComponentInChildren<TiggerEffect>(true)) trigger->Init(&hero, 0.f);
    zone->Init();
    return zone;
}

}  // namespace


BattleCrowd::BattleCrowd(int monsters, Fight fight) : fight_(fight) {
    std::string pattern = (std::filesystem::temp_directory_path() / "quillmere-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) dataDir_ = pattern;
    Files::SetDataFolder(dataDir_);
    world_ = std::make_unique<World>();
    Screen::SetSize(540, 960);
    Random::Seed(1);
    SpecManager::Instance();
    DBManager::Instance();
    CharacterManager::BuildCharacterRecords();
    if (!SceneManager::LoadScene("SampleScene 1")) return;
    if (fight_ == Fight::Waves) {
        world_->Step(1.f / 60.f);  // starts: the first hero joins
        ok = true;
        return;
    }
    world_->FindObjectOfType<InGameManager>()->SetEnabled(false);
    if (fight_ == Fight::Whole) AddShotTemplatesToPool();
    world_->Step(1.f / 60.f);
    ActorManager& manager = *ActorManager::Instance();
    for (const Handle<Actor>& h : manager._player) h->_isImmortal = true;
    for (int i = 0; i < monsters; ++i) {
        Actor* m = ActorPool::Instance()->RentalObject(kMonsters[i % 6]);
        m->transform().SetPosition(RandomPointInArena());
        m->DieEventHandler.Set(&manager, &ActorManager::OnDieEventHandler);
        m->InitActor();
        m->_isImmortal = true;
        manager._monster.push_back(Handle<Actor>(m));
    }
    const std::span<const ShotKind> kinds =
        fight_ == Fight::Whole ? std::span<const ShotKind>(kWholeFightShots) : std::span<const ShotKind>(kEnemyShots);
    for (int i = 0; i < monsters / 2; ++i) {
        const ShotKind& kind = kinds[static_cast<size_t>(i) % kinds.size()];
        DefaultBullet* b = kind.shooter == Shooter::None ? BulletPool::Instance()->RentalObject(kind.key) : nullptr;
        if (kind.shooter == Shooter::None && !b) return;
        shots_.push_back({b, &kind, kind.key});
        Refire(shots_.back());
    }
    ok = true;
}

BattleCrowd::~BattleCrowd() {
    world_.reset();
    Files::SetDataFolder({});
    std::error_code ec;
    if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_, ec);
}

void BattleCrowd::Step() {
    world_->Step(1.f / 60.f);
    KeepShotsFlying();
    if (fight_ == Fight::Whole) KeepFightGoing();
    ++frame_;
}

// A shot that hit (and went back to its pool) or left the arena is fired again from a random
// point, so N/2 stay in flight. The plain battle's shots are enemy shots: they hit heroes and the
// crystal.
void BattleCrowd::KeepShotsFlying() {
    for (Shot& shot : shots_) {
        DefaultBullet*& b = shot.bullet;
        if (b) {
            const Vec3 p = b->transform().position();
            if (b->gameObject().activeSelf() && std::abs(p.x) < 12.f && p.z > -16.f && p.z < 18.f) continue;
            if (!b->gameObject().activeSelf() && shot.kind->shooter == Shooter::None)
                b = BulletPool::Instance()->RentalObject(b->gameObject().name);
        }
        Refire(shot);
    }
}

// The plain battle's shots fly on as the same copy. A unit's shot is a new rental each time;
// one that left the arena still flying is left to end by its own clock, as it would in play.
void BattleCrowd::Refire(Shot& shot) {
    const ShotKind& kind = *shot.kind;
    const Vec3 from = RandomPointInArena() + Vec3(0, 1, 0);
    const float a = Random::RandomFloat(0.f, 6.2831853f);
    Vec3 dir{std::sin(a), 0.f, std::cos(a)};
    if (kind.shooter == Shooter::None) {
        DefaultBullet& b = *shot.bullet;
        b.transform().SetPosition(from);
        b.transform().SetRotation(LookRotation(dir));
        b.Init(AllianceType::Enemy, nullptr, 1.f, kind.speed, nullptr, kind.duration, kind.splashRange, {});
        b.Fire(dir);
        return;
    }
    // Aimed from `from` at a random enemy of the shooter, armed as BulletShot arms a unit's shot.
    Actor* hero = RandomOf(ActorManager::Instance()->_player);
    Actor* monster = RandomOf(ActorManager::Instance()->_monster);
    if (!hero || !monster) return;
    Actor& shooter = kind.shooter == Shooter::Hero ? *hero : *monster;
    Actor* target = kind.shooter == Shooter::Hero ? monster : hero;
    const Vec3 point = target->transform().position();
    const Vec3 level(point.x - from.x, 0.f, point.z - from.z);
    if (SqrMagnitude(level) > 1e-6f) dir = Normalized(level);
    DefaultBullet* armed =
        BulletShot::Arm(shot.key, LookRotation(dir), from, shooter, target, kind.speed, kind.duration, kind.splashRange);
    shot.bullet = armed;
    if (!armed) return;
    switch (kind.aim) {
        case Aim::Direction: armed->Fire(armed->transform().forward()); break;
        case Aim::Point: armed->Fire(point); break;
        case Aim::Velocity: armed->Fire(dir * kind.speed); break;
    }
}

namespace {
template <class T>
void DoubleEveryKey(ObjectPool<T>* pool) {
    if (!pool) return;
    for (std::string_view name : pool->Names()) pool->Prewarm(name, static_cast<int>(pool->CopyCount(name)));
}
}  // namespace

void BattleCrowd::SizePoolsForCrowd() {
    DoubleEveryKey<VfxEffect>(EffectPool::Instance());
    DoubleEveryKey<DefaultBullet>(BulletPool::Instance());
}

// The scene's bullet pool knows only the content's templates. A second pool, made before the
// battle starts, serves those and the benchmark's own kinds; the last pool made is the one
// every shooter rents from.
void BattleCrowd::AddShotTemplatesToPool() {
    MakeShotTemplates(world_->templates());
    auto* scenePool = BulletPool::Instance();
    GameObject& holder = world_->CreateObject("WholeFightBulletPool");
    holder.SetActive(false);
    auto& pool = holder.AddComponent<BulletPool>();
    pool._prefabInfos = scenePool->_prefabInfos;
    for (int i = kContentShotKinds; i < static_cast<int>(std::size(kWholeFightShots)); ++i)
        pool._prefabInfos.push_back({TemplateRef{kWholeFightShots[i].key}, 4});
    holder.SetActive(true);
}

// Casts, zones and status effects of the whole fight, kept at a steady level.
void BattleCrowd::KeepFightGoing() {
    ActorManager& manager = *ActorManager::Instance();
    Actor* hero = manager._player.size() > 1 ? manager._player.back().Get() : nullptr;
    ActorActiveAbility* runner = ActorActiveAbility::Instance();
    if (!hero || !runner || manager._monster.empty()) return;
    if (frame_ % kTornadoFrames == 0) {
        runner->Init(hero);
        runner->StartRoutine(runner->Tornado(hero, hero->_attackPower));
    }
    if (frame_ % kMeteorFrames == kMeteorFrames / 2) hero->StartRoutine(runner->Meteo(hero, hero->_attackPower));
    for (int i = 0; i < kZonesUp; ++i) {
        VfxEffect* zone = zones_[static_cast<size_t>(i)].Get();
        if (zone && zone->gameObject().activeSelf()) continue;
        zones_[static_cast<size_t>(i)] = Handle<VfxEffect>(OpenZone(kZones[static_cast<size_t>(i) % std::size(kZones)], *hero));
    }
    StateEffectManager* effects = StateEffectManager::Instance();
    if (!effects) return;
    const int slot = frame_ % kStatusFrames;
    for (size_t i = static_cast<size_t>(slot) * 3; i < manager._monster.size(); i += 3 * kStatusFrames) {
        Actor* monster = manager._monster[i].Get();
        if (!monster) continue;
        const StateEffectType type = (i / 3) % 2 ? StateEffectType::Ice : StateEffectType::IceWave;
        effects->AddEffect(monster, StateBuffType::DeBuff, type, kStatusSeconds, Sprite{}, std::string(), 0.f, 0.f,
                           0.f, 0.f, true);
    }
}

}  // namespace qm::bench

#include "support/BattleCrowd.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "actors/ActorPool.h"
#include "battle/ActorManager.h"
#include "battle/InGameManager.h"
#include "data/DBManager.h"
#include "data/SpecManager.h"
#include "engine/camera/Screen.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Files.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "lobby/CharacterManager.h"
#include "projectiles/BulletPool.h"

namespace qm::bench {
namespace {

const char* const kMonsters[] = {"Goblin", "Wolf", "Orc", "SkeletonArcher", "Treant", "Shaman"};
constexpr float kHalfWidth = 7.f, kFront = -10.f, kBack = 14.f;

Vec3 RandomPointInArena() { return {Random::RandomFloat(-kHalfWidth, kHalfWidth), 0.f, Random::RandomFloat(kFront, kBack)}; }

}  // namespace

BattleCrowd::BattleCrowd(int monsters, bool waves) {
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
    if (!waves) world_->FindObjectOfType<InGameManager>()->SetEnabled(false);
    world_->Step(1.f / 60.f);  // starts: the first hero joins
    if (waves) {
        ok = true;
        return;
    }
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
    for (int i = 0; i < monsters / 2; ++i) {
        DefaultBullet* b = BulletPool::Instance()->RentalObject(i % 2 ? "Arrow" : "ShamanOrb");
        shots_.push_back(b);
        Refire(*b);
    }
    ok = true;
}

BattleCrowd::~BattleCrowd() {
    world_.reset();
    Files::SetDataFolder({});
    std::error_code ec;
    if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_, ec);
}

void BattleCrowd::KeepShotsFlying() {
    for (DefaultBullet*& b : shots_) {
        const Vec3 p = b->transform().position();
        if (b->gameObject().activeSelf() && std::abs(p.x) < 12.f && p.z > -16.f && p.z < 18.f) continue;
        if (!b->gameObject().activeSelf()) b = BulletPool::Instance()->RentalObject(b->gameObject().name);
        Refire(*b);
    }
}

void BattleCrowd::Step() {
    world_->Step(1.f / 60.f);
    KeepShotsFlying();
}

void BattleCrowd::Refire(DefaultBullet& b) {
    b.transform().SetPosition(RandomPointInArena() + Vec3(0, 1, 0));
    const float a = Random::RandomFloat(0.f, 6.2831853f);
    const Vec3 dir{std::sin(a), 0.f, std::cos(a)};
    b.transform().SetRotation(LookRotation(dir));
    b.Init(AllianceType::Enemy, nullptr, 1.f, 10.f, nullptr, 1e9f, 0.f, {});
    b.Fire(dir);
}

}  // namespace qm::bench

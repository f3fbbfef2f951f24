#pragma once
// The battle scene "SampleScene 1" filled with N monsters of the shipped kinds and N/2 shots in
// flight: every actor immortal and the wave director off, so the crowd stays the same size however
// long it runs. Three loads:
//   Plain  N/2 enemy shots with no shooter, flying on until they hit or leave the arena;
//   Whole  the whole fight: the N/2 shots are of every projectile kind, fired as their shooters
//          fire them; the ability runner keeps casting tornado rings and meteor showers, damage
//          zones stay up among the monsters, and a third of the monsters are kept slowed or
//          frozen through the status-effect manager;
//   Waves  the battle as shipped: the director sends its waves and nothing is added.
// Shared by the headless battle benchmark and the window's one, so both measure the same load.
// Owns its world and a temporary save folder.
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Handle.h"

namespace qm {
class World;
}
class Actor;
class DefaultBullet;
class VfxEffect;

namespace qm::bench {

enum class Fight { Plain, Whole, Waves };

class BattleCrowd {
public:
    // Loads the scene at a 540x960 screen, seeds the random source with 1, runs the first frame
    // (the first hero joins) and places the crowd; `ok` says whether the scene loaded.
    BattleCrowd(int monsters, Fight fight);
    ~BattleCrowd();
    BattleCrowd(const BattleCrowd&) = delete;
    BattleCrowd& operator=(const BattleCrowd&) = delete;

    // One frame of 1/60 s, then what keeps the fight the same size.
    void Step();
    // After a warm-up: every key of the effect and bullet pools gets as many spare copies as it
    // has made so far, the way a designer sizes `_poolCount` for a battle this crowded. The
    // content's counts are set for the shipped waves; without this the crowd's next peaks keep
    // making copies mid-fight. (The crowd's monsters are all out already and never die.)
    void SizePoolsForCrowd();

    World& world() { return *world_; }
    bool ok = false;

    struct ShotKind;

private:
    static constexpr int kZonesUp = 8;
    struct Shot {
        DefaultBullet* bullet;
        const ShotKind* kind;
        std::string key;  // kind->key, made once: units keep their shot's name as a string
    };

    void KeepShotsFlying();
    void Refire(Shot& shot);
    void AddShotTemplatesToPool();
    void KeepFightGoing();

    Fight fight_;
    int frame_ = 0;
    std::filesystem::path dataDir_;
    std::unique_ptr<World> world_;
    std::vector<Shot> shots_;
    std::array<Handle<VfxEffect>, kZonesUp> zones_{};
};

}  // namespace qm::bench

#pragma once
// The battle scene "SampleScene 1" filled with N monsters of the shipped kinds and N/2 enemy
// shots in flight: every actor immortal and the wave director off, so the crowd stays the same
// size however long it runs. Or, with `waves`, the battle as shipped: the director sends its
// waves and nothing is added. Shared by the headless battle benchmark and the window's one, so
// both measure the same load. Owns its world and a temporary save folder.
#include <filesystem>
#include <memory>
#include <vector>

namespace qm {
class World;
}
class DefaultBullet;

namespace qm::bench {

class BattleCrowd {
public:
    // Loads the scene at a 540x960 screen, seeds the random source with 1, runs the first frame
    // (the first hero joins) and places the crowd; `ok` says whether the scene loaded.
    explicit BattleCrowd(int monsters, bool waves = false);
    ~BattleCrowd();
    BattleCrowd(const BattleCrowd&) = delete;
    BattleCrowd& operator=(const BattleCrowd&) = delete;

    // A shot that hit (and went back to its pool) or left the arena is fired again from a random
    // point, so N/2 stay in flight. Call after each step.
    void KeepShotsFlying();
    // One frame of 1/60 s and the shots kept flying.
    void Step();

    World& world() { return *world_; }
    bool ok = false;

private:
    void Refire(DefaultBullet& b);

    std::filesystem::path dataDir_;
    std::unique_ptr<World> world_;
    std::vector<DefaultBullet*> shots_;
};

}  // namespace qm::bench

#pragma once
// The battle test world: a fresh world with the spec tables (SpecManager) and a save database
// (DBManager) in a temporary data folder, battle records for every hero, a seeded random source,
// scripted joystick input and frame stepping in fixed 0.02 s frames (one physics step each).
//
// Two ways to a battle: LoadBattleScene() loads the real scene ("SampleScene 1") with its
// content; or build a small scene in code with the Add*/Make* helpers for edge cases.
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/TestWorld.h"

#include "data/ChapterSpec.h"
#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"

class Actor;
class ActorManager;
class ActorPool;
class BulletPool;
class EffectPool;
class InGameManager;
class MNUi;

namespace qm::test {

class BattleFixture : public WorldTest {
protected:
    static constexpr float kFrame = 0.02f;  // one frame, one physics step

    void SetUp() override;
    void TearDown() override;

    // --- the real scene ---
    bool LoadBattleScene(const std::string& name = "SampleScene 1");

    // --- scenes built in code ---
    GameObject& MakeObject(const std::string& name, Vec3 position = Vec3(0.f));
    // Managers as the battle scene holds them. The actor manager's on-start adds the lobby's
    // chosen hero, so add the actor pool (with that hero's template) first, or clear
    // CharacterManager::currentCharacter's hero from the table before stepping.
    ActorManager& AddActorManager(GameObject* spawnPos = nullptr);
    InGameManager& AddInGameManager(std::initializer_list<GameObject*> spawnPoints);
    MNUi& AddHud();
    // Pools of content templates by name, `count` copies each made in advance.
    ActorPool& AddActorPool(std::initializer_list<std::string> templates, int count = 1);
    EffectPool& AddEffectPool(std::initializer_list<std::string> templates, int count = 1);
    BulletPool& AddBulletPool(std::initializer_list<std::string> templates, int count = 1);

    // Replaces the chapter table with these rows (Index set to their position, from 1).
    void SetChapter(std::vector<ChapterSpec> rows);

    // --- input and time ---
    void SetStick(Vec2 axes);  // the joystick "Movement", as a gamepad stick would drive it
    void RunFrames(int frames) { world.RunFrames(frames, kFrame); }
    void RunSeconds(float seconds);
    // Steps until done() holds (checked after each frame) or `seconds` pass; true if done.
    bool RunUntil(const std::function<bool()>& done, float seconds);
    double Now() const;  // scaled seconds since the world began

    std::filesystem::path dataFolder;
};

}  // namespace qm::test

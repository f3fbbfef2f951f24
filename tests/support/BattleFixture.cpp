/*
 * Sets up and clears away the state a battle test runs on, and builds small battle scenes piece by
 * piece. SetUp points the program at a temporary data folder before it touches the tables and the
 * save database, then fills the hero records. The Add helpers create objects in the fixture's
 * world and wire their references by hand, and the time helpers turn seconds into whole frames of
 * kFrame. Hero records, chapter rows and the data folder are static state shared with the code
 * under test, not members of the world.
 */
#include "support/BattleFixture.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>

#include "actors/ActorPool.h"
#include "battle/ActorManager.h"
#include "battle/InGameManager.h"
#include "battle/MNUi.h"
#include "core/EffectPool.h"
#include "projectiles/BulletPool.h"
#include "data/DBManager.h"
#include "data/SpecManager.h"
#include "engine/camera/Camera.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/SceneManager.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/core/Files.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "lobby/CharacterManager.h"

namespace qm::test {

void BattleFixture::SetUp() {
    // mkdtemp writes the folder's final name over the six X's, so it needs a writable buffer of
    // our own.
    std::string pattern = (std::filesystem::temp_directory_path() / "qm-battle-XXXXXX").string();
    dataFolder = ::mkdtemp(pattern.data());
    // Must come before DBManager::Instance() below, or the save database would be looked for
    // outside the temporary folder.
    Files::SetDataFolder(dataFolder);
    Random::Seed(12345);
    // A physics step as long as a frame gives one step per frame.
    world.time().fixedDeltaTime = kFrame;
    SpecManager::Instance();
    DBManager::Instance();
    CharacterManager::BuildCharacterRecords();
    // Every hero unlocked, as if the player had levelled them all in the lobby.
    for (auto& [index, record] : CharacterManager::_hasCharacterDataDic)
        if (record.Level <= 0) record.Level = 1;
    CharacterManager::currentCharacter = 0;
}

void BattleFixture::TearDown() {
    // The records are static and outlive this test's world; without this the next test would start
    // with them.
    CharacterManager::_hasCharacterDataDic.clear();
    CharacterManager::currentCharacter = 0;
    Files::SetDataFolder({});
    std::error_code ec;
    // The error_code form reports a failed removal through ec, so it cannot throw out of the
    // teardown.
    std::filesystem::remove_all(dataFolder, ec);
}

// False either when the load is refused or when no scene is active one frame later, so callers can
// assert on the result before they look for objects.
bool BattleFixture::LoadBattleScene(const std::string& name) {
    if (!SceneManager::LoadScene(name)) return false;
    RunFrames(1);  // the scene goes in place at the end of the frame
    return SceneManager::GetActiveScene() != nullptr;
}

GameObject& BattleFixture::MakeObject(const std::string& name, Vec3 position) {
    GameObject& object = world.CreateObject(name);
    object.transform().SetPosition(position);
    return object;
}

ActorManager& BattleFixture::AddActorManager(GameObject* spawnPos) {
    GameObject& object = world.CreateObject("ActorManager");
    auto& manager = object.AddComponent<ActorManager>();
    manager._playerSpawnPos.Reset(spawnPos);
    return manager;
}

InGameManager& BattleFixture::AddInGameManager(std::initializer_list<GameObject*> spawnPoints) {
    GameObject& object = world.CreateObject("InGameManager");
    auto& director = object.AddComponent<InGameManager>();
    for (GameObject* point : spawnPoints) director._spawnPos.emplace_back(point);
    return director;
}

// The camera stands 15 up and 10 back and looks at the origin, about 56 degrees downwards. The HUD
// gets its camera and bar parent right after it is added, before any frame is stepped.
MNUi& BattleFixture::AddHud() {
    GameObject& cameraObject = world.CreateObject("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform().SetPosition(Vec3(0.f, 15.f, -10.f));
    cameraObject.transform().LookAt(Vec3(0.f));
    auto& camera = cameraObject.AddComponent<Camera>();
    GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& bars = world.CreateObject("HpBars", &canvas);
    auto& hud = world.CreateObject("MNUi").AddComponent<MNUi>();
    hud._camera.Reset(&camera);
    hud._trHpBarParent.Reset(&bars);
    return hud;
}

namespace {
// A pool's on-create builds it from _prefabInfos, so they are filled while its object is inactive.
template <class Pool>
Pool& AddPool(World& world, const char* name, std::initializer_list<std::string> templates, int count) {
    GameObject& object = world.CreateObject(name);
    object.SetActive(false);
    auto& pool = object.AddComponent<Pool>();
    for (const std::string& t : templates) {
        // Content templates load on first use; a template built by the test is used as it is.
        if (!world.templates().Find(t)) ContentLoader::Template(t);
        ObjectInfo info;
        info._prefab.name = t;
        info._poolCount = count;
        pool._prefabInfos.push_back(info);
    }
    // Activating comes last: the pool is built here from the finished list. Two templates with a
    // count of 3 give two entries of 3 each.
    object.SetActive(true);
    return pool;
}
}  // namespace

ActorPool& BattleFixture::AddActorPool(std::initializer_list<std::string> templates, int count) {
    return AddPool<ActorPool>(world, "ActorPool", templates, count);
}

EffectPool& BattleFixture::AddEffectPool(std::initializer_list<std::string> templates, int count) {
    return AddPool<EffectPool>(world, "EffectPool", templates, count);
}

BulletPool& BattleFixture::AddBulletPool(std::initializer_list<std::string> templates, int count) {
    return AddPool<BulletPool>(world, "BulletPool", templates, count);
}

void BattleFixture::SetChapter(std::vector<ChapterSpec> rows) {
    SpecManager::_chapterData = std::move(rows);
    // The map holds pointers into _chapterData, and the assignment above replaced those rows, so
    // the old entries must go before new ones are made. For the same reason the vector must not
    // grow or shrink after this loop.
    SpecManager::_chapterDataDic.clear();
    for (size_t i = 0; i < SpecManager::_chapterData.size(); ++i) {
        ChapterSpec& row = SpecManager::_chapterData[i];
        // Index counts from 1: three rows get 1, 2 and 3, whatever they held before.
        row.Index = static_cast<int>(i) + 1;
        SpecManager::_chapterDataDic[row.Index] = &row;
    }
}

void BattleFixture::SetStick(Vec2 axes) { Input::System().GamepadStick(axes); }

void BattleFixture::RunSeconds(float seconds) {
    // Rounds to the nearest frame, so a quotient that falls just below a whole number loses none:
    // 0.5 s is 25 frames. Less than half a frame, under 0.01 s, steps nothing.
    RunFrames(static_cast<int>(std::lround(seconds / kFrame)));
}

bool BattleFixture::RunUntil(const std::function<bool()>& done, float seconds) {
    // The time limit becomes a frame limit as in RunSeconds: 1 s allows 50 frames.
    return world.RunUntil(done, static_cast<int>(std::lround(seconds / kFrame)), kFrame);
}

double BattleFixture::Now() const { return world.time().time; }

}  // namespace qm::test

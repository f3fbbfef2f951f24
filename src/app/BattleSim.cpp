/*
 * Plays one battle without a window, from a fresh data folder and a seeded random generator to a
 * filled report. Run sets up the world, the data tables and the chosen hero before it loads the
 * scene, then steps frame by frame until the game is over, time runs out or a callback stops it.
 * The report is taken at that point; the run-on afterwards serves only the callback.
 */
#include "app/BattleSim.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/BattleRecorder.h"
#include "battle/ActorManager.h"
#include "battle/InGameManager.h"
#include "battle/Popup_Result.h"
#include "data/DBManager.h"
#include "data/SpecManager.h"
#include "engine/camera/Screen.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Files.h"
#include "engine/core/Random.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "lobby/CharacterManager.h"
#include "units/Cristal.h"

namespace {

// A data folder of the run's own, so the save copy made at start is a fresh packaged one. It is
// thrown away, so it lives in memory where there is a memory folder: on a disk, the save's
// syncs made each battle wait (10 to 20 % of a minute-long battle with 8 workers, measured).
std::filesystem::path ScratchRoot() {
    std::error_code ec;
    const std::filesystem::path shm = "/dev/shm";
    // The folder must be writable as well as present; the error code keeps a failed look from
    // throwing.
    if (std::filesystem::is_directory(shm, ec) && access(shm.c_str(), W_OK) == 0) return shm;
    return std::filesystem::temp_directory_path();
}

// Owns the data folder for one run. Run declares it before the world, so the world is destroyed
// first, while its folder still exists.
class ScratchDataFolder {
public:
    ScratchDataFolder() {
        std::string pattern = (ScratchRoot() / "quillmere-sim-XXXXXX").string();
        // mkdtemp writes the real name over the six X's in place. On failure path_ stays empty and
        // ok() tells Run to give up.
        if (mkdtemp(pattern.data())) path_ = pattern;
        qm::Files::SetDataFolder(path_);
    }
    ~ScratchDataFolder() {
        qm::Files::SetDataFolder({});
        std::error_code ec;
        // The error code keeps a failed removal from throwing out of the destructor.
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    bool ok() const { return !path_.empty(); }

private:
    std::filesystem::path path_;
};

int HeroIndex(const std::string& name) {
    for (const HeroSpec& row : SpecManager::_heroData)
        if (row.Name == name) return row.Index;
    // 0 stands for "no such hero"; Run turns it into an error that lists the names.
    return 0;
}

std::string HeroNames() {
    std::string names;
    for (const HeroSpec& row : SpecManager::_heroData) names += (names.empty() ? "" : ", ") + row.Name;
    return names;
}

std::string Ending(qm::World& world, const ActorManager& manager) {
    const Cristal* crystal = world.FindObjectOfType<Cristal>();
    // A broken crystal decides the result even when heroes still live.
    if (crystal && crystal->IsDead()) return "crystal broken";
    // The party list can hold the crystal too, so it is left out; otherwise an intact crystal
    // would pass for a surviving hero.
    for (const qm::Handle<Actor>& h : manager._player)
        if (const Actor* a = h.Get(); a && a->_unitType != UnitType::Cristal && !a->IsDead()) return "chapter cleared";
    return "party fallen";
}

int LivingHeroes(const ActorManager& manager) {
    int n = 0;
    for (const qm::Handle<Actor>& h : manager._player)
        if (const Actor* a = h.Get(); a && a->_unitType != UnitType::Cristal && !a->IsDead()) ++n;
    return n;
}

}  // namespace

std::vector<std::string> BattleSim::Heroes() {
    if (SpecManager::_heroData.empty()) {
        // The table is static and stays filled after this short-lived world is gone, so the world
        // is only needed the first time.
        qm::World world;
        SpecManager::Instance();
    }
    std::vector<std::string> names;
    for (const HeroSpec& row : SpecManager::_heroData) names.push_back(row.Name);
    return names;
}

std::optional<BattleReport> BattleSim::Run(const SimOptions& options, const WaveLine& onWave, std::string& error) {
    ScratchDataFolder data;
    if (!data.ok()) {
        error = "cannot make a temporary data folder";
        return std::nullopt;
    }
    qm::World world;
    world.SetPhaseTimesMeasured(false);  // nothing here reads them
    world.GetSystem<qm::RenderSystem>().simulateParticles = false;  // no window will draw this battle
    qm::Screen::SetSize(540, 960);  // the phone's portrait frame: HP bars are placed on it
    // Seeded before the tables and the scene load, so random draws made while loading follow the
    // seed as well.
    qm::Random::Seed(options.seed);
    SpecManager::Instance();
    DBManager::Instance();
    // Needs the hero table, so it comes after SpecManager::Instance().
    const int heroIndex = HeroIndex(options.hero);
    if (heroIndex == 0) {
        error = "unknown hero '" + options.hero + "' (heroes: " + HeroNames() + ")";
        return std::nullopt;
    }
    CharacterManager::BuildCharacterRecords();
    CharacterManager::currentCharacter = heroIndex;
    if (options.beforeBattle) options.beforeBattle();
    if (!qm::SceneManager::LoadScene("SampleScene 1")) {
        error = "the scene 'SampleScene 1' did not load (see the log above)";
        return std::nullopt;
    }
    BattleRecorder& recorder = world.CreateObject("BattleRecorder").AddComponent<BattleRecorder>();
    recorder.pickCards = options.pickCards;
    if (options.autopilot) {
        world.CreateObject("Autopilot").AddComponent<Autopilot>().cards = options.cards;
        // The pilot picks the cards itself; with both at work the recorder could take the first
        // card before the pilot chose.
        recorder.pickCards = false;
    }

    int lastWave = 1;
    bool timedOut = false;
    bool stopped = false;
    while (!recorder.gameOver) {
        // Tested before the step, so the last frame may carry the time slightly past the limit.
        if (world.time().time >= options.timeLimit) {
            timedOut = true;
            break;
        }
        world.Step(options.frameDelta);
        // Before afterFrame, so the callback is told of a game over in the very frame it happened.
        recorder.Watch();
        if (options.afterFrame && !options.afterFrame(recorder.gameOver)) {
            stopped = true;
            break;
        }
        const InGameManager* director = InGameManager::Instance();
        const ActorManager* manager = ActorManager::Instance();
        if (!director || !manager) {
            error = "the battle scene lost its managers";
            return std::nullopt;
        }
        // When the director moves from wave 3 to 4, the line is about wave 3, which is still in
        // lastWave.
        if (director->_currentWave != lastWave && onWave) {
            const Cristal* crystal = world.FindObjectOfType<Cristal>();
            char line[256];
            std::snprintf(line, sizeof line, "wave %d: spawned out at %.1f s; kills %d, monsters left %zu, heroes %d, crystal %.0f/%.0f",
                          lastWave, world.time().time, recorder.kills, manager->_monster.size(), LivingHeroes(*manager),
                          crystal ? crystal->_hp : 0.f, crystal ? crystal->_hpMax : 0.f);
            onWave(line);
        }
        lastWave = director->_currentWave;
    }
    if (options.afterBattle) options.afterBattle();

    const InGameManager& director = *InGameManager::Instance();
    BattleReport report;
    report.seed = options.seed;
    report.hero = options.hero;
    // The director counts the wave that would come next.
    report.waves_reached = director._currentWave - 1;
    report.result = timedOut ? "time limit" : Ending(world, *ActorManager::Instance());
    report.game_seconds = world.time().time;
    report.kills = recorder.kills;
    report.keys = director._keyCount;
    report.jewels = director._jewelCount;
    const CharacterSpec* first = CharacterManager::GetCharacterSpec(1);
    // Without a first character row the gold factor falls back to 1.
    report.gold = Popup_Result::PaidGold(report.waves_reached, first ? first->Gold : 1.f);
    const Cristal* crystal = world.FindObjectOfType<Cristal>();
    report.crystal_hp = crystal && !crystal->IsDead() ? crystal->_hp : 0.f;
    report.damage = recorder.damage;
    // The report is already filled, so kills and pickups from here on do not change it. Runs ended
    // by the time limit or by the callback get no run-on.
    for (int i = 0; recorder.gameOver && !stopped && i < options.runOnFrames; ++i) {
        world.Step(options.frameDelta);
        recorder.Watch();
        if (options.afterFrame && !options.afterFrame(true)) break;
    }
    return report;
}

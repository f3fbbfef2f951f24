#include <gtest/gtest.h>

#include <algorithm>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "battle/Popup_Result.h"
#include "data/DataTestSupport.h"
#include "data/SaveFile.h"
#include "data/SaveSchema.h"
#include "data/SqliteConnection.h"
#include "data/SqliteStatement.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Files.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UiDriver.h"
#include "lobby/CharacterManager.h"
#include "lobby/ShopManager.h"
#include "lobby/TalentGroup.h"
#include "data/DBManager.h"

namespace qm {
namespace {
namespace fs = std::filesystem;

// Every value of the save, table by table, read the way the game's next start reads the file
// (read-write, so a journal left by a kill is rolled back first). Empty when it cannot be read.
std::string Snapshot(const fs::path& file, std::string* integrity = nullptr) {
    try {
        SqliteConnection connection(file.string());
        if (integrity) {
            SqliteStatement check(connection, "PRAGMA integrity_check");
            *integrity = check.Step() ? check.Text(0) : "";
        }
        std::string out;
        for (const SaveSchema::Table& t : SaveSchema::Tables()) {
            std::string columns;
            for (const SaveSchema::Column& c : t.columns) columns += (columns.empty() ? "" : ", ") + std::string(c.name);
            SqliteStatement row(connection, "SELECT json_array(" + columns + ") FROM " + std::string(t.name));
            out += std::string(t.name) + "=";
            while (row.Step()) out += row.Text(0);
            out += ";";
        }
        return out;
    } catch (const std::exception& e) {
        if (integrity) *integrity = e.what();
        return "";
    }
}

void Say(int fd, const std::string& line) {
    const std::string text = line + "\n";
    if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) ::_exit(3);
}

constexpr int kActions = 11;
const char* const kActionNames[kActions] = {"gold pack 1", "gold pack 2", "key pack 1", "key pack 2", "advertisement",
                                            "key chest",   "jewel chest", "hero choice", "level-up",  "talent upgrade",
                                            "battle reward"};

// Draws fixed by the action's number, so the same action on the same file does the same thing
// in the replay below.
std::function<int(int, int)> Draws(int64_t action) {
    auto calls = std::make_shared<uint64_t>(0);
    return [action, calls](int min, int max) {
        std::mt19937_64 mix(static_cast<uint64_t>(action) * 1000003u + (*calls)++);
        return min + static_cast<int>(mix() % static_cast<uint64_t>(max - min));
    };
}

// Player action number `action`, through the lobby's own buttons and the battle's result
// popup, each in the save transaction the game gives it; then the frames the lobby needs
// before the same button takes a press again.
void PlayerAction(World& world, int64_t action) {
    ShopManager& shop = *ShopManager::main;
    shop.randomInt = Draws(action);
    const float frame = world.time().maximumDeltaTime;
    switch (action % kActions) {
        case 0: shop.Payment_Gold_1(); break;
        case 1: shop.Payment_Gold_2(); break;
        case 2: shop.Payment_Key_1(); break;
        case 3: shop.Payment_Key_2(); break;
        case 4: shop.Payment_Ads(); break;
        case 5: shop.Open_Chest_1(); break;
        case 6: shop.Open_Chest_2(); break;
        case 7:
        case 8:
            // The hero is picked within the action, so its replay in a fresh lobby picks it too.
            UiDriver(world).ClickButton("TabHero");
            UiDriver(world).ClickButton(action % 2 ? "character_2" : "character_3");
            if (action % kActions == 7) UiDriver(world).ClickButton("BtnSelect");
            else CharacterManager::main->DoUpgrade();
            break;
        case 9: {
            UiDriver(world).ClickButton("TabTalent");
            world.RunFrames(1, frame);
            TalentGroup* talents = world.FindObjectOfType<TalentGroup>();
            if (!talents) ::_exit(7);
            talents->randomInt = Draws(action);
            talents->UpgradeBtn();
            world.RunUntil([talents] { return !talents->Drawing(); }, 1000, frame);
            break;
        }
        case 10: {
            // The battle's records come from the save, as when the lobby starts a battle.
            CharacterManager::BuildCharacterRecords();
            GameObject& object = world.CreateObject("Popup");
            object.AddComponent<Popup_Result>().Init(11 + static_cast<int>(action % 7));
            world.DestroyImmediate(&object);
            break;
        }
    }
    world.RunUntil([&shop] { return !shop.doOpen; }, 1000, frame);
    shop.CloseReward();
    world.RunFrames(4, frame);  // a pack's celebration lasts a second
}

// A lobby on the save of `folder`; `thenRun` runs on it in this process.
template <class F>
void InLobby(const fs::path& folder, F&& thenRun) {
    Files::SetDataFolder(folder);
    World world;
    if (!SceneManager::LoadScene("Lobby")) ::_exit(4);
    world.RunFrames(5);
    if (!ShopManager::main || !CharacterManager::main || !DBManager::main || !DBManager::main->SaveProblem().empty())
        ::_exit(5);
    thenRun(world);
}

// The worker: "R <snapshot>" once the lobby is up; then per action "I <n>" before it and
// "D <n> <snapshot>" once it returned. Before each action the file is copied to before.db for
// the replay (renamed into place, so the copy is whole).
[[noreturn]] void Worker(const fs::path& folder, int fd, int64_t first) {
    InLobby(folder, [&](World& world) {
        const fs::path file = folder / "Quillmere.db";
        Say(fd, "R " + Snapshot(file));
        for (int64_t n = first;; ++n) {
            fs::copy_file(file, folder / "before.tmp", fs::copy_options::overwrite_existing);
            fs::rename(folder / "before.tmp", folder / "before.db");
            Say(fd, "I " + std::to_string(n));
            PlayerAction(world, n);
            Say(fd, "D " + std::to_string(n) + " " + Snapshot(file));
        }
    });
    ::_exit(6);
}

// What action `n` makes of the file `before`, run to its end in a child of its own.
std::string Replay(const fs::path& before, int64_t n) {
    test::TempFolder scratch;
    fs::copy_file(before, scratch.path() / "Quillmere.db");
    int pipe[2];
    if (::pipe(pipe) != 0) return "";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        InLobby(scratch.path(), [&](World& world) {
            PlayerAction(world, n);
            Say(pipe[1], Snapshot(scratch.path() / "Quillmere.db"));
        });
        ::_exit(0);
    }
    ::close(pipe[1]);
    std::string out;
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<size_t>(got));
    ::close(pipe[0]);
    ::waitpid(child, nullptr, 0);
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

// The kills fall within this long after the lobby is up: long enough for the slowest action
// (the talent roulette's frames) to finish now and then. A slower build (sanitizers, a loaded CI
// machine) gets a wider window: the test doubles it after five kills in a row saw no action finish.
unsigned KillWindowMicroseconds() {
    const char* ms = std::getenv("QM_SAVE_KILL_MS");
    return 1000u * static_cast<unsigned>(ms && std::atoi(ms) > 0 ? std::atoi(ms) : 40);
}

int KillsWanted() {
    const char* n = std::getenv("QM_SAVE_KILLS");
    return n && std::atoi(n) > 0 ? std::atoi(n) : 200;
}

// A worker runs the player's actions on one save over and over and is killed at random
// moments. After every kill the file must be sound and hold exactly the actions the worker
// finished, or those and the one it was killed in, whole (then replayed to check).
TEST(InterruptedSaveTest, KilledAtRandomTheSaveHoldsWholeActionsOnly) {
    test::TempFolder data;
    const fs::path file = data.path() / "Quillmere.db";
    fs::copy_file(SaveFile::PackagedCopy(), file);
    // Rich enough that no action is refused for want of gold, keys, jewels or pieces.
    test::MakeDatabase(file, "UPDATE currency SET currency_gold = 1500000000, currency_jewel = 200000, currency_key = 200000;"
                             "UPDATE character SET character_2 = 1, character_3 = 1;"
                             "UPDATE character_piece SET character_2 = 1000000, character_3 = 1000000;");
    const int kills = KillsWanted();
    std::mt19937 random(2026);
    int64_t next = 0;
    int tried = 0, integrityFailures = 0, partial = 0, inTransaction = 0, finishedUnlogged = 0, completed = 0;
    std::vector<int> byAction(kActions, 0);
    unsigned window = KillWindowMicroseconds();
    constexpr unsigned kWidestWindow = 2'000'000;
    constexpr int kEmptyKillsBeforeWidening = 5;
    int emptyKills = 0;
    for (int kill = 0; kill < kills; ++kill) {
        const int completedBefore = completed;
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipe[0]);
            Worker(data.path(), pipe[1], next);
        }
        ::close(pipe[1]);
        // Wait for the lobby, then kill somewhere in the next few actions.
        std::string log;
        char c;
        while (::read(pipe[0], &c, 1) == 1 && c != '\n') log += c;
        ASSERT_TRUE(log.starts_with("R ")) << "the worker did not start: " << log;
        ::usleep(std::uniform_int_distribution<unsigned>(0, window)(random));
        ::kill(child, SIGKILL);
        ++tried;
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the worker ended by itself, status " << status;
        log += "\n";
        char buffer[4096];
        for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;) log.append(buffer, static_cast<size_t>(got));
        ::close(pipe[0]);

        // The last whole state the worker saw, and the action it was in, if any.
        std::istringstream lines(log);
        std::string line, last, intent;
        while (std::getline(lines, line)) {
            if (line.starts_with("R ")) last = line.substr(2);
            else if (line.starts_with("I ")) intent = line.substr(2);
            else if (line.starts_with("D ")) {
                const size_t space = line.find(' ', 2);
                if (space == std::string::npos) continue;  // cut off by the kill
                if (line.substr(2, space - 2) != intent) ADD_FAILURE() << "done without intent: " << line;
                last = line.substr(space + 1);
                ++byAction[std::stoll(intent) % kActions];
                ++completed;
                next = std::stoll(intent) + 1;
                intent.clear();
            }
        }
        emptyKills = completed == completedBefore ? emptyKills + 1 : 0;
        if (emptyKills == kEmptyKillsBeforeWidening) {
            window = std::min(window * 2, kWidestWindow);
            emptyKills = 0;
        }
        {
            std::ifstream journal(data.path() / "Quillmere.db-journal", std::ios::binary);
            if (journal && journal.peek() != 0 && journal.peek() != EOF) ++inTransaction;
        }
        std::string integrity;
        const std::string now = Snapshot(file, &integrity);
        if (integrity != "ok") {
            ++integrityFailures;
            ADD_FAILURE() << "kill " << kill << ": integrity check: " << integrity;
            break;
        }
        if (now == last) continue;
        // Changed past what the worker saw: the action it was killed in must have gone in whole.
        if (intent.empty() || Replay(data.path() / "before.db", std::stoll(intent)) != now) {
            ++partial;
            ADD_FAILURE() << "kill " << kill << " in " << (intent.empty() ? "no action" : kActionNames[std::stoll(intent) % kActions])
                          << " left a state that is no whole action:\n  was " << last << "\n  now " << now;
            break;
        }
        ++finishedUnlogged;
        next = std::stoll(intent) + 1;
    }
    std::printf("kills: %d, integrity failures: %d, partial actions: %d; %d kills fell inside a write (journal hot), "
                "%d after a commit it had not yet reported (replayed and matched); %d actions completed:\n",
                tried, integrityFailures, partial, inTransaction, finishedUnlogged, completed);
    for (int k = 0; k < kActions; ++k) std::printf("  %5d  %s\n", byAction[k], kActionNames[k]);
    for (int k = 0; k < kActions; ++k) EXPECT_GT(byAction[k], 0) << kActionNames[k] << " never completed";
}

}  // namespace
}  // namespace qm

/*
 * Starts the game on many damaged copies of a save and checks that it keeps running, names the
 * problem and leaves the file's bytes alone. Damages builds the list of cases from one good file,
 * and Start writes one case to disk, loads the lobby, presses its buttons, plays on to the
 * battle's result popup and returns the problem reported. The managers and the last notice are
 * static, so Start has to clear them before it loads the lobby. A last test runs the same path on
 * a sound save and expects the file to change.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "battle/MNUi.h"
#include "battle/Popup_Result.h"
#include "data/DBManager.h"
#include "data/DataTestSupport.h"
#include "data/SaveFile.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Files.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "lobby/CharacterManager.h"
#include "lobby/LobbyNotice.h"
#include "lobby/ShopManager.h"
#include "lobby/TalentGroup.h"
#include "support/TestWorld.h"

namespace qm {
namespace {
namespace fs = std::filesystem;

// One way to spoil the save: a label for the failure trace and a function that writes the spoiled
// file. An empty `problem` still demands a report but accepts any wording, because every string
// contains the empty one; only nullptr lets the game stay silent.
struct Damage {
    std::string what;
    std::function<void(const fs::path&)> make;
    const char* problem;  // part of what the game must say; nullptr: the damage may go unnoticed
};

// The generator is seeded by the caller, so a case has the same bytes in every run and a failure
// can be repeated.
std::string RandomBytes(size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(n, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

// The player's file with `sql` run on it, outside the game's code.
std::function<void(const fs::path&)> Edited(const std::string& good, const std::string& sql) {
    // Both strings are captured by value: the function runs after Damages has returned, when the
    // temporary made from the SQL literal is long gone.
    return [good, sql](const fs::path& file) {
        test::WriteFile(file, good);
        test::MakeDatabase(file, sql);
    };
}

std::function<void(const fs::path&)> Bytes(const std::string& bytes) {
    return [bytes](const fs::path& file) { test::WriteFile(file, bytes); };
}

// `good` must be longer than 200 bytes, or the unsigned subtractions below would wrap around; the
// caller asserts more than 4096.
std::vector<Damage> Damages(const std::string& good) {
    std::vector<Damage> out;
    // Cut short: in the header, at page edges and all along the file.
    std::vector<size_t> lengths = {1, 15, 16, 50, 99, 100, 101, 511, 512, 1023, 1024, 4095, 4096, 4097};
    // Cuts at 1/32 to 31/32 of the file; a file of 65536 bytes would be cut at 2048, 4096 and so
    // on up to 63488. A length that is also in the fixed list is simply tried twice.
    for (size_t k = 1; k < 32; ++k) lengths.push_back(good.size() * k / 32);
    lengths.push_back(good.size() - 1);
    // A length at or beyond the file's size would leave it whole, and a whole file reports no
    // problem, so such lengths are dropped.
    for (size_t n : lengths)
        if (n < good.size()) out.push_back({"cut to " + std::to_string(n) + " bytes", Bytes(good.substr(0, n)), ""});
    for (unsigned seed = 1; seed <= 6; ++seed) {
        const size_t n = seed * 3000;
        out.push_back({"random " + std::to_string(n) + " bytes", Bytes(RandomBytes(n, seed)), "file is not a database"});
    }
    // A real header with random pages after it.
    out.push_back({"header then random pages", Bytes(good.substr(0, 100) + RandomBytes(good.size() - 100, 7)), ""});
    // Runs of random bytes over the pages (not the header): noticed or harmless, never written to.
    for (size_t k = 1; k < 16; ++k) {
        std::string bytes = good;
        // Spreads 15 starting points from just after the 100-byte header towards the end. With
        // 16384 bytes, k = 1 gives 1111 and k = 15 gives 15272, so the 64 bytes end at 15336,
        // still inside the file.
        const size_t at = 100 + (good.size() - 200) * k / 16;
        const std::string noise = RandomBytes(64, 100 + static_cast<unsigned>(k));
        // The run replaces as many bytes as it inserts, so the file keeps its length and only its
        // content is wrong.
        bytes.replace(at, noise.size(), noise);
        out.push_back({"64 random bytes at " + std::to_string(at), Bytes(bytes), nullptr});
    }
    // Each entry pairs the SQL that spoils the save with the words the report must contain. SQLite
    // lets a column hold a value of another type, which is why text, fractions and blobs can get
    // into number columns. The two range cases lie outside a signed 32-bit integer: 4294967296 is
    // 2^32, and -2147483649 is one below the minimum.
    const std::pair<const char*, const char*> edits[][1] = {
        {{"DROP TABLE talent", "table talent is missing"}},
        {{"DROP TABLE currency", "table currency is missing"}},
        {{"ALTER TABLE currency DROP COLUMN currency_key", "table currency lacks column currency_key"}},
        {{"ALTER TABLE character_select RENAME COLUMN current_character TO chosen",
          "table character_select lacks column current_character"}},
        {{"UPDATE currency SET currency_gold = 'lots'", "column currency_gold holds a non-integer value"}},
        {{"UPDATE talent SET tal_hp = 1.5", "column tal_hp holds a non-integer value"}},
        {{"UPDATE character SET character_1 = x'00ff'", "column character_1 holds a non-integer value"}},
        {{"UPDATE character_select SET current_character = x'6368'", "column current_character holds a non-text value"}},
        {{"UPDATE character_select SET current_character = 3", "current_character \"3\" names no hero column"}},
        // The packaged tables refuse nulls; a file made elsewhere need not.
        {{"CREATE TABLE c AS SELECT currency_gold, NULL AS currency_jewel, currency_key FROM currency;"
          "DROP TABLE currency; ALTER TABLE c RENAME TO currency",
          "column currency_jewel holds a null"}},
        {{"CREATE TABLE c AS SELECT NULL AS current_character; DROP TABLE character_select;"
          "ALTER TABLE c RENAME TO character_select",
          "column current_character holds a null"}},
        {{"UPDATE character_select SET current_character = 'character_9'", "names no hero column"}},
        {{"DELETE FROM shop", "table shop holds 0 rows instead of one"}},
        {{"INSERT INTO purchase SELECT * FROM purchase", "table purchase holds 2 rows instead of one"}},
        {{"UPDATE currency SET currency_gold = 4294967296", "column currency_gold holds a number beyond 32 bits"}},
        {{"UPDATE currency SET currency_key = -2147483649", "column currency_key holds a number beyond 32 bits"}},
        {{"PRAGMA user_version = 1", "comes from a newer version of the game (format 1"}},
    };
    // Each row is an array of one pair, so the binding unpacks that single element.
    for (const auto& [edit] : edits) out.push_back({edit.first, Edited(good, edit.first), edit.second});
    return out;
}

// The Lobby and the battle, started against each damaged file in a fresh world.
class CorruptSaveTest : public test::WorldTest {
protected:
    test::TempFolder data;
    fs::path file;
    void SetUp() override {
        // From here on the game looks for its save in the temporary folder; TearDown undoes this.
        Files::SetDataFolder(data.path());
        file = data.path() / "Quillmere.db";
    }
    void TearDown() override {
        Files::SetDataFolder({});
        // These are static and outlive the test's worlds, so a later test would otherwise start
        // with this one's heroes.
        CharacterManager::_hasCharacterDataDic.clear();
        CharacterManager::currentCharacter = 0;
    }
    static void Frames(World& w, int n) {
        for (int i = 0; i < n; ++i) w.Step(1.f / 60.f);
    }

    // What the game said about the file at start ("" when it took it as sound).
    std::string Start(const Damage& damage) {
        // Empties the folder first, since a journal left by the previous case could be applied by
        // SQLite to the new file.
        for (const auto& item : fs::directory_iterator(data.path())) fs::remove_all(item.path());
        damage.make(file);
        // Read after the damage is done: the file has to stay as the player left it, damaged bytes
        // included.
        const std::string before = test::ReadFile(file);
        // Without these resets a lobby that failed to set up its managers could go unnoticed
        // behind those of the previous case.
        DBManager::main.Reset();
        ShopManager::main.Reset();
        CharacterManager::main.Reset();
        // An old notice must not satisfy the check below.
        LobbyNotice::lastMessage.clear();
        World fresh;
        EXPECT_TRUE(SceneManager::LoadScene("Lobby"));
        Frames(fresh, 10);
        if (!DBManager::main) {
            ADD_FAILURE() << "no save database in the lobby";
            return "";
        }
        // Taken before any button is pressed, so it is the verdict reached at start.
        const std::string problem = DBManager::main->SaveProblem();
        const std::string notice = LobbyNotice::lastMessage;
        if (!problem.empty()) {
            EXPECT_NE(notice.find("Your save file cannot be used (" + problem + "). It was left untouched"), std::string::npos)
                << notice;
        }
        // Every player action the lobby has, pressed as the player would.
        if (ShopManager* shop = ShopManager::main.Get()) {
            shop->Payment_Gold_1();
            shop->ClosePurchase();
            shop->Payment_Key_2();
            shop->ClosePurchase();
            shop->Payment_Ads();
            shop->Open_Chest_1();
            shop->Open_Chest_2();
        } else {
            ADD_FAILURE() << "the lobby has no shop";
        }
        if (CharacterManager* roster = CharacterManager::main.Get()) roster->DoUpgrade();
        if (TalentGroup* talents = fresh.FindObjectOfType<TalentGroup>()) talents->UpgradeBtn();
        // Half a second of frames, so that work begun by the presses can still reach the file
        // before the battle loads.
        Frames(fresh, 30);
        // The battle, to its result popup, which pays the rewards.
        EXPECT_TRUE(SceneManager::LoadScene("SampleScene 1"));
        Frames(fresh, 5);
        MNUi* hud = MNUi::Instance();
        // A missing hud, result object or component all end as a null popup, which is reported as
        // a failure below instead of crashing the run.
        Popup_Result* popup = hud && hud->_uiResult ? hud->_uiResult->GetComponent<Popup_Result>() : nullptr;
        if (popup) {
            popup->Init(11);
            if (!problem.empty()) {
                EXPECT_FALSE(popup->IsPaid());
            }
        } else {
            ADD_FAILURE() << "the battle has no result popup";
        }
        Frames(fresh, 30);
        if (!problem.empty()) {
            // Compares the whole file byte for byte while the world is still alive, after both the
            // lobby and the battle had their chance to write.
            EXPECT_EQ(test::ReadFile(file), before) << "the player's file was changed";
        }
        return problem;
    }
};

TEST_F(CorruptSaveTest, TheGameStartsSaysWhatIsWrongAndKeepsTheFile) {
    test::WriteFile(file, test::ReadFile(SaveFile::PackagedCopy()));
    test::MakeDatabase(file, "UPDATE currency SET currency_gold = 123456, currency_key = 42");
    const std::string good = test::ReadFile(file);
    // The cuts and offsets in Damages rely on this size, so the test stops here if it does not
    // hold.
    ASSERT_GT(good.size(), 4096u);
    std::map<std::string, int> outcomes;
    int tried = 0;
    for (const Damage& damage : Damages(good)) {
        // Adds the case's label to any failure inside Start, which has no other way to tell the
        // cases apart.
        SCOPED_TRACE(damage.what);
        const std::string problem = Start(damage);
        ++tried;
        if (damage.problem) {
            EXPECT_FALSE(problem.empty()) << "taken as a sound save";
            EXPECT_NE(problem.find(damage.problem), std::string::npos) << problem;
        } else if (problem.empty()) {
            // Unnoticed damage is only acceptable where SQLite finds none either.
            EXPECT_EQ(test::QueryText(file, "PRAGMA integrity_check"), "ok");
        }
        // The message without the path, cut short, to count kinds.
        std::string kind = problem.empty() ? "taken as sound (integrity check ok)" : problem;
        // Keeps what follows the last ".db: ", which is five characters long:
        // "/tmp/x/Quillmere.db: table talent is missing" becomes "table talent is missing". Cases
        // with the same remaining text share one count.
        if (const size_t colon = kind.rfind(".db: "); colon != std::string::npos) kind = kind.substr(colon + 5);
        if (kind.size() > 90) kind = kind.substr(0, 90) + "...";
        ++outcomes[kind];
    }
    std::printf("corrupt saves tried: %d\n", tried);
    for (const auto& [kind, count] : outcomes) std::printf("  %3d  %s\n", count, kind.c_str());
}

// The same file in good health is taken, and the actions do change it: the suite above would
// notice a lobby that refuses everything.
TEST_F(CorruptSaveTest, ASoundSaveIsTakenAndWritten) {
    const std::string good = test::ReadFile(SaveFile::PackagedCopy());
    // Start uses only the `make` part, so the nullptr plays no role here; the expectations follow
    // below.
    const std::string problem = Start({"sound", Bytes(good), nullptr});
    EXPECT_EQ(problem, "");
    EXPECT_NE(test::ReadFile(file), good);
}

}  // namespace
}  // namespace qm

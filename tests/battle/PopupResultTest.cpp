/*
 * Plays the end-of-battle payout against a real save file and checks both what the popup shows and
 * what the save ends up holding. Init takes the current wave, counts one wave fewer as reached,
 * and turns that count plus the director's keys and jewels into currency. The tests read the
 * balances before and after and compare the difference, so they don't depend on the starting
 * amounts. The failure tests also compare the raw bytes of the file, since a payment has to be
 * written whole or not at all.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "battle/InGameManager.h"
#include "battle/MNUi.h"
#include "battle/Popup_Result.h"
#include "data/DBManager.h"
#include "data/SaveFile.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "lobby/CharacterManager.h"
#include "support/BattleFixture.h"

namespace qm {
namespace {

// The result popup of the real scene against the fixture's save file (a temporary data folder).
class PopupResultTest : public test::BattleFixture {
protected:
    // The scene has to be loaded first, because the director and the HUD that holds the popup come
    // from it.
    void SetUp() override {
        BattleFixture::SetUp();
        ASSERT_TRUE(LoadBattleScene());
        director = InGameManager::Instance();
        popup = MNUi::Instance()->_uiResult->GetComponent<Popup_Result>();
        ASSERT_TRUE(director && popup);
        save = SaveFile::WorkingCopy();
        ASSERT_TRUE(std::filesystem::exists(save));
    }
    int Currency(const char* column) { return DBManager::main->DataBaseIntRead(SaveQuery::Select("currency", column)); }
    // Binary mode reads the bytes untranslated, and the file is opened afresh on each call, so two
    // results differ as soon as one byte on disk does.
    std::string Bytes() const {
        std::ifstream in(save, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool LineShown(size_t i) const { return popup->_goReward[i]->activeSelf(); }

    InGameManager* director = nullptr;
    Popup_Result* popup = nullptr;
    std::filesystem::path save;
};

TEST_F(PopupResultTest, GoldByWavesReached) {
    // A wave adds 100 up to wave 9, 200 from 11 to 19 and 300 from 21 to 29, while waves 10, 20
    // and 30 add 1000, 2000 and 3000. So 9 waves give 900, 10 give 1900 and 11 give 2100. Zero or
    // a negative count gives nothing.
    const std::pair<int, int> table[] = {{-3, 0}, {0, 0},     {1, 100},    {5, 500},    {9, 900},    {10, 1900}, {11, 2100},
                                         {19, 3700}, {20, 5700}, {21, 6000}, {29, 8400}, {30, 11400}, {40, 19000}, {50, 28500}};
    for (const auto& [waves, gold] : table) EXPECT_EQ(Popup_Result::GetGold(waves), gold) << waves << " waves";
}

TEST_F(PopupResultTest, TheGoldTalentScalesInSinglePrecisionShownRoundedPaidTruncated) {
    struct Case {
        float multiplier;
        const char* shown;
        int paid;
    };
    // 1.05f lies just below 1.05, so 1900 times it is about 1994.9999: shown as 1995 but paid as
    // 1994. 1.1f lies just above 1.1 and its product comes to 2090 either way.
    for (const Case& c : {Case{1.f, "1900", 1900}, Case{1.05f, "1995", 1994}, Case{1.1f, "2090", 2090}}) {
        SCOPED_TRACE(c.multiplier);
        CharacterManager::_hasCharacterDataDic[1].Gold = c.multiplier;
        auto& object = world.CreateObject("Popup");  // one popup per battle: a new one per case
        auto& p = object.AddComponent<Popup_Result>();
        // The new popup writes into the scene popup's labels, which is why the checks below read
        // popup and not p.
        p._gold = popup->_gold;
        p._txtWave = popup->_txtWave;
        const int before = Currency("currency_gold");
        p.Init(11);
        EXPECT_EQ(popup->_gold->text, c.shown);
        EXPECT_EQ(Currency("currency_gold") - before, c.paid);
        EXPECT_EQ(popup->_txtWave->text, "FINAL WAVE : <color=#ff0000>10</color>");
    }
}

TEST_F(PopupResultTest, LostInTheFirstWavePaysNoGoldButThePickedUpKeysAndJewels) {
    director->_keyCount = 0;
    director->_jewelCount = 3;
    const int gold = Currency("currency_gold"), keys = Currency("currency_key"), jewels = Currency("currency_jewel");
    // Wave 1 was still being fought, so zero waves count as reached. The other two lines stay up
    // although the gold is 0.
    popup->Init(1);
    EXPECT_EQ(popup->_txtWave->text, "FINAL WAVE : <color=#ff0000>0</color>");
    EXPECT_EQ(popup->_gold->text, "0");
    EXPECT_FALSE(LineShown(0)) << "no key picked up: the key line is hidden";
    EXPECT_TRUE(LineShown(1));
    EXPECT_TRUE(LineShown(2));
    EXPECT_EQ(popup->_jewel->text, "3");
    EXPECT_EQ(Currency("currency_gold"), gold);
    EXPECT_EQ(Currency("currency_key"), keys);
    EXPECT_EQ(Currency("currency_jewel"), jewels + 3);
    EXPECT_TRUE(popup->IsPaid());
    EXPECT_EQ(popup->_txtError->text, "");
}

TEST_F(PopupResultTest, OpenedAgainItPaysNothingMore) {
    director->_keyCount = 2;
    director->_jewelCount = 1;
    const int gold = Currency("currency_gold"), keys = Currency("currency_key"), jewels = Currency("currency_jewel");
    // Wave 6 means five waves reached, worth 500 gold; a second payment would show as 1000 gold, 4
    // keys and 2 jewels.
    popup->Init(6);
    popup->Init(6);
    EXPECT_EQ(Currency("currency_gold"), gold + 500);
    EXPECT_EQ(Currency("currency_key"), keys + 2);
    EXPECT_EQ(Currency("currency_jewel"), jewels + 1);
}

// The jewel step fails after gold and keys were written: the whole payment is undone and the
// file is byte for byte as it was.
TEST_F(PopupResultTest, AFailureHalfwayLeavesTheSaveFileUnchanged) {
    DBManager::main->DataBaseQuery(SaveQuery::Set("currency", "currency_jewel", INT32_MAX));
    director->_keyCount = 4;
    director->_jewelCount = 1;  // INT32_MAX + 1 leaves the 32-bit range
    // Taken after the jewel balance was raised, as that write changes the file too.
    const std::string before = Bytes();
    const int gold = Currency("currency_gold"), keys = Currency("currency_key");
    LogCapture log;
    popup->Init(11);
    EXPECT_FALSE(popup->IsPaid());
    EXPECT_EQ(Currency("currency_gold"), gold);
    EXPECT_EQ(Currency("currency_key"), keys);
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(popup->_txtError->text, Popup_Result::kSaveFailedText);
    EXPECT_TRUE(log.ContainsSubstring("rewards were not saved")) << "the log says why";
    EXPECT_TRUE(log.ContainsSubstring("32-bit range"));
    popup->Init(11);
    EXPECT_EQ(Currency("currency_gold"), gold) << "a second opening does not try again";
}

TEST_F(PopupResultTest, AMissingOrCorruptSaveShowsAMessageAndIsNeverWritten) {
    for (const char* kind : {"missing", "corrupt"}) {
        SCOPED_TRACE(kind);
        auto& object = world.CreateObject(std::string("Popup ") + kind);
        auto& p = object.AddComponent<Popup_Result>();
        p._txtError = popup->_txtError;
        // Cleared in each round, or the message left by the missing file would pass for that of
        // the corrupt one.
        popup->_txtError->text.clear();
        std::filesystem::remove(save);
        // The corrupt file exists but holds only the letter x, so finding a file is not enough for
        // Init to succeed.
        if (std::string(kind) == "corrupt") std::ofstream(save, std::ios::binary) << std::string(4096, 'x');
        const std::string before = std::filesystem::exists(save) ? Bytes() : "";
        LogCapture log;
        p.Init(11);
        EXPECT_FALSE(p.IsPaid());
        EXPECT_EQ(popup->_txtError->text, Popup_Result::kSaveFailedText);
        EXPECT_TRUE(log.ContainsSubstring("rewards were not saved"));
        // The missing file must stay missing and the corrupt one must still be there, neither
        // created nor removed by the failed payment.
        EXPECT_EQ(std::filesystem::exists(save), std::string(kind) == "corrupt") << "no save file is made up";
        if (std::filesystem::exists(save)) {
            EXPECT_EQ(Bytes(), before);
        }
    }
}

TEST_F(PopupResultTest, AReadOnlySaveShowsAMessageAndIsNotWritten) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes read-only files: run as a user to check this";
    const std::string before = Bytes();
    std::filesystem::permissions(save, std::filesystem::perms::owner_read);
    LogCapture log;
    popup->Init(11);
    // Write permission is given back before the checks, so the file does not stay read-only for
    // whatever comes after.
    std::filesystem::permissions(save, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_FALSE(popup->IsPaid());
    EXPECT_EQ(popup->_txtError->text, Popup_Result::kSaveFailedText);
    EXPECT_EQ(Bytes(), before);
}

}  // namespace
}  // namespace qm

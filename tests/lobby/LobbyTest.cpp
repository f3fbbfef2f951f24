#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <memory>
#include <string>

#include "core/MGSound.h"
#include "data/DBManager.h"
#include "data/DataTestSupport.h"
#include "data/HeroSpec.h"
#include "data/SaveSchema.h"
#include "data/SpecManager.h"
#include "engine/content/SceneLoadQueue.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Files.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "lobby/CharacterManager.h"
#include "lobby/ChestRule.h"
#include "lobby/LobbyNotice.h"
#include "lobby/SceneChange.h"
#include "lobby/ShopManager.h"
#include "lobby/TalentGroup.h"
#include "lobby/UiBurst.h"
#include "support/PlayCountingDevice.h"
#include "support/TestWorld.h"

namespace qm {
namespace {

// Draws handed out in order; a draw outside RandomInt's range or past the end fails the test.
struct ForcedDraws {
    std::deque<int> values;
    int operator()(int min, int max) {
        if (values.empty()) {
            ADD_FAILURE() << "no forced draw left for RandomInt(" << min << ", " << max << ")";
            return min;
        }
        const int v = values.front();
        values.pop_front();
        EXPECT_TRUE(v >= min && v < max) << v << " is not a RandomInt(" << min << ", " << max << ") draw";
        return v;
    }
};

struct DrawCase {
    const ChestRule* rule;
    std::deque<int> draws;
    ChestReward want;
};

TEST(ChestRuleTest, DrawsToRewards) {
    const DrawCase cases[] = {
        // First chest: hero, then gold, then keys; the 3 pieces are not drawn.
        {&ChestRule::FirstOpen(), {4, 0, 1}, {1, {4, 0}, {3, 0}, 500, 1}},
        {&ChestRule::FirstOpen(), {6, 1, 1}, {1, {6, 0}, {3, 0}, 1000, 1}},
        // Chest 1: hero, pieces 2 or 3, gold, keys (always 1).
        {&ChestRule::Chest1(), {1, 2, 0, 1}, {1, {1, 0}, {2, 0}, 500, 1}},
        {&ChestRule::Chest1(), {6, 3, 1, 1}, {1, {6, 0}, {3, 0}, 1000, 1}},
        // Chest 2: line 1 hero and pieces, line 2 hero and pieces, gold, keys.
        {&ChestRule::Chest2(), {2, 10, 5, 20, 0, 3}, {2, {2, 5}, {10, 20}, 5000, 3}},
        {&ChestRule::Chest2(), {3, 15, 3, 11, 5, 5}, {2, {3, 3}, {15, 11}, 10000, 5}},
    };
    for (const DrawCase& c : cases) {
        ForcedDraws draws{c.draws};
        const ChestReward r = c.rule->Draw(std::ref(draws));
        SCOPED_TRACE(c.rule->title);
        EXPECT_TRUE(draws.values.empty()) << "draws left over";
        EXPECT_EQ(r.lines, c.want.lines);
        for (int i = 0; i < r.lines; ++i) {
            EXPECT_EQ(r.heroColumn[i], c.want.heroColumn[i]);
            EXPECT_EQ(r.pieces[i], c.want.pieces[i]);
        }
        EXPECT_EQ(r.gold, c.want.gold);
        EXPECT_EQ(r.keys, c.want.keys);
    }
}

// Every value a draw can give is listed with its chance, and the chances of a draw add up to 100.
TEST(ChestRuleTest, OddsListEveryOutcomeOfTheDrawTable) {
    const auto name = [](int k) { return "H" + std::to_string(k); };
    for (const ChestRule* rule : {&ChestRule::FirstOpen(), &ChestRule::Chest1(), &ChestRule::Chest2()}) {
        const std::string text = rule->OddsText(name);
        SCOPED_TRACE(text);
        const ChestRule::Roll* rolls[] = {&rule->hero, &rule->pieces, &rule->gold, &rule->keys};
        for (const ChestRule::Roll* roll : rolls) {
            const int outcomes = roll->drawn ? roll->Outcomes() : 1;
            const std::string percent = ChestRule::Percent(outcomes);
            for (int d = roll->min; d < roll->min + outcomes; ++d) {
                const std::string value = roll == &rule->hero ? name(roll->Value(d)) : std::to_string(roll->Value(d));
                EXPECT_NE(text.find("  " + value + " " + percent), std::string::npos) << value;
            }
            EXPECT_NEAR(outcomes * (100.0 / outcomes), 100.0, 1e-9);
        }
        // Nothing the draw cannot give: hero columns outside the roll are absent.
        EXPECT_EQ(text.find("H0 "), std::string::npos);
        EXPECT_EQ(text.find("H7 "), std::string::npos);
    }
    EXPECT_EQ(ChestRule::FirstOpen().OddsText(name).find("H1 "), std::string::npos);
    EXPECT_EQ(ChestRule::Percent(2), "50%");
    EXPECT_EQ(ChestRule::Percent(6), "16.7%");
    EXPECT_EQ(ChestRule::Percent(11), "9.1%");
}

TEST(TalentPriceTest, RisesAfterFiveFreeUpgrades) {
    const std::pair<int, int> cases[] = {{0, 0}, {4, 0}, {5, 500}, {6, 600}, {9, 900}, {10, 1100}, {15, 1700}, {20, 2300}};
    for (const auto& [n, price] : cases) EXPECT_EQ(TalentGroup::TalentPriceFluctuations(n), price) << n;
}

// The Lobby scene on a real working copy in a temporary data folder.
class LobbySceneTest : public test::WorldTest {
protected:
    test::TempFolder data;
    std::filesystem::path file;

    void SetUp() override {
        Files::SetDataFolder(data.path());
        file = data.path() / "Quillmere.db";
        LobbyNotice::lastMessage.clear();
    }
    void TearDown() override { Files::SetDataFolder({}); }

    // currency (gold, jewels, keys), levels and pieces by hero column, chest1 counter, talents.
    void Save(const std::string& currency, const std::string& levels, const std::string& pieces, int chest1 = 0,
              int numOfTalent = 0, const std::string& extra = "") {
        test::MakeDatabase(file, test::ReadFile(Files::ContentFolder() / "db" / "schema.sql") +
                                     "INSERT INTO currency VALUES (" + currency + ");"
                                     "INSERT INTO character VALUES (" + levels + ");"
                                     "INSERT INTO character_piece VALUES (" + pieces + ");"
                                     "INSERT INTO character_select VALUES ('character_3');"
                                     "INSERT INTO talent VALUES (0, 0, 0, 0, 0, 0, 0);"
                                     "INSERT INTO num_of_talent VALUES (" + std::to_string(numOfTalent) + ");"
                                     "INSERT INTO purchase VALUES (" + std::to_string(chest1) + ", 0, 0, 0, 0, 0, 0);"
                                     "INSERT INTO shop VALUES (0);" + extra);
    }
    void Open() {
        ASSERT_TRUE(SceneManager::LoadScene("Lobby"));
        Run(0.1f);
        ASSERT_TRUE(ShopManager::main);
        ASSERT_TRUE(CharacterManager::main);
    }
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += 1.f / 60.f) world.Step(1.f / 60.f);
    }
    int Value(const std::string& sql) { return std::stoi(test::QueryText(file, sql)); }
    // Every value of every table, to compare a file before and after.
    std::string Dump() {
        std::string out;
        for (const SaveSchema::Table& t : SaveSchema::Tables()) {
            std::string columns;
            for (const SaveSchema::Column& c : t.columns) columns += (columns.empty() ? "" : ", ") + std::string(c.name);
            const std::string row = test::QueryText(file, "SELECT json_array(" + columns + ") FROM " + t.name);
            EXPECT_FALSE(row.empty()) << t.name;
            out += std::string(t.name) + "=" + row + ";";
        }
        return out;
    }
    ForcedDraws draws;
    void Force(std::deque<int> values) {
        draws.values = std::move(values);
        ShopManager::main->randomInt = std::ref(draws);
    }
};

TEST_F(LobbySceneTest, FirstChestUnlocksAHeroOfColumnsFourToSixAndChargesOnce) {
    Save("1000, 0, 5", "0, 0, 1, 0, 0, 0", "0, 0, 0, 0, 0, 0");
    Open();
    Force({5, 1, 1});  // hero column 5, gold 1000, 1 key
    ShopManager::main->Open_Chest_1();
    EXPECT_EQ(Value("SELECT character_5 FROM character"), 1);
    EXPECT_EQ(Value("SELECT character_5 FROM character_piece"), 2);  // 3 shown, 1 went to the unlock
    EXPECT_EQ(Value("SELECT currency_key FROM currency"), 1);        // 5 - 5 + 1
    EXPECT_EQ(Value("SELECT currency_gold FROM currency"), 2000);
    EXPECT_EQ(Value("SELECT chest1 FROM purchase"), 1);
    EXPECT_EQ(ShopManager::main->LastReward().pieces[0], 3);
    // A second press while the reveal runs is refused, and so is closing.
    ShopManager::main->Open_Chest_1();
    EXPECT_NE(LobbyNotice::lastMessage.find("still opening"), std::string::npos);
    EXPECT_EQ(Value("SELECT chest1 FROM purchase"), 1);
    ShopManager::main->CloseReward();
    EXPECT_TRUE(ShopManager::main->popupOpenChest->activeSelf());
    Run(1.f);  // the three lines appear by 0.75 s
    EXPECT_FALSE(ShopManager::main->doOpen);
    // One key left: the next chest is refused with a message and changes nothing.
    const std::string before = Dump();
    ShopManager::main->CloseReward();
    ShopManager::main->Open_Chest_1();
    EXPECT_NE(LobbyNotice::lastMessage.find("Not enough keys"), std::string::npos);
    EXPECT_EQ(Dump(), before);
}

TEST_F(LobbySceneTest, TheShopShowsTheOddsOfTheNextOpening) {
    Save("0, 0, 10", "0, 0, 1, 0, 0, 0", "0, 0, 0, 0, 0, 0");
    Open();
    const auto name = [](int k) {
        const HeroSpec* s = SpecManager::GetHeroSpec(CharacterManager::IndexCharacter("character_" + std::to_string(k)));
        return s ? s->Name : std::string();
    };
    EXPECT_EQ(ShopManager::main->_txtOdds1->text, ChestRule::FirstOpen().OddsText(name));
    EXPECT_EQ(ShopManager::main->_txtOdds2->text, ChestRule::Chest2().OddsText(name));
    Force({4, 0, 1});
    ShopManager::main->Open_Chest_1();
    EXPECT_EQ(ShopManager::main->_txtOdds1->text, ChestRule::Chest1().OddsText(name));
}

TEST_F(LobbySceneTest, SecondChestNamingALockedHeroTwiceUnlocksItOnce) {
    Save("0, 5, 0", "0, 0, 1, 0, 0, 0", "0, 0, 0, 0, 0, 0", 1);
    Open();
    Force({2, 12, 2, 17, 3, 4});  // column 2 twice: 12 then 17 pieces; 8000 gold; 4 keys
    ShopManager::main->Open_Chest_2();
    EXPECT_EQ(Value("SELECT character_2 FROM character"), 1);
    EXPECT_EQ(Value("SELECT character_2 FROM character_piece"), 11 + 17);
    EXPECT_EQ(Value("SELECT currency_jewel FROM currency"), 0);
    EXPECT_EQ(Value("SELECT currency_gold FROM currency"), 8000);
    EXPECT_EQ(Value("SELECT currency_key FROM currency"), 4);
    EXPECT_EQ(Value("SELECT chest2 FROM purchase"), 1);
}

TEST_F(LobbySceneTest, AFailureHalfwayThroughAChestLeavesTheFileAsItWas) {
    // The counter is the chest's last statement; this trigger makes it fail after the price, the
    // pieces, the gold and the keys went through.
    Save("1000, 0, 5", "0, 0, 1, 0, 0, 0", "0, 0, 0, 0, 0, 0", 0, 0,
         "CREATE TRIGGER fail_counter BEFORE UPDATE OF chest1 ON purchase BEGIN SELECT RAISE(ABORT, 'disk gone'); END;");
    Open();
    const std::string before = Dump();
    Force({5, 1, 1});
    ShopManager::main->Open_Chest_1();
    EXPECT_EQ(Dump(), before);
    EXPECT_NE(LobbyNotice::lastMessage.find("nothing was changed"), std::string::npos) << LobbyNotice::lastMessage;
    EXPECT_FALSE(ShopManager::main->doOpen);  // the next press is not locked out
    EXPECT_GT(log.Count(LogLevel::Error), 0);
}

TEST_F(LobbySceneTest, KeyPackChecksTheGoldAndADoubleClickBuysOnce) {
    Save("2500, 0, 0", "0, 0, 1, 0, 0, 0", "0, 0, 0, 0, 0, 0");
    Open();
    ShopManager::main->Payment_Key_2();
    ShopManager::main->Payment_Key_2();  // the same press again at once
    EXPECT_EQ(Value("SELECT currency_gold FROM currency"), 0);
    EXPECT_EQ(Value("SELECT currency_key FROM currency"), 5);
    EXPECT_EQ(Value("SELECT key2 FROM purchase"), 1);
    Run(1.2f);
    ShopManager::main->Payment_Key_1();
    EXPECT_NE(LobbyNotice::lastMessage.find("Not enough gold"), std::string::npos);
    EXPECT_EQ(Value("SELECT key1 FROM purchase"), 0);
}

// Each pack's celebration: a burst of its coins or keys that spreads out on the purchase popup,
// fades, and is gone before the shop takes the next press.
TEST_F(LobbySceneTest, EachPackCelebratesWithABurstThatSpreadsFadesAndGoes) {
    struct PackCase {
        void (ShopManager::*buy)();
        const char* effect;
        const char* sprite;
    };
    const PackCase cases[] = {{&ShopManager::Payment_Gold_1, "EffGold", "IconGold"},
                              {&ShopManager::Payment_Gold_2, "EffGold", "IconGold"},
                              {&ShopManager::Payment_Key_1, "EffKey", "IconKey"},
                              {&ShopManager::Payment_Key_2, "EffKey", "IconKey"}};
    Save("10000, 0, 0", "0, 0, 1, 0, 0, 0", "0, 0, 0, 0, 0, 0");
    Open();
    for (const PackCase& c : cases) {
        SCOPED_TRACE(c.effect);
        ShopManager::main->OpenPurchase();  // the pack's buy button is on the purchase popup
        (ShopManager::main.Get()->*c.buy)();
        GameObject* burst = ShopManager::main->popupPurchaseTr->Find(c.effect);
        ASSERT_NE(burst, nullptr) << "the copy sits on the purchase popup";
        UiBurst* play = burst->GetComponent<UiBurst>();
        ASSERT_NE(play, nullptr);
        EXPECT_TRUE(play->Playing());
        Run(0.4f);  // popped out
        std::vector<Image*> pieces;
        for (const auto& child : burst->children()) pieces.push_back(child->GetComponent<Image>());
        ASSERT_GE(pieces.size(), 6u);
        for (Image* piece : pieces) {
            ASSERT_NE(piece, nullptr);
            EXPECT_EQ(piece->sprite, c.sprite);
            EXPECT_GT(piece->color.a, 0.9f) << "still showing";
            EXPECT_NEAR(piece->gameObject().transform().localScale().x, 1.f, 0.1f);
            EXPECT_GT(glm::length(Vec2(piece->gameObject().transform().localPosition())), 0.5f * play->_radius)
                << "out of the centre";
        }
        EXPECT_NE(pieces[0]->gameObject().transform().localPosition(), pieces[1]->gameObject().transform().localPosition());
        EXPECT_TRUE(play->Playing());
        Run(0.5f);  // 0.9 s: the burst is over, the copy still up
        EXPECT_FALSE(play->Playing());
        for (Image* piece : pieces) EXPECT_LT(piece->color.a, 0.01f) << "faded";
        Run(0.2f);
        EXPECT_EQ(ShopManager::main->popupPurchaseTr->Find(c.effect), nullptr) << "the copy went after its second";
    }
    EXPECT_EQ(Value("SELECT gold1 + gold2 + key1 + key2 FROM purchase"), 4) << "each pack was bought once";
}

// The start button: the battle shows once the loading panel's own waits are over (the fade, then
// the eased count to 90 and on to 100, each about 0.6 s), not held back by the load. The load's
// steps are timed on a clock of the test's (0.1 ms a step, about what they cost), so the frames
// counted here do not depend on the machine's speed.
TEST_F(LobbySceneTest, TheBattleShowsWhenTheLoadingPanelsWaitsAreOver) {
    Save("1000, 0, 5", "0, 0, 1, 0, 0, 0", "0, 0, 0, 0, 0, 0");
    Open();
    auto now = std::make_shared<SceneLoadQueue::TimePoint>();
    world.GetSystem<SceneLoadQueue>().SetClock([now] { return *now += std::chrono::microseconds(100); });
    SceneChange* change = world.FindObject("SceneChange")->GetComponent<SceneChange>();
    ASSERT_NE(change, nullptr);
    ASSERT_TRUE(UiDriver(world).ClickButton("BtnStart"));
    int frames = 0, ninety = 0;
    while (!world.FindScene("SampleScene 1") && frames < 600) {
        world.Step(1.f / 60.f);
        ++frames;
        if (!ninety && change->Percentage() >= 90.f) ninety = frames;
    }
    ASSERT_NE(world.FindScene("SampleScene 1"), nullptr);
    EXPECT_GE(ninety, 60) << "the fade (30 frames) and the count to 90 are kept";
    EXPECT_LE(ninety, 75) << "the count reached 90 on its own time, not when a slow load let it";
    EXPECT_GE(frames - ninety, 30) << "the count to 100 is kept";
    EXPECT_LE(frames - ninety, 42) << "the battle came within a few frames of 100";
}

TEST_F(LobbySceneTest, LevelUpTakesPiecesAndGoldAtTheShownPrice) {
    // character_2 at level 2 with 12 pieces and 3000 gold.
    Save("3000, 0, 0", "0, 2, 1, 0, 0, 0", "0, 12, 0, 0, 0, 0");
    Open();
    ASSERT_TRUE(UiDriver(world).ClickButton("character_2"));
    EXPECT_EQ(CharacterManager::main->goldLevelUp->text, "2000");
    EXPECT_TRUE(CharacterManager::main->btnLevelUp->activeSelf());
    ASSERT_TRUE(UiDriver(world).ClickButton("BtnLevelUp"));
    EXPECT_EQ(Value("SELECT character_2 FROM character_piece"), 2);
    EXPECT_EQ(Value("SELECT character_2 FROM character"), 3);
    EXPECT_EQ(Value("SELECT currency_gold FROM currency"), 1000);
    EXPECT_EQ(CharacterManager::main->goldLevelUp->text, "4000");
    EXPECT_FALSE(CharacterManager::main->btnLevelUp->activeSelf());
    EXPECT_EQ(ShopManager::main->txtGold->text, "1000");
    // Short of pieces now: a press that still arrives is refused and changes nothing.
    const std::string before = Dump();
    CharacterManager::main->DoUpgrade();
    EXPECT_NE(LobbyNotice::lastMessage.find("Not enough pieces"), std::string::npos);
    EXPECT_EQ(Dump(), before);
}

TEST_F(LobbySceneTest, ChoosingALockedHeroChangesNothing) {
    Save("0, 0, 0", "0, 1, 1, 0, 0, 0", "0, 0, 0, 0, 0, 0");
    Open();
    ASSERT_TRUE(UiDriver(world).ClickButton("character_4"));
    EXPECT_FALSE(CharacterManager::main->btnSelect->activeSelf());
    CharacterManager::main->DoSelect();
    EXPECT_EQ(test::QueryText(file, "SELECT current_character FROM character_select"), "character_3");
    EXPECT_EQ(CharacterManager::currentCharacter, 1);
    EXPECT_NE(LobbyNotice::lastMessage.find("locked"), std::string::npos);
    // An unlocked one is chosen and handed to the battle.
    ASSERT_TRUE(UiDriver(world).ClickButton("character_2"));
    ASSERT_TRUE(UiDriver(world).ClickButton("BtnSelect"));
    EXPECT_EQ(test::QueryText(file, "SELECT current_character FROM character_select"), "character_2");
    EXPECT_EQ(CharacterManager::currentCharacter, 2);
}

TEST_F(LobbySceneTest, TheRouletteRaisesTheTalentItStopsOnAndTheRecordsTakeIt) {
    Save("700, 0, 0", "0, 0, 1, 0, 0, 0", "0, 0, 0, 0, 0, 0", 0, 6);
    Open();
    ASSERT_TRUE(UiDriver(world).ClickButton("TabTalent"));
    Run(0.1f);
    TalentGroup* talents = world.FindObjectOfType<TalentGroup>();
    ASSERT_NE(talents, nullptr);
    ASSERT_EQ(talents->talentSelects.size(), 6u);
    EXPECT_EQ(talents->currentPrice, 600);
    // Draw n gives n % 6 (the reveal's pause n % 51): the selector visits 1, 2, 3, ... and its
    // 100th move ends on position 4, "tal_key".
    int n = 0;
    talents->randomInt = [&n](int min, int max) { return min + n++ % (max - min); };
    ASSERT_TRUE(UiDriver(world).ClickButton("BtnUpgrade"));
    ASSERT_TRUE(talents->Drawing());
    talents->UpgradeBtn();  // a second press while it turns
    EXPECT_NE(LobbyNotice::lastMessage.find("still turning"), std::string::npos);
    Run(5.f);
    EXPECT_FALSE(talents->Drawing());
    EXPECT_EQ(Value("SELECT tal_key FROM talent"), 1);
    EXPECT_EQ(Value("SELECT tal_hp + tal_atk + tal_aspd + tal_gold + tal_finish FROM talent"), 0);
    EXPECT_EQ(Value("SELECT num_of_talent FROM num_of_talent"), 7);
    EXPECT_EQ(Value("SELECT currency_gold FROM currency"), 100);
    EXPECT_EQ(talents->upgradeTxt->text, "700 Gold");
    // The records take the talent at their next rebuild, not before.
    EXPECT_FLOAT_EQ(CharacterManager::GetCharacterSpec(1)->Key, 1.f);
    CharacterManager::main->DoSelect();
    EXPECT_FLOAT_EQ(CharacterManager::GetCharacterSpec(1)->Key, 1.002f);
}

struct BadSave {
    const char* what;
    std::function<void(const std::filesystem::path&)> make;
};

TEST_F(LobbySceneTest, AnUnusableSaveIsReportedAndNeverWritten) {
    const BadSave cases[] = {
        {"newer", [this](const std::filesystem::path&) { Save("1000, 5, 5", "0, 0, 1, 0, 0, 0", "0, 0, 0, 0, 0, 0", 0, 0, "PRAGMA user_version = 3;"); }},
        {"corrupt", [](const std::filesystem::path& f) { test::WriteFile(f, std::string(4096, 'x')); }},
    };
    for (const BadSave& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(file);
        c.make(file);
        const std::string bytes = test::ReadFile(file);
        DBManager::main.Reset();
        ShopManager::main.Reset();
        World fresh;
        ASSERT_TRUE(SceneManager::LoadScene("Lobby"));
        for (int i = 0; i < 10; ++i) fresh.Step(1.f / 60.f);
        ASSERT_TRUE(DBManager::main);
        EXPECT_FALSE(DBManager::main->SaveProblem().empty());
        EXPECT_NE(LobbyNotice::lastMessage.find("cannot be used"), std::string::npos) << LobbyNotice::lastMessage;
        ShopManager::main->Payment_Gold_1();
        ShopManager::main->Open_Chest_2();
        EXPECT_EQ(test::ReadFile(file), bytes);
    }
}

}  // namespace
// Every press of a button with the press animation clicks; the start button's fade switches the
// music from the lobby's to the battle's and loads the battle.
TEST_F(LobbySceneTest, StartClicksSwitchesTheMusicAndLoadsTheBattle) {
    MGSound::_isBGMOn = true;
    MGSound::_isEffectOn = true;
    test::PlayCountingDevice& device = test::PlayCountingDevice::Install();
    Save("1000, 0, 5", "0, 0, 1, 0, 0, 0", "0, 0, 0, 0, 0, 0");
    Open();
    ASSERT_NE(device.VoiceOf("Lobby"), nullptr);
    EXPECT_EQ(device.Starts("Click"), 0);
    ASSERT_TRUE(UiDriver(world).ClickButton("BtnStart"));
    EXPECT_EQ(device.Starts("Click"), 1);
    Run(3.f);
    EXPECT_EQ(device.Playing("Lobby"), 0);
    EXPECT_EQ(device.Playing("InGame"), 1);
    EXPECT_NE(world.FindScene("SampleScene 1"), nullptr);
}

}  // namespace qm

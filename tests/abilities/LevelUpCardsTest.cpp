/*
 * Plays the level-up card panel against a loaded battle scene, from the drawing of card numbers to
 * the change a pick makes to the actors. SetUp loads the scene first and then borrows the objects
 * the tests share: the HUD with its three cells, the PlayerAbility that applies picks, and the
 * player list with the crystal and the main hero. Some tests draw or show cards through the HUD,
 * while others skip the panel and call OnClickSelect, so that one ability can be checked with
 * known numbers. Stats are overwritten before a pick, because the expected values are worked out
 * from those starting numbers.
 */
#include <gtest/gtest.h>

#include <set>

#include "abilities/HpUp.h"
#include "abilities/PlayerAbility.h"
#include "abilities/SelectCell.h"
#include "actors/PlayerActor.h"
#include "battle/ActorManager.h"
#include "battle/MNUi.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Time.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "lobby/CharacterManager.h"
#include "support/BattleFixture.h"

namespace qm {
namespace {

// The level-up cards and picks in the real battle scene: the crystal and FIREBAT as main hero.
class LevelUpCardsTest : public test::BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        // The scene has to be loaded before the Instance() calls below, which pick up the objects
        // the tests use. A fatal failure in SetUp makes gtest skip the test body, so the tests can
        // use the pointers unchecked.
        ASSERT_TRUE(LoadBattleScene());
        hud = MNUi::Instance();
        picks = PlayerAbility::Instance();
        manager = ActorManager::Instance();
        ASSERT_TRUE(hud && picks && manager);
        // The size is checked before indexing: slot 0 is the crystal and slot 1 the main hero, and
        // a later hero is appended at slot 2.
        ASSERT_EQ(manager->_player.size(), 2u);
        hero = dynamic_cast<PlayerActor*>(manager->_player[1].Get());
        crystal = manager->_player[0].Get();
        ASSERT_TRUE(hero && crystal);
    }
    // Level 0 is what keeps a hero's card out of the list. It takes effect at the next
    // SetSelectBtn, so call it before the list is built.
    void Lock(int heroIndex) { CharacterManager::_hasCharacterDataDic[heroIndex].Level = 0; }
    std::vector<std::string> Titles() const {
        std::vector<std::string> titles;
        for (const auto& cell : hud->_selectCell) titles.push_back(cell->_txtExplanation->text);
        return titles;
    }

    MNUi* hud = nullptr;
    PlayerAbility* picks = nullptr;
    ActorManager* manager = nullptr;
    PlayerActor* hero = nullptr;
    Actor* crystal = nullptr;
};

TEST_F(LevelUpCardsTest, LockedHeroesLeaveTheirCardNumbersOut) {
    // Hero i owns card i - 1, so locking 1, 2, 4 and 6 removes cards 0, 1, 3 and 5. Cards 6 to 9
    // belong to no hero and stay.
    for (int i : {1, 2, 4, 6}) Lock(i);
    hud->_selectCell.clear();  // only the list, no card draws from it
    hud->SetSelectBtn();
    EXPECT_EQ(hud->_selectList, (std::vector<int>{2, 4, 6, 7, 8, 9}));
}

TEST_F(LevelUpCardsTest, APanelNeverShowsACardTwiceNorALockedHero) {
    Lock(3);
    Lock(5);
    // The draw is random, so many seeds are tried. SetSelectBtn has to rebuild the list on each
    // pass: it starts from 10 - 2 = 8 numbers every time, and the three cells leave 5.
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        Random::Seed(seed);
        hud->SetSelectBtn();
        const std::vector<std::string> titles = Titles();
        ASSERT_EQ(titles.size(), 3u);
        EXPECT_EQ(std::set<std::string>(titles.begin(), titles.end()).size(), 3u) << "seed " << seed;
        for (const std::string& t : titles) {
            EXPECT_NE(t, "BABARIAN");
            EXPECT_NE(t, "ICEWIZARD");
            EXPECT_NE(t, "");
        }
        EXPECT_EQ(hud->_selectList.size(), 8u - 3u) << "each card took its number out";
    }
}

TEST_F(LevelUpCardsTest, EachCardShowsItsTitleAndPictureAndGivesItsAbility) {
    // The position in the table is the card number, so the rows must stay in this order.
    const std::pair<const char*, Ability> table[] = {
        {"FIREBAT", Ability::FirePlayer},       {"SOULMASTER", Ability::LaserPlayer},
        {"BABARIAN", Ability::BarBarPlayer},    {"DARKMAGE", Ability::BlackHolePlayer},
        {"ICEWIZARD", Ability::IcePlayer},      {"BUMBER", Ability::MinePlayer},
        {"HEAL & INCREASE MAX HP", Ability::Hp}, {"ATK INCREASE", Ability::AttackPower},
        {"SKILL COOL TIME REDUCTION", Ability::SkillCool}, {"CRYSTAL HP & INCREASE MAX HP", Ability::CristalHp}};
    SelectCell* cell = hud->_selectCell[0].Get();
    for (int card = 0; card < 10; ++card) {
        // The list holds just this card, so finding it empty afterwards proves that GetType
        // removed the number it was given.
        hud->_selectList = {card};
        cell->GetType(card);
        EXPECT_EQ(cell->_txtExplanation->text, table[card].first);
        EXPECT_EQ(cell->_type, table[card].second);
        EXPECT_TRUE(hud->_selectList.empty());
    }
    cell->GetType(12);  // outside the table: stays as it was
    EXPECT_EQ(cell->_type, Ability::CristalHp);
}

TEST_F(LevelUpCardsTest, TheCardsPauseScaledTimeUntilAPick) {
    hud->ViewSelectUi();
    EXPECT_TRUE(hud->_uiSelect->activeSelf());
    EXPECT_EQ(Time::TimeScale(), 0.f);
    const double t = Now();
    // Frames still run at time scale 0, but the scaled clock must not move. The click further down
    // has to work in that state, or the panel could not be left.
    RunFrames(30);
    EXPECT_EQ(Now(), t);
    UiDriver ui;
    ASSERT_TRUE(ui.ClickButton("Card2"));  // a real press on the second card
    EXPECT_FALSE(hud->_uiSelect->activeSelf());
    EXPECT_EQ(Time::TimeScale(), 1.f);
    RunFrames(5);
    EXPECT_GT(Now(), t);
}

TEST_F(LevelUpCardsTest, HpCardRaisesEveryHerosMaximumAndHealsATenth) {
    hero->_hpMax = 100.f;
    hero->_hp = 10.f;
    crystal->_hpMax = 2000.f;
    crystal->_hp = 500.f;
    // The gain is 15 % of the current maximum times the number of picks so far: 100 + 15 = 115,
    // then 115 + 34.5 cut to 149. The heal is taken from the raised maximum.
    picks->OnClickSelect(Ability::Hp);
    EXPECT_EQ(hero->_hpMax, 115.f);
    EXPECT_EQ(hero->_hp, 21.f);  // + truncate(11.5)
    picks->OnClickSelect(Ability::Hp);
    EXPECT_EQ(hero->_hpMax, 149.f);  // truncate(115 + 2 * 17.25)
    EXPECT_EQ(hero->_hp, 35.f);      // + truncate(14.9)
    EXPECT_EQ(crystal->_hpMax, 2000.f);
    EXPECT_EQ(crystal->_hp, 500.f);
    EXPECT_EQ(picks->_maxHp, 2);
}

TEST_F(LevelUpCardsTest, AttackAndSkillCardsFollowTheirCounts) {
    hero->_maxAttackPower = 12.f;
    hero->_maxSkillTimer = 10.f;
    picks->OnClickSelect(Ability::AttackPower);
    EXPECT_EQ(hero->_attackPower, 13.f);
    picks->OnClickSelect(Ability::AttackPower);
    EXPECT_EQ(hero->_attackPower, 15.f);
    // Each pick takes off 5 % times the pick count, from the value the last pick left: 10 * 0.95 =
    // 9.5, then 9.5 * 0.90 = 8.55. Unlike attack power, the result keeps its fraction.
    picks->OnClickSelect(Ability::SkillCool);
    EXPECT_FLOAT_EQ(hero->_maxSkillTimer, 9.5f);
    picks->OnClickSelect(Ability::SkillCool);
    EXPECT_FLOAT_EQ(hero->_maxSkillTimer, 8.55f);
}

TEST_F(LevelUpCardsTest, CrystalCardRaisesItsMaximumAndHealsInSinglePrecision) {
    crystal->_hpMax = 2000.f;
    crystal->_hp = 100.f;
    // The heal is a fifth of the raised maximum, 2200. Exact arithmetic would end at 540, so the
    // comparison pins the rounding as well as the order of the two steps.
    picks->OnClickSelect(Ability::CristalHp);
    EXPECT_EQ(crystal->_hpMax, 2200.f);
    EXPECT_EQ(crystal->_hp, 539.f);  // 439, one below the exact 440
}

TEST_F(LevelUpCardsTest, HeroCardsAddANewHeroOrStrengthenTheOneThere) {
    // Nearly empty health leaves room for the heal to show; at full health the cap would hide it.
    hero->_hp = 1.f;
    picks->OnClickSelect(Ability::FirePlayer);  // FIREBAT is already the main hero
    EXPECT_EQ(picks->_firePlayerUpCount, 1);
    EXPECT_EQ(manager->_player.size(), 2u);
    EXPECT_GT(hero->_hp, 1.f) << "strengthening heals a fifth";
    picks->OnClickSelect(Ability::LaserPlayer);
    EXPECT_EQ(picks->_laserPlayerUpCount, 1);
    ASSERT_EQ(manager->_player.size(), 3u);
    EXPECT_EQ(manager->_player[2]->_idx, 2);
}

TEST_F(LevelUpCardsTest, HealingATenthOfNineAddsNothing) {
    hero->_hpMax = 9.f;
    hero->_hp = 5.f;
    // A tenth of 9 is 0.9, which truncates to 0. The direct heal of 7 would reach 12, so it is cut
    // to the maximum of 9 and HealHp returns false.
    HpUp::GetEffect(hero, 10.f);
    EXPECT_EQ(hero->_hp, 5.f);
    EXPECT_FALSE(HpUp::HealHp(hero, 7.f));
    EXPECT_EQ(hero->_hp, 9.f);
}

TEST_F(LevelUpCardsTest, ACardWithNoNumberLeftSaysSoAndItsPickOnlyResumes) {
    hud->ViewSelectUi();
    SelectCell* cell = hud->_selectCell[0].Get();
    // Emptied after the panel has opened, because opening it draws the cards; SetType then has
    // nothing left to take.
    hud->_selectList.clear();
    LogCapture log;
    cell->SetType();
    EXPECT_EQ(cell->_type, Ability::MAX);
    EXPECT_EQ(cell->_txtExplanation->text, SelectCell::kNoCardText);
    EXPECT_TRUE(log.ContainsSubstring("no card number left"));
    const float hpMax = hero->_hpMax, attack = hero->_attackPower;
    UiDriver ui;
    ASSERT_TRUE(ui.ClickButton("Card1"));
    EXPECT_EQ(hero->_hpMax, hpMax);
    EXPECT_EQ(hero->_attackPower, attack);
    EXPECT_EQ(manager->_player.size(), 2u);
    EXPECT_FALSE(hud->_uiSelect->activeSelf());
    EXPECT_EQ(Time::TimeScale(), 1.f);
}

}  // namespace
}  // namespace qm

#include <gtest/gtest.h>

#include "abilities/SelectCell.h"
#include "actors/PlayerActor.h"
#include "battle/ActorManager.h"
#include "battle/InGameManager.h"
#include "battle/MNUi.h"
#include "battle/Popup_Result.h"
#include "core/MGSound.h"
#include "data/DBManager.h"
#include "engine/camera/CameraNoise.h"
#include "engine/input/InputSystem.h"
#include "engine/camera/FollowCamera.h"
#include "engine/scene/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "lobby/UICommon.h"
#include "support/BattleFixture.h"

namespace qm {
namespace {

// The HUD of the real battle scene, driven by the battle's own callbacks and by presses through
// the UI's hit test.
class MNUiTest : public test::BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        ASSERT_TRUE(LoadBattleScene());
        hud = MNUi::Instance();
        director = InGameManager::Instance();
        manager = ActorManager::Instance();
        ASSERT_TRUE(hud && director && manager);
    }
    static bool Shown(const Handle<GameObject>& o) { return o && o->activeInHierarchy(); }
    int Gold() { return DBManager::main->DataBaseIntRead(SaveQuery::Select("currency", "currency_gold")); }

    MNUi* hud = nullptr;
    InGameManager* director = nullptr;
    ActorManager* manager = nullptr;
};

TEST_F(MNUiTest, TheWaveBannerShowsFourSecondsInAndHidesFiveSecondsLater) {
    ASSERT_FALSE(Shown(hud->_uiWave));
    ASSERT_TRUE(RunUntil([&] { return Shown(hud->_uiWave); }, 10.f));
    EXPECT_NEAR(Now(), 4.0, 2 * kFrame);
    EXPECT_EQ(hud->_txtUiWave->text, "WAVE : 1");
    EXPECT_EQ(hud->_txtWave->text, "Wave 1");
    ASSERT_TRUE(RunUntil([&] { return !Shown(hud->_uiWave); }, 10.f));
    EXPECT_NEAR(Now(), 9.0, 2 * kFrame);
}

TEST_F(MNUiTest, AHiddenBannerStillTakesTheWaveNumber) {
    hud->ViewWaveUi(true, 2);
    director->OnWaveUiHandler.Invoke(false, 7);
    EXPECT_FALSE(Shown(hud->_uiWave));
    EXPECT_EQ(hud->_txtUiWave->text, "WAVE : 7");
    EXPECT_EQ(hud->_txtWave->text, "Wave 7");
}

TEST_F(MNUiTest, SkillAndDodgeButtonsFillWithTheirRemainingCoolDown) {
    RunSeconds(1.f);  // the dodge (0.7 s) is ready
    UiDriver ui;
    ASSERT_TRUE(ui.ClickButton("BtnDodge"));
    RunFrames(1);
    EXPECT_NEAR(hud->_imgDodge->fillAmount, 1.f - kFrame / 0.7f, 1e-4f);
    RunSeconds(0.34f);
    EXPECT_NEAR(hud->_imgDodge->fillAmount, manager->CalculateDodgeCool(), 1e-6f);
    EXPECT_NEAR(hud->_imgDodge->fillAmount, 0.5f, 0.05f);
    Actor* hero = manager->_currentPlayer.Get();
    ASSERT_TRUE(hero);
    // The HUD reads the timer before the hero's own tick moves it: a frame apart at most.
    EXPECT_NEAR(hud->_imgSkill->fillAmount, hero->CalculateSkillCool(), kFrame / hero->_maxSkillTimer + 1e-5f);
    const float before = hud->_imgSkill->fillAmount;
    RunSeconds(0.5f);
    EXPECT_NE(hud->_imgSkill->fillAmount, before) << "the skill fill follows its timer";
}

TEST_F(MNUiTest, TheBossBarSlidesFromWhereItStandsToEachNewFraction) {
    EXPECT_FALSE(Shown(hud->_uiBossHp));
    hud->OnBossHpInitHandler.Invoke();
    EXPECT_TRUE(Shown(hud->_uiBossHp));
    EXPECT_FLOAT_EQ(hud->_sldBossHp->value, 1.f);
    hud->OnBossHpHandler.Invoke(150.f, 200.f);
    RunFrames(2);  // part of the 0.1 s slide: on the way, not there
    EXPECT_GT(hud->_sldBossHp->value, 0.75f);
    EXPECT_LT(hud->_sldBossHp->value, 0.95f);
    RunSeconds(0.1f);
    EXPECT_FLOAT_EQ(hud->_sldBossHp->value, 0.75f);
    hud->OnBossHpHandler.Invoke(50.f, 200.f);
    RunFrames(2);  // from 0.75, where the bar stood
    EXPECT_GT(hud->_sldBossHp->value, 0.25f);
    EXPECT_LT(hud->_sldBossHp->value, 0.7f);
    RunSeconds(0.1f);
    EXPECT_FLOAT_EQ(hud->_sldBossHp->value, 0.25f);
    hud->OnBossHpDieHandler.Invoke();
    EXPECT_FALSE(Shown(hud->_uiBossHp));
    // A second boss starts full again on the same tween.
    hud->OnBossHpInitHandler.Invoke();
    EXPECT_FLOAT_EQ(hud->_sldBossHp->value, 1.f);
}

TEST_F(MNUiTest, TheOptionsButtonPausesAndThePanelResumes) {
    UiDriver ui;
    ASSERT_TRUE(ui.ClickButton("BtnOption"));
    EXPECT_TRUE(Shown(hud->_uiOption));
    EXPECT_EQ(Time::TimeScale(), 0.f);
    const double t = Now();
    RunFrames(20);
    EXPECT_EQ(Now(), t) << "scaled time stands still while the options are open";
    ASSERT_TRUE(ui.ClickButton("BtnResume"));
    EXPECT_FALSE(Shown(hud->_uiOption));
    EXPECT_EQ(Time::TimeScale(), 1.f);
}

// Keys and pad buttons press the HUD buttons as a finger would: only the ones a finger could
// reach, so a key under the options panel or the level-up choice does nothing.
TEST_F(MNUiTest, KeysAndPadButtonsPressTheHudButtonsAFingerCouldReach) {
    InputSystem& input = world.GetSystem<InputSystem>();
    auto press = [&](const char* key) {
        input.KeyDown(key);
        RunFrames(1);
        input.KeyUp(key);
        RunFrames(1);
    };
    RunSeconds(1.f);  // the dodge is ready
    auto* hero = dynamic_cast<PlayerActor*>(manager->_currentPlayer.Get());
    ASSERT_NE(hero, nullptr);
    ASSERT_TRUE(manager->_isDodgeOn);

    press("Escape");
    EXPECT_TRUE(Shown(hud->_uiOption));
    EXPECT_EQ(Time::TimeScale(), 0.f);
    press("Space");  // the dodge button lies under the panel
    EXPECT_TRUE(manager->_isDodgeOn);
    press("Escape");  // now the panel's resume button is the one in reach
    EXPECT_FALSE(Shown(hud->_uiOption));
    EXPECT_EQ(Time::TimeScale(), 1.f);

    press("Space");
    EXPECT_FALSE(manager->_isDodgeOn);
    EXPECT_TRUE(hero->_isDash);

    hero->_isSkillReady = true;
    input.GamepadButton("x", true);
    RunFrames(1);
    input.GamepadButton("x", false);
    RunFrames(1);
    EXPECT_FALSE(hero->_isSkillReady) << "the skill was cast";

    manager->InitActor(2);  // a second hero to switch to
    press("Tab");
    Actor* switched = manager->_currentPlayer.Get();
    EXPECT_NE(switched, hero);
    hud->ViewSelectUi();  // a level-up choice covers the HUD
    press("Tab");
    EXPECT_EQ(manager->_currentPlayer.Get(), switched);
    EXPECT_TRUE(Shown(hud->_uiSelect));
    press("Escape");
    EXPECT_FALSE(Shown(hud->_uiOption));
    press("2");  // the second card is taken and the battle goes on
    EXPECT_FALSE(Shown(hud->_uiSelect));
    EXPECT_EQ(Time::TimeScale(), 1.f);
}

TEST_F(MNUiTest, SoundSwitchesShowExactlyOneIconOfTheirPair) {
    UiDriver ui;
    ASSERT_TRUE(ui.ClickButton("BtnOption"));
    for (const char* button : {"BtnMusic", "BtnSound"}) {
        SCOPED_TRACE(button);
        const auto& pair = std::string(button) == "BtnMusic" ? hud->_bgm : hud->_effect;
        ASSERT_EQ(pair.size(), 2u);
        EXPECT_TRUE(Shown(pair[0]));
        EXPECT_FALSE(Shown(pair[1]));
        ASSERT_TRUE(ui.ClickButton(button));
        EXPECT_FALSE(Shown(pair[0]));
        EXPECT_TRUE(Shown(pair[1]));
        ASSERT_TRUE(ui.ClickButton(button));
        EXPECT_TRUE(Shown(pair[0]));
        EXPECT_FALSE(Shown(pair[1]));
    }
    EXPECT_TRUE(MGSound::_isBGMOn);
    EXPECT_TRUE(MGSound::_isEffectOn);
}

TEST_F(MNUiTest, TwoGameOversOpenAndPayTheResultOnce) {
    director->_currentWave = 11;  // ten waves reached: 1900 gold
    const int before = Gold();
    ASSERT_FALSE(Shown(hud->_uiResult));
    manager->OnGameOverHandler.Invoke();
    EXPECT_TRUE(Shown(hud->_uiResult));
    EXPECT_EQ(Gold(), before + 1900);
    director->_currentWave = 12;
    manager->OnGameOverHandler.Invoke();
    EXPECT_EQ(Gold(), before + 1900);
    EXPECT_EQ(hud->_uiResult->GetComponent<Popup_Result>()->_wave, 10) << "the popup keeps the first result";
}

TEST_F(MNUiTest, TheCameraFollowsTheMainHeroAndAShakeEndsAfterItsTime) {
    FollowCamera* rig = hud->_followCamera.Get();
    ASSERT_TRUE(rig && rig->noise());
    ASSERT_TRUE(manager->_currentPlayer);
    EXPECT_EQ(rig->follow.Get(), &manager->_currentPlayer->gameObject());
    manager->StartRoutine(hud->ShackCamera(0.8f, 1.f));
    EXPECT_FLOAT_EQ(rig->noise()->amplitudeGain, 0.8f);
    RunSeconds(0.9f);
    EXPECT_FLOAT_EQ(rig->noise()->amplitudeGain, 0.8f);
    RunSeconds(0.2f);
    EXPECT_EQ(rig->noise()->amplitudeGain, 0.f);
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

class PanelListTest : public test::BattleFixture {};

// Panels register with the HUD as they are shown and leave as they are hidden; the list keeps
// the opening order without repeats, and the last open panel is the current one after a close.
TEST_F(PanelListTest, OpenPanelsAreListedInOrderAndTheLastOneIsCurrentAfterAClose) {
    MNUi& hud = AddHud();
    auto panel = [&](const char* name) -> UICommon& {
        GameObject& o = MakeObject(name);
        o.SetActive(false);
        return o.AddComponent<UICommon>();
    };
    UICommon& a = panel("A");
    UICommon& b = panel("B");
    a.gameObject().SetActive(true);
    b.gameObject().SetActive(true);
    a.SetActive(true);  // a second registration changes nothing
    ASSERT_EQ(hud._layerList.size(), 2u);
    EXPECT_EQ(hud._layerList[0].Get(), &a);
    EXPECT_EQ(hud._layerList[1].Get(), &b);
    b.gameObject().SetActive(false);
    ASSERT_EQ(hud._layerList.size(), 1u);
    EXPECT_EQ(hud.currentCanvas.Get(), &a);
    hud.PopLayer(nullptr);
    EXPECT_EQ(hud._layerList.size(), 1u);
    a.gameObject().SetActive(false);
    EXPECT_TRUE(hud._layerList.empty());
    EXPECT_EQ(hud.currentCanvas.Get(), &a);  // left as it was when the list ran empty
}

}  // namespace
}  // namespace qm

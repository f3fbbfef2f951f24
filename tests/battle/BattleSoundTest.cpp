/*
 * Plays the real battle scene, or bare components, against an audio device that records what is
 * started, and checks sounds by clip name: how often they started, which voice plays and how loud.
 * Sounds are set off the way the game does it, by HUD clicks, a dodge, deadly hits and the meteor
 * routine, and the device is asked afterwards. The mute switches are static members of MGSound, so
 * they outlive a scene and a test; the fixture turns them on before the device goes in. Trail
 * ghosts and camera shake are checked beside the sounds they go with.
 */
#include <gtest/gtest.h>

#include <vector>

#include "abilities/ActorActiveAbility.h"
#include "abilities/Ability.h"
#include "actors/PlayerActor.h"
#include "battle/ActorManager.h"
#include "battle/MNUi.h"
#include "core/MGSound.h"
#include "core/VfxEffect.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/CameraNoise.h"
#include "engine/camera/FollowCamera.h"
#include "engine/ui/UiDriver.h"
#include "support/BattleFixture.h"
#include "support/PlayCountingDevice.h"
#include "units/EnemyActor.h"
#include "units/MotionTrail.h"

namespace qm {
namespace {

class BattleSoundTest : public test::BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        // Static switches keep the value a former test left, and a muted start would make the
        // volume checks depend on test order.
        MGSound::_isBGMOn = true;
        MGSound::_isEffectOn = true;
        // Installed before a test loads its scene, so the first start of the lobby music is
        // already counted.
        device = &test::PlayCountingDevice::Install();
    }
    int SoundManagers() const {
        std::vector<MGSound*> all;
        world.FindObjectsOfType(all);
        return static_cast<int>(all.size());
    }
    // Counts the trail's visible ghosts, which are children of its object. Child 0 is passed over,
    // so an object with one child or none gives 0, and a faded ghost counts no more once its
    // object is inactive.
    int ActiveGhosts(const MotionTrail& trail) const {
        int n = 0;
        const GameObject& spawner = trail.gameObject();
        for (int i = 1; i < spawner.childCount(); ++i) n += spawner.GetChild(i)->activeSelf() ? 1 : 0;
        return n;
    }
    test::PlayCountingDevice* device = nullptr;
};

TEST_F(BattleSoundTest, MuteSwitchesAndTheMusicCarryAcrossAReloadOfTheBattle) {
    ASSERT_TRUE(LoadBattleScene());
    MGSound* sound = MGSound::Instance();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->gameObject().hideFlags, kHideNone);  // the scene's own, not a stand-in
    EXPECT_TRUE(sound->gameObject().scene()->isPersistent());
    ASSERT_NE(device->VoiceOf("Lobby"), nullptr);
    // The id names one play of the clip, so comparing it after the reload tells music that went on
    // from music that was stopped and started again.
    const VoiceId music = device->VoiceOf("Lobby")->id;
    // Gives the music a second of play before the reload: a voice begun anew would stand near 0
    // afterwards and fail the position check of more than 1.
    RunSeconds(1.f);
    // A click returns the new state of the switch, so false means it is now muted.
    EXPECT_FALSE(sound->OnClickBGM());
    EXPECT_FALSE(sound->OnClickEffect());

    ASSERT_TRUE(LoadBattleScene());
    RunFrames(1);
    EXPECT_EQ(MGSound::Instance(), sound);
    EXPECT_EQ(SoundManagers(), 1);  // the new scene's copy went at once
    EXPECT_EQ(device->Starts("Lobby"), 1);  // not started again...
    ASSERT_NE(device->VoiceOf("Lobby"), nullptr);
    EXPECT_EQ(device->VoiceOf("Lobby")->id, music);  // ...the same play goes on
    EXPECT_GT(device->VoiceOf("Lobby")->position, 1.f);
    // Muting sets the volume to 0 and leaves the voice running, which is why its position could
    // still advance.
    EXPECT_EQ(device->VoiceOf("Lobby")->volume, 0.f);
    EXPECT_FALSE(MGSound::_isBGMOn);
    EXPECT_FALSE(MGSound::_isEffectOn);

    RunSeconds(1.f);  // the new battle's dodge is ready
    ActorManager* manager = ActorManager::Instance();
    ASSERT_TRUE(manager->_isDodgeOn);
    manager->OnClickDodge();
    // A muted effect is still started on the device, at volume 0, so the count rises although
    // nothing is audible.
    EXPECT_EQ(device->Starts("dash"), 1);
    ASSERT_NE(device->VoiceOf("dash"), nullptr);
    EXPECT_EQ(device->VoiceOf("dash")->volume, 0.f);
}

TEST_F(BattleSoundTest, ADodgeSoundsAndLeavesAFadingTrailOfTheMainHero) {
    ASSERT_TRUE(LoadBattleScene());
    RunSeconds(1.f);
    ActorManager* manager = ActorManager::Instance();
    MotionTrail* trail = manager->_motionPlayer.Get();
    ASSERT_NE(trail, nullptr);
    auto* hero = dynamic_cast<PlayerActor*>(manager->_currentPlayer.Get());
    ASSERT_NE(hero, nullptr);
    // The ghosts are taken from this renderer, so the trail has to point at the hero who is main
    // now.
    EXPECT_EQ(trail->TargetSkinMesh, hero->_renderer);
    EXPECT_FALSE(trail->enabled());
    EXPECT_EQ(ActiveGhosts(*trail), 0);

    manager->OnClickDodge();
    EXPECT_EQ(device->Starts("dash"), 1);
    EXPECT_TRUE(trail->enabled());
    // The first ghost stands as soon as the click returns, before a frame has run.
    EXPECT_EQ(ActiveGhosts(*trail), 1);
    // Long enough for the dash to end, which switches the trail off. The count is a range because
    // the last ghost may fall just before or after that end.
    RunSeconds(0.56f);
    EXPECT_FALSE(hero->_isDash);
    EXPECT_FALSE(trail->enabled());
    const int ghosts = ActiveGhosts(*trail);
    EXPECT_GE(ghosts, 5);
    EXPECT_LE(ghosts, 6);
    RunSeconds(0.5f);
    EXPECT_EQ(ActiveGhosts(*trail), ghosts);  // off: no new ones, the placed ones still fade
    // This makes 1.76 s since the click. The first ghost was still there at 1.06 s, and by now the
    // last one, placed no later than 0.56 s, has faded too.
    RunSeconds(0.7f);
    EXPECT_EQ(ActiveGhosts(*trail), 0);
}

TEST_F(BattleSoundTest, DeathsOfMonstersAndHeroesAreHeard) {
    ASSERT_TRUE(LoadBattleScene());
    ActorManager* manager = ActorManager::Instance();
    ASSERT_TRUE(RunUntil([&] { return !manager->_monster.empty(); }, 10.f));
    // The damage is far above any health in play, so one hit kills. The sound is due within the
    // call, with no frame run in between.
    manager->_monster.front()->BeHit(1e9f, nullptr);
    EXPECT_EQ(device->Starts("monDead"), 1);
    // Monsters and heroes have separate clips, so a monster's death must leave the hero's count at
    // 0.
    EXPECT_EQ(device->Starts("dead"), 0);
    manager->_currentPlayer->BeHit(1e9f, nullptr);
    EXPECT_EQ(device->Starts("dead"), 1);
}

TEST_F(BattleSoundTest, TheHudsButtonsAndTheBattlesEndAreHeardAndTheSwitchesAreTheSoundManagers) {
    ASSERT_TRUE(LoadBattleScene());
    MNUi* hud = MNUi::Instance();
    MGSound* sound = MGSound::Instance();
    ASSERT_TRUE(hud && sound);
    UiDriver ui;
    ASSERT_TRUE(ui.ClickButton("BtnOption"));
    EXPECT_EQ(device->Starts("pause"), 1);
    // The music switch is the sound manager's own: the HUD keeps no copy of it.
    ASSERT_TRUE(ui.ClickButton("BtnMusic"));
    EXPECT_FALSE(MGSound::_isBGMOn);
    EXPECT_EQ(device->VoiceOf("Lobby")->volume, 0.f);
    ASSERT_TRUE(ui.ClickButton("BtnSound"));
    EXPECT_FALSE(MGSound::_isEffectOn);
    // A second click on both switches undoes the first, and the music must come back at its normal
    // volume without a new start being asked for.
    ASSERT_TRUE(ui.ClickButton("BtnMusic"));
    ASSERT_TRUE(ui.ClickButton("BtnSound"));
    EXPECT_TRUE(MGSound::_isBGMOn);
    EXPECT_TRUE(MGSound::_isEffectOn);
    EXPECT_EQ(device->VoiceOf("Lobby")->volume, MGSound::kBgmOnVolume);
    ASSERT_TRUE(ui.ClickButton("BtnResume"));
    EXPECT_EQ(device->Starts("pause"), 1);  // closing the panel is silent

    hud->OnClickSelect(Ability::Hp);
    EXPECT_EQ(device->Starts("select"), 1);
    // Invoked twice on purpose: the second call must find the result already shown and stay
    // silent.
    ActorManager::Instance()->OnGameOverHandler.Invoke();
    ActorManager::Instance()->OnGameOverHandler.Invoke();
    EXPECT_EQ(device->Starts("result"), 1);  // the result is heard once, as it is shown once

    // Sets up the opposite of what the lobby needs, InGame playing and Lobby stopped, so that the
    // checks below can only pass if the way back swaps the two.
    sound->PlayBGMSound("InGame", true);
    EXPECT_EQ(device->Playing("InGame"), 1);
    sound->StopBGMSound("Lobby");
    hud->OnClickViewLobby();
    EXPECT_EQ(device->Playing("InGame"), 0);
    EXPECT_EQ(device->Playing("Lobby"), 1);
    ASSERT_NE(device->VoiceOf("Lobby"), nullptr);
    EXPECT_TRUE(device->VoiceOf("Lobby")->loop);
    // The way back leads to the lobby, in place of the battle.
    RunFrames(1);
    EXPECT_NE(world.FindScene("Lobby"), nullptr);
    EXPECT_EQ(world.FindScene("SampleScene 1"), nullptr);
}

TEST_F(BattleSoundTest, EveryMeteorIsHeardFallingAndLandingAndShakesTheCameraOnce) {
    ASSERT_TRUE(LoadBattleScene());
    ActorManager* manager = ActorManager::Instance();
    ActorActiveAbility* runner = ActorActiveAbility::Instance();
    FollowCamera* rig = MNUi::Instance()->_followCamera.Get();
    ASSERT_TRUE(manager && runner && rig && rig->noise());
    Actor* hero = manager->_currentPlayer.Get();
    ASSERT_NE(hero, nullptr);
    hero->StartRoutine(runner->Meteo(hero, hero->_attackPower));
    int shakes = 0;
    bool shaking = false;
    // The condition is used as a probe on the running battle: it returns false throughout, so the
    // full 3.5 s pass. A shake is counted when the gain turns to 2, not while it stays there:
    // gains of 0, 2, 2, 0, 2 count as 2 shakes.
    RunUntil([&] {
        const bool now = rig->noise()->amplitudeGain == 2.f;
        shakes += now && !shaking;
        shaking = now;
        return false;
    }, 3.5f);
    EXPECT_EQ(device->Starts("meteo"), 10);
    EXPECT_EQ(device->Starts("meteoend"), 10);
    EXPECT_EQ(shakes, 10);  // a shake lasts 0.1 s, meteors land 0.2 s apart
    // After the last shake the gain must be back at 0, or the camera would go on trembling.
    EXPECT_EQ(rig->noise()->amplitudeGain, 0.f);
}

TEST_F(BattleSoundTest, EffectsAndMonstersPlayTheirOwnSoundOnlyWhenTheyHaveOne) {
    GameObject& holder = MakeObject("Holder");
    holder.SetActive(false);  // only their sound operations are used
    auto& effect = holder.AddComponent<VfxEffect>();
    auto& monster = holder.AddComponent<EnemyActor>();
    effect.EffectSoundOn();
    monster.OnSound();
    // With no sound set on either component the calls must start nothing at all.
    EXPECT_EQ(device->TotalStarts(), 0);
    MGSound::Instance();  // the lobby music starts with the manager
    // Taken as a base, so that the total at the end must have grown by exactly two, one start for
    // the effect and one for the monster.
    const int music = device->TotalStarts();
    effect._sound = "bomb";
    monster._sound = "treant";
    effect.EffectSoundOn();
    monster.OnSound();
    EXPECT_EQ(device->Starts("bomb"), 1);
    EXPECT_EQ(device->Starts("treant"), 1);
    EXPECT_EQ(device->TotalStarts(), music + 2);
}

}  // namespace
}  // namespace qm

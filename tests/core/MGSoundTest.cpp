/*
 * Checks that sound names lead to the right audio sources and that playing, looping, stopping and
 * muting reach the audio device as they should. The device counts the starts of each clip and
 * exposes its current voice, so a test can tell a restart from a sound that simply went on. Most
 * tests use the manager made by the accessor, which starts the lobby music at once: that one start
 * is already counted before a test plays anything. Build makes a manager by hand where a test
 * needs its own lists.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "core/MGSound.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipCatalog.h"
#include "engine/scene/GameObject.h"
#include "support/PlayCountingDevice.h"
#include "support/TestWorld.h"

namespace {

using qm::AudioSource;
using qm::test::PlayCountingDevice;

// Every sound name the game plays, with the list it belongs to.
const char* const kMusic[] = {"Lobby", "InGame"};
// SourceNamed compares these exactly, letter case included, so the mixed spelling has to match the
// names of the source objects.
const char* const kEffects[] = {"Click",  "select", "pause", "result",    "dash", "dead",     "monDead",
                                "key",    "jewel",  "Archer", "treant",   "soul", "soulSkill", "dark",
                                "darkSkill", "ice", "iceSkill", "BombSkill", "barskill", "bomb", "meteo",
                                "meteoend"};

class MGSoundTest : public qm::test::WorldTest {
protected:
    void SetUp() override {
        // The switches live for the run; each test is a run of its own.
        MGSound::_isBGMOn = true;
        MGSound::_isEffectOn = true;
    }

    // Goes by the name of the object that carries the source, not by its clip. Empty handles are
    // skipped, the first match wins, and null means no source has the name.
    const AudioSource* SourceNamed(const std::vector<qm::Handle<AudioSource>>& list, const std::string& name) {
        for (const auto& h : list)
            if (h && h->gameObject().name == name) return h.Get();
        return nullptr;
    }

    // An MGSound built in code, with sources (name, clip) on each list.
    MGSound& Build(std::initializer_list<std::pair<const char*, const char*>> music,
                   std::initializer_list<std::pair<const char*, const char*>> effects) {
        qm::GameObject& root = world.CreateObject("Sounds");
        root.SetActive(false);  // the lists are filled before its on-create runs, as content would
        auto& sound = root.AddComponent<MGSound>();
        auto add = [&](const char* name, const char* clip, bool loop) -> AudioSource* {
            // Each source hangs under the inactive root, so it stays inactive as well while its
            // clip and loop are being set.
            auto& s = world.CreateObject(name, &root).AddComponent<AudioSource>();
            s.clip = clip;
            s.SetLoop(loop);
            return &s;
        };
        // Music sources loop and effect sources do not.
        for (auto [name, clip] : music) sound.Bgm_Audio.emplace_back(add(name, clip, true));
        for (auto [name, clip] : effects) sound.Effect_Audio.emplace_back(add(name, clip, false));
        // Activating the root lets the manager's on-create run, now with both lists complete.
        root.SetActive(true);
        return sound;
    }

    // Installed as the fixture is built, before a test can create a manager, so that even the
    // first start of the lobby music is counted.
    PlayCountingDevice& device = PlayCountingDevice::Install();
};

TEST_F(MGSoundTest, EverySoundNameResolvesToAClipOfItsOwn) {
    MGSound* sound = MGSound::Instance();
    std::set<std::string> clips, recordings;
    // A failed ASSERT leaves only this lambda, so the remaining names are still checked; the set
    // sizes at the end then fall short too.
    auto check = [&](const std::vector<qm::Handle<AudioSource>>& list, const char* name) {
        SCOPED_TRACE(name);
        const AudioSource* source = SourceNamed(list, name);
        ASSERT_NE(source, nullptr) << "no source named " << name;
        const auto file = qm::ClipCatalog::Find(source->clip);
        ASSERT_TRUE(file) << "no clip file for " << source->clip;
        clips.insert(source->clip);
        std::ifstream in(*file, std::ios::binary);
        // The whole content of the file is the key, so two copies of one recording under different
        // clip names still count as one.
        recordings.insert(std::string(std::istreambuf_iterator<char>(in), {}));
    };
    for (const char* name : kMusic) check(sound->Bgm_Audio, name);
    for (const char* name : kEffects) check(sound->Effect_Audio, name);
    const size_t names = std::size(kMusic) + std::size(kEffects);
    EXPECT_EQ(clips.size(), names) << "two sounds share a clip";
    EXPECT_EQ(recordings.size(), names) << "two clips sound the same";
}

TEST_F(MGSoundTest, EveryEffectPlaysThroughItsSourceOnce) {
    MGSound* sound = MGSound::Instance();
    for (const char* name : kEffects) {
        SCOPED_TRACE(name);
        const AudioSource* source = SourceNamed(sound->Effect_Audio, name);
        ASSERT_NE(source, nullptr);
        sound->PlayEffectSound(name);
        // Each effect has a clip of its own, so the count for this clip cannot include the starts
        // of another effect in the loop.
        EXPECT_EQ(device.Starts(source->clip), 1);
        EXPECT_TRUE(source->isPlaying());
        EXPECT_FALSE(source->loop());
    }
}

TEST_F(MGSoundTest, TheAccessorMakesAHiddenPersistentManagerThatStartsTheLobbyMusic) {
    // Makes sure the manager found below is created by the accessor and was not there already.
    ASSERT_EQ(world.FindObject("MGSound"), nullptr);
    MGSound* sound = MGSound::Instance();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->gameObject().name, "MGSound");
    EXPECT_TRUE(sound->gameObject().scene()->isPersistent());
    // The single start is the lobby music; making the manager plays nothing else.
    EXPECT_EQ(device.TotalStarts(), 1);
    const AudioSource* lobby = SourceNamed(sound->Bgm_Audio, "Lobby");
    ASSERT_NE(lobby, nullptr);
    EXPECT_TRUE(lobby->isPlaying());
    EXPECT_TRUE(lobby->loop());
    EXPECT_EQ(MGSound::Instance(), sound);
}

TEST_F(MGSoundTest, UnknownNamesAreIgnoredWithoutAMessage) {
    MGSound* sound = MGSound::Instance();
    // Read after the manager was made, so its lobby music is part of the baseline; the log is
    // cleared for the same reason.
    const int before = device.TotalStarts();
    log.Clear();
    sound->PlayEffectSound("nothing");
    sound->PlayEffectSound("nothing", true);
    sound->StopEffectSound("nothing");
    sound->PlayBGMSound("nothing", true);
    sound->StopBGMSound("nothing");
    sound->PlayBGMSound("dash", true);    // an effect is no music...
    sound->PlayEffectSound("InGame");     // ...and music no effect
    EXPECT_EQ(device.TotalStarts(), before);
    // The text after the check is evaluated only when it fails, and then there is a first line to
    // take.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
}

TEST_F(MGSoundTest, TwoSourcesOfOneNameResolveToTheFirst) {
    // The sources that share a name have different clips, so the start counts reveal which of them
    // was chosen.
    MGSound& sound = Build({{"Lobby", "Lobby"}, {"Theme", "InGame"}, {"Theme", "Click"}},
                           {{"hit", "dash"}, {"hit", "key"}});
    sound.PlayBGMSound("Theme", true);
    sound.PlayEffectSound("hit");
    EXPECT_EQ(device.Starts("InGame"), 1);
    EXPECT_EQ(device.Starts("Click"), 0);
    EXPECT_EQ(device.Starts("dash"), 1);
    EXPECT_EQ(device.Starts("key"), 0);
}

TEST_F(MGSoundTest, PlayingMusicThatPlaysNeitherRestartsItNorChangesItsLoop) {
    MGSound* sound = MGSound::Instance();
    // Half a second of play moves the position away from zero, where a restart would put it back.
    world.RunFrames(30);
    const auto* voice = device.VoiceOf("Lobby");
    ASSERT_NE(voice, nullptr);
    // The id and position are copied here and compared with a voice looked up afresh after the
    // call.
    const qm::VoiceId id = voice->id;
    const float position = voice->position;
    EXPECT_GT(position, 0.f);
    // Asks for no loop on purpose: the music is already playing, so the request must change
    // nothing. No frame runs in between, which is why the position can be compared exactly.
    sound->PlayBGMSound("Lobby", false);
    EXPECT_EQ(device.Starts("Lobby"), 1);
    ASSERT_NE(device.VoiceOf("Lobby"), nullptr);
    EXPECT_EQ(device.VoiceOf("Lobby")->id, id);
    EXPECT_EQ(device.VoiceOf("Lobby")->position, position);
    EXPECT_TRUE(device.VoiceOf("Lobby")->loop);
    sound->StopBGMSound("Lobby");
    EXPECT_EQ(device.Playing("Lobby"), 0);
    sound->PlayBGMSound("Lobby", false);  // stopped: starts again, now with the loop asked for
    EXPECT_EQ(device.Starts("Lobby"), 2);
    EXPECT_FALSE(device.VoiceOf("Lobby")->loop);
}

TEST_F(MGSoundTest, AnEffectPlayedTwiceRestartsWithoutOverlapping) {
    MGSound* sound = MGSound::Instance();
    sound->PlayEffectSound("dead");
    world.RunFrames(5);
    sound->PlayEffectSound("dead");
    EXPECT_EQ(device.Starts("dead"), 2);
    // Two starts but one voice playing: the second play replaced the first, and it stands at zero
    // because no frame has run since.
    EXPECT_EQ(device.Playing("dead"), 1);
    EXPECT_EQ(device.VoiceOf("dead")->position, 0.f);
}

TEST_F(MGSoundTest, ALoopingEffectStartsOnceAndKeepsGoing) {
    MGSound* sound = MGSound::Instance();
    sound->PlayEffectSound("meteo", true);
    // Asking again for a loop that is already running leaves it alone, unlike a single play, which
    // starts the clip again.
    sound->PlayEffectSound("meteo", true);
    EXPECT_EQ(device.Starts("meteo"), 1);
    EXPECT_TRUE(device.VoiceOf("meteo")->loop);
    world.RunFrames(120);  // two seconds: past the clip's end
    EXPECT_EQ(device.Playing("meteo"), 1);
    sound->PlayEffectSound("meteo");  // a single play cuts in and ends the loop
    EXPECT_EQ(device.Starts("meteo"), 2);
    EXPECT_FALSE(device.VoiceOf("meteo")->loop);
}

TEST_F(MGSoundTest, MutedMusicStartsSilentAndIsHeardAtHalfVolumeWhenUnmuted) {
    MGSound* sound = MGSound::Instance();
    // The click flips the switch and returns its new state, so false means the music is now muted.
    EXPECT_FALSE(sound->OnClickBGM());
    EXPECT_FALSE(MGSound::_isBGMOn);
    EXPECT_EQ(device.VoiceOf("Lobby")->volume, 0.f);  // keeps playing, silently
    sound->PlayBGMSound("InGame", true);
    ASSERT_NE(device.VoiceOf("InGame"), nullptr);
    // Music started while muted takes the silent volume from its first moment and does not wait
    // for the next click.
    EXPECT_EQ(device.VoiceOf("InGame")->volume, 0.f);
    EXPECT_TRUE(sound->OnClickBGM());
    EXPECT_EQ(device.VoiceOf("InGame")->volume, MGSound::kBgmOnVolume);
    // Starting InGame did not end the lobby music, so unmuting has to reach both voices.
    EXPECT_EQ(device.VoiceOf("Lobby")->volume, 0.5f);
}

TEST_F(MGSoundTest, EffectsMuteToSilenceAndComeBackAtFullVolume) {
    MGSound* sound = MGSound::Instance();
    EXPECT_FALSE(sound->OnClickEffect());
    sound->PlayEffectSound("key");
    EXPECT_EQ(device.VoiceOf("key")->volume, 0.f);
    EXPECT_TRUE(device.VoiceOf("Lobby")->volume > 0.f);  // music is its own switch
    EXPECT_TRUE(sound->OnClickEffect());
    // The effect began while muted, and the switch raises the volume of the voice that is already
    // there.
    EXPECT_EQ(device.VoiceOf("key")->volume, 1.f);
    EXPECT_TRUE(MGSound::_isEffectOn);
}

TEST_F(MGSoundTest, AManagerTakingOverMidRunKeepsThePlayersSwitches) {
    // The switches are static members, so they outlast the manager that was clicked.
    MGSound::Instance()->OnClickBGM();
    MGSound::Instance()->OnClickEffect();
    world.DestroyImmediate(&MGSound::Instance()->gameObject());  // lost; the run goes on
    MGSound* fresh = MGSound::Instance();
    ASSERT_NE(fresh, nullptr);
    fresh->PlayEffectSound("jewel");
    // The new manager starts its lobby music by itself, and even that must begin silent.
    EXPECT_EQ(device.VoiceOf("Lobby")->volume, 0.f);
    EXPECT_EQ(device.VoiceOf("jewel")->volume, 0.f);
}

}  // namespace

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Files.h"
#include "engine/scene/Time.h"
#include "support/TestWorld.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

// Clips of known lengths in a content folder of the test's own (tests run in parallel).
class AudioSourceTest : public test::WorldTest {
protected:
    fs::path folder = fs::path(testing::TempDir()) /
                      ("qm-audio-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) +
                       "-" + std::to_string(::getpid()));

    void SetUp() override {
        fs::create_directories(folder / "audio");
        WriteClip("Lobby", 2.0f);
        WriteClip("Click", 0.25f);
        Files::SetContentFolder(folder);
    }
    void TearDown() override {
        Files::SetContentFolder({});
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    void WriteClip(const char* name, float seconds) {
        std::vector<int16_t> samples(static_cast<size_t>(seconds * 8000), 1000);
        ASSERT_TRUE(WavFile::Write(folder / "audio" / (std::string(name) + ".wav"), samples, 8000));
    }

    AudioSource& Source(const char* clip) {
        auto& s = world.CreateObject(clip).AddComponent<AudioSource>();
        s.clip = clip;
        return s;
    }
    NullAudioDevice& device() { return static_cast<NullAudioDevice&>(world.GetSystem<AudioSystem>().device()); }
    void Frames(int n) { world.RunFrames(n, 0.1f); }
};

TEST_F(AudioSourceTest, PlaysAndAdvancesOnUnscaledTime) {
    AudioSource& music = Source("Lobby");
    music.Play();
    EXPECT_TRUE(music.isPlaying());
    Time::SetTimeScale(0.f);  // a paused game still plays its music
    Frames(5);
    EXPECT_NEAR(music.time(), 0.5f, 1e-4f);
    ASSERT_EQ(device().Voices().size(), 1u);
    EXPECT_EQ(device().Voices()[0].clip, "Lobby");
}

TEST_F(AudioSourceTest, OneShotStopsAtTheEndAndLoopsWrapRound) {
    AudioSource& click = Source("Click");
    AudioSource& music = Source("Lobby");
    music.SetLoop(true);
    click.Play();
    music.Play();
    Frames(2);
    EXPECT_TRUE(click.isPlaying());
    Frames(1);  // 0.3 s: past the 0.25 s clip
    EXPECT_FALSE(click.isPlaying());
    EXPECT_EQ(click.time(), 0.f);
    Frames(22);  // 2.5 s into a 2 s loop
    EXPECT_TRUE(music.isPlaying());
    EXPECT_NEAR(music.time(), 0.5f, 1e-3f);
}

TEST_F(AudioSourceTest, PlayAgainRestartsFromTheBeginningWithoutOverlap) {
    AudioSource& click = Source("Click");
    click.Play();
    Frames(1);
    click.Play();
    EXPECT_EQ(click.time(), 0.f);
    EXPECT_EQ(device().Voices().size(), 1u);
    Frames(2);
    EXPECT_TRUE(click.isPlaying());  // 0.2 s into the second play
}

TEST_F(AudioSourceTest, TurningLoopOffLetsThePassFinish) {
    AudioSource& music = Source("Lobby");
    music.SetLoop(true);
    music.Play();
    Frames(25);  // 0.5 s into the second pass
    music.SetLoop(false);
    Frames(14);  // 1.9 s
    EXPECT_TRUE(music.isPlaying());
    Frames(2);
    EXPECT_FALSE(music.isPlaying());
}

TEST_F(AudioSourceTest, MutingByVolumeKeepsPlaying) {
    AudioSource& music = Source("Lobby");
    music.SetLoop(true);
    music.SetVolume(0.f);  // muted before it starts: it starts silent
    music.Play();
    Frames(3);
    ASSERT_EQ(device().Voices().size(), 1u);
    EXPECT_EQ(device().Voices()[0].volume, 0.f);
    EXPECT_TRUE(music.isPlaying());
    music.SetVolume(0.5f);
    EXPECT_EQ(device().Voices()[0].volume, 0.5f);
    EXPECT_NEAR(music.time(), 0.3f, 1e-4f);
    music.SetVolume(7.f);
    EXPECT_EQ(music.volume(), 1.f);
}

TEST_F(AudioSourceTest, StopAndDeactivationStop) {
    AudioSource& a = Source("Lobby");
    AudioSource& b = Source("Click");
    a.Play();
    b.Play();
    a.Stop();
    EXPECT_FALSE(a.isPlaying());
    b.gameObject().SetActive(false);
    EXPECT_FALSE(b.isPlaying());
    EXPECT_TRUE(device().Voices().empty());
}

TEST_F(AudioSourceTest, MissingClipsAreLoggedAndDoNotPlay) {
    AudioSource& s = Source("noSuchClip");
    s.Play();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(log.ContainsSubstring("Audio clip 'noSuchClip' not found"));
    AudioSource& empty = Source("");
    empty.Play();
    EXPECT_TRUE(log.ContainsSubstring("has no clip"));
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysOnEachActivation) {
    GameObject& o = world.CreateObject("Jingle");
    o.SetActive(false);
    auto& s = o.AddComponent<AudioSource>();
    s.clip = "Click";
    s.playOnAwake = true;
    for (int activation = 1; activation <= 3; ++activation) {
        SCOPED_TRACE(activation);
        o.SetActive(true);
        EXPECT_TRUE(s.isPlaying());
        Frames(1);
        EXPECT_NEAR(s.time(), 0.1f, 1e-4f);  // from the start each time
        o.SetActive(false);
        EXPECT_FALSE(s.isPlaying());
        EXPECT_TRUE(device().Voices().empty());
    }
}

// With playOnAwake off (the default) activation plays nothing.
TEST_F(AudioSourceTest, WithoutPlayOnAwakeActivationIsSilent) {
    GameObject& o = world.CreateObject("Jingle");
    o.SetActive(false);
    auto& s = o.AddComponent<AudioSource>();
    s.clip = "Click";
    o.SetActive(true);
    Frames(1);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(device().Voices().empty());
}

// A source reads its clip when it first comes into play: its first play, later in the game,
// works from what was read then (here the file is gone by the time it plays).
TEST_F(AudioSourceTest, TheClipIsReadWhenTheSourceComesIntoPlayNotAtItsFirstPlay) {
    GameObject& o = world.CreateObject("Shot");
    o.SetActive(false);
    auto& early = o.AddComponent<AudioSource>();
    early.clip = "Pluck";
    WriteClip("Pluck", 0.25f);
    GameObject& other = world.CreateObject("Music");
    other.SetActive(false);
    auto& late = other.AddComponent<AudioSource>();
    late.clip = "Sting";  // names of this test's own: no other content folder has them
    WriteClip("Sting", 0.5f);
    o.SetActive(true);
    fs::remove(folder / "audio" / "Pluck.wav");
    fs::remove(folder / "audio" / "Sting.wav");
    other.SetActive(true);  // comes into play after its file went: nothing to read, nothing said

    early.Play();
    ASSERT_TRUE(early.isPlaying());
    ASSERT_EQ(device().Voices().size(), 1u);
    EXPECT_NEAR(device().Voices()[0].length, 0.25f, 1e-3f);
    EXPECT_FALSE(log.ContainsSubstring("not found"));
    late.Play();  // its play reports the missing clip, as a play always has
    EXPECT_FALSE(late.isPlaying());
    EXPECT_TRUE(log.ContainsSubstring("Audio clip 'Sting' not found"));
}

TEST_F(AudioSourceTest, VolumeIsKeptWithinZeroAndOne) {
    AudioSource& s = Source("Lobby");
    s.Play();
    const std::pair<float, float> cases[] = {{0.5f, 0.5f}, {0.f, 0.f}, {1.f, 1.f},  {-0.1f, 0.f},
                                             {-5.f, 0.f},  {1.5f, 1.f}, {40.f, 1.f}};
    for (const auto& [in, stored] : cases) {
        s.SetVolume(in);
        EXPECT_EQ(s.volume(), stored) << in;
        ASSERT_EQ(device().Voices().size(), 1u);
        EXPECT_EQ(device().Voices()[0].volume, stored) << in;  // reaches the voice that plays
    }
    EXPECT_TRUE(s.isPlaying());  // volume 0 on the way mutes, it does not stop
}

}  // namespace
}  // namespace qm

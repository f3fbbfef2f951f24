/*
 * Tests replay files at two levels. The ReplayFileTest cases take a hand-built Replay through
 * WriteReplay and ReadReplay in memory, then damage the bytes and check the refusal. The
 * SimReplayTest cases record real battles to a scratch folder, load them back and play them again,
 * comparing battle state at checkpoints, one every 60 frames and one on the last frame. Edits to a
 * loaded recording must make the replay diverge at a known check, and unusable files must be
 * refused with a message saying why.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/BattleSim.h"
#include "app/Replay.h"
#include "app/SimReplay.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/World.h"

namespace {

namespace fs = std::filesystem;

// Owns a temporary folder for one test's files and deletes it with everything in it when
// destroyed.
class ScratchFolder {
public:
    ScratchFolder() {
        // mkdtemp overwrites the six X's in place, so the pattern has to be a writable string;
        // path_ is taken from it only afterwards.
        std::string pattern = (fs::temp_directory_path() / "quillmere-replay-test-XXXXXX").string();
        EXPECT_NE(mkdtemp(pattern.data()), nullptr);
        path_ = pattern;
    }
    ~ScratchFolder() {
        // The error_code overload reports failure without throwing, which matters in a destructor.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    // Only builds the path: nothing is created, so a test can also ask for a file that does not
    // exist.
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

std::vector<uint8_t> ReadBytes(const std::string& path) {
    // A file that cannot be opened reads as an empty vector, not as an error.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

qm::InputEvent Key(qm::InputEventKind kind, const char* name) {
    qm::InputEvent e;
    e.kind = kind;
    e.SetKey(name);
    return e;
}

qm::InputEvent Pointer(qm::InputEventKind kind, int id, qm::Vec2 at) {
    qm::InputEvent e;
    e.kind = kind;
    e.pointerId = id;
    e.position = at;
    return e;
}

// A replay no battle produced, with values picked to strain the format: a negative pointer id,
// fractional and very large positions, a random state with all bits set and an empty checkpoint.
// It still keeps the order of a real one: input and checkpoint frames ascend, and the last
// checkpoint is on the final frame, 400. gameVersion and frameStep keep their defaults.
Replay SmallReplay() {
    Replay r;
    r.contentHash = 0x1234567890abcdefULL;
    r.driver = "window";
    r.hero = "SOULMASTER";
    r.seed = 77;
    r.screenWidth = 720;
    r.screenHeight = 1280;
    r.party = {{1, {3, 900, 40, 1.1f, 1.05f, 1.f, 8.f, 5.f}}, {4, {1, 500, 20, 1.f, 1.f, 1.f, 6.f, 5.f}}};
    r.frames = 400;
    r.battleOver = true;
    // The three frames cover events without a pad change, events with one, and a pad change to 0,
    // 0, which must stay distinct from no change at all.
    r.input = {{3, {Key(qm::InputEventKind::KeyDown, "Left Ctrl")}, false, {}},
               {9, {Pointer(qm::InputEventKind::PointerDown, -1, {540.f, 300.5f}), Pointer(qm::InputEventKind::PointerMove, 7, {-3.f, 1e6f})}, true, {0.25f, -1.f}},
               {400, {Key(qm::InputEventKind::KeyUp, "Pad A")}, true, {0.f, 0.f}}};
    BattleStateHash s;
    s.wave = 4, s.heroes = 2, s.monsters = 13, s.actors = 0xfeed, s.director = 0xbeef, s.random = ~0ULL;
    r.checkpoints = {{60, s}, {120, {}}, {400, s}};
    return r;
}

TEST(ReplayFileTest, WhatIsWrittenReadsBackTheSame) {
    const Replay r = SmallReplay();
    const ReplayReadResult back = ReadReplay(WriteReplay(r));
    ASSERT_TRUE(back.replay) << back.error;
    const Replay& b = *back.replay;
    EXPECT_EQ(b.gameVersion, r.gameVersion);
    EXPECT_EQ(b.contentHash, r.contentHash);
    EXPECT_EQ(b.driver, "window");
    EXPECT_EQ(b.hero, "SOULMASTER");
    EXPECT_EQ(b.seed, 77u);
    EXPECT_EQ(b.frameStep, r.frameStep);
    EXPECT_EQ(b.screenWidth, 720);
    EXPECT_EQ(b.screenHeight, 1280);
    ASSERT_EQ(b.party.size(), 2u);
    EXPECT_EQ(b.party[1].index, 4);
    EXPECT_EQ(b.party[0].record.Hp, 900);
    // Floats are compared exactly here and below: a replay that rounded them could drift from the
    // recorded battle.
    EXPECT_EQ(b.party[0].record.Gold, 1.05f);
    EXPECT_EQ(b.frames, 400u);
    EXPECT_TRUE(b.battleOver);
    // The sizes are asserted before indexing, so a short list ends the test instead of being read
    // past its end.
    ASSERT_EQ(b.input.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(b.input[i].frame, r.input[i].frame);
        EXPECT_EQ(b.input[i].padChanged, r.input[i].padChanged);
        EXPECT_EQ(b.input[i].pad, r.input[i].pad);
        ASSERT_EQ(b.input[i].events.size(), r.input[i].events.size());
        for (size_t j = 0; j < r.input[i].events.size(); ++j) {
            EXPECT_EQ(b.input[i].events[j].kind, r.input[i].events[j].kind);
            EXPECT_EQ(b.input[i].events[j].Key(), r.input[i].events[j].Key());
            EXPECT_EQ(b.input[i].events[j].pointerId, r.input[i].events[j].pointerId);
            EXPECT_EQ(b.input[i].events[j].position, r.input[i].events[j].position);
        }
    }
    ASSERT_EQ(b.checkpoints.size(), 3u);
    EXPECT_EQ(b.checkpoints[1].frame, 120u);
    EXPECT_EQ(b.checkpoints[2].state, r.checkpoints[2].state);
}

TEST(ReplayFileTest, EveryCutOfAFileIsCalledTruncated) {
    const std::vector<uint8_t> bytes = WriteReplay(SmallReplay());
    // Runs from the empty file up to one byte short of the whole. Even a cut inside the first few
    // bytes must be called truncated, not a foreign file.
    for (size_t n = 0; n < bytes.size(); ++n) {
        const ReplayReadResult r = ReadReplay(std::span(bytes).first(n));
        EXPECT_FALSE(r.replay) << n;
        EXPECT_EQ(r.error.rfind("truncated", 0), 0u) << n << " bytes: " << r.error;
    }
}

TEST(ReplayFileTest, NoChangedByteIsAccepted) {
    std::vector<uint8_t> bytes = WriteReplay(SmallReplay());
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Flips the lowest bit, the highest bit and then all bits of the byte. XOR with the same
        // value a second time restores it, so just one byte is wrong at each read.
        for (uint8_t flip : {uint8_t{0x01}, uint8_t{0x80}, uint8_t{0xff}}) {
            bytes[i] ^= flip;
            const ReplayReadResult r = ReadReplay(bytes);
            EXPECT_FALSE(r.replay) << "byte " << i;
            // The wording depends on which byte was hit, so only the presence of a message is
            // checked.
            EXPECT_FALSE(r.error.empty());
            bytes[i] ^= flip;
        }
    }
    // Shows that the bytes were valid all along, so each refusal above came from its flip.
    ASSERT_TRUE(ReadReplay(bytes).replay);
}

TEST(ReplayFileTest, OtherFilesAreNamedForWhatTheyAre) {
    std::vector<uint8_t> bytes = WriteReplay(SmallReplay());
    std::vector<uint8_t> newer = bytes;
    // The checksum is not redone, so this also shows that the version is judged before the
    // checksum; a newer format is named as such and not called damaged.
    newer[4] = 2;  // the format version
    const std::string text = "hello, world";
    std::vector<uint8_t> extra = bytes;
    extra.push_back(0);
    const struct {
        std::vector<uint8_t> bytes;
        const char* error;
    } table[] = {
        {newer, "replay format version 2: this game reads version 1"},
        {{text.begin(), text.end()}, "not a replay file"},
        {extra, "damaged: 1 bytes after the checksum"},
    };
    for (const auto& row : table) {
        const ReplayReadResult r = ReadReplay(row.bytes);
        EXPECT_FALSE(r.replay);
        EXPECT_NE(r.error.find(row.error), std::string::npos) << r.error;
    }
    // Past the version field, a changed byte that leaves the layout readable is caught by the
    // checksum.
    bytes[30] ^= 1;
    EXPECT_EQ(ReadReplay(bytes).error, "edited or damaged: the checksum does not match the contents");
}

// A person's input, fed to the input layer the way the window feeds it.
bool FeedInput(long long frame) {
    qm::InputSystem& input = qm::World::Current().GetSystem<qm::InputSystem>();
    // Each call marks a change that lasts until its counterpart: D is held from frame 100 to 250,
    // and the stick is pushed from 300 to 420.
    if (frame == 100) input.KeyDown("D");
    if (frame == 250) input.KeyUp("D");
    if (frame == 300) input.GamepadStick({0.f, 1.f});
    if (frame == 420) input.GamepadStick({0.f, 0.f});
    // The comma puts both calls under the one if. The touch lands and drags 200 down in the same
    // frame, so the two events share one recorded input frame.
    if (frame == 500) input.PointerDown(3, {300.f, 700.f}), input.PointerMove(3, {300.f, 900.f});
    if (frame == 600) input.PointerUp(3, {300.f, 900.f});
    return true;
}

// Gives each test its own folder and recording path, and keeps the log captured for the whole
// test.
class SimReplayTest : public ::testing::Test {
protected:
    // Records 15 s of FeedInput's script and returns the recording as loaded from the file, so the
    // tests work on what was really stored. On failure it returns an empty Replay, since a helper
    // with a return value cannot use ASSERT.
    Replay RecordWithInput() {
        SimOptions options;
        options.hero = "FIREBAT";
        options.seed = 9;
        options.timeLimit = 15;
        options.autopilot = false;  // only the scripted input plays
        long long frame = 0;
        // Counts before the call, so FeedInput sees 1 after the first frame.
        options.afterFrame = [&frame](bool) { return FeedInput(++frame); };
        std::string error;
        EXPECT_TRUE(SimReplay::Record(options, path, {}, error)) << error;
        // An empty hero name accepts a recording of any hero.
        ReplayReadResult r = SimReplay::Load(path, "");
        EXPECT_TRUE(r.replay) << r.error;
        return r.replay ? *r.replay : Replay{};
    }

    // Drops the result of SimReplay::Check, as the message itself tells a match from a divergence
    // and names the frame.
    static std::string Check(const Replay& replay) {
        std::string message;
        SimReplay::Check(replay, message);
        return message;
    }

    qm::LogCapture quiet;
    // Must stay declared before path: members are initialised in declaration order, and path is
    // built from this folder.
    ScratchFolder folder;
    std::string path = folder.File("run.qmr");
};

TEST_F(SimReplayTest, ARecordingWithInputReplaysExactly) {
    const Replay replay = RecordWithInput();
    // Input fed after frame N applies, and is recorded, on frame N + 1.
    std::vector<uint32_t> frames;
    for (const ReplayFrame& f : replay.input) frames.push_back(f.frame);
    // Seven calls give six frames, because the pointer's down and move both fall on 501.
    EXPECT_EQ(frames, (std::vector<uint32_t>{101, 251, 301, 421, 501, 601}));
    EXPECT_EQ(replay.frames, 900u);
    EXPECT_FALSE(replay.battleOver);
    // 900 frames at one check per 60 give 15, the last of them on the final frame itself.
    EXPECT_EQ(replay.checkpoints.size(), 15u);
    EXPECT_EQ(Check(replay), "replay matches (900 frames, 15.00 s, 15 checks)");
}

// The autopilot's run, recorded with `limit` (0: played to the game's end); `frames` counts the
// frames the battle ran.
std::optional<BattleReport> RecordAutopilot(const std::string& path, const std::string& hero, uint64_t seed, double limit,
                                            uint32_t& frames) {
    SimOptions options;
    options.hero = hero;
    options.seed = seed;
    // With 0 the default limit of SimOptions stays in force.
    if (limit > 0) options.timeLimit = limit;
    frames = 0;
    // The result is true on each frame, so counting does not stop the battle.
    options.afterFrame = [&frames](bool) { return ++frames > 0; };
    std::string error;
    auto report = SimReplay::Record(options, path, {}, error);
    EXPECT_TRUE(report) << error;
    return report;
}

// Stops after the frame count, leaving the time and the number of checks open, as they vary with
// the run.
std::string Matches(uint32_t frames) { return "replay matches (" + std::to_string(frames) + " frames, "; }

// A run cut off by the time limit ends on the first frame that reaches it: at 10 s that is
// about a checkpoint (the frames' sum of 1/60 s drifts from the limit), at 7.5 s and 10.25 s
// between checkpoints, at 3.01 s between two frames.
TEST_F(SimReplayTest, AnAutopilotRunCutOffByTheTimeLimitReplaysToItsLastFrame) {
    for (const double limit : {3.01, 7.5, 10.0, 10.25}) {
        SCOPED_TRACE(limit);
        uint32_t ran = 0;
        const auto report = RecordAutopilot(path, "ICEWIZARD", 3, limit, ran);
        ASSERT_TRUE(report);
        EXPECT_EQ(report->result, "time limit");
        const ReplayReadResult r = SimReplay::Load(path, "ICEWIZARD");
        ASSERT_TRUE(r.replay) << r.error;
        const Replay& replay = *r.replay;
        EXPECT_EQ(replay.driver, "autopilot");
        EXPECT_FALSE(replay.battleOver);
        // ran was counted by the callback, independently of the recorder, so a frame lost or added
        // in the file shows up here.
        EXPECT_EQ(replay.frames, ran);
        ASSERT_FALSE(replay.checkpoints.empty());
        // The last frame is checked, with the state of the battle as it stood there.
        const ReplayCheckpoint& last = replay.checkpoints.back();
        // Holds off the 60-frame grid too: 7.5 s is about 450 frames, 30 past the seventh regular
        // check.
        EXPECT_EQ(last.frame, ran);
        // Non-zero values show that the last state was taken from a live battle and not after it
        // was cleared away.
        EXPECT_GT(last.state.heroes, 0);
        EXPECT_GT(last.state.wave, 0);
        EXPECT_NE(last.state.actors, 0u);
        const std::string message = Check(replay);
        EXPECT_EQ(message.rfind(Matches(ran), 0), 0u) << message;
    }
}

TEST_F(SimReplayTest, AnAutopilotRunEndedByGameOverReplaysToItsEnd) {
    uint32_t ran = 0;
    // This hero and seed fall within a few minutes of the game's time, long before the time limit.
    const auto report = RecordAutopilot(path, "DARKMAGE", 5, 0, ran);
    ASSERT_TRUE(report);
    // A change to the battle's balance could let this hero survive; the test would then no longer
    // cover a game over, so it stops here.
    ASSERT_NE(report->result, "time limit") << "the battle no longer ends early: pick a seed that does";
    const ReplayReadResult r = SimReplay::Load(path, "DARKMAGE");
    ASSERT_TRUE(r.replay) << r.error;
    const Replay& replay = *r.replay;
    EXPECT_TRUE(replay.battleOver);
    EXPECT_EQ(replay.frames, ran);
    ASSERT_FALSE(replay.checkpoints.empty());
    EXPECT_EQ(replay.checkpoints.back().frame, ran);
    const std::string message = Check(replay);
    EXPECT_EQ(message.rfind(Matches(ran), 0), 0u) << message;
    // Cut one frame short, the recording says the battle ended where the replay's still goes on.
    Replay early = replay;
    early.frames -= 1;
    // The last checkpoint sits on the frame just removed and would lie past the new end.
    // battleOver stays true, which is the claim the replay must contradict.
    early.checkpoints.pop_back();
    EXPECT_NE(Check(early).find("the battle is still going; in the recording it ended here"), std::string::npos);
}

TEST_F(SimReplayTest, AnEditedInputStreamDivergesAtTheFirstCheckAfterTheEdit) {
    const Replay recorded = RecordWithInput();
    struct Edit {
        const char* name;
        // Counts into the recorded frames 101, 251, 301, 421, 501 and 601, so 0 is the key press,
        // 2 the stick push and 4 the touch.
        size_t frameIndex;   // which recorded input frame to change
        uint32_t moveTo;     // 0: drop it
        const char* expected;
    } table[] = {
        {"the key press dropped", 0, 0, "at 2.00 s (frame 120): "},
        {"the stick pushed later", 2, 700, "at 6.00 s (frame 360): "},
        {"the touch stick dropped", 4, 0, "at 9.00 s (frame 540): "},
    };
    for (const Edit& edit : table) {
        SCOPED_TRACE(edit.name);
        // Each edit starts from the untouched recording, so the edits do not add up.
        Replay replay = recorded;
        ReplayFrame f = replay.input[edit.frameIndex];
        replay.input.erase(replay.input.begin() + static_cast<long>(edit.frameIndex));
        if (edit.moveTo) {
            f.frame = edit.moveTo;
            replay.input.push_back(f);
            // Keeps the input in ascending frame order wherever moveTo falls; 700 comes after the
            // last recorded frame, 601.
            std::sort(replay.input.begin(), replay.input.end(), [](auto& a, auto& b) { return a.frame < b.frame; });
        }
        const std::string message = Check(replay);
        EXPECT_EQ(message.rfind(std::string("replay diverges ") + edit.expected, 0), 0u) << message;
        EXPECT_NE(message.find("actor positions, HP or states"), std::string::npos) << message;
    }
}

TEST_F(SimReplayTest, ASeedOrPartyOtherThanRecordedDiverges) {
    Replay replay = RecordWithInput();
    Replay otherSeed = replay;
    otherSeed.seed += 1;
    // Another seed already shows at the first check, frame 60.
    EXPECT_NE(Check(otherSeed).find("replay diverges at 1.00 s (frame 60): "), std::string::npos);
    Replay stronger = replay;
    for (ReplayHero& h : stronger.party) h.record.Atk *= 3;
    // Only the start of the message is compared, so the frame where the tripled attack first shows
    // is left open.
    EXPECT_EQ(Check(stronger).rfind("replay diverges", 0), 0u);
}

TEST_F(SimReplayTest, UnusableFilesAreRefusedByNameAndLeftAlone) {
    Replay replay = RecordWithInput();
    const std::vector<uint8_t> good = ReadBytes(path);
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    std::vector<uint8_t> newer = good;
    newer[4] = 9;
    std::vector<uint8_t> edited = good;
    edited[good.size() / 2] ^= 0x10;
    Replay oldGame = replay;
    // This replay and the next go through WriteReplay again and get a valid checksum. Patching the
    // bytes instead would be refused as edited before the game version or content was compared.
    oldGame.gameVersion = "quillmere battle 0";
    Replay otherContent = replay;
    otherContent.contentHash ^= 1;
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* hero;
        const char* error;
    } table[] = {
        {"truncated", cut, "", "truncated: the file ends inside"},
        {"another format", newer, "", "replay format version 9: this game reads version 1"},
        {"edited", edited, "", "edited or damaged"},
        {"another game version", WriteReplay(oldGame), "", "recorded by another version of the game ('quillmere battle 0'"},
        {"other content", WriteReplay(otherContent), "", "recorded with other game content"},
        {"another hero", good, "SOULMASTER", "a recording of FIREBAT, not of SOULMASTER"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        const std::string file = folder.File(std::string(row.name) + ".qmr");
        WriteBytes(file, row.bytes);
        const ReplayReadResult r = SimReplay::Load(file, row.hero);
        EXPECT_FALSE(r.replay);
        EXPECT_EQ(r.error.rfind("the replay '" + file + "' is unusable: ", 0), 0u) << r.error;
        EXPECT_NE(r.error.find(row.error), std::string::npos) << r.error;
        EXPECT_EQ(SimReplay::Run(file, row.hero), 1);
        // Compared after both Load and Run have had the file, so neither may rewrite or delete
        // what it refuses.
        EXPECT_EQ(ReadBytes(file), row.bytes) << "the file is left as it was";
    }
    EXPECT_NE(SimReplay::Load(folder.File("absent.qmr"), "").error.find("cannot read the replay"), std::string::npos);
    // The untouched recording with its own hero returns 0, so the 1s above come from the changes
    // and not from the setup.
    EXPECT_EQ(SimReplay::Run(path, "FIREBAT"), 0);
}

TEST_F(SimReplayTest, AFileFarLargerThanAnyRecordingIsRefused) {
    const std::string huge = folder.File("huge.qmr");
    WriteBytes(huge, WriteReplay(SmallReplay()));
    // One byte over 64 MB (67,108,864 bytes).
    fs::resize_file(huge, (size_t{64} << 20) + 1);  // sparse: nothing is written
    // /dev/zero never ends and has no useful size to ask for, so the limit must also hold while
    // reading, not just against the file's stated length.
    for (const std::string& file : {huge, std::string("/dev/zero")}) {
        SCOPED_TRACE(file);
        const ReplayReadResult r = SimReplay::Load(file, "");
        EXPECT_FALSE(r.replay);
        EXPECT_EQ(r.error, "the replay '" + file + "' is unusable: larger than any recording (over 64 MB)");
    }
    // At the limit itself the reader decides (it names what follows the checksum).
    fs::resize_file(huge, size_t{64} << 20);
    // The zeros added by the resize are what follows the checksum here.
    EXPECT_NE(SimReplay::Load(huge, "").error.find("bytes after the checksum"), std::string::npos);
}

TEST_F(SimReplayTest, AnUnwritableRecordingIsRefusedBeforeTheBattle) {
    SimOptions options;
    int frames = 0;
    options.afterFrame = [&frames](bool) { return ++frames > 0; };
    std::string error;
    // File creates no folders, so the recording cannot be opened at this path.
    EXPECT_FALSE(SimReplay::Record(options, folder.File("no/such/folder/run.qmr"), {}, error));
    EXPECT_NE(error.find("cannot write the recording"), std::string::npos) << error;
    // No frame ran, so the path was tried before the battle and a long run is not played only to
    // be lost.
    EXPECT_EQ(frames, 0);
}

}  // namespace

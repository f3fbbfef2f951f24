// The replay reader's fuzz seeds (fuzz/corpus/replay: real recordings, and broken ones) and the
// inputs that once got past it (fuzz/regressions/replay, its README says what each was), read as
// the game reads a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/Replay.h"
#include "support/FolderFiles.h"

namespace {
namespace fs = std::filesystem;
using qm::test::FilesIn;
using qm::test::ReadBytes;

const fs::path kFuzz = fs::path(QM_SOURCE_DIR) / "fuzz";

// What each broken seed was made to be refused for.
const std::map<std::string, std::string> kBroken = {
    {"broken-edited.qmr", "edited or damaged: the checksum does not match the contents"},
    {"broken-party-count.qmr", "truncated: the file ends inside the party's records"},
    {"broken-truncated.qmr", "truncated: the file ends inside"},
    {"broken-version.qmr", "replay format version 2: this game reads version 1"},
};

TEST(ReplayFuzzInputsTest, RecordedSeedsReadBackAsWrittenAndBrokenOnesAreRefused) {
    const std::vector<fs::path> seeds = FilesIn(kFuzz / "corpus/replay");
    int recordings = 0, broken = 0;
    for (const fs::path& seed : seeds) {
        const std::string name = seed.filename().string();
        SCOPED_TRACE(name);
        const std::vector<uint8_t> bytes = ReadBytes(seed);
        const ReplayReadResult r = ReadReplay(bytes);
        if (name.starts_with("broken-")) {
            ++broken;
            EXPECT_FALSE(r.replay);
            ASSERT_TRUE(kBroken.contains(name)) << "say what this seed is refused for";
            EXPECT_EQ(r.error.rfind(kBroken.at(name), 0), 0u) << r.error;
            continue;
        }
        ASSERT_TRUE(r.replay) << r.error;
        ++recordings;
        // A recording the game wrote is written again byte for byte.
        EXPECT_EQ(WriteReplay(*r.replay), bytes);
        EXPECT_GT(r.replay->frames, 0u);
        ASSERT_FALSE(r.replay->checkpoints.empty());
        EXPECT_EQ(r.replay->checkpoints.back().frame, r.replay->frames);
    }
    EXPECT_GE(recordings, 3);
    EXPECT_EQ(broken, static_cast<int>(kBroken.size()));
}

// Each holds a frame number (of an input frame or a checkpoint) whose step from the one before
// is so large that the sum wrapped around to an earlier frame; the reader took it, and the file
// it wrote back could not be read. Each is sealed with its own checksum, so the read reaches it.
TEST(ReplayFuzzInputsTest, FramesThatOnceWrappedAroundAreRefusedAsOutOfOrder) {
    const std::vector<fs::path> inputs = FilesIn(kFuzz / "regressions/replay");
    ASSERT_GE(inputs.size(), 3u);
    for (const fs::path& input : inputs) {
        const std::string name = input.filename().string();
        SCOPED_TRACE(name);
        const ReplayReadResult r = ReadReplay(ReadBytes(input));
        EXPECT_FALSE(r.replay);
        const std::string expected = name.starts_with("input-") ? "damaged: input frames out of order or past the end"
                                                                : "damaged: checkpoints out of order or past the end";
        EXPECT_EQ(r.error, expected);
    }
}

}  // namespace

// Every seed of fuzz/corpus and every input that once crashed a target (fuzz/regressions) goes
// through the same entry its fuzz target uses, here in the normal suite: the sanitizer build
// then catches a mend that comes undone, and the seeds must keep loading (or being refused) the
// way they were written to.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "data/DataTestSupport.h"
#include "engine/core/Log.h"
#include "entries/ContentEntry.h"
#include "entries/SaveDatabaseEntry.h"
#include "entries/SpecTableEntry.h"
#include "support/FolderFiles.h"

namespace qm {
namespace {
namespace fs = std::filesystem;
using test::FilesIn;

const fs::path kFuzz = fs::path(QM_SOURCE_DIR) / "fuzz";

const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }
bool Broken(const fs::path& file) { return file.filename().string().starts_with("broken-"); }

TEST(FuzzInputsTest, SpecTableSeedsLoadOrReportTheirProblems) {
    const std::vector<fs::path> seeds = FilesIn(kFuzz / "corpus/spec_table");
    ASSERT_GE(seeds.size(), 5u);
    for (const fs::path& seed : seeds) {
        SCOPED_TRACE(seed.filename().string());
        LogCapture log;
        const std::string text = test::ReadFile(seed);
        const fuzz::SpecTableOutcome out = fuzz::FeedSpecTable(Bytes(text), text.size());
        if (Broken(seed)) {
            EXPECT_GT(out.problems, 0u);
            EXPECT_GT(out.stops, 0);
        } else if (seed.filename() != "header-only.csv") {
            EXPECT_GT(out.records, 0u);
        }
    }
}

TEST(FuzzInputsTest, ContentSeedsBuildOrAreRefusedWithAnError) {
    const std::vector<fs::path> seeds = FilesIn(kFuzz / "corpus/content");
    ASSERT_GE(seeds.size(), 5u);
    for (const fs::path& seed : seeds) {
        SCOPED_TRACE(seed.filename().string());
        LogCapture log;
        const std::string text = test::ReadFile(seed);
        const fuzz::ContentOutcome out = fuzz::FeedContent(Bytes(text), text.size());
        const std::string name = seed.filename().string();
        if (Broken(seed)) {
            EXPECT_FALSE(out.templateBuilt);
            EXPECT_FALSE(out.sceneBuilt);
            EXPECT_GE(log.Count(LogLevel::Error), 2);
        } else if (name.starts_with("scene-")) {
            EXPECT_TRUE(out.sceneBuilt);
            EXPECT_GT(out.sceneRoots, 0u);
        } else {
            EXPECT_TRUE(out.templateBuilt);
        }
    }
}

TEST(FuzzInputsTest, SaveDatabaseSeedsAreReadOrTheirProblemIsNamed) {
    // The valid seed is the packaged save's own SQL, as scripts/fuzz.sh makes it; the corpus holds
    // the broken ones.
    const fs::path db = fs::path(QM_SOURCE_DIR) / "content/db";
    std::vector<std::pair<std::string, std::string>> seeds = {
        {"packaged", test::ReadFile(db / "schema.sql") + test::ReadFile(db / "start.sql")}};
    for (const fs::path& seed : FilesIn(kFuzz / "corpus/save_database"))
        seeds.emplace_back(seed.filename().string(), test::ReadFile(seed));
    ASSERT_GE(seeds.size(), 3u);
    test::TempFolder data;
    for (const auto& [name, sql] : seeds) {
        SCOPED_TRACE(name);
        LogCapture log;
        const fs::path made = data.path() / "seed.db";
        fs::remove(made);
        test::MakeDatabase(made, sql);
        const std::string bytes = test::ReadFile(made);
        const fuzz::SaveDatabaseOutcome out = fuzz::FeedSaveDatabase(Bytes(bytes), bytes.size(), data.path());
        if (name == "packaged") {
            EXPECT_EQ(out.problem, "");
            EXPECT_EQ(out.failedReads, 0);
        } else {
            EXPECT_NE(out.problem, "");
        }
        // The reader never changes the file it was given.
        EXPECT_EQ(test::ReadFile(data.path() / "Quillmere.db"), bytes);
    }
}

// Inputs that once crashed, kept after the mend (fuzz/regressions/README.md says what each was).
// Only the content loader has crashed so far; the other targets' folders are empty.
TEST(FuzzInputsTest, ContentThatOnceCrashedIsRefused) {
    const std::vector<fs::path> inputs = FilesIn(kFuzz / "regressions/content");
    ASSERT_GE(inputs.size(), 2u);
    for (const fs::path& input : inputs) {
        SCOPED_TRACE(input.filename().string());
        LogCapture log;
        const std::string text = test::ReadFile(input);
        const fuzz::ContentOutcome out = fuzz::FeedContent(Bytes(text), text.size());
        // Objects nested thousands deep: refused as a template and as a scene, not a stack overflow.
        EXPECT_FALSE(out.templateBuilt);
        EXPECT_FALSE(out.sceneBuilt);
        EXPECT_TRUE(log.ContainsSubstring("objects nest deeper than 100 levels"));
    }
}

}  // namespace
}  // namespace qm

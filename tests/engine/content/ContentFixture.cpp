/*
 * Points the engine's content folder at the stored fixtures before a test and resets it
 * afterwards. A test with files of its own calls UseScratchFolder first and then WriteContent,
 * which writes below scratch_.
 */
#include "ContentFixture.h"

#include <fstream>

#include "engine/core/Files.h"

namespace qm::test {
namespace fs = std::filesystem;

fs::path ContentTest::FixtureFolder() { return fs::path(__FILE__).parent_path() / "fixtures"; }

void ContentTest::SetUp() {
    // The event list is static and outlives a test, so events of an earlier test would otherwise
    // still be in it.
    TestProbe::Events().clear();
    Files::SetContentFolder(FixtureFolder());
}

void ContentTest::TearDown() {
    Files::SetContentFolder({});
    if (!scratch_.empty()) fs::remove_all(scratch_);
}

fs::path ContentTest::UseScratchFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("qm_content_") + info->test_suite_name() + "_" + info->name();
    for (char& c : name)
        if (c == '/') c = '_';  // parameterised tests have slashes in their names
    scratch_ = fs::path(::testing::TempDir()) / name;
    // An interrupted run can leave files under this same name.
    fs::remove_all(scratch_);
    fs::create_directories(scratch_ / "templates");
    fs::create_directories(scratch_ / "scenes");
    Files::SetContentFolder(scratch_);
    return scratch_;
}

void ContentTest::WriteContent(const std::string& relative, const std::string& text) {
    std::ofstream(scratch_ / relative, std::ios::binary) << text;
}

}  // namespace qm::test

#pragma once
// A world whose content folder is tests/engine/content/fixtures, or a scratch folder that a test
// fills with files of its own.
#include <filesystem>
#include <string>

#include "ContentTestComponents.h"
#include "support/TestWorld.h"

namespace qm::test {

class ContentTest : public WorldTest {
protected:
    void SetUp() override;
    void TearDown() override;
    static std::filesystem::path FixtureFolder();
    // Switches the content folder to an empty scratch folder.
    std::filesystem::path UseScratchFolder();
    void WriteContent(const std::string& relative, const std::string& text);

    std::filesystem::path scratch_;
};

}  // namespace qm::test

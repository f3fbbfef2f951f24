/*
 * Checks that ExecutionOrder.json sets the order of component types, and that a bad file is
 * refused as a whole. One test goes through a scene load, the other hands text straight to
 * ExecutionOrderFile::Read. The orders belong to ComponentRegistry and not to the test's world, so
 * TearDown has to reset them.
 */
#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/ExecutionOrderFile.h"
#include "engine/content/SceneManager.h"
#include "engine/scene/ComponentRegistry.h"

namespace qm::test {
namespace {

class ExecutionOrderFileTest : public ContentTest {
protected:
    void TearDown() override {
        ComponentRegistry::ResetExecutionOrders();
        ContentTest::TearDown();
    }
    const std::string kScene = R"({"objects": [{"name": "A", "components": [{"type": "TestStats"}, {"type": "TestProbe"}]}]})";
};

TEST_F(ExecutionOrderFileTest, TheContentFolderSetsOrdersBeforeItsFirstSceneIsBuilt) {
    UseScratchFolder();
    WriteContent("ExecutionOrder.json", R"({"TestStats": -5})");
    WriteContent("scenes/Ordered.json", kScene);
    ASSERT_TRUE(SceneManager::LoadScene("Ordered"));
    GameObject* a = world.FindObject("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(ComponentRegistry::ExecutionOrderOf(*a->GetComponent<TestStats>()), -5);
    // A type that the file does not name has order 0.
    EXPECT_EQ(ComponentRegistry::ExecutionOrderOf(*a->GetComponent<TestProbe>()), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(ExecutionOrderFileTest, ABadFileFailsWithOneErrorAndChangesNoOrder) {
    // Four cases pair a valid TestProbe order of 3 with a bad entry, so applying entries before
    // all are checked could leave the 3 behind. 1e999 is too large for a double and fails in the
    // parser, while 9999999999 parses but exceeds a 32-bit int.
    const struct {
        const char* text;
        const char* problem;
    } cases[] = {
        {R"({"TestProbe": 3, "Ghost": 1})", "field 'Ghost': unknown component type 'Ghost'"},
        {R"({"TestProbe": 3, "TestStats": 1.5})", "field 'TestStats': expected a whole number, got 1.5"},
        {R"({"TestProbe": 3, "TestStats": 1e999})", "invalid JSON"},
        {R"({"TestProbe": 3, "TestStats": 9999999999})", "field 'TestStats': expected a whole number, got 9999999999"},
        {R"([1])", "expected an object of type names to orders, got array"},
    };
    TestProbe probe;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Cleared for each case, so that the count of 1 covers this case alone.
        log.Clear();
        EXPECT_FALSE(ExecutionOrderFile::Read(c.text, "ExecutionOrder.json"));
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_EQ(log.Lines().back().text, std::string("Cannot load ExecutionOrder.json: ") + c.problem);
        EXPECT_EQ(ComponentRegistry::ExecutionOrderOf(probe), 0);
    }
}

}  // namespace
}  // namespace qm::test

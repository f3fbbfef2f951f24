/*
 * Checks that templates and scenes written as JSON can be read back without loss. The round-trip
 * tests load a fixture, write it, read the output again and write once more, then compare the two
 * JSON values. References are written as paths, which start below the root object in a template
 * but with the root's name in a scene.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ContentFixture.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/ContentWriter.h"
#include "engine/content/SceneManager.h"
#include "engine/scene/TemplateLibrary.h"

namespace qm::test {
namespace {

using nlohmann::json;
using ContentWriteTest = ContentTest;

TEST_F(ContentWriteTest, TemplateWrittenAndReadBackIsTheSame) {
    GameObject* goblin = ContentLoader::Template("Goblin");
    ASSERT_NE(goblin, nullptr);
    const json first = json::parse(ContentWriter::WriteTemplate(*goblin));
    EXPECT_EQ(first["tag"], "Enemy");
    const json& links = first["components"][0];
    EXPECT_EQ(links["target"], "Model/Hand");
    // A component reference needs a type beside its path; "." stands for the template's root.
    EXPECT_EQ(links["stats"], (json{{"path", "."}, {"type", "TestStats"}}));
    EXPECT_EQ(links["points"], (json{".", "Model", nullptr}));
    const json& stats = first["components"][1];
    EXPECT_EQ(stats["faction"], "Monster");
    EXPECT_EQ(stats["pool"][1], (json{{"_prefab", "Goblin"}, {"_poolCount", 1}}));
    EXPECT_EQ(stats["label"], "고블린");
    EXPECT_EQ(first["children"][0]["children"][0]["active"], false);

    // The name has to be free before it is read again. The pointer goblin is not used after this.
    ASSERT_TRUE(world.templates().Remove("Goblin"));
    GameObject* again = ContentLoader::ReadTemplate("Goblin", first.dump(), "written Goblin");
    ASSERT_NE(again, nullptr);
    // Parsed values are compared, so spacing and key order do not matter.
    EXPECT_EQ(json::parse(ContentWriter::WriteTemplate(*again)), first);
    EXPECT_EQ(again->GetComponent<TestLinks>()->target.Get(), again->Find("Model/Hand"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(ContentWriteTest, SceneWrittenAndLoadedBackKeepsItsReferences) {
    ASSERT_TRUE(SceneManager::LoadScene("Arena"));
    const json scene = json::parse(ContentWriter::WriteScene(*SceneManager::GetActiveScene()));
    // The inactive root is written as well as the two active ones.
    ASSERT_EQ(scene["objects"].size(), 3u);
    EXPECT_EQ(scene["objects"][0]["components"][1]["target"], "Boss/Model");
    EXPECT_EQ(scene["objects"][1]["components"][0]["target"], "Boss/Model/Hand");

    // From here on Copy.json is the only file in the content folder.
    UseScratchFolder();
    WriteContent("scenes/Copy.json", scene.dump(2));
    ASSERT_TRUE(SceneManager::LoadScene("Copy"));
    GameObject* boss = world.FindObject("Boss");
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->GetComponent<TestStats>()->count, 99);
    EXPECT_EQ(world.FindObject("Manager")->GetComponent<TestLinks>()->stats.Get(), boss->GetComponent<TestStats>());
    EXPECT_EQ(json::parse(ContentWriter::WriteScene(*SceneManager::GetActiveScene())), scene);
}

TEST_F(ContentWriteTest, ReferenceOutsideTheFileIsWrittenAsNullWithAWarning) {
    GameObject& outside = world.CreateObject("Outside");
    GameObject& holder = world.CreateObject("Holder");
    GameObject& hidden = world.CreateObject("Hidden", &holder);
    hidden.hideFlags = kDontSave;
    auto& links = holder.AddComponent<TestLinks>();
    // Outside is not below holder, so no path from holder can name it.
    links.target.Reset(&outside);
    links.points = {Handle<GameObject>(&holder)};
    const json out = json::parse(ContentWriter::WriteTemplate(holder));
    EXPECT_TRUE(out["components"][0]["target"].is_null());
    // The braces make this a list with one entry, not a plain string.
    EXPECT_EQ(out["components"][0]["points"], json{"."});
    EXPECT_FALSE(out.contains("children"));  // the kDontSave child is left out
    EXPECT_TRUE(log.ContainsSubstring("Field 'target' refers to 'Outside' outside the file"));
}

}  // namespace
}  // namespace qm::test

/*
 * Checks how JSON content becomes game objects, from fixture files, from files the test writes
 * itself and from text handed straight to ReadTemplate. The tests load something, then compare
 * fields, references and logged errors with what the content gives. Loaded templates are kept in
 * world.templates(), where scene objects and other templates find them by name. Tests with their
 * own files must call UseScratchFolder before WriteContent, and before the first load.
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

// Allows a difference of 1e-4 because a rotated direction, such as forward() at yaw 90, is
// computed in floating point and need not come out as exactly 1 or 0.
void ExpectVec(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

using ContentReadTest = ContentTest;

TEST_F(ContentReadTest, TemplateReadsObjectAndEveryFieldKind) {
    GameObject* goblin = ContentLoader::Template("Goblin");
    ASSERT_NE(goblin, nullptr);
    // Loading also registers the template: the library gives back this very object, not a second
    // copy.
    EXPECT_EQ(world.templates().Find("Goblin"), goblin);
    EXPECT_TRUE(goblin->isTemplate());
    EXPECT_EQ(goblin->tag, "Enemy");
    EXPECT_EQ(goblin->layer, 9);
    ExpectVec(goblin->transform().localPosition(), {1, 0, 2});
    ExpectVec(goblin->transform().forward(), {1, 0, 0});  // yaw 90 turns +z toward +x
    ExpectVec(goblin->transform().localScale(), {2, 2, 2});
    ASSERT_NE(goblin->Find("Model/Hand"), nullptr);
    // Find reaches Hand although it is inactive, and Hand's flag does not touch that of its
    // parent.
    EXPECT_FALSE(goblin->Find("Model/Hand")->activeSelf());
    EXPECT_TRUE(goblin->Find("Model")->activeSelf());

    auto* stats = goblin->GetComponent<TestStats>();
    ASSERT_NE(stats, nullptr);
    EXPECT_TRUE(stats->flag);
    EXPECT_EQ(stats->count, 7);
    EXPECT_FLOAT_EQ(stats->speed, 2.5f);
    EXPECT_EQ(stats->label, "고블린");
    ExpectVec(stats->offset, {1, 2, 3});
    EXPECT_EQ(stats->tint, (Color{1.f, 128.f / 255.f, 0.f, 1.f}));
    EXPECT_EQ(stats->faction, Faction::Monster);
    EXPECT_EQ(stats->waves, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(stats->pool.size(), 2u);
    EXPECT_EQ(stats->pool[0]._prefab.name, "Arrow");
    EXPECT_EQ(stats->pool[0]._poolCount, 3);
    EXPECT_EQ(stats->pool[1]._prefab.name, "Goblin");
    EXPECT_EQ(stats->pool[1]._poolCount, 1);  // left out: the default stays
    // A template named by a field is loaded with the one naming it.
    EXPECT_EQ(stats->spawn.Get(), world.templates().Find("Arrow"));
    ASSERT_NE(stats->spawn.Get(), nullptr);
    // GetComponent returns a component even when it is disabled, so the flag can be read here.
    EXPECT_FALSE(stats->spawn.Get()->GetComponent<TestStats>()->enabled());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(ContentReadTest, ReferencesPointInsideTheTemplateAndAtTheCopyOnceInstantiated) {
    GameObject* goblin = ContentLoader::Template("Goblin");
    ASSERT_NE(goblin, nullptr);
    auto* links = goblin->GetComponent<TestLinks>();
    EXPECT_EQ(links->target.Get(), goblin->Find("Model/Hand"));
    EXPECT_EQ(links->stats.Get(), goblin->GetComponent<TestStats>());
    ASSERT_EQ(links->points.size(), 3u);
    EXPECT_EQ(links->points[0].Get(), goblin);
    EXPECT_EQ(links->points[1].Get(), goblin->Find("Model"));
    // The empty entry keeps its slot, which is why the list has three entries and not two.
    EXPECT_FALSE(links->points[2]);

    GameObject& copy = world.Instantiate(*goblin);
    auto* copyLinks = copy.GetComponent<TestLinks>();
    // Instantiate has to redirect the handles. Had they been copied as they stand, the copy's
    // target would still be the Hand of the template.
    EXPECT_EQ(copyLinks->target.Get(), copy.Find("Model/Hand"));
    EXPECT_EQ(copyLinks->stats.Get(), copy.GetComponent<TestStats>());
    EXPECT_EQ(copyLinks->points[0].Get(), &copy);
    EXPECT_EQ(copyLinks->points[1].Get(), copy.Find("Model"));
    EXPECT_EQ(copy.GetComponent<TestStats>()->label, "고블린");
}

// A child of an instance is changed by its path below the instance: its properties, its first
// component of a type (or a new one), added children; references still point into the copy.
TEST_F(ContentReadTest, InstanceOverridesReachNestedObjectsByPath) {
    const auto folder = UseScratchFolder();
    // The fixtures are out of reach now, so this Goblin is the test's own: Hand starts with count
    // 3 and label "claw".
    WriteContent("templates/Goblin.json", std::string(R"({"components": [{"type": "TestLinks", "target": "Model/Hand"}],
        "children": [{"name": "Model", "children": [{"name": "Hand", "components": [{"type": "TestStats", "count": 3, "label": "claw"}]}]}]})"));
    WriteContent("scenes/Camp.json", R"({"objects": [
        {"template": "Goblin", "name": "Strong", "overrides": {
            "Model/Hand": {"active": false, "position": [0, 1, 0],
                           "components": [{"type": "TestStats", "count": 9}, {"type": "TestProbe", "id": "added"}],
                           "children": [{"name": "Ring"}]},
            "Model": {"tag": "Body"}}},
        {"template": "Goblin", "name": "Plain"}]})");
    // Nothing loads Goblin beforehand; building the scene brings in the template that its objects
    // name.
    ASSERT_TRUE(SceneManager::LoadScene("Camp"));
    GameObject* strong = world.FindObject("Strong");
    GameObject* plain = world.FindObject("Plain");
    ASSERT_NE(strong, nullptr);
    ASSERT_NE(plain, nullptr);
    GameObject* hand = strong->Find("Model/Hand");
    ASSERT_NE(hand, nullptr);
    EXPECT_FALSE(hand->activeSelf());
    ExpectVec(hand->transform().localPosition(), {0, 1, 0});
    EXPECT_EQ(strong->Find("Model")->tag, "Body");
    std::vector<TestStats*> stats;
    hand->GetComponents(stats);
    // Still one TestStats: the override entry matched the component already on Hand and raised its
    // count from 3 to 9. TestProbe had no match there, so it was added.
    ASSERT_EQ(stats.size(), 1u);
    EXPECT_EQ(stats[0]->count, 9);
    EXPECT_EQ(stats[0]->label, "claw");  // untouched fields keep the template's values
    ASSERT_NE(hand->GetComponent<TestProbe>(), nullptr);
    EXPECT_EQ(hand->GetComponent<TestProbe>()->id, "added");
    EXPECT_NE(hand->Find("Ring"), nullptr);
    EXPECT_EQ(strong->GetComponent<TestLinks>()->target.Get(), hand);
    // The other instance and the template itself are as the file gives them.
    GameObject* plainHand = plain->Find("Model/Hand");
    EXPECT_TRUE(plainHand->activeSelf());
    EXPECT_EQ(plainHand->GetComponent<TestStats>()->count, 3);
    // The count of 3 shows that the override went into Strong's copy and not into the template,
    // from which later instances would inherit it.
    EXPECT_EQ(world.templates().Find("Goblin")->Find("Model/Hand")->GetComponent<TestStats>()->count, 3);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(ContentReadTest, TemplateInstancesInsideATemplateTakeOverrides) {
    GameObject* squad = ContentLoader::Template("Squad");
    ASSERT_NE(squad, nullptr);
    GameObject* leader = squad->Find("Leader");
    GameObject* follower = squad->Find("Follower");
    ASSERT_NE(leader, nullptr);
    ASSERT_NE(follower, nullptr);
    EXPECT_TRUE(leader->isTemplate());
    ExpectVec(leader->transform().localPosition(), {0, 0, 5});
    ExpectVec(follower->transform().localPosition(), {1, 0, 2});  // the template's own
    EXPECT_EQ(leader->tag, "Enemy");
    // Leader keeps the count of 7 that Goblin gives, while the override on Follower sets 1.
    EXPECT_EQ(leader->GetComponent<TestStats>()->count, 7);
    EXPECT_EQ(follower->GetComponent<TestStats>()->count, 1);
    EXPECT_EQ(follower->GetComponent<TestStats>()->label, "고블린");  // untouched fields stay
    std::vector<TestStats*> all;
    follower->GetComponents(all);
    EXPECT_EQ(all.size(), 1u);  // the override changed the instance's component, added none

    // The instance's inner references point into the instance, not into Goblin.
    EXPECT_EQ(leader->GetComponent<TestLinks>()->target.Get(), leader->Find("Model/Hand"));
    auto* links = squad->GetComponent<TestLinks>();
    // These references cross from Squad into its nested instances, whose objects must exist before
    // a handle can point at them.
    EXPECT_EQ(links->target.Get(), leader->Find("Model/Hand"));
    EXPECT_EQ(links->stats.Get(), follower->GetComponent<TestStats>());  // type left out: first that fits
}

// One accepted spelling of a value. `fields` is the JSON text that follows the type in a TestStats
// entry, without braces, and `check` gets the component read from it. A plain function pointer is
// enough as long as the lambdas capture nothing.
struct ValueCase {
    const char* fields;
    void (*check)(const TestStats&);
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one ContentTest already has.
class ContentValueTest : public ContentTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(ContentValueTest, ReadsTheAcceptedForms) {
    // With the fields "speed": 3 the text becomes {"name": "Value", "components": [{"type":
    // "TestStats", "speed": 3}]}.
    const std::string text =
        std::string(R"({"name": "Value", "components": [{"type": "TestStats", )") + GetParam().fields + "}]}";
    // ReadTemplate works on the text in hand, so no file is written for these cases.
    GameObject* t = ContentLoader::ReadTemplate("Value", text, "value.json");
    ASSERT_NE(t, nullptr) << GetParam().fields;
    GetParam().check(*t->GetComponent<TestStats>());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// An enum is read by name or by position, so 2 gives Neutral, the third name. A colour of three
// numbers gets alpha 1, and in the hex form the last pair is alpha: 80 is 128, giving 128/255. A
// whole number is accepted for a float, and -2147483648 is the lowest value an int32 holds.
INSTANTIATE_TEST_SUITE_P(
    Forms, ContentValueTest,
    ::testing::Values(
        ValueCase{R"("faction": 2)", [](const TestStats& s) { EXPECT_EQ(s.faction, Faction::Neutral); }},
        ValueCase{R"("faction": "Hero")", [](const TestStats& s) { EXPECT_EQ(s.faction, Faction::Hero); }},
        ValueCase{R"("tint": [0.5, 0.25, 0])", [](const TestStats& s) { EXPECT_EQ(s.tint, (Color{0.5f, 0.25f, 0.f, 1.f})); }},
        ValueCase{R"("tint": [0, 0, 0, 0.5])", [](const TestStats& s) { EXPECT_EQ(s.tint.a, 0.5f); }},
        ValueCase{R"("tint": "#00000080")", [](const TestStats& s) { EXPECT_EQ(s.tint.a, 128.f / 255.f); }},
        ValueCase{R"("speed": 3)", [](const TestStats& s) { EXPECT_EQ(s.speed, 3.f); }},
        ValueCase{R"("count": -2147483648)", [](const TestStats& s) { EXPECT_EQ(s.count, INT32_MIN); }},
        ValueCase{R"("spawn": null, "waves": [])", [](const TestStats& s) {
            // A null template reference reads as an empty name and is no error.
            EXPECT_TRUE(s.spawn.name.empty());
            EXPECT_TRUE(s.waves.empty());
        }},
        ValueCase{R"("enabled": false)", [](const TestStats& s) { EXPECT_FALSE(s.enabled()); }}));

// The key "type" selects the component class, but TestProbe also visits a field of that name. The
// loader's meaning wins: the field keeps its default "plain", and the writer puts only the class
// name under the key.
TEST_F(ContentReadTest, FieldNamedTypeLeavesTheComponentTypeToTheLoader) {
    GameObject* t = ContentLoader::ReadTemplate(
        "Clash", R"({"name": "Clash", "components": [{"type": "TestProbe", "id": "x", "enabled": false}]})", "clash");
    ASSERT_NE(t, nullptr);
    auto* probe = t->GetComponent<TestProbe>();
    EXPECT_EQ(probe->id, "x");
    EXPECT_EQ(probe->type, "plain");
    // Comparing the whole entry also shows that no second value for "type" slips into the output.
    EXPECT_EQ(nlohmann::json::parse(ContentWriter::WriteTemplate(*t))["components"][0],
              (nlohmann::json{{"type", "TestProbe"}, {"id", "x"}, {"enabled", false}}));
}

TEST_F(ContentReadTest, LoadAllTemplatesReadsEveryFile) {
    // The result is 0 although three templates were loaded, so it must not be taken for the number
    // loaded.
    EXPECT_EQ(ContentLoader::LoadAllTemplates(), 0);
    EXPECT_EQ(world.templates().Count(), 3u);
    for (const char* name : {"Arrow", "Goblin", "Squad"}) EXPECT_NE(world.templates().Find(name), nullptr) << name;
}

TEST_F(ContentReadTest, UnknownTemplateNameLogsAnError) {
    EXPECT_EQ(ContentLoader::Template("Dragon"), nullptr);
    // Town exists as a scene, but a template name that climbs into another folder gives null and
    // an error, just like an unknown name.
    EXPECT_EQ(ContentLoader::Template("../scenes/Town"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.ContainsSubstring("No template named 'Dragon'"));
    // A failed request leaves no entry behind in the library.
    EXPECT_EQ(world.templates().Count(), 0u);
}

}  // namespace
}  // namespace qm::test

/*
 * Feeds broken templates and scenes to the content loader and checks both the error text and that
 * nothing half-built stays behind. Template cases come from a table: each is written to a scratch
 * folder, loaded by name, and its logged line compared with the one Expected builds. Scene tests
 * start from a world holding one known object, try a load at once or in the background, and then
 * confirm that the world is unchanged. Error counts are exact, so a problem reported twice fails a
 * test just as an unreported one does.
 */
#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/SceneManager.h"
#include "engine/scene/TemplateLibrary.h"

namespace qm::test {
namespace {

// One broken template and the error it must give. The label becomes part of the test's name, so it
// has to be unique and made of letters, digits or underscores.
struct BadCase {
    const char* label;
    const char* text;     // templates/Bad.json
    const char* object;   // expected object path, "" when there is none
    const char* field;    // expected field, "" when there is none
    const char* problem;  // expected part of the message
};

// Joins the content fixture with the parameter interface, which gives TEST_P both the scratch
// folder helpers and GetParam.
class BadTemplateTest : public ContentTest, public ::testing::WithParamInterface<BadCase> {};

std::string Expected(const std::string& file, const BadCase& c) {
    std::string text = "Cannot load " + file + ":";
    if (*c.object) text += std::string(" object '") + c.object + "',";
    if (*c.field) text += std::string(" field '") + c.field + "',";
    // Turns the comma after the last part into a colon. With neither object nor field the last
    // character is already a colon and stays as it is.
    text.back() = ':';
    return text + " " + c.problem;
}

// Runs once for each table entry: the load must return null, log a single error with the expected
// start, and leave neither the template nor a world object behind.
TEST_P(BadTemplateTest, FailsWithOneErrorAndKeepsNothing) {
    const BadCase& c = GetParam();
    const auto folder = UseScratchFolder();
    WriteContent("templates/Bad.json", c.text);
    // A valid neighbour for the cases that name a template. Without it they would fail with an
    // unknown template before reaching the problem they are meant to show.
    WriteContent("templates/Fine.json", R"({"name": "Fine"})");

    EXPECT_EQ(ContentLoader::Template("Bad"), nullptr);
    // Has to be an ASSERT, because the next check reads the last log line and there must be one.
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    // rfind with position 0 matches only at the start of the text, so this is a prefix test. The
    // message may go on after the expected problem, as it does where a case gives only the first
    // words.
    EXPECT_EQ(log.Lines().back().text.rfind(Expected((folder / "templates/Bad.json").string(), c), 0), 0u)
        << log.Lines().back().text;
    EXPECT_EQ(world.templates().Find("Bad"), nullptr);
    // A complete template that Bad named may stay; nothing of Bad itself does.
    EXPECT_LE(world.templates().Count(), 1u);
    EXPECT_EQ(world.ObjectCount(), 0);
}

// Where a case expects no object or field, the text failed as JSON before any object was read.
// That separates the number cases: 1e999 exceeds a double and stops the parser, while 1e300 fits a
// double but not a float, so it is refused later with the object and field named. Likewise
// 4294967296 is 2 to the power 32, one more than 32 bits can hold. A root without a name is
// reported under the file's name, "Bad"; one that names itself is reported under its own, as
// "Good" shows. The lambda at the end names each test by its label.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadTemplateTest,
    ::testing::Values(
        BadCase{"InvalidJson", "{\"name\": \"Bad\",\n  \"tag\": }", "", "", "invalid JSON at line 2"},
        BadCase{"NotAnObject", "[1, 2]", "", "", "a template is one object, got array"},
        BadCase{"UnknownComponent", R"({"children": [{"name": "Body", "components": [{"type": "Nope"}]}]})", "Bad/Body",
                "components[0].type", "unknown component type 'Nope'"},
        BadCase{"MissingType", R"({"components": [{"count": 1}]})", "Bad", "components[0].type",
                "expected a component type name"},
        BadCase{"UnknownField", R"({"components": [{"type": "TestStats", "sped": 1}]})", "Bad", "TestStats.sped",
                "unknown field 'sped'"},
        BadCase{"StringForInt", R"({"components": [{"type": "TestStats", "count": "many"}]})", "Bad",
                "TestStats.count", "expected a whole number, got string \"many\""},
        BadCase{"FractionForInt", R"({"components": [{"type": "TestStats", "count": 1.5}]})", "Bad", "TestStats.count",
                "expected a whole number"},
        BadCase{"IntTooLarge", R"({"components": [{"type": "TestStats", "count": 4294967296}]})", "Bad",
                "TestStats.count", "expected a whole number"},
        BadCase{"NumberForBool", R"({"components": [{"type": "TestStats", "flag": 1}]})", "Bad", "TestStats.flag",
                "expected true or false"},
        BadCase{"BadListElement", R"({"components": [{"type": "TestStats", "waves": [1, "x"]}]})", "Bad",
                "TestStats.waves[1]", "expected a whole number"},
        BadCase{"ListNotArray", R"({"components": [{"type": "TestStats", "waves": 3}]})", "Bad", "TestStats.waves",
                "expected a list"},
        BadCase{"UnknownRecordField", R"({"components": [{"type": "TestStats", "pool": [{"count": 2}]}]})", "Bad",
                "TestStats.pool[0].count", "unknown field 'count'"},
        BadCase{"UnknownEnumName", R"({"components": [{"type": "TestStats", "faction": "Dragon"}]})", "Bad",
                "TestStats.faction", "unknown value 'Dragon' (one of: Hero, Monster, Neutral)"},
        BadCase{"EnumOutOfRange", R"({"components": [{"type": "TestStats", "faction": 3}]})", "Bad",
                "TestStats.faction", "value 3 out of range 0..2"},
        BadCase{"ShortVector", R"({"components": [{"type": "TestStats", "offset": [1, 2]}]})", "Bad",
                "TestStats.offset", "expected [x, y, z]"},
        BadCase{"BadHexColor", R"({"components": [{"type": "TestStats", "tint": "#12345"}]})", "Bad", "TestStats.tint",
                "expected \"#rrggbb\""},
        BadCase{"UnknownTemplateField",
                R"({"components": [{"type": "TestStats", "pool": [{"_prefab": "Fine"}], "spawn": "Ghost"}]})", "Bad",
                "TestStats.spawn", "unknown template 'Ghost'"},
        BadCase{"MissingObjectPath", R"({"components": [{"type": "TestLinks", "points": [".", "Nowhere"]}]})", "Bad",
                "TestLinks.points[1]", "no object at path 'Nowhere'"},
        BadCase{"ComponentOfWrongType", R"({"components": [{"type": "TestLinks", "stats": {"path": ".", "type": "TestLinks"}}]})",
                "Bad", "TestLinks.stats", "a TestLinks does not fit this field"},
        BadCase{"ComponentMissing", R"({"children": [{"name": "A"}], "components": [{"type": "TestLinks", "stats": {"path": "A"}}]})",
                "Bad", "TestLinks.stats", "no component of the field's type on 'A'"},
        BadCase{"UnknownObjectField", R"({"colour": 1})", "Bad", "colour", "unknown field 'colour'"},
        BadCase{"ShortPosition", R"({"children": [{"name": "A", "position": [1, 2]}]})", "Bad/A", "position",
                "expected [x, y, z]"},
        BadCase{"LayerOutOfRange", R"({"layer": 32})", "Bad", "layer", "layer 32 out of range 0..31"},
        BadCase{"RootNamedOtherwise", R"({"name": "Good"})", "Good", "name",
                "the template's root must be named like its file, 'Bad'"},
        BadCase{"InstanceOfItself", R"({"children": [{"template": "Fine"}, {"template": "Bad"}]})", "Bad/Bad", "template",
                "template 'Bad' contains an instance of itself"},
        BadCase{"InstanceOfUnknown", R"({"children": [{"template": "Ghost"}]})", "Bad/Ghost", "template",
                "unknown template 'Ghost'"},
        BadCase{"ChildrenNotList", R"({"children": {"name": "A"}})", "Bad", "children", "expected a list, got object"},
        BadCase{"OverrideOfUnknownPath", R"({"children": [{"template": "Fine", "overrides": {"Model/Hand": {"active": false}}}]})",
                "Bad/Fine", "overrides.Model/Hand", "no object at path 'Model/Hand' in template 'Fine'"},
        BadCase{"OverridesOutsideAnInstance", R"({"children": [{"name": "A", "overrides": {}}]})", "Bad/A", "overrides",
                "only a template instance has overrides"},
        BadCase{"OverrideRenames", R"({"children": [{"template": "Fine", "children": [{"name": "Arm"}], "overrides": {"Arm": {"name": "Boss"}}}]})",
                "Bad/Fine/Arm", "name", "an override cannot rename its object"},
        BadCase{"OverrideWithBadField", R"({"children": [{"template": "Fine", "children": [{"name": "Arm"}], "overrides": {"Arm": {"components": [{"type": "TestStats", "count": "x"}]}}}]})",
                "Bad/Fine/Arm", "TestStats.count", "expected a whole number"},
        // Numbers and texts no field can hold, and text that stops short.
        BadCase{"NumberBeyondADouble", R"({"position": [1e999, 0, 0]})", "", "",
                "invalid JSON: number overflow parsing '1e999'"},
        BadCase{"HugeIntegerForInt", R"({"components": [{"type": "TestStats", "count": 123456789012345678901234567890}]})",
                "Bad", "TestStats.count", "expected a whole number"},
        BadCase{"NumberBeyondAFloat", R"({"components": [{"type": "TestStats", "speed": 1e300}]})", "Bad",
                "TestStats.speed", "expected a number"},
        BadCase{"VectorBeyondAFloat", R"({"position": [0, -1e39, 0]})", "Bad", "position", "expected [x, y, z]"},
        BadCase{"StringForFloat", R"({"components": [{"type": "TestStats", "speed": "fast"}]})", "Bad",
                "TestStats.speed", "expected a number, got string \"fast\""},
        BadCase{"Truncated", R"({"components": [{"type": "TestStats", "speed": 1)", "", "", "invalid JSON at line 1"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.label); });

// Loading Outer makes the loader read Inner as well. The failure has to travel outwards: the inner
// file reports the real cause, and the outer one reports where it uses the broken template.
TEST_F(ContentTest, BadTemplateNamedByAGoodOneFailsBoth) {
    UseScratchFolder();
    WriteContent("templates/Outer.json", R"({"name": "Outer", "children": [{"template": "Inner"}]})");
    WriteContent("templates/Inner.json", R"({"name": "Inner", "components": [{"type": "Nope"}]})");
    EXPECT_EQ(ContentLoader::Template("Outer"), nullptr);
    // Each file names its own problem.
    ASSERT_EQ(log.Count(LogLevel::Error), 2);
    // The order of the lines matters: Inner fails while Outer is still being read, so its error is
    // logged first.
    EXPECT_NE(log.Lines()[0].text.find("Inner.json: object 'Inner', field 'components[0].type'"), std::string::npos);
    EXPECT_NE(log.Lines()[1].text.find("Outer.json: object 'Outer/Inner', field 'template': template 'Inner' has errors"),
              std::string::npos);
    EXPECT_EQ(world.templates().Count(), 0u);
}

// ReadTemplate takes the text directly, along with a label that stands where a file path would be
// in the error. Here it offers a new text for a template that is already loaded.
TEST_F(ContentTest, BadTextKeepsTheTemplateItWouldReplace) {
    GameObject* arrow = ContentLoader::Template("Arrow");
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(ContentLoader::ReadTemplate("Arrow", R"({"components": [{"type": "TestStats", "speed": "fast"}]})",
                                          "edited Arrow"),
              nullptr);
    EXPECT_TRUE(log.ContainsSubstring("Cannot load edited Arrow: object 'Arrow', field 'TestStats.speed'"));
    // The library must still give out the same object, since other code may hold a pointer to it.
    EXPECT_EQ(world.templates().Find("Arrow"), arrow);
    // The bad text set this very field, so the old value shows that the existing template was not
    // partly overwritten.
    EXPECT_EQ(arrow->GetComponent<TestStats>()->speed, 12.f);
}

// Children nested `levels` deep below a root named "Deep".
std::string Nested(int levels) {
    // Opens all levels first and then closes them in a second loop. Nested(1) gives {"name":
    // "Deep", "children": [{"name": "c"}]}, which is two levels counting the root.
    std::string text = R"({"name": "Deep")";
    for (int i = 0; i < levels; ++i) text += R"(, "children": [{"name": "c")";
    for (int i = 0; i < levels; ++i) text += "}]";
    return text + "}";
}

TEST_F(ContentTest, NestingIsRefusedPastAHundredLevelsInsteadOfOverflowingTheStack) {
    // The root and 99 levels of children: the deepest allowed.
    GameObject* deep = ContentLoader::ReadTemplate("Deep", Nested(99), "deep.json");
    ASSERT_NE(deep, nullptr);
    // Starts at 1 for the root, then follows the first child down. With 99 nested children the
    // count must reach 100.
    int levels = 1;
    for (const GameObject* o = deep; !o->children().empty(); o = o->children().front().get()) ++levels;
    EXPECT_EQ(levels, 100);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    // 100 children make 101 levels, one past the limit. 20000 shows that a far deeper text is
    // refused in the same way, with one error and no crash.
    for (int children : {100, 20000}) {
        // Clearing the log makes the count below belong to this round alone.
        log.Clear();
        EXPECT_EQ(ContentLoader::ReadTemplate("Deep", Nested(children), "deeper.json"), nullptr);
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.ContainsSubstring("objects nest deeper than 100 levels"));
    }
    EXPECT_EQ(world.templates().Find("Deep"), deep);  // a refused text replaces nothing
}

// Gives scene tests a world with one object, "Current", whose probe records events, so that a
// failed load can be shown to have changed nothing.
class BadSceneTest : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        GameObject& keeper = world.CreateObject("Current");
        keeper.AddComponent<TestProbe>().id = "current";
        // Adding the probe may itself record events. Emptying the list here means that whatever
        // turns up later came from the load under test.
        TestProbe::Events().clear();
    }
    // Call this after a failed load, and after a few frames where the change could come late. The
    // scene count catches a half-built scene left in the list, the object count its objects, and
    // the event list any hook that ran.
    void ExpectSceneUnchanged() {
        EXPECT_EQ(world.activeScene()->name(), "Untitled");
        EXPECT_EQ(world.scenes().size(), 2u);
        EXPECT_EQ(world.ObjectCount(), 1);
        EXPECT_NE(world.FindObject("Current"), nullptr);
        EXPECT_TRUE(TestProbe::Events().empty());  // no hook of the half-built scene ran
    }
};

TEST_F(BadSceneTest, UnknownSceneNameLogsAndKeepsTheCurrentScene) {
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.ContainsSubstring("Scene 'Nowhere' couldn't be loaded"));
    // A scene change could also be carried out on a later frame, so some frames pass before the
    // world is compared.
    world.RunFrames(2);
    ExpectSceneUnchanged();

    // The background load reports an unknown name through its handle: the pointer is never null
    // here, and the operation is done and failed at once, before a frame has run.
    auto load = SceneManager::LoadSceneAsync("Nowhere");
    ASSERT_NE(load, nullptr);
    EXPECT_TRUE(load->isDone());
    EXPECT_TRUE(load->failed());
    world.RunFrames(3);
    // One error came from the direct load and one from the background load. The frames in between
    // must not add a third.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    ExpectSceneUnchanged();
}

// The first object is valid and carries a probe, so if the loader brought objects to life one by
// one, its event would show up in ExpectSceneUnchanged.
TEST_F(BadSceneTest, BadObjectAfterGoodOnesLoadsNothing) {
    UseScratchFolder();
    WriteContent("scenes/Broken.json", R"({"objects": [
        {"name": "Fine", "components": [{"type": "TestProbe", "id": "fine"}]},
        {"name": "Wrong", "children": [{"name": "Arm", "components": [{"type": "TestProbe", "id": 5}]}]}]})");
    // The id is the number 5 where a string is needed, two objects down, so the error must give
    // the path 'Wrong/Arm' and not just the root.
    EXPECT_FALSE(SceneManager::LoadScene("Broken"));
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.ContainsSubstring("Broken.json: object 'Wrong/Arm', field 'TestProbe.id': expected a string"));
    ExpectSceneUnchanged();
}

// Unlike an unknown name, a file that exists has to be read first, so the failure may take some
// frames to show. The error must be as exact as that of a direct load.
TEST_F(BadSceneTest, BackgroundLoadOfABadSceneFailsAndKeepsTheCurrentScene) {
    UseScratchFolder();
    WriteContent("scenes/Broken.json", R"({"objects": [{"name": "A"}, {"name": "B", "components": [{"type": "Nope"}]}]})");
    auto load = SceneManager::LoadSceneAsync("Broken");
    // Steps the world until the load ends, for at most 20 frames, so a load that never finishes
    // fails the test instead of hanging it.
    EXPECT_TRUE(world.RunUntil([&] { return load->isDone(); }, 20));
    // isDone is true for a failed load as well, so success can only be told by asking failed().
    EXPECT_TRUE(load->failed());
    EXPECT_LT(load->progress(), 0.9f);
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.ContainsSubstring("Broken.json: object 'B', field 'components[0].type'"));
    world.RunFrames(2);
    ExpectSceneUnchanged();
}

// Every way the JSON itself can be wrong ends the same way for a scene, whether loaded at once or
// in the background: one error naming the file, nothing loaded.
TEST_F(BadSceneTest, JsonProblemsOfAnyKindLoadNothing) {
    // Covers both stages at which a text can fail: the first and last cases break the JSON parser,
    // and the two between parse but hold a value that does not fit its field.
    const struct {
        const char* text;
        const char* problem;
    } cases[] = {
        {R"({"objects": [{"name": "A", "position": [1e999, 0, 0]}]})", "invalid JSON: number overflow parsing '1e999'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "TestStats", "count": 99999999999999999999}]}]})",
         "field 'TestStats.count': expected a whole number"},
        {R"({"objects": [{"name": "A", "components": [{"type": "TestStats", "speed": "fast"}]}]})",
         "field 'TestStats.speed': expected a number"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Test)", "invalid JSON at line 1"},
    };
    const auto folder = UseScratchFolder();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Each round overwrites the same file, so the loader has to read it again. A result kept
        // from the round before would report the wrong problem.
        WriteContent("scenes/Broken.json", c.text);
        const std::string expected = "Cannot load " + (folder / "scenes/Broken.json").string() + ":";
        // Must come before both loads, as the count of 2 below stands for one error from each.
        log.Clear();
        EXPECT_FALSE(SceneManager::LoadScene("Broken"));
        auto load = SceneManager::LoadSceneAsync("Broken");
        EXPECT_TRUE(world.RunUntil([&] { return load->isDone(); }, 20));
        EXPECT_TRUE(load->failed());
        ASSERT_EQ(log.Count(LogLevel::Error), 2);
        // Both lines must meet the same two conditions, which shows that the direct and the
        // background load report a problem alike.
        for (const auto& line : log.Lines()) {
            EXPECT_EQ(line.text.rfind(expected, 0), 0u) << line.text;
            EXPECT_NE(line.text.find(c.problem), std::string::npos) << line.text;
        }
        ExpectSceneUnchanged();
    }
}

// Checks the outermost layer of a scene file: the top must be an object, it may hold no unknown
// field, and "objects" must be a list. In Extra the list is empty but valid, so the unknown field
// is the only thing wrong with it.
TEST_F(BadSceneTest, SceneFileShapeIsChecked) {
    UseScratchFolder();
    WriteContent("scenes/List.json", R"([{"name": "A"}])");
    WriteContent("scenes/Extra.json", R"({"objects": [], "lights": []})");
    WriteContent("scenes/Objects.json", R"({"objects": {"name": "A"}})");
    EXPECT_FALSE(SceneManager::LoadScene("List"));
    EXPECT_FALSE(SceneManager::LoadScene("Extra"));
    EXPECT_FALSE(SceneManager::LoadScene("Objects"));
    // One error for each file. The messages differ in how much they can name: List has no field to
    // point to, while the other two do.
    ASSERT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_TRUE(log.ContainsSubstring("List.json: a scene is an object with \"objects\", got array"));
    EXPECT_TRUE(log.ContainsSubstring("Extra.json: field 'lights': unknown field 'lights'"));
    EXPECT_TRUE(log.ContainsSubstring("Objects.json: field 'objects': expected a list, got object"));
    ExpectSceneUnchanged();
}

}  // namespace
}  // namespace qm::test

/*
 * Checks how colour tags split a string into runs and how the text widgets keep those runs up to
 * date. A table of strings goes straight through RichText::Parse, comparing text, colour and the
 * number of warnings. The later tests ask Text and Text3D for Runs(), which parses on demand and
 * must notice changes to the text or to the richText switch without being told.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/Text3D.h"

namespace qm {
namespace {

// One expected run. The colour is compared only when `colored` is true, so untagged rows can leave
// it as {}.
struct Expect {
    std::string text;
    bool colored;
    Color color;
};

const Color kRed{1, 0, 0, 1};
const Color kWhite{1, 1, 1, 1};
const Color kBlue{0, 0, 1, 1};

struct Case {
    std::string source;
    std::vector<Expect> runs;
    // True means exactly one warning for the whole string, false means none at all.
    bool warns = false;
};

TEST(RichTextTest, ParsesColourTagsIntoRuns) {
    // Tags nest: in the third row, closing blue returns to red, and closing red returns to no
    // colour. Neighbouring runs of equal colour merge ("xy"), and an empty tag yields no run. A
    // malformed colour tag stays in the text as typed and warns, whereas a stray close or an
    // unknown tag such as <b> stays without a warning. Eight digits carry alpha: hex 80 is 128, so
    // 128/255.
    const Case cases[] = {
        {"Wave 3", {{"Wave 3", false, {}}}},
        {"FINAL WAVE : <color=#ff0000>3</color>", {{"FINAL WAVE : ", false, {}}, {"3", true, kRed}}},
        {"<color=#FF0000>a<color=#0000ff>b</color>c</color>d",
         {{"a", true, kRed}, {"b", true, kBlue}, {"c", true, kRed}, {"d", false, {}}}},
        {"<color=#ff000080>half</color>", {{"half", true, {1, 0, 0, 128.f / 255.f}}}},
        {"<color=\"#ffffff\">q</color>", {{"q", true, kWhite}}},
        {"open <color=#ff0000>to the end", {{"open ", false, {}}, {"to the end", true, kRed}}},
        {"stray</color> close", {{"stray</color> close", false, {}}}},
        {"a < b <b>bold</b>", {{"a < b <b>bold</b>", false, {}}}},
        {"<color=#ff0000></color>", {}},
        {"<color=#ff0000>x</color><color=#ff0000>y</color>", {{"xy", true, kRed}}},
        {"<color=red>x</color>", {{"<color=red>x</color>", false, {}}}, true},
        {"<color=#12345>x", {{"<color=#12345>x", false, {}}}, true},
        {"<color=#ff0000", {{"<color=#ff0000", false, {}}}, true},
    };
    for (const Case& c : cases) {
        // A fresh capture for each row, so the count below covers only that row's warnings.
        LogCapture log;
        std::vector<TextRun> runs;
        RichText::Parse(c.source, true, runs);
        // Must stop on a mismatch, since the loop indexes both lists with the same i.
        ASSERT_EQ(runs.size(), c.runs.size()) << c.source;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].text) << c.source;
            EXPECT_EQ(runs[i].hasColor, c.runs[i].colored) << c.source;
            if (c.runs[i].colored) {
                EXPECT_NEAR(runs[i].color.r, c.runs[i].color.r, 1e-6f) << c.source;
                EXPECT_NEAR(runs[i].color.g, c.runs[i].color.g, 1e-6f) << c.source;
                EXPECT_NEAR(runs[i].color.b, c.runs[i].color.b, 1e-6f) << c.source;
                EXPECT_NEAR(runs[i].color.a, c.runs[i].color.a, 1e-6f) << c.source;
            }
        }
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warns ? 1 : 0) << c.source;
    }
}

TEST(RichTextTest, PlainWhenRichTextIsOff) {
    std::vector<TextRun> runs;
    RichText::Parse("<color=#ff0000>3</color>", false, runs);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, "<color=#ff0000>3</color>");
}

TEST(RichTextTest, RunColourKeepsTheWidgetsAlpha) {
    TextRun tagged{"x", true, {1, 0, 0, 0.5f}};
    TextRun plain{"y", false, {}};
    const Color widget{0.2f, 0.4f, 0.6f, 0.5f};
    // The tag replaces the widget's red, green and blue, but the alphas multiply: 0.5 * 0.5 =
    // 0.25. Fading a widget therefore fades its tagged text too.
    EXPECT_EQ(tagged.Resolve(widget), (Color{1, 0, 0, 0.25f}));
    EXPECT_EQ(plain.Resolve(widget), widget);
}

TEST(RichTextTest, TextReparsesOnlyWhenItsTextChanges) {
    Text text;
    text.text = "<color=#ff0000>1</color>";
    // The address is kept to detect a rebuild. It is good only until the next reparse, so it isn't
    // used after the text changes.
    const TextRun* first = &text.Runs().front();
    EXPECT_EQ(first->text, "1");
    EXPECT_EQ(&text.Runs().front(), first);  // cached
    text.text = "Wave <color=#ff0000>2</color>";
    ASSERT_EQ(text.Runs().size(), 2u);
    EXPECT_EQ(text.Runs()[1].text, "2");
    // Only the switch changes here, so the cache has to depend on richText as well as on the text.
    text.richText = false;
    ASSERT_EQ(text.Runs().size(), 1u);
    EXPECT_EQ(text.Runs()[0].text, "Wave <color=#ff0000>2</color>");
}

// Both text widgets parse colour tags while richText (on by default) is on, and show the tags as
// typed once it is off, even with the text unchanged since the last parse.
template <class Widget> class RichTextSwitchTest : public ::testing::Test {};
using TextWidgets = ::testing::Types<Text, Text3D>;
TYPED_TEST_SUITE(RichTextSwitchTest, TextWidgets);

TYPED_TEST(RichTextSwitchTest, ParsesTagsOnlyWhileRichTextIsOn) {
    TypeParam widget;
    widget.text = "Wave <color=#ff0000>2</color>";
    // The same widget is used for all three passes with its text untouched; the last one shows
    // that turning the switch back on brings the parsed runs back.
    for (const bool rich : {true, false, true}) {
        SCOPED_TRACE(rich ? "richText on" : "richText off");
        widget.richText = rich;
        const std::vector<TextRun>& runs = widget.Runs();
        if (rich) {
            ASSERT_EQ(runs.size(), 2u);
            EXPECT_EQ(runs[1].text, "2");
            EXPECT_TRUE(runs[1].hasColor);
            EXPECT_EQ(runs[1].color, kRed);
        } else {
            ASSERT_EQ(runs.size(), 1u);
            EXPECT_EQ(runs[0].text, "Wave <color=#ff0000>2</color>");
            EXPECT_FALSE(runs[0].hasColor);
        }
    }
}

}  // namespace
}  // namespace qm

/*
 * Checks how anchors, pivots, scales and the canvas size turn into rects, and how those feed the
 * draw list and hit tests. The widget tests build a small tree, set fields directly, then call
 * ui.Layout() or step the world and read the results back. Placing a widget by canvas or screen
 * point works ahead of the layout pass, so those tests compare the placement with what the next
 * pass writes. The screen size is shared between tests, and the fixture puts it back afterwards.
 */
#include <gtest/gtest.h>

#include <functional>

#include "UiScene.h"
#include "engine/camera/Screen.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text3D.h"
#include "engine/ui/UiLayout.h"

namespace qm {
namespace {

class LayoutTest : public test::UiTest {
protected:
    // The screen size is static and outlives the fixture, so a test that changes it would
    // otherwise alter the canvas size of the tests run after it.
    void TearDown() override { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }

    // Dereferences without a check, so the object must have a RectTransform.
    RectTransform& Rt(GameObject& o) { return *o.GetComponent<RectTransform>(); }
    static void ExpectRect(const Rect& r, Rect want) {
        EXPECT_NEAR(r.x, want.x, 1e-3f);
        EXPECT_NEAR(r.y, want.y, 1e-3f);
        EXPECT_NEAR(r.w, want.w, 1e-3f);
        EXPECT_NEAR(r.h, want.h, 1e-3f);
    }
};

TEST_F(LayoutTest, PortraitReferenceCanvasScalesToTheWindow) {
    struct Case {
        int w, h;
        float match;
        Vec2 canvas;
    };
    // The scale is window over 1080x1920, by width at match 0, by height at match 1 and by the
    // geometric mean at 0.5; the canvas is the window divided by it. For 1280x720 at match 1 the
    // scale is 720 / 1920 = 0.375, giving 1280 / 0.375 = 3413.333 by 1920.
    const Case cases[] = {
        {540, 960, 0.5f, {1080, 1920}},    // headless default
        {1080, 1920, 0.5f, {1080, 1920}},
        {720, 1920, 0.f, {1080, 2880}},    // match width: the width is always 1080
        {720, 1920, 1.f, {720, 1920}},     // match height
        {1280, 720, 1.f, {3413.333f, 1920}},
        {1280, 720, 0.5f, {1280 / std::sqrt(1280.f / 1080 * 720.f / 1920), 720 / std::sqrt(1280.f / 1080 * 720.f / 1920)}},
    };
    for (const Case& c : cases) {
        Screen::SetSize(c.w, c.h);
        ui.match = c.match;
        EXPECT_NEAR(ui.CanvasSize().x, c.canvas.x, 0.01f) << c.w << "x" << c.h;
        EXPECT_NEAR(ui.CanvasSize().y, c.canvas.y, 0.01f) << c.w << "x" << c.h;
    }
    // Half the reference size on both axes, so the scale is 0.5 whatever match the last case left,
    // and one pixel is two canvas units.
    Screen::SetSize(540, 960);
    // Window y runs down from the top while canvas y runs up from the bottom, so window row 0 is
    // canvas y 1920 and row 960 is canvas y 0.
    EXPECT_EQ(ui.WindowToCanvas({0, 0}), Vec2(0, 1920));  // top-left pixel
    EXPECT_EQ(ui.WindowToCanvas({270, 960}), Vec2(540, 0));
    EXPECT_EQ(ui.ScreenToCanvas({270, 480}), Vec2(540, 960));
    EXPECT_EQ(ui.CanvasToWindow({540, 0}), Vec2(270, 960));
}

TEST_F(LayoutTest, AnchorsPivotAndSizeResolveInsideTheParent) {
    GameObject& panel = Widget("Panel", canvas, {100, 200}, {800, 1000});
    struct Case {
        Vec2 anchorMin, anchorMax, pivot, size, position;
        Rect want;  // canvas units
    };
    // The size is the anchor span plus sizeDelta, and the position is the pivot's offset from the
    // anchor. In the inset stretch the span is 800x1000, so the size is 760x940 about the panel's
    // centre (500, 700), and the corner is (500 - 380, 700 - 470) = (120, 230). In the top-right
    // case the pivot is at (900 - 10, 1200 - 10), and taking off the full size gives (590, 1090).
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 80}, {0, 0}, {400, 660, 200, 80}},       // centred
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 80}, {50, -100}, {450, 560, 200, 80}},   // offset
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -60}, {0, 0}, {120, 230, 760, 940}},                  // inset stretch
        {{1, 1}, {1, 1}, {1, 1}, {300, 100}, {-10, -10}, {590, 1090, 300, 100}},                   // top-right corner
        {{0, 1}, {1, 1}, {0.5f, 1}, {0, 120}, {0, 0}, {100, 1080, 800, 120}},                      // top bar
    };
    for (const Case& c : cases) {
        GameObject& w = Widget("W", panel, {}, {});
        auto& rt = Rt(w);
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.sizeDelta = c.size;
        rt.SetAnchoredPosition(c.position);
        ui.Layout();
        ExpectRect(rt.rect(), c.want);
        // Removed at once, so the next case starts with a new widget and none of this one's
        // anchors.
        world.DestroyImmediate(&w);
    }
}

TEST_F(LayoutTest, ScaleShrinksAWidgetAndItsChildrenAboutItsPivot) {
    GameObject& button = Widget("Button", canvas, {100, 100}, {200, 100});
    auto& rt = Rt(button);
    rt.pivot = {0.5f, 0.5f};
    // The anchored position places the pivot, so moving the pivot from the corner to the centre
    // needs half the size added to keep the rect where it was.
    rt.SetAnchoredPosition({200, 150});  // pivot at the same spot: rect 100..300 x 100..200
    GameObject& label = Widget("Label", button, {20, 10}, {100, 50});
    button.transform().SetLocalScale({0.5f, 0.5f, 1});
    ui.Layout();
    // Half of 200x100 about the fixed pivot (200, 150): the left edge is 200 - 50 and the bottom
    // edge is 150 - 25.
    ExpectRect(rt.rect(), {150, 125, 100, 50});
    // The label sat 20,10 inside the button's corner: now half as far, half as big.
    ExpectRect(Rt(label).rect(), {160, 130, 50, 25});
}

TEST_F(LayoutTest, CanvasPositionPlacesThePivotUnderScaledParents) {
    GameObject& parent = Widget("HpBars", canvas, {0, 0}, {1080, 1920});
    parent.transform().SetLocalScale({2, 2, 1});  // scaled about its bottom-left pivot
    GameObject& bar = Widget("Bar", parent, {}, {100, 20});
    auto& rt = Rt(bar);
    rt.anchorMin = rt.anchorMax = Vec2(0.5f);
    rt.pivot = Vec2(0.5f);
    ui.Layout();
    // The position reads back right away, with no layout in between.
    rt.SetCanvasPosition({300, 700});
    EXPECT_NEAR(rt.canvasPosition().x, 300, 1e-3f);
    EXPECT_NEAR(rt.canvasPosition().y, 700, 1e-3f);
    ui.Layout();
    // The parent's scale doubles the 100x20 bar to 200x40 around its centre pivot, so the corner
    // is (300 - 100, 700 - 20).
    ExpectRect(rt.rect(), {200, 680, 200, 40});
    // A projected screen point: pixels of the 540x960 headless screen are two canvas units.
    rt.SetScreenPosition({100, 50});
    EXPECT_NEAR(rt.canvasPosition().x, 200, 1e-3f);
    EXPECT_NEAR(rt.canvasPosition().y, 100, 1e-3f);
}

TEST_F(LayoutTest, SliderValueDrivesItsFill) {
    GameObject& bar = Widget("Bar", canvas, {0, 0}, {400, 40});
    GameObject& fill = Widget("Fill", bar, {}, {});
    Rt(fill).SetStretch();
    auto& slider = bar.AddComponent<Slider>();
    slider.fillRect = &Rt(fill);
    // Values outside 0..1 act as the nearest end: 1.5 fills all 400 units and -1 fills none.
    const float values[] = {1.f, 0.25f, 0.f, 1.5f, -1.f};
    const float widths[] = {400, 100, 0, 400, 0};
    for (int i = 0; i < 5; ++i) {
        slider.value = values[i];
        ui.Layout();
        EXPECT_NEAR(Rt(fill).rect().w, widths[i], 1e-3f) << values[i];
    }
}

TEST_F(LayoutTest, DrawListFollowsCanvasOrderThenTreeOrderWithResolvedColours) {
    // Made before the panel on purpose: its sort order of 5 must still put its image last, so
    // creation order does not decide.
    GameObject& overlay = MakeCanvas("Overlay", 5);
    GameObject& top = Widget("Top", overlay, {}, {10, 10});
    top.AddComponent<Image>().color = {1, 0, 0, 1};
    GameObject& panel = Widget("Panel", canvas, {}, {10, 10});
    auto& group = panel.AddComponent<CanvasGroup>();
    // The group's alpha multiplies into the graphics below it as well as the panel's own: 0.8 *
    // 0.5 = 0.4 for the panel, 1 * 0.5 for the child.
    group.alpha = 0.5f;
    panel.AddComponent<Image>().color = {1, 1, 1, 0.8f};
    GameObject& child = Widget("Child", panel, {}, {10, 10});
    child.AddComponent<Image>();
    GameObject& hidden = Widget("Hidden", panel, {}, {10, 10});
    hidden.AddComponent<Image>();
    // An inactive object and, further down, a disabled Image both stay out of the list, which
    // leaves four items from six images.
    hidden.SetActive(false);
    GameObject& off = Widget("Off", panel, {}, {10, 10});
    off.AddComponent<Image>().SetEnabled(false);
    ButtonAt("Locked", panel, {}, {10, 10}).interactable = false;

    ui.Layout();
    const auto& list = ui.DrawList();
    // Stops here on a wrong count, because the checks below index the list directly.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].graphic->gameObject().name, "Panel");
    EXPECT_NEAR(list[0].color.a, 0.4f, 1e-6f);
    EXPECT_EQ(list[1].graphic->gameObject().name, "Child");
    EXPECT_NEAR(list[1].color.a, 0.5f, 1e-6f);
    EXPECT_EQ(list[2].graphic->gameObject().name, "Locked");
    EXPECT_NEAR(list[2].color.r, 0.78f, 1e-6f);       // the disabled tint
    // The disabled tint's alpha of 0.5 times the group's 0.5.
    EXPECT_NEAR(list[2].color.a, 0.25f, 1e-6f);
    EXPECT_EQ(list[3].graphic->gameObject().name, "Top");
    EXPECT_EQ(list[3].sortOrder, 5);
    ASSERT_NE(list[3].image(), nullptr);
    EXPECT_EQ(list[3].text(), nullptr);
}

// Screen-placed widgets (HP bars) are placed during the frame, before its layout has run: the
// parent's rect is the one it has now, not the one the last pass left.
TEST_F(LayoutTest, CanvasPositionUsesTheParentAsItStandsNow) {
    GameObject& parent = Widget("HpBars", canvas, {0, 0}, {1080, 1920});
    GameObject& bar = Widget("Bar", parent, {}, {100, 20});
    auto& rt = Rt(bar);
    rt.anchorMin = rt.anchorMax = Vec2(0.5f);
    rt.pivot = Vec2(0.5f);
    ui.Layout();
    Rt(parent).SetAnchoredPosition({100, 50});
    parent.transform().SetLocalScale({2, 2, 1});
    // No layout has run since the parent moved and grew. Its centre, the bar's anchor, is now at
    // (100 + 2 * 540, 50 + 2 * 960) = (1180, 1970), so the local offset must be (-440, -635).
    // Working from the old centre (540, 960) at scale 1 would store (-240, -260), and the next
    // pass would put the bar at (700, 1450).
    rt.SetCanvasPosition({300, 700});
    EXPECT_NEAR(rt.canvasPosition().x, 300, 1e-3f);
    EXPECT_NEAR(rt.canvasPosition().y, 700, 1e-3f);
    ui.Layout();
    ExpectRect(rt.rect(), {200, 680, 200, 40});
}

// A widget placed again and again under one parent (HP bars, every physics step) keeps the
// parent's rect from its last placement; each change here must still move the bar to the point,
// as a fresh layout pass reads it.
TEST_F(LayoutTest, PlacingAgainUnderTheSameParentSeesEveryChangeOfThatParent) {
    GameObject& panel = Widget("HpBars", canvas, {100, 200}, {600, 400});
    GameObject& other = Widget("Other", canvas, {700, 900}, {200, 200});
    GameObject& outer = Widget("Outer", canvas, {50, 60}, {500, 500});
    GameObject& bar = Widget("Bar", panel, {}, {150, 20});
    auto& rt = Rt(bar);
    rt.anchorMin = rt.anchorMax = Vec2(1.f);  // the panel's size moves the bar's anchor
    rt.pivot = Vec2(0.5f);
    // Refers to the component that the last case destroys, so cases using prt must stay ahead of
    // that one.
    RectTransform& prt = Rt(panel);
    // The changes add up: a case works on the tree the earlier ones left, so their order matters.
    // Panel scale and pivot, for example, still apply when the panel moves under Outer.
    const struct {
        const char* change;
        std::function<void()> apply;
    } cases[] = {
        {"nothing", [] {}},
        {"panel moved", [&] { prt.SetAnchoredPosition({300, 50}); }},
        {"panel scaled", [&] { panel.transform().SetLocalScale({0.5f, 2.f, 1.f}); }},
        {"panel resized", [&] { prt.sizeDelta = {800, 100}; }},
        {"panel pivot", [&] { prt.pivot = Vec2(0.5f); }},
        {"panel anchors", [&] { prt.anchorMin = prt.anchorMax = Vec2(0.5f); }},
        {"canvas resized", [&] { Screen::SetSize(1080, 1080); }},
        {"panel under another widget", [&] { panel.SetParent(&outer, false); }},
        {"outer moved", [&] { Rt(outer).SetAnchoredPosition({10, 20}); }},
        {"panel back on the canvas", [&] { panel.SetParent(&canvas, false); }},
        {"bar under another panel", [&] { bar.SetParent(&other, false); }},
        {"bar back", [&] { bar.SetParent(&panel, false); }},
        {"panel rect component replaced", [&] {
             // The object and its place in the tree stay the same while the component is a new
             // one, so a kept rect tied only to the object would be out of date here.
             world.DestroyImmediate(&prt);
             auto& fresh = panel.AddComponent<RectTransform>();
             fresh.anchorMin = fresh.anchorMax = fresh.pivot = Vec2(0.f);
             fresh.sizeDelta = {300, 300};
         }},
    };
    const Vec2 points[] = {{300, 700}, {520, 610}};
    for (const auto& c : cases) {
        c.apply();
        for (const Vec2 point : points) {  // the second placement reads what the first kept
            rt.SetCanvasPosition(point);
            ui.Layout();
            // The bar's pivot is its centre, so the middle of its rect must land on the point
            // whatever scale the parents give it.
            const Rect r = rt.rect();
            EXPECT_NEAR(r.x + 0.5f * r.w, point.x, 1e-3f) << c.change;
            EXPECT_NEAR(r.y + 0.5f * r.h, point.y, 1e-3f) << c.change;
        }
    }
}

// Resolve works one object out along its parents; it must give bit for bit what the pass writes,
// through scales, objects without a RectTransform and a canvas nested in another's tree.
TEST_F(LayoutTest, ResolveGivesWhatThePassWrites) {
    GameObject& panel = Widget("Panel", canvas, {100, 200}, {800, 1000});
    Rt(panel).anchorMax = Vec2(0.7f, 0.9f);
    Rt(panel).pivot = Vec2(0.3f, 0.6f);
    panel.transform().SetLocalScale({0.75f, 1.5f, 1});
    // Has no RectTransform, so it has no stored result to compare and is left out of the loop
    // below, but its scale still reaches the nested canvas and the leaf.
    GameObject& plain = world.CreateObject("Plain", &panel);  // fills the panel
    plain.transform().SetLocalScale({1.25f, 0.5f, 1});
    GameObject& nested = Widget("Nested", plain, {13, 17}, {300, 90});
    nested.AddComponent<Canvas>();
    GameObject& leaf = Widget("Leaf", nested, {-7, 3}, {41, 29});
    Rt(leaf).pivot = Vec2(0.9f, 0.1f);
    leaf.transform().SetLocalScale({0.3f, 3.f, 1});
    ui.Layout();
    for (GameObject* o : {&panel, &nested, &leaf}) {
        SCOPED_TRACE(o->name);
        Rect rect;
        UiMapping mapping;
        ASSERT_TRUE(UiLayout::Resolve(*o, ui.CanvasSize(), rect, mapping));
        // Compared exactly, with no tolerance, against the fields the pass stored on the
        // component.
        EXPECT_EQ(rect, Rt(*o).localRect_);
        EXPECT_EQ(mapping.offset, Rt(*o).space_.offset);
        EXPECT_EQ(mapping.scale, Rt(*o).space_.scale);
    }
    Rect rect;
    UiMapping mapping;
    // Resolve returns false when there is no live layout to work out: no canvas above, an inactive
    // object, or a disabled canvas.
    GameObject& loose = world.CreateObject("Loose");  // under no canvas
    loose.AddComponent<RectTransform>();
    EXPECT_FALSE(UiLayout::Resolve(loose, ui.CanvasSize(), rect, mapping));
    leaf.SetActive(false);
    EXPECT_FALSE(UiLayout::Resolve(leaf, ui.CanvasSize(), rect, mapping));
    canvas.GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_FALSE(UiLayout::Resolve(panel, ui.CanvasSize(), rect, mapping));
}

// The layout waits until something reads it; read after a frame it is the frame's final one.
TEST_F(LayoutTest, RectsAndDrawListReadAfterAFrameShowThatFrame) {
    GameObject& bar = Widget("Bar", canvas, {0, 0}, {400, 40});
    GameObject& fill = Widget("Fill", bar, {}, {});
    Rt(fill).SetStretch();
    Image& image = fill.AddComponent<Image>();
    auto& slider = bar.AddComponent<Slider>();
    slider.fillRect = &Rt(fill);
    // A first frame at the slider's starting value, so the later checks fail if anything from it
    // is kept.
    world.Step(1.f / 60.f);
    ASSERT_EQ(ui.DrawList().size(), 1u);
    slider.value = 0.25f;
    world.Step(1.f / 60.f);
    // The rect is read before the draw list here, and the other way round after the next frame, so
    // either read alone must bring the layout up to date.
    EXPECT_NEAR(Rt(fill).rect().w, 100, 1e-3f);
    slider.value = 0.5f;
    image.color = {1, 0, 0, 1};
    world.Step(1.f / 60.f);
    ASSERT_EQ(ui.DrawList().size(), 1u);
    EXPECT_NEAR(ui.DrawList()[0].rect.w, 200, 1e-3f);
    EXPECT_EQ(ui.DrawList()[0].color.g, 0.f);
    EXPECT_EQ(ui.HitTest({150, 20}), &fill);
    // Inside the 400 wide bar but past the 200 wide fill; the bar has no graphic, so nothing takes
    // the point.
    EXPECT_EQ(ui.HitTest({250, 20}), nullptr);
    // Destroy is followed by a step before the checks, and then both the draw list and the hit
    // test must have let go of the fill.
    world.Destroy(&fill);
    world.Step(1.f / 60.f);
    EXPECT_TRUE(ui.DrawList().empty());
    EXPECT_EQ(ui.HitTest({150, 20}), nullptr);
}

TEST_F(LayoutTest, LiveTexts3DAreListed) {
    GameObject& number = world.CreateObject("TxtDamage");
    Text3D& text = number.AddComponent<Text3D>();
    // Listed without a canvas or a layout call; deactivating the object takes the text off the
    // list straight away.
    ASSERT_EQ(ui.Texts3D().size(), 1u);
    EXPECT_EQ(ui.Texts3D()[0], &text);
    number.SetActive(false);
    EXPECT_TRUE(ui.Texts3D().empty());
}

}  // namespace
}  // namespace qm

// The layout keeps its walk of the canvas trees as a plan between frames. After every kind of
// change, the frame's rects and draw list must be the ones a layout with no plan gives, and the
// change must show.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiScene.h"
#include "engine/camera/Screen.h"
#include "engine/ui/UiLayout.h"

namespace qm {
namespace {

// Holds one tree that the tests change step by step, and compares the kept layout with one built
// from nothing.
class LayoutUpdateTest : public test::UiTest {
protected:
    // Two canvases, with sort orders 1 and 2, let a check tell whose items are drawn. Fill
    // stretches over Panel, so a change to the panel's rect shows in the fill's. Outside starts
    // under a plain object with no canvas, ready to be moved in later.
    LayoutUpdateTest() {
        canvas.GetComponent<Canvas>()->sortOrder = 1;
        panel = &Widget("Panel", canvas, {100, 200}, {400, 300});
        panel->AddComponent<Image>();
        fill = &world.CreateObject("Fill", panel);
        fill->AddComponent<RectTransform>().SetStretch();
        fillImage = &fill->AddComponent<Image>();
        button = &ButtonAt("Button", *panel, {10, 10}, {50, 40});
        GameObject& other = MakeCanvas("Other", 2);
        Widget("Label", other, {0, 0}, {80, 20}).AddComponent<Image>();
        outside = &Widget("Outside", world.CreateObject("Loose"), {5, 5}, {30, 30});
        outside->AddComponent<Image>();
    }
    // Screen size is static, and one of the cases changes it.
    void TearDown() override { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }

    // The draw list of a layout with no plan, over the same canvases.
    std::vector<UiDrawItem> Fresh() {
        std::vector<Canvas*> all;
        world.FindObjectsOfType(all);
        // The search can return canvases that are disabled or inactive; these must go, or the
        // fresh list would draw what the planned one leaves out.
        std::erase_if(all, [](Canvas* c) { return !c->isActiveAndEnabled(); });
        UiLayout fresh;
        std::vector<UiDrawItem> out;
        fresh.Run(all, ui.CanvasSize(), out);
        return out;
    }
    // Lays out with the plan, then checks it against a fresh layout item by item.
    void ExpectSameAsFresh() {
        ui.Layout();
        // A copy, so the planned values are held while the second layout runs over the same
        // objects.
        const std::vector<UiDrawItem> planned = ui.DrawList();
        const std::vector<UiDrawItem> fresh = Fresh();
        // A failed ASSERT leaves only this helper; the calling test goes on to its own checks.
        ASSERT_EQ(planned.size(), fresh.size());
        for (size_t i = 0; i < planned.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "item " << i << " '" << planned[i].graphic->gameObject().name << "'");
            EXPECT_EQ(planned[i].graphic, fresh[i].graphic);
            EXPECT_EQ(planned[i].rect, fresh[i].rect);
            EXPECT_EQ(planned[i].color.a, fresh[i].color.a);
            EXPECT_EQ(planned[i].color.r, fresh[i].color.r);
            EXPECT_EQ(planned[i].hittable, fresh[i].hittable);
            EXPECT_EQ(planned[i].sortOrder, fresh[i].sortOrder);
        }
    }
    // Gives null when the graphic is not drawn, so cases that read through the result rely on it
    // being listed. The pointer is into the draw list, so use it before the next layout.
    const UiDrawItem* ItemOf(const Graphic& g) const {
        for (const UiDrawItem& item : ui.DrawList())
            if (item.graphic == &g) return &item;
        return nullptr;
    }
    // Counts the items rather than the object, since one object with two graphics gives two.
    int DrawnOn(const GameObject& o) const {
        int n = 0;
        for (const UiDrawItem& item : ui.DrawList()) n += &item.graphic->gameObject() == &o;
        return n;
    }
    Rect FillRect() { return fill->GetComponent<RectTransform>()->rect(); }

    GameObject* panel = nullptr;
    GameObject* fill = nullptr;
    Image* fillImage = nullptr;
    Button* button = nullptr;
    GameObject* outside = nullptr;
};

TEST_F(LayoutUpdateTest, EveryKindOfChangeShowsInTheNextLayout) {
    // Cases run in order on the same tree and build on each other. The fill's width shows it: 500
    // after the panel grows, 250 once its anchor stops at half, 125 when the panel is scaled by
    // 0.5.
    struct Case {
        const char* name;
        std::function<void()> change;
        std::function<void()> expect;  // after the layout that follows the change
    };
    // Set by the case that adds a component and destroyed by the one after it, so those two must
    // stay together and in that order.
    Image* added = nullptr;
    const Case cases[] = {
        {"parent rect grows",
         [&] { panel->GetComponent<RectTransform>()->sizeDelta = {500, 320}; },
         [&] { EXPECT_EQ(FillRect(), (Rect{100, 200, 500, 320})); }},
        {"parent moves",
         [&] { panel->GetComponent<RectTransform>()->SetAnchoredPosition({150, 250}); },
         [&] { EXPECT_EQ(FillRect(), (Rect{150, 250, 500, 320})); }},
        {"anchor changes",
         [&] { fill->GetComponent<RectTransform>()->anchorMax = {0.5f, 1.f}; },
         [&] { EXPECT_EQ(FillRect(), (Rect{150, 250, 250, 320})); }},
        {"parent scaled",
         [&] { panel->transform().SetLocalScale(Vec3(0.5f, 0.5f, 1.f)); },
         [&] { EXPECT_EQ(FillRect().w, 125.f); }},
        {"parent anchored to the top right",
         [&] { panel->GetComponent<RectTransform>()->anchorMin = panel->GetComponent<RectTransform>()->anchorMax = {1, 1}; },
         [&] { EXPECT_FLOAT_EQ(panel->GetComponent<RectTransform>()->rect().x, ui.CanvasSize().x + 150); }},
        {"screen size changes",
         [&] { Screen::SetSize(1280, 720); },
         [&] {
             // Shows that the new screen size really changed the canvas; otherwise the next check
             // would pass with the old layout. The panel hangs from the right edge, 150 units past
             // it, so it must follow the new width.
             EXPECT_NE(ui.CanvasSize().x, 1080.f);
             EXPECT_FLOAT_EQ(panel->GetComponent<RectTransform>()->rect().x, ui.CanvasSize().x + 150);
         }},
        {"graphic disabled", [&] { fillImage->SetEnabled(false); }, [&] { EXPECT_EQ(ItemOf(*fillImage), nullptr); }},
        {"graphic enabled", [&] { fillImage->SetEnabled(true); }, [&] { EXPECT_NE(ItemOf(*fillImage), nullptr); }},
        {"child deactivated", [&] { fill->SetActive(false); }, [&] { EXPECT_EQ(ItemOf(*fillImage), nullptr); }},
        {"child activated", [&] { fill->SetActive(true); }, [&] { EXPECT_NE(ItemOf(*fillImage), nullptr); }},
        {"parent deactivated", [&] { panel->SetActive(false); }, [&] { EXPECT_EQ(ItemOf(*fillImage), nullptr); }},
        {"child deactivated under an inactive parent, parent back",
         [&] {
             // The child is switched off while its parent already hides it, so nothing visible
             // changes then. Bringing the parent back must show the panel's image but not the
             // fill's.
             fill->SetActive(false);
             panel->SetActive(true);
         },
         [&] {
             EXPECT_EQ(ItemOf(*fillImage), nullptr);
             EXPECT_NE(ItemOf(*panel->GetComponent<Image>()), nullptr);
         }},
        {"component added",
         [&] {
             fill->SetActive(true);
             // The button already has an Image, so this is a second graphic on one object;
             // destroying it must leave exactly one item there.
             added = &button->gameObject().AddComponent<Image>();
         },
         [&] { EXPECT_NE(ItemOf(*added), nullptr); }},
        {"component destroyed", [&] { world.DestroyImmediate(added); },
         [&] { EXPECT_EQ(DrawnOn(button->gameObject()), 1); }},
        {"group fades and lets the pointer through",
         [&] {
             auto& group = panel->AddComponent<CanvasGroup>();
             group.alpha = 0.5f;
             // Affects hits only: the fill is still drawn, at half alpha, but its item is no
             // longer hittable.
             group.blocksRaycasts = false;
         },
         [&] {
             EXPECT_EQ(ItemOf(*fillImage)->color.a, 0.5f);
             EXPECT_FALSE(ItemOf(*fillImage)->hittable);
         }},
        {"group disabled", [&] { panel->GetComponent<CanvasGroup>()->SetEnabled(false); },
         [&] { EXPECT_EQ(ItemOf(*fillImage)->color.a, 1.f); }},
        {"button locked", [&] { button->interactable = false; },
         [&] { EXPECT_EQ(ItemOf(*button->gameObject().GetComponent<Image>())->color.a, button->disabledColor.a); }},
        {"object moved into the canvas", [&] { outside->SetParent(panel, false); },
         [&] { EXPECT_NE(ItemOf(*outside->GetComponent<Image>()), nullptr); }},
        {"object destroyed",
         [&] {
             // The step lets the destruction finish before the layout is compared; the outside
             // pointer must not be used after this.
             world.Destroy(outside);
             world.Step(1.f / 60.f);
         },
         [&] { EXPECT_EQ(world.FindObject("Outside"), nullptr); }},
        {"canvas disabled", [&] { world.FindObject("Other")->GetComponent<Canvas>()->SetEnabled(false); },
         [&] {
             // Only the other canvas has sort order 2, so all items at 1 means its label is gone.
             for (const UiDrawItem& item : ui.DrawList()) EXPECT_EQ(item.sortOrder, 1);
         }},
        {"canvas nested into another's tree",
         [&] {
             // Looked up by name, since the fixture keeps no pointer to it. It is enabled again
             // first, so that its label can be drawn in its new place.
             GameObject& other = *world.FindObject("Other");
             other.GetComponent<Canvas>()->SetEnabled(true);
             other.SetParent(panel, false);
         },
         [&] {
             // Inside another canvas's tree its own order of 2 no longer counts: its items take
             // the outer canvas's 1.
             for (const UiDrawItem& item : ui.DrawList()) EXPECT_EQ(item.sortOrder, 1);
         }},
    };
    // Compares the untouched tree first, so a difference found later comes from a change and not
    // from the setup.
    ExpectSameAsFresh();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this a case could be laid out from scratch, and a change that the kept plan
        // misses would go unnoticed.
        ui.Layout();  // the plan is warm before each change
        c.change();
        ExpectSameAsFresh();
        c.expect();
    }
}

// Between changes the plan is kept, and what it does not hold (rect fields, colours) is still
// read every pass.
TEST_F(LayoutUpdateTest, PlainFieldsAreReadEveryPassWithoutAChangeOfShape) {
    ui.Layout();
    fillImage->color = {0.25f, 1, 1, 1};
    // On a stretched rect sizeDelta adds to the parent's size: 400x300 becomes 380x280, inset by
    // 10 on each side, which moves the corner from (100, 200) to (110, 210).
    fill->GetComponent<RectTransform>()->sizeDelta = {-20, -20};
    ui.Layout();
    EXPECT_EQ(ItemOf(*fillImage)->color.r, 0.25f);
    EXPECT_EQ(FillRect(), (Rect{110, 210, 380, 280}));
}

}  // namespace
}  // namespace qm

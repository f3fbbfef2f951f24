/*
 * Checks a health bar that slides its slider to current / maximum, writes the number to an
 * optional label and places itself over a point in the world. SetValue only sets the slide going;
 * the slider moves as the world steps, so the tests advance time by hand and read it in between.
 * Follow is tested on a canvas, against a probe widget placed for the same screen point.
 */
#include <gtest/gtest.h>

#include <string>

#include "battle/HpBar.h"
#include "engine/camera/Camera.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiScene.h"
#include "support/TestWorld.h"

namespace {

class HpBarTest : public qm::test::WorldTest {
protected:
    // Builds a bar with its references set by hand. Without text the label reference stays unset,
    // and SetValue has to work all the same. The slider and label are kept in the fixture for the
    // tests to read.
    HpBar& Bar(bool withText) {
        qm::GameObject& object = world.CreateObject("UIPlayerHp");
        slider = &object.AddComponent<qm::Slider>();
        HpBar& bar = object.AddComponent<HpBar>();
        bar._slide.Reset(slider);
        if (withText) {
            text = &world.CreateObject("Label", &object).AddComponent<qm::Text>();
            bar._text.Reset(text);
        }
        return bar;
    }
    qm::Slider* slider = nullptr;
    qm::Text* text = nullptr;
};

// A slide takes 0.1 s whatever its length. From 1 to 0 it is at 0.5 after 0.05 s; the new slide
// from 0.5 to 1 is at 0.75 after another 0.05 s and arrives at 0.1 s. Using only the time left of
// the first slide would already show 1 at the middle check.
TEST_F(HpBarTest, ANewValueDuringASlideStartsFromThePointReachedAndTakesAFullTenth) {
    HpBar& bar = Bar(false);
    bar.SetValue(0.f, 100.f);  // from full toward empty
    world.Step(0.05f);
    EXPECT_NEAR(slider->value, 0.5f, 1e-4f);
    bar.SetValue(100.f, 100.f);  // back toward full, from halfway
    EXPECT_NEAR(slider->value, 0.5f, 1e-4f);
    world.Step(0.05f);
    EXPECT_NEAR(slider->value, 0.75f, 1e-4f);
    world.Step(0.05f);
    EXPECT_NEAR(slider->value, 1.f, 1e-4f);
}

TEST_F(HpBarTest, SlidesToTheFractionAndStaysThere) {
    HpBar& bar = Bar(false);
    // Whole numbers take the int form of the call; 30 / 120 has to be divided as a fraction, since
    // integer division would give 0 and not 0.25.
    bar.SetValue(30, 120);
    // 12 steps of 0.01 s make 0.12 s, just past the slide's 0.1 s.
    world.RunFrames(12, 0.01f);
    EXPECT_FLOAT_EQ(slider->value, 0.25f);
    bar.SetValue(0.f, 120.f);
    world.RunFrames(12, 0.01f);
    EXPECT_FLOAT_EQ(slider->value, 0.f);
    world.RunFrames(30, 0.01f);  // the kept tween does not drift back toward its first end (1)
    EXPECT_FLOAT_EQ(slider->value, 0.f);
}

TEST_F(HpBarTest, TheLabelShowsTheNumberInTheFormOfTheCall) {
    struct Case {
        bool asFloat;
        float current;
        const char* shown;
    };
    // The int form prints a whole number, the float form drops a needless fraction: 37.5 stays
    // "37.5" but 30 becomes "30". No time is stepped, so the label must change within the call.
    const Case cases[] = {{false, 37.f, "37"}, {true, 37.5f, "37.5"}, {true, 30.f, "30"}, {true, 0.f, "0"}};
    HpBar& bar = Bar(true);
    for (const Case& c : cases) {
        if (c.asFloat) bar.SetValue(c.current, 100.f);
        else bar.SetValue(static_cast<int>(c.current), 100);
        EXPECT_EQ(text->text, c.shown);
    }
}

TEST_F(HpBarTest, AZeroMaximumShowsAnEmptyBar) {
    HpBar& bar = Bar(false);
    // 0 / 0 is not a number, and a slider given that would fail the comparison; a zero maximum has
    // to count as a fraction of 0.
    bar.SetValue(0.f, 0.f);
    world.RunFrames(12, 0.01f);
    EXPECT_FLOAT_EQ(slider->value, 0.f);
}

// Placing follows the camera's screen point, and a bar whose rect is replaced places the new one.
class HpBarFollowTest : public qm::test::UiTest {};

TEST_F(HpBarFollowTest, PlacesItsRectAtTheScreenPointAndFindsAReplacedRect) {
    qm::GameObject& eye = world.CreateObject("Camera");
    eye.transform().SetPosition(qm::Vec3(0.f, 10.f, -10.f));
    eye.transform().LookAt(qm::Vec3(0.f));
    auto& camera = eye.AddComponent<qm::Camera>();
    qm::GameObject& panel = Widget("Bars", canvas, {0, 0}, {0, 0});
    panel.GetComponent<qm::RectTransform>()->SetStretch();
    qm::GameObject& object = world.CreateObject("UIPlayerHp", &panel);
    auto& first = object.AddComponent<qm::RectTransform>();
    first.anchorMin = first.anchorMax = qm::Vec2(0.f);  // the replacement keeps the centred default
    HpBar& bar = object.AddComponent<HpBar>();
    // Where a widget under the same parent lands for the same screen point.
    auto& expected = world.CreateObject("Probe", &panel).AddComponent<qm::RectTransform>();
    // Compares final canvas positions, not anchored offsets, because the bar and the probe may
    // have different anchors. The rect is looked up anew on every call since the test replaces it;
    // a failed ASSERT_NE leaves only this lambda.
    const auto expectSame = [&](const qm::Vec3& world) {
        const qm::Vec3 screen = camera.WorldToScreenPoint(world);
        expected.SetScreenPosition(qm::Vec2(screen.x, screen.y));
        bar.Follow(camera, world);
        const qm::RectTransform* rect = object.GetComponent<qm::RectTransform>();
        ASSERT_NE(rect, nullptr);
        EXPECT_EQ(rect->canvasPosition(), expected.canvasPosition());
    };
    expectSame(qm::Vec3(1.f, 0.f, 2.f));
    expectSame(qm::Vec3(-3.f, 1.f, 0.f));  // moved: placed again
    // Destroyed at once, so the bar's next Follow meets a new rect and must not use a pointer or
    // anchors kept from the old one.
    qm::World::Current().DestroyImmediate(object.GetComponent<qm::RectTransform>());
    object.AddComponent<qm::RectTransform>();
    expectSame(qm::Vec3(2.f, 0.f, -1.f));  // solved for the new rect's anchors, not the destroyed one's
}

}  // namespace

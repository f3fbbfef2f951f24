/*
 * Checks the damage numbers that float up from a hit. A template with an effect, a 3D text and the
 * number component is served by a pool; Show() rents one, inits the effect and then calls
 * SetValue, which sets text, colour, size and the path to rise. Stepping the world moves the
 * number and finally returns it to the pool. Because objects are reused, several tests make sure
 * that nothing from an earlier showing carries over.
 */
#include <gtest/gtest.h>

#include <string>

#include "battle/MNUi.h"
#include "core/EffectPool.h"
#include "engine/camera/Camera.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/ui/Text3D.h"
#include "support/TestWorld.h"
#include "units/TxtDamage.h"

namespace {
using qm::Vec3;

class TxtDamageTest : public qm::test::WorldTest {
protected:
    void SetUp() override {
        qm::GameObject& t = world.templates().Create("TxtDamage");
        t.AddComponent<VfxEffect>().duration = -1.f;
        qm::Text3D& text = t.AddComponent<qm::Text3D>();
        text.fontSize = 2.f;
        text.color = qm::Color{1, 0, 0, 1};  // a red template: numbers are still white by default
        t.AddComponent<TxtDamage>()._txtDamagePro.Reset(&text);

        qm::GameObject& holder = world.CreateObject("Pools");
        // The holder stays off until the pool has its entry, so the pool becomes active with its
        // list already filled.
        holder.SetActive(false);
        pool = &holder.AddComponent<EffectPool>();
        pool->_prefabInfos.push_back({qm::TemplateRef{"TxtDamage"}, 1});
        holder.SetActive(true);
    }
    // As a monster's hit does it: rent, Init, hand over the text.
    TxtDamage& Show(Vec3 at, float damage, float scale = 1.f) {
        VfxEffect* effect = pool->RentalObject("TxtDamage");
        effect->Init();
        TxtDamage& number = *effect->GetComponent<TxtDamage>();
        number.SetValue(at, damage, scale);
        return number;
    }
    static const qm::Text3D& Text(const TxtDamage& n) { return *n._txtDamagePro; }
    EffectPool* pool = nullptr;
};

TEST_F(TxtDamageTest, DamageIsShownTruncatedTowardZero) {
    // The fraction is cut, not rounded: 12.9 shows 12, and -3.7 shows -3 where rounding down would
    // give -4.
    const std::pair<float, const char*> cases[] = {{12.9f, "12"}, {0.5f, "0"}, {-3.7f, "-3"}, {250.f, "250"}};
    for (const auto& [damage, shown] : cases) {
        TxtDamage& number = Show(Vec3(0.f), damage);
        EXPECT_EQ(Text(number).text, shown) << damage;
    }
}

TEST_F(TxtDamageTest, RisesThreeUnitsInThreeTenthsThenReturnsToThePool) {
    TxtDamage& number = Show(Vec3(2.f, 1.f, -4.f), 10.f);
    // After 0.1 s the number is still on its way; the next 25 frames bring the total to 0.35 s,
    // past the 0.3 s rise. It ends 3 above its start, at y 4.
    world.RunFrames(10, 0.01f);
    EXPECT_TRUE(number.gameObject().activeSelf());
    EXPECT_GT(number.transform().position().y, 1.f);
    world.RunFrames(25, 0.01f);
    EXPECT_FALSE(number.gameObject().activeSelf());
    const Vec3 end = number.transform().position();
    EXPECT_NEAR(end.x, 2.f, 1e-4f);
    EXPECT_NEAR(end.y, 4.f, 1e-4f);
    EXPECT_NEAR(end.z, -4.f, 1e-4f);
    // The pool holds one entry, so renting again and getting the same effect proves that it was
    // returned.
    EXPECT_EQ(pool->RentalObject("TxtDamage"), number.GetComponent<VfxEffect>());
}

TEST_F(TxtDamageTest, ASecondNumberOnTheSameObjectRestartsFromItsOwnStart) {
    TxtDamage& first = Show(Vec3(0.f, 1.f, 0.f), 5.f);
    world.RunFrames(15, 0.01f);
    // The first rise is half done at 0.15 s. The new call must drop it, or two movements would
    // pull the object between x 0 and x 10.
    first.SetValue(Vec3(10.f, 1.f, 10.f), 7.f, 1.f);
    // A very short step keeps the number near its new start, so y under 1.1 shows that the old
    // height was not carried on.
    world.Step(0.001f);
    EXPECT_NEAR(first.transform().position().x, 10.f, 1e-3f);
    EXPECT_LT(first.transform().position().y, 1.1f);
    world.RunFrames(35, 0.01f);
    EXPECT_NEAR(first.transform().position().x, 10.f, 1e-4f);
    EXPECT_NEAR(first.transform().position().y, 4.f, 1e-4f);
    EXPECT_EQ(first._endPos, Vec3(10.f, 4.f, 10.f));
}

TEST_F(TxtDamageTest, ColourDefaultsToWhiteAndSizeScalesTheTemplateSize) {
    TxtDamage& number = Show(Vec3(0.f), 1.f, 1.5f);
    EXPECT_EQ(Text(number).color, (qm::Color{1, 1, 1, 1}));
    // The template's size 2 times 1.5 gives 3. The second call with scale 1 must give 2 again, so
    // the base size has to be kept apart from the shown one.
    EXPECT_FLOAT_EQ(Text(number).fontSize, 3.f);
    number.SetValue(Vec3(0.f), std::string("MISS"), 1.f, qm::Color{0, 0, 1, 1});
    EXPECT_EQ(Text(number).color, (qm::Color{0, 0, 1, 1}));
    EXPECT_FLOAT_EQ(Text(number).fontSize, 2.f);  // from the base size, not the last one
    EXPECT_EQ(Text(number).text, "MISS");
}

TEST_F(TxtDamageTest, FacesTheWayTheHudCameraLooks) {
    qm::GameObject& camObject = world.CreateObject("Camera");
    camObject.transform().SetEulerAngles(Vec3(50.f, 30.f, 0.f));
    qm::Camera& camera = camObject.AddComponent<qm::Camera>();
    world.CreateObject("MNUi").AddComponent<MNUi>()._camera.Reset(&camera);

    // Placed away from the origin to show that the number copies the camera's orientation rather
    // than turning toward its position.
    TxtDamage& number = Show(Vec3(3.f, 1.f, 3.f), 1.f);
    world.Step(0.01f);
    const Vec3 forward = number.transform().forward();
    const Vec3 up = number.transform().up();
    EXPECT_NEAR(glm::dot(forward, camObject.transform().forward()), 1.f, 1e-4f);
    // Forward alone would leave the roll open; matching up as well keeps the text upright in the
    // view.
    EXPECT_NEAR(glm::dot(up, camObject.transform().up()), 1.f, 1e-4f);
}

}  // namespace

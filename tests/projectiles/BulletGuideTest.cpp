/*
 * Checks that OnFinish on a bullet stops the guide it was given in Init and drops the handle to
 * it, while the guide's object stays active.
 */
#include <gtest/gtest.h>

#include "projectiles/BulletScene.h"
#include "units/Guide2D.h"

namespace bullet_test {
namespace {

class BulletGuideTest : public BulletScene {};

TEST_F(BulletGuideTest, AFinishingBulletStopsItsGuidesGrowthAndLetsGoOfIt) {
    Build();
    Guide2D& guide = world.CreateObject("Guide").AddComponent<Guide2D>();
    guide._animationTime = 1.f;
    guide.ShowGuide(Vec3(0.f), Vec3(0.f, 0.f, 5.f), 1.f);
    auto* b = static_cast<DefaultBullet*>(bulletPool->RentalObject("Shot"));
    b->Init(AllianceType::Player, nullptr, 12.f, 10.f, shooter, 5.f, 0.f, qm::Handle<Guide2D>(&guide));
    // Without this, the check after OnFinish could pass on a guide that had not started growing.
    ASSERT_TRUE(guide._isDoing);
    b->OnFinish();
    EXPECT_FALSE(guide._isDoing);
    EXPECT_FALSE(b->_guide2D);
    EXPECT_TRUE(guide.gameObject().activeSelf());  // hiding the object is its owner's business
}

}  // namespace
}  // namespace bullet_test

#include <gtest/gtest.h>

#include <vector>

#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "support/CountingNew.h"
#include "support/TestWorld.h"

// Every allocation of this test program is counted (support/CountingNew.h), so a test can hold
// warm tweens to "making and playing them allocates nothing".

namespace qm {
namespace {

class TweenAllocationTest : public test::WorldTest {
protected:
    std::vector<GameObject*> crowd;

    void SetUp() override {
        for (int i = 0; i < 60; ++i) crowd.push_back(&world.CreateObject("Monster"));
    }
    // A knock-back on each: a sequence of a jump and a turn, in physics steps.
    void KnockAll() {
        for (GameObject* o : crowd) {
            Transform& t = o->transform();
            Sequence s = Tweens::NewSequence();
            s.SetUpdate(UpdateMode::Fixed);
            s.Append(Tweens::Jump(t, t.position() + Vec3(1.f, 0.f, 0.f), 0.5f, 1, 0.2f).SetUpdate(UpdateMode::Fixed));
            s.Join(Tweens::LocalRotate(t, Vec3(0.f, 90.f, 0.f), 0.2f).SetUpdate(UpdateMode::Fixed));
        }
    }
};

TEST_F(TweenAllocationTest, SequencesOnRecordsThatNeverHeldOneAllocateNothing) {
    // Warm the pool with plain tweens only: as many records as the knock-backs will need, none of
    // them ever a sequence, all finished and free again.
    for (int round = 0; round < 3; ++round)
        for (GameObject* o : crowd) Tweens::Move(o->transform(), Vec3(1.f), 0.05f);
    world.RunFrames(10);
    ASSERT_EQ(TweenSystem::Find()->LiveCount(), 0);

    const long before = qm::test::Allocations();
    KnockAll();
    world.RunFrames(20);  // past the end: every sequence completed and was killed
    EXPECT_EQ(TweenSystem::Find()->LiveCount(), 0);
    KnockAll();  // again, on records that were steps the first time
    world.RunFrames(20);
    EXPECT_EQ(qm::test::Allocations() - before, 0);
    // Moved to x = 1 by the warm-up, then one unit per knock-back.
    for (GameObject* o : crowd) EXPECT_NEAR(o->transform().position().x, 3.f, 1e-4f);
}

// More tweens at once than ever before (past the first block of records), all ending together:
// their records go back to the free list without growing it mid-battle.
TEST_F(TweenAllocationTest, ACrowdOfTweensEndingAtANewPeakFreesWithoutAllocating) {
    constexpr int kPerObject = 6;  // 360 tweens: past the first block of 256 records
    for (GameObject* o : crowd)
        for (int i = 0; i < kPerObject; ++i) Tweens::Move(o->transform(), Vec3(static_cast<float>(i)), 0.05f);
    world.RunFrames(1);
    ASSERT_EQ(TweenSystem::Find()->LiveCount(), static_cast<int>(crowd.size()) * kPerObject);
    const long before = qm::test::Allocations();
    world.RunFrames(10);  // every one completes, is killed and then reclaimed
    EXPECT_EQ(TweenSystem::Find()->LiveCount(), 0);
    EXPECT_EQ(qm::test::Allocations() - before, 0);
}

}  // namespace
}  // namespace qm

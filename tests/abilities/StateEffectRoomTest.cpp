#include <gtest/gtest.h>

#include <vector>

#include "abilities/AbilityFixture.h"
#include "support/CountingNew.h"

// Every allocation of this test program is counted (support/CountingNew.h).

namespace {
using qm::Vec3;

class StateEffectRoomTest : public qm::test::AbilityFixture {};

// A crowd frozen at once for the first time thaws at once: the emptied lists are kept for reuse
// as they drop, however many there are, without growing the store that keeps them mid-battle.
TEST_F(StateEffectRoomTest, ListsDroppedAtANewPeakAreKeptWithoutAllocating) {
    constexpr int kCrowd = 40;
    std::vector<EnemyActor*> crowd;
    for (int i = 0; i < kCrowd; ++i) crowd.push_back(&MakeMonster(Vec3(static_cast<float>(i), 0.f, 5.f)));
    AddIce(*crowd[0], 0.1f);
    RunSeconds(0.3f);  // one effect made, ended and its list dropped: the manager has run once
    for (EnemyActor* m : crowd) AddIce(*m, 0.5f);
    RunSeconds(0.2f);
    ASSERT_EQ(EffectCount(*crowd.back()), 1u);
    const long before = qm::test::Allocations();
    RunSeconds(0.5f);  // every slow ends and every list drops
    EXPECT_EQ(qm::test::Allocations() - before, 0);
    for (EnemyActor* m : crowd) EXPECT_EQ(effects->FindList(m), nullptr);
}

}  // namespace

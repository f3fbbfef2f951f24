#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/PhysicsFixture.h"
#include "support/CountingNew.h"

// Every allocation of this test program is counted (support/CountingNew.h), so a test can hold
// colliders coming back into play to "allocates nothing".

namespace qm::test {
namespace {

class ActiveListAllocationTest : public PhysicsTest {};

// Pooled shots that have each been in play once, alone, then all come back at once (a crowd's
// new peak): the lists of colliders and bodies in play already have room for every one there is.
TEST_F(ActiveListAllocationTest, ColliderBackInPlayAtANewPeakAllocatesNothing) {
    std::vector<GameObject*> shots;
    for (int i = 0; i < 200; ++i) {
        GameObject& shot = Shot("shot", {static_cast<float>(i % 20) * 2.f, 0.f, static_cast<float>(i / 20) * 2.f},
                                0.3f, {0.f, 0.f, 0.f});
        shot.SetActive(false);
        shots.push_back(&shot);
    }
    Steps(1);
    const long before = Allocations();
    for (GameObject* shot : shots) shot->SetActive(true);
    EXPECT_EQ(Allocations() - before, 0);
    Steps(1);
}

}  // namespace
}  // namespace qm::test

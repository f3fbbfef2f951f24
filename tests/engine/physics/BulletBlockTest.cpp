#include <gtest/gtest.h>

#include "engine/physics/PhysicsFixture.h"

namespace qm::test {
namespace {

class BulletBlockTest : public PhysicsTest {};

// Each collider in play takes Bullet a tree node and a proxy (small blocks). Blocks come in
// chunks that double, so a level reaching new highs of colliders mallocs a handful of times, not
// once or twice per collider.
TEST_F(BulletBlockTest, ANewHighOfCollidersMallocsAHandfulOfTimes) {
    for (int i = 0; i < 10; ++i) Box("warm", {static_cast<float>(i) * 3.f, 0.f, -20.f}, {1, 1, 1});
    Steps(1);
    const long long before = PhysicsWorld::BulletAllocations();
    for (int i = 0; i < 600; ++i)
        Box("crate", {static_cast<float>(i % 30) * 3.f, 0.f, static_cast<float>(i / 30) * 3.f}, {1, 1, 1});
    Steps(1);
    // Each collider's object is larger than a small block: one malloc each. Its shape, proxy and
    // tree node come from the chunks: about log2 of the count per size of block on top.
    EXPECT_LT(PhysicsWorld::BulletAllocations() - before, 600 + 60);
}

}  // namespace
}  // namespace qm::test

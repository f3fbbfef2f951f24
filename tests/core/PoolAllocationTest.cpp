#include <gtest/gtest.h>

#include "core/EffectPool.h"
#include "engine/scene/TemplateLibrary.h"
#include "support/CountingNew.h"
#include "support/TestWorld.h"

// Every allocation of this test program is counted (support/CountingNew.h), so a test can hold
// a warm pool to "renting and returning allocate nothing".

namespace {

class PoolAllocationTest : public qm::test::WorldTest {};

TEST_F(PoolAllocationTest, AWarmPoolRentsAndReturnsWithoutAllocating) {
    // A name longer than the small-string buffer, as most effect names are.
    const char* name = "FX_Monster_Death_1";
    world.templates().Create(name).AddComponent<VfxEffect>().duration = -1.f;
    qm::GameObject& holder = world.CreateObject("Pools");
    holder.SetActive(false);
    EffectPool& pool = holder.AddComponent<EffectPool>();
    pool._prefabInfos.push_back({qm::TemplateRef{name}, 3});
    holder.SetActive(true);

    VfxEffect* out[3];
    auto cycle = [&] {
        for (VfxEffect*& e : out) e = pool.RentalObject(name);
        pool.ReturnObject(out[1]);
        pool.ReturnObject(out[0]);
        pool.ReturnObject(out[2]);
        pool.Peek(name);
        world.Step(1.f / 60.f);  // as in play: a few rentals per frame
    };
    for (int i = 0; i < 4; ++i) cycle();  // warm: engine lists and queues at their size
    const long before = qm::test::Allocations();
    for (int i = 0; i < 1000; ++i) cycle();
    EXPECT_EQ(qm::test::Allocations() - before, 0);
}

}  // namespace

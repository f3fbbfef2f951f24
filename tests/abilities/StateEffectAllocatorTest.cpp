#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "abilities/StateEffectAllocator.h"

namespace {

struct alignas(16) Payload {
    double a[5];
};

// Blocks handed out at once never overlap and keep the type's alignment, across the chunks a
// growing crowd of effects makes; blocks given back are what the next effects get.
TEST(StateEffectAllocatorTest, BlocksAreDistinctAlignedAndReusedAcrossChunks) {
    StateEffectAllocator<Payload> allocator;
    std::vector<Payload*> out;
    for (int i = 0; i < 300; ++i) {
        Payload* p = allocator.allocate(1);
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignof(Payload), 0u);
        std::fill(std::begin(p->a), std::end(p->a), static_cast<double>(i));
        out.push_back(p);
    }
    for (int i = 0; i < 300; ++i) EXPECT_EQ(out[static_cast<size_t>(i)]->a[4], static_cast<double>(i)) << i;
    std::vector<Payload*> sorted = out;
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 1; i < sorted.size(); ++i)
        ASSERT_GE(reinterpret_cast<char*>(sorted[i]) - reinterpret_cast<char*>(sorted[i - 1]),
                  static_cast<std::ptrdiff_t>(sizeof(Payload)));

    const std::set<Payload*> first(out.begin(), out.end());
    for (Payload* p : out) allocator.deallocate(p, 1);
    for (int i = 0; i < 300; ++i) EXPECT_TRUE(first.contains(allocator.allocate(1))) << i;
}

// What the factory does with it: shared effects made, dropped and made again.
TEST(StateEffectAllocatorTest, SharedOwnersGiveTheirBlocksBackWhenTheLastLetsGo) {
    StateEffectAllocator<Payload> allocator;
    std::shared_ptr<Payload> held = std::allocate_shared<Payload>(allocator);
    std::shared_ptr<Payload> copy = held;
    Payload* where = held.get();
    held.reset();
    std::shared_ptr<Payload> other = std::allocate_shared<Payload>(allocator);
    EXPECT_NE(other.get(), where);  // still owned by the copy
    copy.reset();
    std::shared_ptr<Payload> again = std::allocate_shared<Payload>(allocator);
    EXPECT_EQ(again.get(), where);
}

}  // namespace

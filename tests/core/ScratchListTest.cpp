#include <gtest/gtest.h>

#include <vector>

#include "core/ScratchList.h"

namespace {

struct Probe {
    int value;
};

TEST(ScratchListTest, ALeaseAfterAnotherGetsTheSameListEmptiedWithItsRoom) {
    const Probe* storage = nullptr;
    {
        ScratchList<Probe> first;
        for (int i = 0; i < 100; ++i) first->push_back({i});
        storage = first->data();
    }
    ScratchList<Probe> second;
    EXPECT_TRUE(second->empty());
    EXPECT_GE(second->capacity(), 100u);
    for (int i = 0; i < 100; ++i) second->push_back({i});
    EXPECT_EQ(second->data(), storage);  // grown once: the second use did not reallocate
}

// A use inside another (a hit inside a burst causing a burst) must not touch the outer list
// while the outer one is being read.
TEST(ScratchListTest, AUseInsideAnotherGetsAListOfItsOwn) {
    ScratchList<Probe> outer;
    outer->push_back({1});
    outer->push_back({2});
    std::vector<Probe>* outerList = &*outer;
    {
        ScratchList<Probe> inner;
        EXPECT_NE(&*inner, outerList);
        EXPECT_TRUE(inner->empty());
        for (int i = 0; i < 1000; ++i) inner->push_back({-i});
        ScratchList<Probe> deeper;  // a third level adds a list; the two in use stay put
        EXPECT_NE(&*deeper, &*inner);
        EXPECT_EQ(&*outer, outerList);
    }
    ASSERT_EQ(outer->size(), 2u);
    EXPECT_EQ((*outer)[0].value, 1);
    EXPECT_EQ((*outer)[1].value, 2);
    ScratchList<Probe> next;  // the inner level is free again
    EXPECT_NE(&*next, outerList);
    EXPECT_GE(next->capacity(), 1000u);
}

}  // namespace

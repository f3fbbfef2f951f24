#pragma once
// A list lent for one use and given back when the lease ends: the lists of a kind are shared by
// every user, so each grows to the largest use once, where a list per pooled copy would grow
// again in every copy the pool makes. A use made while another is under way (a hit handled
// inside a burst that causes another burst) gets the next list, so nothing is overwritten while
// it is read. One thread: the game's.
#include <cstddef>
#include <memory>
#include <vector>

template <class T>
class ScratchList {
public:
    ScratchList() : list_(Take()) { list_.clear(); }
    ~ScratchList() { --Depth(); }
    ScratchList(const ScratchList&) = delete;
    ScratchList& operator=(const ScratchList&) = delete;

    std::vector<T>& operator*() { return list_; }
    std::vector<T>* operator->() { return &list_; }

private:
    // Lists by depth of use; held through pointers so a deeper use that adds a list leaves the
    // ones in use where they are.
    static std::vector<std::unique_ptr<std::vector<T>>>& Lists() {
        static std::vector<std::unique_ptr<std::vector<T>>> lists;
        return lists;
    }
    static std::size_t& Depth() {
        static std::size_t depth = 0;
        return depth;
    }
    static std::vector<T>& Take() {
        auto& lists = Lists();
        std::size_t& depth = Depth();
        if (depth == lists.size()) lists.push_back(std::make_unique<std::vector<T>>());
        return *lists[depth++];
    }

    std::vector<T>& list_;
};

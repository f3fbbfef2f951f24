#pragma once
// First-in first-out queue on one contiguous buffer. Pushing and popping never allocate once the
// buffer holds as many elements as the queue ever had at once (std::deque would allocate a block
// every few dozen cycles, which a pool renting every frame must not do).
#include <cstddef>
#include <utility>
#include <vector>

template <class T>
class RingQueue {
public:
    void reserve(size_t capacity) {
        if (capacity > buffer_.size()) Regrow(capacity);
    }
    bool empty() const { return count_ == 0; }
    size_t size() const { return count_; }

    T& front() { return buffer_[head_]; }
    void push_back(T value) {
        if (count_ == buffer_.size()) Regrow(buffer_.empty() ? 4 : buffer_.size() * 2);
        buffer_[(head_ + count_) % buffer_.size()] = std::move(value);
        ++count_;
    }
    void pop_front() {
        buffer_[head_] = T();
        head_ = (head_ + 1) % buffer_.size();
        --count_;
    }

    template <class U>
    bool contains(const U& value) const {
        for (size_t i = 0; i < count_; ++i)
            if (buffer_[(head_ + i) % buffer_.size()] == value) return true;
        return false;
    }

private:
    void Regrow(size_t capacity) {
        std::vector<T> grown(capacity);
        for (size_t i = 0; i < count_; ++i) grown[i] = std::move(buffer_[(head_ + i) % buffer_.size()]);
        buffer_ = std::move(grown);
        head_ = 0;
    }

    std::vector<T> buffer_;
    size_t head_ = 0;
    size_t count_ = 0;
};

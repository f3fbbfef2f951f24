#include "support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long long> g_allocations{0};
}

// GCC flags the free() of memory from a replaced operator new; that pairing is the point here.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace qm::bench {

long long Allocations() { return g_allocations.load(std::memory_order_relaxed); }

double PerIteration(long long before, int64_t iterations) {
    return iterations > 0 ? static_cast<double>(Allocations() - before) / static_cast<double>(iterations) : 0.0;
}

}  // namespace qm::bench

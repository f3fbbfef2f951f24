#pragma once
// Replaces the global operator new of the test program that includes it, counting every
// allocation, so a test can hold a warm path to "allocates nothing" (or to a bound). Include it
// from exactly one file of a test program: the replacement is program-wide by nature.
#include <cstdlib>
#include <new>

namespace qm::test {
inline long g_allocations = 0;
// Allocations made by the program so far.
inline long Allocations() { return g_allocations; }
}  // namespace qm::test

// GCC flags the free() of memory from a replaced operator new; that pairing is the point here.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
    ++qm::test::g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
// The no-throw forms too (the standard library's temporary buffers use them): left to the
// runtime, their blocks would come back through the replaced delete above, a mismatch that
// AddressSanitizer reports.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++qm::test::g_allocations;
    return std::malloc(size ? size : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

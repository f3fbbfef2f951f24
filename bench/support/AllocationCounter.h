#pragma once
// Every benchmark program links a replaced global operator new that counts heap allocations, so
// a benchmark can report how many its measured loop made:
//   const long long before = qm::bench::Allocations();
//   ... loop ...
//   state.counters["allocs_per_frame"] = qm::bench::PerIteration(before, state.iterations());
#include <cstdint>

namespace qm::bench {

long long Allocations();
double PerIteration(long long before, int64_t iterations);

}  // namespace qm::bench

// Heap allocation counter for benchmarks: the benchmark programs replace the
// global operator new, so `allocs` per iteration is exact.
#pragma once
#include <cstdint>

namespace benchsupport {
uint64_t AllocationCount();
}

// Reports state.counters["allocs"] = allocations per iteration over the loop.
#define BENCH_COUNT_ALLOCS(state, body)                                              \
    do {                                                                             \
        uint64_t allocs_before_ = ::benchsupport::AllocationCount();                 \
        body;                                                                        \
        (state).counters["allocs"] = ::benchmark::Counter(                           \
            double(::benchsupport::AllocationCount() - allocs_before_) /             \
            double((state).iterations() ? (state).iterations() : 1));                \
    } while (0)

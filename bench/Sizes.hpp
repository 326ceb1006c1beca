// The sizes most benchmarks run at: 1,000, 10,000 and 100,000 of what they count, timed in
// milliseconds (BENCHMARK(...)->Apply(ThousandToHundredThousand)); each adds its own complexity.
#pragma once

#include <benchmark/benchmark.h>

inline void ThousandToHundredThousand(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
}

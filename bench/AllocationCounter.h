#pragma once

// Counts every heap allocation made through operator new in the benchmark program, so a benchmark
// can report how many allocations one steady step of the game costs.
namespace bench {

long AllocationCount();

} // namespace bench

#pragma once
#include "engine/Engine.h"

// What every benchmark shares: a quiet, seeded engine and the heap-allocation counter.
namespace bench {

// Engine settings for a benchmark: seed 1, no log output, saves in a scratch folder.
engine::EngineOptions QuietEngineOptions();

// Every heap allocation made through operator new in the benchmark program so far.
long AllocationCount();

} // namespace bench

/*
 * Replaces the program's operator new and delete with counting versions over malloc and free, and
 * supplies the engine settings the benchmarks share. The count only grows, so a benchmark reads it
 * before and after its loop and reports the difference.
 */
#include "BenchSupport.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/Log.h"

namespace {
std::atomic<long> g_Allocations{0};
}

void* operator new(std::size_t n) {
    ++g_Allocations;
    // malloc(0) may return null, which would pass for a failure here, so an empty request asks for
    // one byte.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace bench {

long AllocationCount() { return g_Allocations.load(); }

engine::EngineOptions QuietEngineOptions() {
    engine::Log::SetStderr(false);
    engine::EngineOptions o;
    o.dataDir = "/tmp/skyace-bench";
    o.logToFile = false;
    o.seed = 1;
    return o;
}

} // namespace bench

/*
 * Measures module catalogue look-ups by kind and by id, and reports beside the time how many
 * allocations the loop made. The global new and delete are replaced for the whole program and feed
 * one shared counter. Each benchmark makes one look-up, notes the counter, runs its loop and
 * reports the difference.
 */
#include "catalogue/ModuleCatalogue.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

// Every allocation in this binary is counted, so each benchmark can report how many its loop made.
namespace
{
std::atomic<size_t> allocations { 0 };
}

namespace
{
void* countedAllocation (std::size_t size)
{
    allocations.fetch_add (1, std::memory_order_relaxed);
    // malloc (0) may return null without having failed, so a size of 0 asks for one byte and null
    // then means failure.
    if (auto* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new (std::size_t size)
{
    return countedAllocation (size);
}
void* operator new[] (std::size_t size)
{
    return countedAllocation (size);
}
void operator delete (void* p) noexcept
{
    std::free (p);
}
void operator delete[] (void* p) noexcept
{
    std::free (p);
}
void operator delete (void* p, std::size_t) noexcept
{
    std::free (p);
}
void operator delete[] (void* p, std::size_t) noexcept
{
    std::free (p);
}

namespace
{
using namespace nodewharf;

void reportAllocations (benchmark::State& state, size_t before)
{
    // A total over all iterations, not per look-up: one allocation for each of 5 ids over 1000
    // iterations would show 5000.
    state.counters["allocations"] = (double) (allocations.load() - before);
}

// One block's worth of look-ups: every kind once, as the engine's per-kind set-up would ask.
void BM_FindModuleDescriptor_EveryKind (benchmark::State& state)
{
    findModuleDescriptor (0);
    const auto before = allocations.load();
    for (auto _ : state)
        for (Kind k = 0; k <= kind::last; ++k)
            benchmark::DoNotOptimize (findModuleDescriptor (k, 4, false));
    reportAllocations (state, before);
}
BENCHMARK (BM_FindModuleDescriptor_EveryKind);

void BM_FindModuleDescriptorById (benchmark::State& state)
{
    const juce::String ids[] = { "midi-transpose", "wake-filter", "mixer", "midi-out", "no-such-module" };
    // The strings are built and the first look-up is made before the counter is read, so neither
    // shows in the result.
    findModuleDescriptorById (ids[0]);
    const auto before = allocations.load();
    for (auto _ : state)
        for (auto& id : ids)
            benchmark::DoNotOptimize (findModuleDescriptorById (id));
    reportAllocations (state, before);
}
BENCHMARK (BM_FindModuleDescriptorById);
} // namespace

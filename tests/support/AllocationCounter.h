#pragma once

#include <cstddef>

namespace nodewharf::test
{
/** Counts the heap allocations that this thread makes while it lives. The test binaries replace the global
    operator new, so every allocation through new, std containers and juce::String is seen. */
class AllocationCounter
{
public:
    AllocationCounter();

    /** Allocations on this thread since construction. */
    size_t count() const;

private:
    size_t start;
};

/** The most heap that this thread held through operator new, beyond what it held at construction, while it
    lives: every XML node and juce::String, not what juce::MemoryBlock takes with malloc. Counted in the bytes
    the allocator hands out, so it reads the same under the sanitizers, whose own bookkeeping it leaves out. */
class HeapPeak
{
public:
    HeapPeak();
    ~HeapPeak();
    HeapPeak (const HeapPeak&) = delete;
    HeapPeak& operator= (const HeapPeak&) = delete;

    /** The peak since construction, in bytes. */
    size_t bytes() const;

private:
    long long start, outerPeak;
};
} // namespace nodewharf::test

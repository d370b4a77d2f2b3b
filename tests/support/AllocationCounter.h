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
} // namespace nodewharf::test

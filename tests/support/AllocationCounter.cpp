#include "support/AllocationCounter.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace
{
thread_local size_t allocationsOnThisThread = 0;
// Bytes this thread holds through operator new, as the allocator hands them out, and their highest value.
// Memory that another thread frees lowers the count; a measurement cares only for its rise.
thread_local long long heapHeldOnThisThread = 0, heapPeakOnThisThread = 0;

void* counted (void* p) noexcept
{
    if (p != nullptr)
    {
        heapHeldOnThisThread += (long long) malloc_usable_size (p);
        heapPeakOnThisThread = std::max (heapPeakOnThisThread, heapHeldOnThisThread);
    }
    return p;
}

void release (void* p) noexcept
{
    if (p != nullptr)
        heapHeldOnThisThread -= (long long) malloc_usable_size (p);
    std::free (p);
}

// Every form of the global operator new and delete is replaced, so that each pair meets on malloc and free:
// a library that takes memory with one form (std::stable_sort's buffer uses the nothrow form) and gives it
// back with another must not mix this allocator with the standard library's.
void* tryAllocate (std::size_t size, std::size_t alignment = alignof (std::max_align_t)) noexcept
{
    ++allocationsOnThisThread;
    if (size == 0)
        size = 1;
    if (alignment <= alignof (std::max_align_t))
        return counted (std::malloc (size));
    void* p = nullptr;
    return posix_memalign (&p, alignment, size) == 0 ? counted (p) : nullptr;
}

void* allocate (std::size_t size, std::size_t alignment = alignof (std::max_align_t))
{
    if (auto* p = tryAllocate (size, alignment))
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new (std::size_t size)
{
    return allocate (size);
}
void* operator new[] (std::size_t size)
{
    return allocate (size);
}
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    return tryAllocate (size);
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    return tryAllocate (size);
}
void* operator new (std::size_t size, std::align_val_t alignment)
{
    return allocate (size, (std::size_t) alignment);
}
void* operator new[] (std::size_t size, std::align_val_t alignment)
{
    return allocate (size, (std::size_t) alignment);
}
void* operator new (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return tryAllocate (size, (std::size_t) alignment);
}
void* operator new[] (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return tryAllocate (size, (std::size_t) alignment);
}

void operator delete (void* p) noexcept
{
    release (p);
}
void operator delete[] (void* p) noexcept
{
    release (p);
}
void operator delete (void* p, std::size_t) noexcept
{
    release (p);
}
void operator delete[] (void* p, std::size_t) noexcept
{
    release (p);
}
void operator delete (void* p, const std::nothrow_t&) noexcept
{
    release (p);
}
void operator delete[] (void* p, const std::nothrow_t&) noexcept
{
    release (p);
}
void operator delete (void* p, std::align_val_t) noexcept
{
    release (p);
}
void operator delete[] (void* p, std::align_val_t) noexcept
{
    release (p);
}
void operator delete (void* p, std::size_t, std::align_val_t) noexcept
{
    release (p);
}
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept
{
    release (p);
}
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    release (p);
}
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    release (p);
}

namespace nodewharf::test
{
AllocationCounter::AllocationCounter()
    : start (allocationsOnThisThread)
{
}

size_t AllocationCounter::count() const
{
    return allocationsOnThisThread - start;
}

HeapPeak::HeapPeak()
    : start (heapHeldOnThisThread)
    , outerPeak (heapPeakOnThisThread)
{
    heapPeakOnThisThread = heapHeldOnThisThread;
}

HeapPeak::~HeapPeak()
{
    heapPeakOnThisThread = std::max (heapPeakOnThisThread, outerPeak);
}

size_t HeapPeak::bytes() const
{
    return (size_t) std::max (0LL, heapPeakOnThisThread - start);
}
} // namespace nodewharf::test

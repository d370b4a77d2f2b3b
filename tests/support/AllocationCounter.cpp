#include "support/AllocationCounter.h"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace
{
thread_local size_t allocationsOnThisThread = 0;

// Every form of the global operator new and delete is replaced, so that each pair meets on malloc and free:
// a library that takes memory with one form (std::stable_sort's buffer uses the nothrow form) and gives it
// back with another must not mix this allocator with the standard library's.
void* tryAllocate (std::size_t size, std::size_t alignment = alignof (std::max_align_t)) noexcept
{
    ++allocationsOnThisThread;
    if (size == 0)
        size = 1;
    if (alignment <= alignof (std::max_align_t))
        return std::malloc (size);
    void* p = nullptr;
    return posix_memalign (&p, alignment, size) == 0 ? p : nullptr;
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
void operator delete (void* p, const std::nothrow_t&) noexcept
{
    std::free (p);
}
void operator delete[] (void* p, const std::nothrow_t&) noexcept
{
    std::free (p);
}
void operator delete (void* p, std::align_val_t) noexcept
{
    std::free (p);
}
void operator delete[] (void* p, std::align_val_t) noexcept
{
    std::free (p);
}
void operator delete (void* p, std::size_t, std::align_val_t) noexcept
{
    std::free (p);
}
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept
{
    std::free (p);
}
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free (p);
}
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free (p);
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
} // namespace nodewharf::test

#include "dsp/TapeMemory.h"

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace nodewharf
{
namespace
{
#if defined(__linux__)
/** The size of the huge pages the mapping is aligned to, where the kernel gives them. */
constexpr size_t hugePageBytes = size_t { 2 } << 20;
#endif
} // namespace

TapeMemory::TapeMemory (TapeMemory&& other) noexcept
    : values (std::exchange (other.values, nullptr))
    , count (std::exchange (other.count, 0))
    , mapping (std::exchange (other.mapping, nullptr))
    , mappedBytes (std::exchange (other.mappedBytes, 0))
{
}

TapeMemory& TapeMemory::operator= (TapeMemory&& other) noexcept
{
    if (this != &other)
    {
        release();
        values = std::exchange (other.values, nullptr);
        count = std::exchange (other.count, 0);
        mapping = std::exchange (other.mapping, nullptr);
        mappedBytes = std::exchange (other.mappedBytes, 0);
    }
    return *this;
}

bool TapeMemory::allocate (size_t newCount, bool faultIn) noexcept
{
    release();
    if (newCount == 0)
        return true;
    if (newCount > (std::numeric_limits<size_t>::max() - (size_t { 4 } << 20)) / sizeof (float))
        return false;
    const auto bytes = newCount * sizeof (float);

#if defined(__linux__)
    // A private anonymous mapping reads as zeros. Mapped a huge page longer so that it can start on one.
    const auto length = bytes + hugePageBytes;
    void* mapped = mmap (nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return false;
    const auto start =
        ((reinterpret_cast<uintptr_t> (mapped) + hugePageBytes - 1) / hugePageBytes) * hugePageBytes;
    auto* aligned = reinterpret_cast<char*> (start);
    // Only advice: without huge pages the tape still works, in small pages.
    madvise (aligned, bytes, MADV_HUGEPAGE);
    // Each page faulted in now, on this thread: a write of the zero it holds.
    const auto page = (size_t) sysconf (_SC_PAGESIZE);
    if (faultIn)
        for (size_t at = 0; at < bytes; at += page)
            *reinterpret_cast<volatile char*> (aligned + at) = 0;
    mapping = mapped;
    mappedBytes = length;
    values = reinterpret_cast<float*> (aligned);
#else
    values = static_cast<float*> (std::calloc (newCount, sizeof (float)));
    if (values == nullptr)
        return false;
    mapping = values;
    mappedBytes = bytes;
    // Zeroed lazily by some systems: each page touched now, not on the audio thread.
    if (faultIn)
        for (size_t at = 0; at < newCount; at += 1024)
            values[at] = 0.0f;
#endif
    count = newCount;
    return true;
}

void TapeMemory::release() noexcept
{
    if (mapping != nullptr)
    {
#if defined(__linux__)
        munmap (mapping, mappedBytes);
#else
        std::free (mapping);
#endif
    }
    values = nullptr;
    count = 0;
    mapping = nullptr;
    mappedBytes = 0;
}
} // namespace nodewharf

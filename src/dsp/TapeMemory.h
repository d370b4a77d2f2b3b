#pragma once

#include <cstddef>

namespace nodewharf
{
/** Zeroed floats of a fixed length for a long tape, owned and move-only. On Linux the memory comes straight
    from the system as zero pages, in huge pages where it gives them, so that faulting in a tape of tens of
    megabytes takes a few faults instead of thousands; its pages are faulted in when it is allocated, so that
    the audio thread never meets a fresh page. */
class TapeMemory
{
public:
    TapeMemory() noexcept = default;
    TapeMemory (TapeMemory&& other) noexcept;
    TapeMemory& operator= (TapeMemory&& other) noexcept;
    TapeMemory (const TapeMemory&) = delete;
    TapeMemory& operator= (const TapeMemory&) = delete;
    ~TapeMemory() { release(); }

    /** Message thread; allocates. `count` zeros in place of what it held, their pages faulted in unless
        `faultIn` is false (memory that may never be used costs nothing until it is); false, holding
        nothing, when the memory cannot be had. */
    bool allocate (size_t count, bool faultIn = true) noexcept;
    /** Message thread. Gives the memory back; holds nothing after. */
    void release() noexcept;

    float* data() noexcept { return values; }
    const float* data() const noexcept { return values; }
    size_t size() const noexcept { return count; }
    bool empty() const noexcept { return count == 0; }
    float& operator[] (size_t i) noexcept { return values[i]; }
    const float& operator[] (size_t i) const noexcept { return values[i]; }

private:
    float* values = nullptr;
    size_t count = 0;
    /** What the system handed out, given back as it was. */
    void* mapping = nullptr;
    size_t mappedBytes = 0;
};
} // namespace nodewharf

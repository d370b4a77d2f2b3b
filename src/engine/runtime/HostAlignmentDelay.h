#pragma once

#include <cstddef>
#include <vector>

namespace nodewharf
{
/** A fixed ring of past values that lets latency-compensated readers see an output, or a host input
    channel, a number of samples late. Sized once on the message thread; pushed and read on the audio thread
    without allocating. */
template <typename Value>
struct HostAlignmentDelay
{
    /** Message thread; allocates. A ring of `length` (at least 1) zeroed values. */
    explicit HostAlignmentDelay (int length)
        : values ((size_t) (length > 0 ? length : 1))
    {
    }

    /** Number of values the ring keeps. */
    int length() const noexcept { return (int) values.size(); }

    /** Audio thread. Stores the newest value, wrapping at the length. */
    void push (const Value& value) noexcept
    {
        values[(size_t) writePosition] = value;
        if (++writePosition >= length())
            writePosition = 0;
    }

    /** Audio thread. The value pushed `delay` pushes ago (1..length); a delay outside that range reads as
        the oldest value kept. */
    const Value& read (int delay) const noexcept
    {
        if (delay < 1 || delay > length())
            delay = length();
        auto index = writePosition - delay;
        if (index < 0)
            index += length();
        return values[(size_t) index];
    }

    std::vector<Value> values;
    int writePosition = 0;
};
} // namespace nodewharf

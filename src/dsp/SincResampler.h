#pragma once

#include "dsp/StereoDelayLine.h"

#include <cstdint>

namespace nodewharf
{
/** Reads a sample at a fractional position through the shared windowed-sinc table (`getSincTable`),
    stretched by `a` source frames per output sample so that it also low-passes when the source is read
    faster than its rate, blended with linear interpolation just above unit speed. Set up per read (or
    once per grain); plain and copyable. */
struct SincResampler
{
    /** Taps per side, N: min (ceil (14 a), 512). */
    int32_t taps = 14;
    /** Table steps per source frame in units of 2^-15 table entries: round (2^26 / a). */
    int32_t step = 1 << 26;
    /** Weight of the sinc result against linear interpolation, 0..1. */
    float blend = 1.0f;

    /** Any thread. Sets the taps and step for `a` source frames per output sample (held to 1..2048, where
        every table index stays inside the table; NaN counts as 1) and the blend min (64 (ratio - 1), 1)
        for the playback `ratio` (0 at or below 1). */
    void configure (double a, double ratio) noexcept;

    /** Audio thread, once `getSincTable` was built. The frame at `position` of `channel0` and
        `channelLast` (the same pointer for a mono source, read once) inside the region [`regionStart`,
        `regionEnd`) (at least one frame; `position` inside it). With `loopStart` >= 0 the region loops:
        frames past its end continue at `loopStart`, frames before its start come from its end; with -1
        they are held at the region's edges. A loop passed in at most 1.75 output samples reads as its
        mean; the unit speed reads one row of the table's phase rows; otherwise the weights are normalised
        to unit gain. */
    StereoFrame read (const float* channel0, const float* channelLast, double position, int32_t regionStart,
                      int32_t regionEnd, int32_t loopStart) const noexcept;
};
} // namespace nodewharf

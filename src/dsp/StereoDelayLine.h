#pragma once

#include <cstdint>
#include <vector>

namespace nodewharf
{
/** One stereo sample. Plain value. */
struct StereoFrame
{
    float left = 0.0f;
    float right = 0.0f;

    bool operator== (const StereoFrame& o) const noexcept { return left == o.left && right == o.right; }
    bool operator!= (const StereoFrame& o) const noexcept { return ! (*this == o); }
};

/** A stereo history with fractional reads, shared by the delay effects. Its length is fixed when it is made
    and it never allocates afterwards. A plain record: the owner may clear `filled` to forget the history. */
struct StereoDelayLine
{
    /** Message thread; allocates ceil(maxDelay) + 2 silent frames. `maxDelay` is the longest delay in samples
        the owner will ask for; a negative or non-finite one counts as 0. */
    explicit StereoDelayLine (double maxDelay);

    /** Audio thread. Stores one frame; an infinite or NaN value is stored as 0. */
    void push (float left, float right) noexcept;

    /** Audio thread. The frame `delay` samples back, interpolated linearly toward the next older frame; reads
        made before this sample's push see the previous sample at delay 1. History not yet written, and a
        NaN or infinite delay, read as silence. */
    StereoFrame read (double delay) const noexcept;

    std::vector<StereoFrame> frames;
    /** Index of the next frame to be written. */
    uint64_t writePos = 0;
    /** Valid past frames, at most frames.size() - 1. */
    uint64_t filled = 0;
};
} // namespace nodewharf

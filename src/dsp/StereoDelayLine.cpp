/*
 * Keeps the latest stereo frames in a ring and reads them back at fractional delays. `push`
 * advances the write position and the count of valid frames, which `read` uses to tell history
 * from silence.
 */
#include "dsp/StereoDelayLine.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
size_t frameCountFor (double maxDelay)
{
    if (! std::isfinite (maxDelay) || maxDelay < 0.0)
        maxDelay = 0.0;
    // The two extra frames leave room for the next write and for the older neighbour of the
    // longest delay.
    return (size_t) std::ceil (maxDelay) + 2;
}

float finiteOrZero (float value) noexcept
{
    return std::isfinite (value) ? value : 0.0f;
}
} // namespace

StereoDelayLine::StereoDelayLine (double maxDelay)
    : frames (frameCountFor (maxDelay))
{
}

void StereoDelayLine::push (float left, float right) noexcept
{
    const auto size = (uint64_t) frames.size();
    frames[(size_t) writePos] = { finiteOrZero (left), finiteOrZero (right) };
    writePos = writePos + 1 == size ? 0 : writePos + 1;
    filled = std::min (filled + 1, size - 1);
}

StereoFrame StereoDelayLine::read (double delay) const noexcept
{
    // Compared in double before any conversion, so a NaN or huge delay never becomes an index.
    delay = std::max (delay, 0.0);
    // `std::max` passes a NaN on and the negated test rejects it. With 3 valid frames a delay of
    // 3.5 passes, fading the oldest into silence.
    if (! (delay < (double) filled + 1.0))
        return {};

    const auto size = (uint64_t) frames.size();
    const auto whole = (uint64_t) delay;
    const auto i = writePos >= whole ? writePos - whole : writePos + size - whole;
    const auto frac = (float) (delay - (double) whole);
    const auto& newer = frames[(size_t) i];
    if (frac == 0.0f)
        return newer;

    StereoFrame older;
    if (whole < filled)
        older = frames[(size_t) (i == 0 ? size - 1 : i - 1)];
    return { (1.0f - frac) * newer.left + frac * older.left,
             (1.0f - frac) * newer.right + frac * older.right };
}
} // namespace nodewharf

#pragma once

#include <algorithm>

namespace nodewharf
{
/** Audio thread. A circular line of `length` samples read `delay` samples behind `position`: linear
    interpolation from the sample floor(delay) behind toward the one before it, the delay held to
    1..length - 3 (a NaN as 1). `position` lies in 0..length - 1. */
inline float readBehind (const float* line, int length, int position, float delay) noexcept
{
    const float d = delay >= 1.0f ? std::min (delay, (float) (length - 3)) : 1.0f;
    const int whole = (int) d;
    const float fraction = d - (float) whole;
    int newer = position - whole;
    if (newer < 0)
        newer += length;
    const int older = newer == 0 ? length - 1 : newer - 1;
    return line[newer] + (line[older] - line[newer]) * fraction;
}
} // namespace nodewharf

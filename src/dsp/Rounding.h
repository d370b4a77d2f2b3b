#pragma once

#include <cmath>

namespace nodewharf
{
/** The nearest integer with ties to even, whatever the floating-point rounding mode. Any thread. */
inline float roundHalfEven (float value) noexcept
{
    const auto nearest = std::round (value);
    if (std::abs (value - std::trunc (value)) == 0.5f)
        return 2.0f * std::round (value * 0.5f);
    return nearest;
}

/** A choice or count parameter as an integer in lo..hi: nearest with ties to even, limited in float before
    the conversion so that no out-of-range value reaches it; NaN gives lo. Any thread. */
inline int roundHalfEvenInRange (float value, int lo, int hi) noexcept
{
    if (std::isnan (value))
        return lo;
    const auto limited = value < (float) lo ? (float) lo : (value > (float) hi ? (float) hi : value);
    return (int) roundHalfEven (limited);
}
} // namespace nodewharf

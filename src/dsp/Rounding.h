#pragma once

#include <cmath>

namespace nodewharf
{
/** The nearest integer with ties to even, whatever the floating-point rounding mode; float or double.
    Any thread. */
template <typename Float>
inline Float roundHalfEven (Float value) noexcept
{
    const auto nearest = std::round (value);
    if (std::abs (value - std::trunc (value)) == Float (0.5))
        return Float (2) * std::round (value * Float (0.5));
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

/** A parameter value as a whole number: nearest with ties to even, held to +-1e9 before the conversion;
    a value that is not finite gives 0. Any thread. */
inline int roundedValue (float value) noexcept
{
    return std::isfinite (value) ? roundHalfEvenInRange (value, -1000000000, 1000000000) : 0;
}
} // namespace nodewharf

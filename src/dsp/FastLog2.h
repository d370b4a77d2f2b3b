#pragma once

#include "dsp/ScalarLanes.h"

#include <limits>

namespace nodewharf::fastmath
{
/** The float log2 on any lane type (float, F32x4, F32x8). x = 2^e m with m in 1/sqrt 2 .. sqrt 2, and
    log2 m = log2 (1 + f) from the series of atanh in s = f / (2 + f), R a minimax polynomial for its tail.
    The leading 12 bits of log (1 + f) times those of 1 / ln 2 are exact, so that near x = 1, where e is 0,
    the result still rounds once. */
template <typename V>
[[gnu::always_inline]] inline V log2Lanes (V x) noexcept
{
    constexpr float infinity = std::numeric_limits<float>::infinity();
    // The NaN that invalid operations give, as the library returns for negative x.
    constexpr float notANumber = -std::numeric_limits<float>::quiet_NaN();

    // Normal positive finite inputs need none of the special cases. Subnormals move into the normal range.
    const bool ordinary = allLanes (V (0x1.fffffcp-127f) < x) && allLanes (x < V (infinity));
    V normal = x;
    V exponentOffset (0.0f);
    if (! ordinary)
    {
        const auto subnormal = x < V (0x1p-126f);
        normal = select (subnormal, x * V (0x1p23f), x);
        exponentOffset = select (subnormal, V (23.0f), V (0.0f));
    }

    // Subtracting the bits of 1/sqrt 2 puts the exponent of m's interval in the top bits.
    const auto bits = asBits (normal);
    const auto e = shiftRightSigned<23> (bits - asBits (V (0x1.6a09e6p-1f)));
    const V f = fromBits (bits - shiftLeft<23> (e)) - V (1.0f);

    // log (1 + f) = 2 s + s R (s^2) with s = f / (2 + f), written as f - f^2/2 + s (f^2/2 + R) so that the
    // division's rounding only touches the small last term.
    const V s = f / (V (2.0f) + f);
    const V z = s * s;
    const V r = z * (V (0x1.55557cp-1f) + z * (V (0x1.995cfap-2f) + z * V (0x1.32124ep-2f)));
    const V halfSquare = V (0.5f) * (f * f);
    const V hi = fromBits (asBits (f - halfSquare) & 0xfffff000u);
    const V lo = ((f - hi) - halfSquare) + s * (halfSquare + r);

    // log2 (1 + f) = (hi + lo) (lHi + lLo), where hi lHi is exact.
    const V lHi (0x1.716p0f);
    const V lLo (-0x1.7135a8p-13f);
    V y = (toFloat (e) - exponentOffset) + (hi * lHi + (lo * lHi + (hi + lo) * lLo));
    if (ordinary)
        return y;

    y = select (x == V (0.0f), V (-infinity), y);
    y = select (x == V (infinity), x, y);
    y = select (x < V (0.0f), V (notANumber), y);
    return select (x != x, x + x, y);
}
} // namespace nodewharf::fastmath

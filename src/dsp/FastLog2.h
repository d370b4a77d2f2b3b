#pragma once

#include "dsp/ScalarLanes.h"

#include <limits>

namespace nodewharf::fastmath
{
/** The float log2 on any lane type (float, F32x4, F32x8). x = 2^e m with m in 1/sqrt 2 .. sqrt 2, and
    log2 m = log2 (1 + f) = f L + f^2 Q (f), with L = 1 / ln 2 and Q a minimax polynomial. f L is formed from
    f's leading 12 bits times L's leading 12 bits, which is exact, plus the small products, so that near
    x = 1, where e is 0 and the result is f L alone, the result still rounds once. */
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
    if (!ordinary)
    {
        const auto subnormal = x < V (0x1p-126f);
        normal = select (subnormal, x * V (0x1p23f), x);
        exponentOffset = select (subnormal, V (23.0f), V (0.0f));
    }

    // Subtracting the bits of 1/sqrt 2 puts the exponent of m's interval in the top bits.
    const auto bits = asBits (normal);
    const auto e = shiftRightSigned<23> (bits - asBits (V (0x1.6a09e6p-1f)));
    const V f = fromBits (bits - shiftLeft<23> (e)) - V (1.0f);

    const V lHi (0x1.716p0f);
    const V lLo (-0x1.7135a8p-13f);
    const V fHi = fromBits (asBits (f) & 0xfffff000u);
    const V fLo = f - fHi;
    const V q = V (-0x1.71547p-1f) +
                f * (V (0x1.ec7094p-2f) +
                     f * (V (-0x1.715ac8p-2f) +
                          f * (V (0x1.277ef4p-2f) +
                               f * (V (-0x1.eab182p-3f) +
                                    f * (V (0x1.a2e684p-3f) +
                                         f * (V (-0x1.877ae4p-3f) +
                                              f * (V (0x1.7e0e22p-3f) + f * V (-0x1.c36726p-4f))))))));
    const V small = (fLo * lHi + f * lLo) + (f * f) * q;
    V y = (toFloat (e) - exponentOffset) + (fHi * lHi + small);
    if (ordinary)
        return y;

    y = select (x == V (0.0f), V (-infinity), y);
    y = select (x == V (infinity), x, y);
    y = select (x < V (0.0f), V (notANumber), y);
    return select (x != x, x + x, y);
}
} // namespace nodewharf::fastmath

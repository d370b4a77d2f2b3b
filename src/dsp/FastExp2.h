#pragma once

#include "dsp/ScalarLanes.h"

namespace nodewharf::fastmath
{
/* 2^x as 2^n 2^r with n the nearest integer to x and r = x - n in -1/2 .. 1/2 (both exact), 2^r from a
   minimax polynomial, and 2^n applied as two powers of two: one multiply that is exact and one that rounds,
   so a result below the normal range rounds once, as the library's does. No table, so no gathers. */

/** The float exp2 on any lane type (float, F32x4, F32x8). */
template <typename V>
[[gnu::always_inline]] inline V exp2Lanes (V x) noexcept
{
    // Round to an integer by adding 1.5 x 2^23, which leaves n in the low mantissa bits. Beyond -151 and 129
    // the result is 0 or infinity anyway.
    const V shifter (0x1.8p23f);
    const V clamped = minLanes (V (129.0f), maxLanes (V (-151.0f), x));
    const V shifted = clamped + shifter;
    const V n = shifted - shifter;
    const V r = clamped - n;

    const V p =
        V (1.0f) +
        r * (V (0x1.62e43p-1f) +
             r * (V (0x1.ebfbd8p-3f) +
                  r * (V (0x1.c6af78p-5f) +
                       r * (V (0x1.3b30bp-7f) + r * (V (0x1.5f0a66p-10f) + r * V (0x1.3f9068p-13f))))));

    const auto ni = asBits (shifted) - asBits (shifter);
    const auto half = shiftRightSigned<1> (ni);
    const V first = fromBits (shiftLeft<23> (half + 127u));
    const V second = fromBits (shiftLeft<23> (ni - half + 127u));
    return select (x != x, x + x, (p * first) * second);
}

/** The double exp2 on any lane type (double, F64x2, F64x4). */
template <typename V>
[[gnu::always_inline]] inline V exp2Lanes64 (V x) noexcept
{
    const V shifter (0x1.8p52);
    const V clamped = minLanes (V (1030.0), maxLanes (V (-1080.0), x));
    const V n = (clamped + shifter) - shifter;
    const V r = clamped - n;

    const V p =
        V (1.0) + r * (V (0x1.62e42fefa39efp-1) +
                       r * (V (0x1.ebfbdff82c5a5p-3) +
                            r * (V (0x1.c6b08d704a124p-5) +
                                 r * (V (0x1.3b2ab6fb9ffafp-7) +
                                      r * (V (0x1.5d87fe78a08fdp-10) +
                                           r * (V (0x1.4309130f14ca6p-13) +
                                                r * (V (0x1.ffcbfc5c18559p-17) +
                                                     r * (V (0x1.62bfc71b3397fp-20) +
                                                          r * (V (0x1.b525395b42f4fp-24) +
                                                               r * (V (0x1.e61c16c1056fp-28) +
                                                                    r * V (0x1.e9506e7458f2ep-32)))))))))));

    // Without 64-bit arithmetic shifts in SSE2, n splits into halves in floating point; each half's
    // exponent field is its value plus 1023, moved up from the low bits of half + 1.5 x 2^52.
    const V half = (n * V (0.5) + shifter) - shifter;
    const V first = fromBits (shiftLeft<52> (asBits (half + shifter) + 1023u));
    const V second = fromBits (shiftLeft<52> (asBits ((n - half) + shifter) + 1023u));
    return select (x != x, x + x, (p * first) * second);
}
} // namespace nodewharf::fastmath

#pragma once

#include "dsp/ScalarLanes.h"

namespace nodewharf::fastmath
{
/** 2^(j/64) for j = 0 .. 63, each as a rounded double and the rest (entries 2j and 2j + 1). */
extern const double exp2Table[128];

/** The float exp2 on any lane type (float, F32x4, F32x8): 2^x = 2^n 2^r with n the nearest integer to x and
    r = x - n in -1/2 .. 1/2 (both exact), 2^r from a minimax polynomial. For |x| below 125 the result is a
    normal number and 2^n goes straight into its exponent; otherwise it is applied as two powers of two, one
    multiply that is exact and one that rounds, so that a result below the normal range rounds once as the
    library's does, and overflow gives infinity. Both ways give the same bits where both apply. */
template <typename V>
[[gnu::always_inline]] inline V exp2Lanes (V x) noexcept
{
    const bool ordinary = allLanes (absLanes (x) < V (125.0f));
    // Beyond -151 and 129 the result is 0 or infinity anyway.
    const V clamped = ordinary ? x : minLanes (V (129.0f), maxLanes (V (-151.0f), x));

    // Adding 1.5 x 2^23 rounds to an integer and leaves it in the low mantissa bits.
    const V shifter (0x1.8p23f);
    const V shifted = clamped + shifter;
    const V r = clamped - (shifted - shifter);
    const V p = V (1.0f)
                + r
                      * (V (0x1.62e43p-1f)
                         + r
                               * (V (0x1.ebfbd8p-3f)
                                  + r
                                        * (V (0x1.c6af78p-5f)
                                           + r
                                                 * (V (0x1.3b30bp-7f)
                                                    + r * (V (0x1.5f0a66p-10f) + r * V (0x1.3f9068p-13f))))));
    const auto n = asBits (shifted) - asBits (shifter);
    if (ordinary)
        return fromBits (asBits (p) + shiftLeft<23> (n));

    const auto half = shiftRightSigned<1> (n);
    const V first = fromBits (shiftLeft<23> (half + 127u));
    const V second = fromBits (shiftLeft<23> (n - half + 127u));
    return select (x != x, x + x, (p * first) * second);
}

/** What the double exp2 forms share: k = 64 n + j, the nearest integer to 64 x (its bits also as an integer,
    from the low bits of x 64 + 1.5 x 2^52), j, the table's pair for 2^(j/64), and q ~ 2^r - 1 for
    r = x - k / 64 from a minimax polynomial. */
template <typename V>
[[gnu::always_inline]] inline auto exp2Reduction64 (V x) noexcept
{
    const V shifter (0x1.8p52);
    const V shifted = x * V (64.0) + shifter;
    const V k = shifted - shifter;
    const V r = x - k * V (1.0 / 64.0);
    const auto kBits = asBits (shifted) - asBits (shifter);
    const auto j = kBits & (uint64_t) 63u;
    const auto entry = lookUpPairs (exp2Table, j);
    const V q = r
                * (V (0x1.62e42fefa39efp-1)
                   + r
                         * (V (0x1.ebfbdff82a2b4p-3)
                            + r
                                  * (V (0x1.c6b08d707fd92p-5)
                                     + r * (V (0x1.3b2ad31dbebcdp-7) + r * V (0x1.5d86a8179123bp-10)))));
    using Bits = decltype (kBits);
    using Index = decltype (j);
    using Entry = decltype (entry);
    struct Reduction
    {
        V k;
        Bits kBits;
        Index j;
        Entry entry;
        V q;
    };
    return Reduction { k, kBits, j, entry, q };
}

/** The double exp2 on any lane type (double, F64x2, F64x4): 2^x = 2^n 2^(j/64) 2^r with r in -1/128 .. 1/128,
    2^(j/64) from `exp2Table` in two parts and 2^r - 1 from a minimax polynomial, summed so that the result
    rounds once. 2^n is applied as in the float exp2, straight into the exponent for |x| below 1020. */
template <typename V>
[[gnu::always_inline]] inline V exp2Lanes64 (V x) noexcept
{
    const bool ordinary = allLanes (absLanes (x) < V (1020.0));
    const V clamped = ordinary ? x : minLanes (V (1030.0), maxLanes (V (-1080.0), x));

    const V shifter (0x1.8p52);
    const auto [k, kBits, j, entry, q] = exp2Reduction64 (clamped);
    const V p = entry.first + (entry.first * q + entry.second);
    if (ordinary)
        return fromBits (asBits (p) + shiftLeft<46> (kBits - j));

    // Without 64-bit arithmetic shifts in SSE2, n = floor (k / 64) and its halves come from floating point;
    // each half's exponent field is its value plus 1023, moved up from the low bits of half + 1.5 x 2^52.
    const V n = ((k * V (1.0 / 64.0) - V (0.5 - 1.0 / 128.0)) + shifter) - shifter;
    const V half = (n * V (0.5) + shifter) - shifter;
    const V first = fromBits (shiftLeft<52> (asBits (half + shifter) + 1023u));
    const V second = fromBits (shiftLeft<52> (asBits ((n - half) + shifter) + 1023u));
    return select (x != x, x + x, (p * first) * second);
}
} // namespace nodewharf::fastmath

#pragma once

#include "dsp/ScalarLanes.h"

#include <cmath>

namespace nodewharf::fastmath
{
/** The double sin and tan reduce |x| below this bound themselves; beyond it, and for infinities and NaN,
    they call the library's. Below it the quadrant q stays under 2^19, so q times each 33-bit part of pi/2
    is exact. */
constexpr double sinTanFastLimit = 0x1p19;

/** Below this |x| the sine and tangent of x round to x itself. */
constexpr double sinTanIdentityLimit = 0x1p-27;

/** x - q pi/2 as hi + lo (|lo| within about an ulp of hi), and the bits that hold q in their low end. */
template <typename V, typename Bits>
struct ReducedAngle
{
    V hi, lo;
    Bits quadrant;
};

template <typename V>
struct ExactSum
{
    V sum, error;
};

/** a + b = sum + error exactly, for any magnitudes. */
template <typename V>
[[gnu::always_inline]] inline ExactSum<V> twoSum (V a, V b) noexcept
{
    const V sum = a + b;
    const V bPart = sum - a;
    return { sum, (a - (sum - bPart)) + (b - bPart) };
}

/** Cody and Waite's reduction with pi/2 in four parts, carried in two doubles so that an x close to a
    multiple of pi/2 keeps its relative precision. For |x| below `sinTanFastLimit`. */
template <typename V>
[[gnu::always_inline]] inline auto reduceQuarterTurns (V x) noexcept
{
    using Reduced = ReducedAngle<V, decltype (asBits (x))>;
    const V shifter (0x1.8p52);

    // Below 0.78 the quadrant is 0 and the steps below give back x and 0 exactly, so they can be skipped.
    if (allLanes (absLanes (x) < V (0.78)))
        return Reduced { x, V (0.0), asBits (shifter) };

    const V shifted = x * V (0x1.45f306dc9c883p-1) + shifter;
    const V q = shifted - shifter;

    // x and q times the leading part are within a factor of two of each other (or q is 0), so their
    // difference is exact.
    const V first = x - q * V (0x1.921fb544p0);
    const auto second = twoSum (first, q * V (-0x1.0b4611a6p-34));
    const auto third = twoSum (second.sum, q * V (-0x1.3198a2ep-69));
    const V tail = (second.error + third.error) - q * V (0x1.b839a252049c1p-104);
    return Reduced { third.sum, tail, asBits (shifted) };
}

/** sin (hi + lo) for |hi| up to pi/4: hi + hi^3 S (hi^2) + lo cos hi, the small terms summed first. */
template <typename V>
[[gnu::always_inline]] inline V sinKernel (V hi, V lo) noexcept
{
    const V z = hi * hi;
    const V s =
        V (-0x1.5555555555548p-3)
        + z
              * (V (0x1.111111110f75ep-7)
                 + z
                       * (V (-0x1.a01a019bf2523p-13)
                          + z
                                * (V (0x1.71de355f3628cp-19)
                                   + z * (V (-0x1.ae5e549c421c3p-26) + z * V (0x1.5d8e4234a005dp-33)))));
    return hi + ((hi * z) * s + (lo - (V (0.5) * z) * lo));
}

/** cos (hi + lo) for |hi| up to pi/4: 1 - hi^2/2 + hi^4 C (hi^2) - lo hi, keeping the rounding error of
    1 - hi^2/2. */
template <typename V>
[[gnu::always_inline]] inline V cosKernel (V hi, V lo) noexcept
{
    const V z = hi * hi;
    const V c =
        V (0x1.555555555554bp-5)
        + z
              * (V (-0x1.6c16c16c15017p-10)
                 + z
                       * (V (0x1.a01a019c8f66bp-16)
                          + z
                                * (V (-0x1.27e4f7f1c1053p-22)
                                   + z * (V (0x1.1ee9dbec6ff56p-29) + z * V (-0x1.8fa691710c108p-37)))));
    const V halfZ = V (0.5) * z;
    const V w = V (1.0) - halfZ;
    return w + (((V (1.0) - w) - halfZ) + ((z * z) * c - hi * lo));
}

/** The sign bit to give a result of quadrant q (bit `bit` of q set), as a double's bit pattern. */
template <int bit, typename Bits>
[[gnu::always_inline]] inline Bits quadrantSign (Bits quadrant) noexcept
{
    return shiftLeft<63 - bit> (quadrant & (uint64_t) (1u << bit));
}

/** sin on vector lanes (F64x2, F64x4), for |x| below `sinTanFastLimit`. */
template <typename V>
[[gnu::always_inline]] inline V sinLanesReduced (V x) noexcept
{
    const auto reduced = reduceQuarterTurns (x);
    const V even = isZero (reduced.quadrant & (uint64_t) 1u);
    // Neighbouring samples of an oscillator mostly share their quadrant: then one kernel serves all lanes.
    V value = 0.0;
    if (allLanes (even))
        value = sinKernel (reduced.hi, reduced.lo);
    else if (noLanes (even))
        value = cosKernel (reduced.hi, reduced.lo);
    else
        value = select (even, sinKernel (reduced.hi, reduced.lo), cosKernel (reduced.hi, reduced.lo));
    const V result = xorBits (value, fromBits (quadrantSign<1> (reduced.quadrant)));
    return select (absLanes (x) < V (sinTanIdentityLimit), x, result);
}

/** tan on vector lanes, for |x| below `sinTanFastLimit`: sin / cos of the reduced angle, or -cos / sin in the
    odd quadrants. */
template <typename V>
[[gnu::always_inline]] inline V tanLanesReduced (V x) noexcept
{
    const auto reduced = reduceQuarterTurns (x);
    const V even = isZero (reduced.quadrant & (uint64_t) 1u);
    const V s = sinKernel (reduced.hi, reduced.lo);
    const V c = cosKernel (reduced.hi, reduced.lo);
    const V ratio = select (even, s, c) / select (even, c, s);
    const V result = xorBits (ratio, fromBits (quadrantSign<0> (reduced.quadrant)));
    return select (absLanes (x) < V (sinTanIdentityLimit), x, result);
}

/** `library` (x) in the lanes where |x| is not below `sinTanFastLimit`, `fast` in the others. */
template <typename V, typename Library>
[[gnu::noinline]] V libraryInSomeLanes (V x, V fast, Library library) noexcept
{
    double in[V::lanes], out[V::lanes];
    store (in, x);
    store (out, fast);
    for (int i = 0; i < V::lanes; ++i)
        if (! (in[i] < sinTanFastLimit && -sinTanFastLimit < in[i]))
            out[i] = library (in[i]);
    return V::load (out);
}

/** `fast` where |x| is below `sinTanFastLimit`; elsewhere, infinities and NaN included, `library` (x) lane by
    lane, as the scalar functions return there. For vector lane types. */
template <typename V, typename Library>
[[gnu::always_inline]] inline V libraryBeyondFastLimit (V x, V fast, Library library) noexcept
{
    if (allLanes (absLanes (x) < V (sinTanFastLimit)))
        return fast;
    return libraryInSomeLanes (x, fast, library);
}

/** The double sin on vector lanes (F64x2, F64x4), any argument. */
template <typename V>
[[gnu::always_inline]] inline V sinLanes (V x) noexcept
{
    return libraryBeyondFastLimit (x, sinLanesReduced (x), [] (double a) { return std::sin (a); });
}

/** The double tan on vector lanes (F64x2, F64x4), any argument. */
template <typename V>
[[gnu::always_inline]] inline V tanLanes (V x) noexcept
{
    return libraryBeyondFastLimit (x, tanLanesReduced (x), [] (double a) { return std::tan (a); });
}
} // namespace nodewharf::fastmath

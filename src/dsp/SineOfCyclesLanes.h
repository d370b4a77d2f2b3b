#pragma once

#include "dsp/LaneStretches.h"
#include "dsp/ScalarLanes.h"
#include "dsp/SineOfCycles.h"

#include <cstdint>
#include <emmintrin.h>

namespace nodewharf
{
/** The nearest double to 2 pi, as the wave shapes multiply phases by it. Spelt out: this header is compiled with
    AVX2 and must not pull in JUCE, whose inline functions the linker could then take in their AVX2 form. */
constexpr double twoPiDouble = 6.283185307179586476925286766559;

/** Bounds of the sine of a lane's phase, and the lanes whose phase the bounds hold for. */
template <typename V>
struct SineOfCyclesBounds
{
    V below, above;
    /** All ones where the phase lies from 0 up to 1. */
    V inRange;
};

/** sin (2 pi phase) within bounds that hold `sineOfCycles` (phase) for a phase from 0 up to 1. The phase less
    its nearest quarter is exact (Sterbenz: a phase past an eighth is within a factor of two of its quarter),
    so the angle left is within 2^-53 of the exact one; Taylor polynomials to x^11 and x^12 on it err by at
    most 2^-36.4 of the value. The rounded angle 2 pi phase that `sineOfCycles` takes is within 2^-50 of the
    exact one, and the double sin within 0.78 ulp of its own: 2^-34 of the value plus 2^-48 covers it all
    with room. No std:: or scalar inline helper here: AVX2 files instantiate it. */
template <typename V>
[[gnu::always_inline]] inline SineOfCyclesBounds<V> sineOfCyclesBounds (V phase) noexcept
{
    using namespace fastmath;
    const V shifter (0x1.8p52);
    // The nearest quarter turn, rounded to even; its number sits in the low bits of `shifted`.
    const V shifted = phase * V (4.0) + shifter;
    const V x = (phase - (shifted - shifter) * V (0.25)) * V (twoPiDouble);
    const V z = x * x;
    const auto sine = [&]
    {
        const V s =
            V (-1.0 / 6.0)
            + z
                  * (V (1.0 / 120.0)
                     + z * (V (-1.0 / 5040.0) + z * (V (1.0 / 362880.0) + z * V (-1.0 / 39916800.0))));
        return x + (x * z) * s;
    };
    const auto cosine = [&]
    {
        const V c =
            V (1.0 / 24.0)
            + z
                  * (V (-1.0 / 720.0)
                     + z * (V (1.0 / 40320.0) + z * (V (-1.0 / 3628800.0) + z * V (1.0 / 479001600.0))));
        return (V (1.0) - V (0.5) * z) + (z * z) * c;
    };

    // Odd quarters take the cosine; quarters 2 and 3 turn the sign.
    const auto quarter = asBits (shifted);
    const V even = isZero (quarter & (uint64_t) 1u);
    V value = 0.0;
    if (allLanes (even))
        value = sine();
    else if (noLanes (even))
        value = cosine();
    else
        value = select (even, sine(), cosine());
    value = xorBits (value, fromBits (shiftLeft<62> (quarter & (uint64_t) 2u)));

    const V margin = absLanes (value) * V (0x1p-34) + V (0x1p-48);
    // As !(phase < 0) && phase < 1, so that NaN is out of range.
    const V inRange = select (phase < V (0.0), V (0.0), phase < V (1.0));
    return { value - margin, value + margin, inRange };
}

/** A vector's lower bounds as floats (`V::lanes` of the four meaningful), and as bits the lanes on which both
    bounds round to the same float. A plain aggregate, so that AVX2 files share no function through it. */
struct SureFloats
{
    __m128 floats;
    int same;
};

/** `sineOfCyclesBlock` on lanes `V`: `sure` (bounds) gives their `SureFloats`, and `put` stores `V::lanes`
    floats. Every vector of a stretch first, then the few unsure phases through
    `sineOfCycles`, so that no rare branch stalls the lanes. */
template <typename V, typename Sure, typename Put>
[[gnu::always_inline]] inline void sineOfCyclesLanes (const double* phase, float* out, int count, Sure sure,
                                                      Put put) noexcept
{
    constexpr int lanes = V::lanes;
    const auto lanesAt = [&](const double* at, float* to) __attribute__ ((always_inline))
    {
        const auto bounds = sineOfCyclesBounds (V::load (at));
        const SureFloats rounded = sure (bounds);
        put (to, rounded.floats);
        return (rounded.same & fastmath::laneBits (bounds.inRange)) ^ ((1 << lanes) - 1);
    };

    runLaneStretches<lanes> (phase, out, count, lanesAt, [phase] (int k) { return sineOfCycles (phase[k]); });
}
} // namespace nodewharf

#pragma once

#include "dsp/FastExp2.h"
#include "dsp/LaneStretches.h"
#include "dsp/NoteIncrement.h"
#include "dsp/ScalarLanes.h"

#include <cstdint>

namespace nodewharf
{
/** A lane's 2^x and whether it is surely the library's `std::exp2 (x)` bit for bit. */
template <typename V>
struct LibraryExp2Lanes
{
    V value;
    /** All ones where `value` is the library's result, 0 where the lane must ask the library. */
    V sure;
};

/** 2^x on a double lane type (F64x2, F64x4), with the lanes on which it is surely the library's exp2. The
    sum 2^(j/64) + 2^(j/64) q, q ~ 2^r - 1 as in `exp2Lanes64`, rounds once to s, and its rounding error e is
    kept exactly. Away from a midpoint between two doubles s + e rounds like the exact 2^x, and so does the
    library, whose error stays a little above half a unit in the last place; a lane within `unsureBand` units
    of a midpoint is not sure, nor one with |x| from 1000 on or NaN. Proven only for x = (note - 69) / 12 of
    every float note from -60 to 160, lane by lane against the library (`nodewharf_note_increment_check`).
    Over those notes, wherever s is not the library's result, s + e lies within 0.0235 units of a midpoint. */
template <typename V>
[[gnu::always_inline]] inline LibraryExp2Lanes<V> libraryExp2Lanes (V x) noexcept
{
    using namespace fastmath;
    // A 32nd of a unit either side of a midpoint: a third more than the widest that needs it.
    constexpr double unsureBand = 1.0 / 32.0;

    const V inRange = absLanes (x) < V (1000.0);
    const V clamped = select (inRange, x, V (0.0));
    const auto [k, kBits, j, entry, q] = exp2Reduction64 (clamped);
    // |c| < 2^(j/64) / 128, so s + e = 2^(j/64) + c exactly.
    const V c = entry.first * q + entry.second;
    const V s = entry.first + c;
    const V e = c - (s - entry.first);

    // The doubles next to s, closer below at a power of two.
    const V up = fromBits (asBits (s) + (uint64_t) 1u) - s;
    const V down = s - fromBits (asBits (s) - (uint64_t) 1u);
    const V limit (0.5 - unsureBand);
    const V nearNothing = select (e < up * limit, V (V (0.0) - e) < down * limit, V (0.0));
    return { fromBits (asBits (s) + shiftLeft<46> (kBits - j)), select (inRange, nearNothing, V (0.0)) };
}

/** `carrierIncrement` of `count` notes, `V::lanes` at a time through `libraryExp2Lanes`; a lane that is not
    sure of the library's bits goes to `carrierIncrement` itself, so every increment is its bits. `widen`
    loads `V::lanes` notes as doubles; the last notes go through one padded vector. No std:: or scalar inline
    helper here: AVX2 files instantiate it. */
template <typename V, typename Widen>
[[gnu::always_inline]] inline void carrierIncrementLanes (const float* notes, double sampleRate,
                                                          double* increments, int count, Widen widen) noexcept
{
    using namespace fastmath;
    constexpr int lanes = V::lanes;
    constexpr int allBits = (1 << lanes) - 1;
    // The lanes' increments, and the lanes that are not sure as bits.
    const auto lanesAt = [&] (const float* at, double* to)
    {
        const V note = widen (at);
        const auto power = libraryExp2Lanes ((note - V (69.0)) / V (12.0));
        // As std::clamp compares, so that a NaN rate gives what it gives.
        const V free = V (440.0) * power.value / V (sampleRate);
        const V low (1.0e-6), high (0.45);
        store (to, select (free < low, low, select (high < free, high, free)));
        // Only the oscillators' notes are proven.
        const V sure = select (note < V (-60.0), V (0.0), select (V (160.0) < note, V (0.0), power.sure));
        return laneBits (sure) ^ allBits;
    };

    runLaneStretches<lanes> (notes, increments, count, lanesAt,
                             [&] (int k) { return carrierIncrement (notes[k], sampleRate); });
}
} // namespace nodewharf

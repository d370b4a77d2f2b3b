#pragma once

#include <cmath>

namespace nodewharf
{
/** Coefficients of a biquad normalised by a0: y = b0 x + b1 x[-1] + b2 x[-2] - a1 y[-1] - a2 y[-2]. */
struct BiquadCoefficients
{
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
};

/** Audio-EQ-cookbook designs at `hz` for `sampleRate`, with alpha = sin w / (2 q). Any thread. */
BiquadCoefficients cookbookLowPass (double hz, double q, double sampleRate) noexcept;
BiquadCoefficients cookbookHighPass (double hz, double q, double sampleRate) noexcept;
/** A bell of `gainDb` at `hz`. */
BiquadCoefficients cookbookPeak (double hz, double q, double gainDb, double sampleRate) noexcept;

/** One biquad in transposed direct form II, in float or double. Plain; a cleared section passes its input
    unchanged until it is given coefficients. */
template <typename Value>
struct BiquadSection
{
    Value b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    Value s1 = 0, s2 = 0;

    void setCoefficients (const BiquadCoefficients& c) noexcept
    {
        b0 = (Value) c.b0;
        b1 = (Value) c.b1;
        b2 = (Value) c.b2;
        a1 = (Value) c.a1;
        a2 = (Value) c.a2;
    }

    void clear() noexcept { s1 = s2 = 0; }

    /** Audio thread. */
    Value process (Value x) noexcept
    {
        const Value y = b0 * x + s1;
        s1 = b1 * x - a1 * y + s2;
        s2 = b2 * x - a2 * y;
        return y;
    }
};
} // namespace nodewharf

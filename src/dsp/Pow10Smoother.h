#pragma once

#include "dsp/FastMath.h"

#include <cmath>
#include <limits>

namespace nodewharf
{
/** One-pole smoother of the test instruments, stepping either toward 10^x (gains given in decades, with the
    power cached against its exponent) or linearly toward a value. The first step after a reset jumps to the
    target. Plain and copyable; no heap. */
struct Pow10Smoother
{
    double current = 0.0;
    double coefficient = 1.0;
    bool initialised = false;
    /** The exponent of the last 10^x step; NaN so that the first step always computes. */
    double lastExponent = std::numeric_limits<double>::quiet_NaN();
    double target = 0.0;

    /** Message thread. Time constant `seconds` at `sampleRate` (both positive), and the next step jumps. */
    void setTime (double seconds, double sampleRate) noexcept
    {
        coefficient = 1.0 - std::exp (-1.0 / (seconds * sampleRate));
        initialised = false;
    }

    /** Audio thread. One step toward 10^`exponent`; the power is recomputed only when the exponent moved. */
    double next (double exponent) noexcept
    {
        if (! (exponent == lastExponent))
        {
            lastExponent = exponent;
            target = fastmath::exp2 (exponent * 3.321928094887362);
        }
        return stepToward (target);
    }

    /** Audio thread. One linear step toward `value`, settling exactly once within 1e-9 of it. */
    double stepToward (double value) noexcept
    {
        if (! initialised)
        {
            current = value;
            initialised = true;
        }
        current += (value - current) * coefficient;
        if (std::abs (value - current) < 1e-9)
            current = value;
        return current;
    }
};
} // namespace nodewharf

#pragma once

#include "dsp/FastExp2.h"
#include "dsp/FastLog2.h"
#include "dsp/FastMathBlocks.h"
#include "dsp/FastSinTan.h"
#include "dsp/FastTanh.h"
#include "dsp/Sse2Lanes.h"

#include <cmath>

/* Cheaper tanh, sin, tan, exp2 and log2 for the kernels, in the precision their callers use, each as a scalar
   function, as SSE2 lanes and as a block form that runs on AVX2 lanes where the processor has them. Every
   form gives bit for bit what the scalar function gives, on every input. They take any input the library
   function takes and return what it returns for NaN (a NaN), infinities, zeros of either sign, subnormals and
   results beyond the float or double range; sin and tan call the library function for |x| from 2^19 on.

   Maximum errors over all inputs, in units in the last place against the exact value, with the library's
   (glibc 2.36) in brackets (DEVELOPERS.md, "The fast functions"): tanh float 1.10 (2.19), exp2 float 1.07
   (0.50), log2 float 0.86 (0.75), exp2 double 0.75 (0.51), sin double 0.78 (0.52), tan double 2.19 (0.68).
   The float figures cover every input, the double ones every binade and the hardest inputs. `tanToFloat` is
   not one of them: it gives the library's tan rounded to float, bit for bit, and only costs less on a
   filter's angles.

   Kernels with lanes of their own call these SSE2 overloads, or, in files compiled for AVX2, the templates
   (tanhLanes, exp2Lanes, exp2Lanes64, log2Lanes, sinLanes, tanLanes) on the types of Avx2Lanes.h.

   All of them are audio-thread safe: no allocation, no locks, no exceptions. They assume the default
   rounding to nearest; with denormals flushed to zero (the audio thread's setting) subnormal inputs and
   results flush like any other arithmetic, alike in every form. */

namespace nodewharf::fastmath
{
inline float tanh (float x) noexcept
{
    return tanhLanes (x);
}
inline float exp2 (float x) noexcept
{
    return exp2Lanes (x);
}
inline double exp2 (double x) noexcept
{
    return exp2Lanes64 (x);
}
inline float log2 (float x) noexcept
{
    return log2Lanes (x);
}

inline double sin (double x) noexcept
{
    if (! (x < sinTanFastLimit && -sinTanFastLimit < x))
        return std::sin (x);
    if (absLanes (x) < sinTanIdentityLimit)
        return x;
    const auto reduced = reduceQuarterTurns (x);
    const double value = (reduced.quadrant & 1u) == 0 ? sinKernel (reduced.hi, reduced.lo)
                                                      : cosKernel (reduced.hi, reduced.lo);
    return xorBits (value, fromBits (quadrantSign<1> (reduced.quadrant)));
}

inline double tan (double x) noexcept
{
    if (! (x < sinTanFastLimit && -sinTanFastLimit < x))
        return std::tan (x);
    if (absLanes (x) < sinTanIdentityLimit)
        return x;
    const auto reduced = reduceQuarterTurns (x);
    const double s = sinKernel (reduced.hi, reduced.lo);
    const double c = cosKernel (reduced.hi, reduced.lo);
    const double ratio = (reduced.quadrant & 1u) == 0 ? s / c : c / s;
    return xorBits (ratio, fromBits (quadrantSign<0> (reduced.quadrant)));
}

/** Below this x (0.45 pi and a little) `tanToFloat` rounds a rational approximation; at and above it, and for
    NaN, it rounds the library's tan. */
constexpr double tanToFloatFastLimit = 1.4138;

/** The rational approximation's relative error bound below `tanToFloatFastLimit` (2^-42.3 from the fraction,
    plus its rounding); FastMathTest measures it. */
constexpr double tanToFloatApproximationError = 0x1p-40;

/** tan x for 0 <= x below `tanToFloatFastLimit` within `tanToFloatApproximationError`: Lambert's continued
    fraction x / (1 - x^2 / (3 - x^2 / (5 - ...))) cut after 17, as x P(x^2) / Q(x^2); no reduction, since the
    range stops short of pi/2. */
inline double tanApproximation (double x) noexcept
{
    const double z = x * x;
    const double p = (((z - 990.0) * z + 135135.0) * z - 4729725.0) * z + 34459425.0;
    const double q = ((((45.0 * z - 13860.0) * z + 945945.0) * z) - 16216200.0) * z + 34459425.0;
    return x * p / q;
}

/** (float) std::tan (x) bit for bit, cheaper for the angles of filter cutoffs (0 to 0.45 pi): the
    approximation's value rounds to the library's float whenever the whole interval it can err over rounds to
    one float (the library is within an ulp of the exact value, far inside that interval); otherwise, and
    outside the range, the library gives it. */
inline float tanToFloat (double x) noexcept
{
    if (x >= 0.0 && x < tanToFloatFastLimit)
    {
        constexpr double margin = 4.0 * tanToFloatApproximationError;
        const double t = tanApproximation (x);
        const float below = (float) (t * (1.0 - margin));
        if (below == (float) (t * (1.0 + margin)))
            return below;
    }
    return (float) std::tan (x);
}

/** Four or two lanes at once, for kernels that run voices or channels side by side. */
inline __m128 tanh (__m128 x) noexcept
{
    return tanhLanes (F32x4 (x)).v;
}
inline __m128 exp2 (__m128 x) noexcept
{
    return exp2Lanes (F32x4 (x)).v;
}
inline __m128d exp2 (__m128d x) noexcept
{
    return exp2Lanes64 (F64x2 (x)).v;
}
inline __m128 log2 (__m128 x) noexcept
{
    return log2Lanes (F32x4 (x)).v;
}

inline __m128d sin (__m128d x) noexcept
{
    return sinLanes (F64x2 (x)).v;
}
inline __m128d tan (__m128d x) noexcept
{
    return tanLanes (F64x2 (x)).v;
}

/** Audio thread. `count` values of `in` through the function into `out`, on the widest lanes the processor
    has; `in` and `out` may be the same buffer. */
void tanhBlock (const float* in, float* out, int count) noexcept;
void exp2Block (const float* in, float* out, int count) noexcept;
void exp2Block (const double* in, double* out, int count) noexcept;
void log2Block (const float* in, float* out, int count) noexcept;
void sinBlock (const double* in, double* out, int count) noexcept;
void tanBlock (const double* in, double* out, int count) noexcept;
} // namespace nodewharf::fastmath

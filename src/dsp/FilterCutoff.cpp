/*
 * Limits filter cutoffs and works out their log2 and the stage's g, for single values and for
 * blocks. The block functions without a suffix ask the processor for AVX2 and pass the work to one
 * of two versions that are meant to agree bit for bit. Rows that the shared lane templates cannot
 * settle go back to the scalar library functions defined here.
 */
#include "dsp/FilterCutoff.h"

#include "dsp/FastMath.h"
#include "dsp/FastMathBlocks.h"
#include "dsp/FilterCutoffLanes.h"
#include "dsp/LaneBlocks.h"
#include "dsp/ResonantSvf.h"
#include "dsp/SampleRate.h"
#include "dsp/Sse2Lanes.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
float maxFilterCutoff (double sampleRate) noexcept
{
    // A rate of 44100 gives 19845 Hz, while 48000 would give 21600 and is held at 20000.
    return std::max (1.0f, std::min (20000.0f, (float) (0.45 * validSampleRate (sampleRate))));
}

FilterCutoffRange filterCutoffRange (double sampleRate) noexcept
{
    const float highest = maxFilterCutoff (sampleRate);
    // The lower limit may not pass the upper one, since std::clamp needs them in order. At a rate
    // of 20 Hz both become 9 Hz.
    return { std::min (20.0f, highest), highest };
}

float clampFilterCutoff (float frequency, double sampleRate) noexcept
{
    return clampFilterCutoff (frequency, filterCutoffRange (sampleRate));
}

void clampFilterCutoffs (const float* frequency, FilterCutoffRange range, float* out, int count) noexcept
{
    using fastmath::F32x4;
    const F32x4 lowest (range.lowest), highest (range.highest), minusInfinity (-INFINITY);
    int k = 0;
    for (; k + F32x4::lanes <= count; k += F32x4::lanes)
    {
        // minps gives its second operand for a NaN, so NaN and +infinity come out as the highest cutoff, which
        // is what 20000 Hz limits to; the bounds are positive, so no signed zero tells min and max apart from
        // std::clamp.
        const auto x = F32x4::load (frequency + k);
        const auto limited = maxLanes (minLanes (x, highest), lowest);
        // Negative infinity would otherwise end at the lowest cutoff, whereas the scalar version
        // sends every non-finite frequency to the highest.
        store (out + k, select (x == minusInfinity, highest, limited));
    }
    // Takes the rest that fills no vector: with a count of 10, the lanes do 0 to 7 and this loop
    // does 8 and 9.
    for (; k < count; ++k)
        out[k] = clampFilterCutoff (frequency[k], range);
}

void clampedCutoffLog2sSse2 (const float* frequency, FilterCutoffRange range, float* out, int count) noexcept
{
    // The logarithm then works in place on the limited values, which are positive and finite for a
    // range from `filterCutoffRange`.
    clampFilterCutoffs (frequency, range, out, count);
    fastmath::log2Block (out, out, count);
}

void clampedCutoffLog2s (const float* frequency, FilterCutoffRange range, float* out, int count) noexcept
{
    if (fastmath::processorHasAvx2())
        clampedCutoffLog2sAvx2 (frequency, range, out, count);
    else
        clampedCutoffLog2sSse2 (frequency, range, out, count);
}

float libraryFilterCutoffHz (float knob, float cv, double lowest, double highest) noexcept
{
    // Works in double and rounds once at the end, after the clamp. A knob at 1000 Hz with a CV of
    // 0.25 goes up one octave to 2000 Hz.
    return (float) std::clamp ((double) knob * std::exp2 (4.0 * (double) cv), lowest, highest);
}

void filterCutoffHzBlockSse2 (float knob, const float* cv, double sampleRate, float* hz, int count) noexcept
{
    // The load takes exactly 64 bits, two CVs, so it does not read past the last pair.
    filterCutoffHzLanes<fastmath::F64x2> (
        knob, cv, sampleRate, hz, count,
        [] (const float* at)
        { return fastmath::F64x2 (_mm_cvtps_pd (_mm_castsi128_ps (_mm_loadl_epi64 ((const __m128i*) at)))); },
        [] (fastmath::F64x2 x) { return _mm_cvtpd_ps (x.v); });
}

void filterCutoffHzBlock (float knob, const float* cv, double sampleRate, float* hz, int count) noexcept
{
    if (fastmath::processorHasAvx2())
        filterCutoffHzBlockAvx2 (knob, cv, sampleRate, hz, count);
    else
        filterCutoffHzBlockSse2 (knob, cv, sampleRate, hz, count);
}

float libraryStageG (double sampleRate, float hz) noexcept
{
    return resonantSvfG (sampleRate, hz);
}

void cutoffHzAndGsSse2 (const float* log2s, FilterCutoffRange range, double sampleRate, float* hz, float* g,
                        int count) noexcept
{
    using fastmath::F32x4;
    const F32x4 lowest (range.lowest), highest (range.highest);
    // exp2 never gives -infinity; minps gives the highest cutoff for a NaN, as `clampFilterCutoff` does.
    fastmath::runBlock<F32x4> (
        log2s, hz, count, [&] (F32x4 x) { return maxLanes (minLanes (exp2Lanes (x), highest), lowest); });
    // Needs the finished Hz values, and the fallback reads them again after g has been stored, so
    // `hz` and `g` must not overlap.
    stageGLanes<fastmath::F64x2> (
        hz, sampleRate, g, count,
        [] (const float* at)
        { return fastmath::F64x2 (_mm_cvtps_pd (_mm_castsi128_ps (_mm_loadl_epi64 ((const __m128i*) at)))); },
        [] (fastmath::F64x2 x) { return _mm_cvtpd_ps (x.v); },
        [&] (int k) { return libraryStageG (sampleRate, hz[k]); });
}

void cutoffHzAndGs (const float* log2s, FilterCutoffRange range, double sampleRate, float* hz, float* g,
                    int count) noexcept
{
    if (fastmath::processorHasAvx2())
        cutoffHzAndGsAvx2 (log2s, range, sampleRate, hz, g, count);
    else
        cutoffHzAndGsSse2 (log2s, range, sampleRate, hz, g, count);
}

float filterResonanceGain (float resonance) noexcept
{
    // Tested before clamping, because std::clamp lets a NaN through; infinity therefore counts as
    // 0, not 1. A resonance of 0.5 gives a gain of about 1.41, and 1 gives 4.
    const float r = std::isfinite (resonance) ? std::clamp (resonance, 0.0f, 1.0f) : 0.0f;
    return std::exp2 (2.0f * r * r);
}
} // namespace nodewharf

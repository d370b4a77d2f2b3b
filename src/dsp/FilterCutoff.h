#pragma once

#include <algorithm>
#include <cmath>

namespace nodewharf
{
// Limits shared by the multimode filter and its face, which draws the response curve with them so that the
// picture matches the sound. Pure; any thread.

/** The highest cutoff at the sample rate: 0.45 of it, at most 20000 Hz and at least 1 Hz; a rate that is
    not finite and positive counts as 44100. */
float maxFilterCutoff (double sampleRate) noexcept;

/** The frequency limited to min(20, maxFilterCutoff) .. maxFilterCutoff; a non-finite one counts as
    20000 Hz. */
float clampFilterCutoff (float frequency, double sampleRate) noexcept;

/** The limits `clampFilterCutoff` applies at one sample rate, worked out once for a span of samples. */
struct FilterCutoffRange
{
    float lowest = 20.0f;
    float highest = 20000.0f;
};

FilterCutoffRange filterCutoffRange (double sampleRate) noexcept;

/** `clampFilterCutoff` at the rate `range` was worked out for. */
inline float clampFilterCutoff (float frequency, FilterCutoffRange range) noexcept
{
    if (! std::isfinite (frequency))
        frequency = 20000.0f;
    return std::clamp (frequency, range.lowest, range.highest);
}

/** `clampFilterCutoff` of `count` frequencies into `out` (which may be `frequency`), four at a time. */
void clampFilterCutoffs (const float* frequency, FilterCutoffRange range, float* out, int count) noexcept;

/** `fastmath::log2 (clampFilterCutoff (frequency[k], range))` of `count` frequencies into `out` (which may be
    `frequency`), bit for bit, in one pass on the widest lanes the processor has. Audio thread. */
void clampedCutoffLog2s (const float* frequency, FilterCutoffRange range, float* out, int count) noexcept;

/** `clampedCutoffLog2s` on SSE2 lanes, and on AVX2 lanes (only where `fastmath::processorHasAvx2`). */
void clampedCutoffLog2sSse2 (const float* frequency, FilterCutoffRange range, float* out, int count) noexcept;
void clampedCutoffLog2sAvx2 (const float* frequency, FilterCutoffRange range, float* out, int count) noexcept;

/** The multimode filter's cutoff in Hz for `count` CVs: knob x 2^(4 cv) limited to 20 .. min(0.45 x
    sample rate, 20000), rounded to float; bit for bit `(float) std::clamp (knob * std::exp2 (4.0 * cv), 20.0,
    std::min (0.45 * sampleRate, 20000.0))`. Audio thread. */
void filterCutoffHzBlock (float knob, const float* cv, double sampleRate, float* hz, int count) noexcept;

/** `filterCutoffHzBlock` on SSE2 lanes, and on AVX2 lanes (only where `fastmath::processorHasAvx2`). */
void filterCutoffHzBlockSse2 (float knob, const float* cv, double sampleRate, float* hz, int count) noexcept;
void filterCutoffHzBlockAvx2 (float knob, const float* cv, double sampleRate, float* hz, int count) noexcept;

/** The refreshes of a moving cutoff: hz[k] the limited Hz where the glide stands at log2s[k],
    `clampFilterCutoff (fastmath::exp2 (log2s[k]), range)`, and g[k] the stage's g there, `resonantSvfG
    (sampleRate, hz[k])`, bit for bit, for `count` refreshes at once on the widest lanes the processor has.
    Audio thread. */
void cutoffHzAndGs (const float* log2s, FilterCutoffRange range, double sampleRate, float* hz, float* g,
                    int count) noexcept;

/** `cutoffHzAndGs` on SSE2 lanes, and on AVX2 lanes (only where `fastmath::processorHasAvx2`). */
void cutoffHzAndGsSse2 (const float* log2s, FilterCutoffRange range, double sampleRate, float* hz, float* g,
                        int count) noexcept;
void cutoffHzAndGsAvx2 (const float* log2s, FilterCutoffRange range, double sampleRate, float* hz, float* g,
                        int count) noexcept;

/** `resonantSvfG`, out of line: the refreshes the lanes leave to the library. */
float libraryStageG (double sampleRate, float hz) noexcept;

/** Resonance gain 2^(2 r^2) of a resonance r in 0..1 (limited; non-finite counts as 0): the factor on the
    stages' quality. */
float filterResonanceGain (float resonance) noexcept;
} // namespace nodewharf

#include "dsp/Waveforms.h"

#include "dsp/FastMathBlocks.h"
#include "dsp/SineOfCycles.h"

#include <algorithm>
#include <cmath>
#include <emmintrin.h>

namespace nodewharf
{
namespace
{
float correctedSaw (double phase, double dt) noexcept
{
    return (float) (2.0 * phase - 1.0) - polyBlepResidual (phase, dt);
}

/** `correctedSaw` over arrays, four phases at a time on AVX2 lanes where the processor has them, two at a
    time on SSE2 lanes after them, rounding as it does. */
void correctedSawBlock (const double* phase, const double* dt, float* out, int count) noexcept
{
    const __m128d one = _mm_set1_pd (1.0);
    const __m128d two = _mm_set1_pd (2.0);
    int k = fastmath::processorHasAvx2() ? correctedSawBlockAvx2 (phase, dt, out, count) : 0;
    for (; k + 2 <= count; k += 2)
    {
        const __m128d t = _mm_loadu_pd (phase + k);
        const __m128d d = _mm_loadu_pd (dt + k);
        const __m128d afterStep = _mm_cmplt_pd (t, d);
        const __m128d beforeStep = _mm_andnot_pd (afterStep, _mm_cmpgt_pd (t, _mm_sub_pd (one, d)));
        const __m128d ramp = _mm_sub_pd (_mm_mul_pd (two, t), one);
        // Most pairs lie away from the step, where the correction is 0 and the plain ramp is the sample.
        if (_mm_movemask_pd (_mm_or_pd (afterStep, beforeStep)) == 0)
        {
            _mm_storel_pi ((__m64*) (out + k), _mm_cvtpd_ps (ramp));
            continue;
        }
        // Both corrections are worked out and each lane takes the one of its side of the step, or none.
        const __m128d uRise = _mm_div_pd (t, d);
        const __m128d rise =
            _mm_sub_pd (_mm_sub_pd (_mm_mul_pd (two, uRise), _mm_mul_pd (uRise, uRise)), one);
        const __m128d uFall = _mm_div_pd (_mm_sub_pd (t, one), d);
        const __m128d fall =
            _mm_add_pd (_mm_add_pd (_mm_mul_pd (uFall, uFall), _mm_mul_pd (two, uFall)), one);
        const __m128d residual = _mm_or_pd (_mm_and_pd (afterStep, rise), _mm_and_pd (beforeStep, fall));
        _mm_storel_pi ((__m64*) (out + k), _mm_sub_ps (_mm_cvtpd_ps (ramp), _mm_cvtpd_ps (residual)));
    }
    for (; k < count; ++k)
        out[k] = correctedSaw (phase[k], dt[k]);
}

/** The triangle over arrays, two phases at a time on SSE2 lanes, rounding as `lfoWaveSample` does. */
void triangleBlock (const double* phase, float* out, int count) noexcept
{
    const __m128d one = _mm_set1_pd (1.0), four = _mm_set1_pd (4.0), half = _mm_set1_pd (0.5);
    const __m128d sign = _mm_set1_pd (-0.0);
    int k = 0;
    for (; k + 2 <= count; k += 2)
    {
        const __m128d distance = _mm_andnot_pd (sign, _mm_sub_pd (_mm_loadu_pd (phase + k), half));
        _mm_storel_pi ((__m64*) (out + k), _mm_cvtpd_ps (_mm_sub_pd (one, _mm_mul_pd (four, distance))));
    }
    for (; k < count; ++k)
        out[k] = (float) (1.0 - 4.0 * std::abs (phase[k] - 0.5));
}
} // namespace

float polyBlepResidual (double t, double dt) noexcept
{
    if (t < dt)
    {
        const double u = t / dt;
        return (float) (2.0 * u - u * u - 1.0);
    }
    if (t > 1.0 - dt)
    {
        const double u = (t - 1.0) / dt;
        return (float) (u * u + 2.0 * u + 1.0);
    }
    return 0.0f;
}

float lfoWaveSample (double phase, int shape, double dt, float pulseWidth) noexcept
{
    switch (shape)
    {
        case lfoShape::triangle:
            return (float) (1.0 - 4.0 * std::abs (phase - 0.5));

        case lfoShape::saw:
            return correctedSaw (phase, dt);

        case lfoShape::pulse:
        {
            const float level = phase < (double) pulseWidth ? 1.0f : -1.0f;
            // The falling edge sits at the pulse width; move it to phase 0 for its correction.
            double fallingPhase = phase + 1.0 - (double) pulseWidth;
            if (fallingPhase >= 2.0)
                fallingPhase = std::fmod (fallingPhase, 1.0);
            else if (fallingPhase >= 1.0)
                fallingPhase -= 1.0;
            return level + polyBlepResidual (phase, dt) - polyBlepResidual (fallingPhase, dt);
        }

        default:
            return sineOfCycles (phase);
    }
}

void lfoWaveBlock (const double* phase, int shape, const double* dt, const float* pulseWidth, float* out,
                   int count) noexcept
{
    if (shape == lfoShape::saw)
    {
        correctedSawBlock (phase, dt, out, count);
        return;
    }
    if (shape == lfoShape::triangle)
    {
        triangleBlock (phase, out, count);
        return;
    }
    if (shape == lfoShape::pulse)
    {
        for (int k = 0; k < count; ++k)
            out[k] = lfoWaveSample (phase[k], shape, dt[k], pulseWidth[k]);
        return;
    }
    sineOfCyclesBlock (phase, out, count);
}

float complexOscillatorMorphSample (double phase, double dt, float s, MorphAmounts amounts) noexcept
{
    // Full third harmonic while 3f stays below 0.4 fs, none from 0.5 fs on.
    const float fade = std::clamp ((float) ((0.5 - 3.0 * dt) / 0.1), 0.0f, 1.0f);
    const float saw = correctedSaw (phase, dt);
    // s (3 - 4 s^2) is the sine of three times the phase.
    const float rich = s + fade * s * (0.55f * (3.0f - 4.0f * s * s) - 0.2f);
    const float m = 0.5f * amounts.balance + 0.5f;
    const float blend = -saw + (rich + saw) * m;
    return s + amounts.amount * (blend - s);
}
} // namespace nodewharf

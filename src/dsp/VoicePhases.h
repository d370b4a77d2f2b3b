#pragma once

#include "dsp/Phase.h"

#include <emmintrin.h>

namespace nodewharf
{
/** The most voices `advanceVoicePhases` takes at once. */
constexpr int maxPhaseVoices = 16;

/** Audio thread. The phases of `voices` (at most `maxPhaseVoices`) oscillators over `length` samples, side by
    side: voice v's phase `phase[v]` goes into `phases[v][i]` and then moves on by `increments[v][i]`, wrapped
    into 0 .. 1, as `wrapPhase (phase + increment, 1.0)` does sample by sample; afterwards `phase[v]` holds the
    next one. Two voices share an SSE2 register and every voice steps in the same loop, so the voices' chains,
    each an addition and a wrap after the other, overlap instead of waiting on each other. Bit for bit the
    scalar steps: a sum below 2 wraps by one subtraction, as `wrapPhase` does; a larger one (or NaN), which the
    oscillators' limited increments never make, takes `wrapPhase` itself. */
inline void advanceVoicePhases (double* phase, const double* const* increments, double* const* phases,
                                int voices, int length) noexcept
{
    const __m128d one = _mm_set1_pd (1.0), two = _mm_set1_pd (2.0);
    const int pairs = voices / 2;
    __m128d p[maxPhaseVoices / 2];
    for (int k = 0; k < pairs; ++k)
        p[k] = _mm_set_pd (phase[2 * k + 1], phase[2 * k]);
    auto odd = voices % 2 != 0 ? phase[voices - 1] : 0.0;
    for (int i = 0; i < length; ++i)
    {
        for (int k = 0; k < pairs; ++k)
        {
            const auto a = 2 * k, b = 2 * k + 1;
            _mm_storel_pd (phases[a] + i, p[k]);
            _mm_storeh_pd (phases[b] + i, p[k]);
            const __m128d x = _mm_add_pd (p[k], _mm_set_pd (increments[b][i], increments[a][i]));
            if (_mm_movemask_pd (_mm_cmplt_pd (x, two)) != 3)
            {
                double sums[2];
                _mm_storeu_pd (sums, x);
                p[k] = _mm_set_pd (wrapPhase (sums[1], 1.0), wrapPhase (sums[0], 1.0));
                continue;
            }
            // A sum below 1 stays, one from 1 on loses 1.
            p[k] = _mm_sub_pd (x, _mm_andnot_pd (_mm_cmplt_pd (x, one), one));
        }
        if (voices % 2 != 0)
        {
            phases[voices - 1][i] = odd;
            odd = wrapPhase (odd + increments[voices - 1][i], 1.0);
        }
    }
    for (int k = 0; k < pairs; ++k)
    {
        _mm_storel_pd (phase + 2 * k, p[k]);
        _mm_storeh_pd (phase + 2 * k + 1, p[k]);
    }
    if (voices % 2 != 0)
        phase[voices - 1] = odd;
}
} // namespace nodewharf

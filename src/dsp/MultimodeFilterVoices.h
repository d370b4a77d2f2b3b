#pragma once

#include "dsp/MultimodeFilter.h"

namespace nodewharf
{
/** Audio thread; never allocates, locks or throws. `count` samples through each of `voiceCount` filters,
    voice v taking input[v], cutoff[v] and resonance[v] and writing output[v] (no output sharing memory with
    an input): for every voice bit for bit what `multimodeFilterProcessBlock` gives it. The stages of the
    voices that play one 12 or 24 dB response, with no crossfade running, go side by side in SIMD lanes,
    eight on AVX2 and four on SSE2; the others run alone. */
void multimodeFilterVoicesProcessBlock (MultimodeFilter* const* voices, int voiceCount,
                                        const float* const* input, const float* const* cutoff,
                                        const float* const* resonance,
                                        const MultimodeFilterSettings& settings, float* const* output,
                                        int count) noexcept;
} // namespace nodewharf

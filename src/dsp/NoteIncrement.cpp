/*
 * Converts note numbers to oscillator increments, singly, through a one-entry cache, or in blocks
 * on SIMD lanes chosen by processor.
 */
#include "dsp/NoteIncrement.h"

#include "dsp/FastMathBlocks.h"
#include "dsp/NoteIncrementLanes.h"
#include "dsp/Sse2Lanes.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
// Neither the rate nor the function is part of the key: a cache must serve one function only, and
// a new rate takes effect once the note changes or the marker is stored again. The NaN marker
// compares unequal even to itself, so it forces a computation.
double cachedIncrement (NoteIncrementCache& cache, float note, double sampleRate,
                        double (*increment) (float, double) noexcept) noexcept
{
    if (note != cache.note)
    {
        cache.note = note;
        cache.increment = increment (note, sampleRate);
    }
    return cache.increment;
}
} // namespace

double noteIncrement (float note, double sampleRate) noexcept
{
    // Note 81 at 48000 gives 440 x 2 / 48000 = 0.01833.
    return 440.0 * std::exp2 (((double) note - 69.0) / 12.0) / sampleRate;
}

double carrierIncrement (float note, double sampleRate) noexcept
{
    return std::clamp (noteIncrement (note, sampleRate), 1.0e-6, 0.45);
}

void carrierIncrementBlockSse2 (const float* notes, double sampleRate, double* increments, int count) noexcept
{
    carrierIncrementLanes<fastmath::F64x2> (
        notes, sampleRate, increments, count,
        [] (const float* at) {
            // Loads exactly two floats, with no alignment needed, and widens them to doubles; a
            // full four-float load would read beyond the pair.
            return fastmath::F64x2 (_mm_cvtps_pd (_mm_castsi128_ps (_mm_loadl_epi64 ((const __m128i*) at))));
        });
}

void carrierIncrementBlock (const float* notes, double sampleRate, double* increments, int count) noexcept
{
    if (fastmath::processorHasAvx2())
        carrierIncrementBlockAvx2 (notes, sampleRate, increments, count);
    else
        carrierIncrementBlockSse2 (notes, sampleRate, increments, count);
}

double cachedCarrierIncrement (NoteIncrementCache& cache, float note, double sampleRate) noexcept
{
    return cachedIncrement (cache, note, sampleRate, carrierIncrement);
}

double cachedModulatorIncrement (NoteIncrementCache& cache, float note, double sampleRate) noexcept
{
    return cachedIncrement (cache, note, sampleRate, noteIncrement);
}
} // namespace nodewharf

#include "dsp/NoteIncrement.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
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
    return 440.0 * std::exp2 (((double) note - 69.0) / 12.0) / sampleRate;
}

double carrierIncrement (float note, double sampleRate) noexcept
{
    return std::clamp (noteIncrement (note, sampleRate), 1.0e-6, 0.45);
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

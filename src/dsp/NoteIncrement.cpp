#include "dsp/NoteIncrement.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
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
    if (note != cache.note)
    {
        cache.note = note;
        cache.increment = carrierIncrement (note, sampleRate);
    }
    return cache.increment;
}

double cachedModulatorIncrement (NoteIncrementCache& cache, float note, double sampleRate) noexcept
{
    if (note != cache.note)
    {
        cache.note = note;
        cache.increment = noteIncrement (note, sampleRate);
    }
    return cache.increment;
}
} // namespace nodewharf

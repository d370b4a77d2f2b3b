#include "dsp/FilterCutoff.h"

#include "dsp/SampleRate.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
float maxFilterCutoff (double sampleRate) noexcept
{
    return std::max (1.0f, std::min (20000.0f, (float) (0.45 * validSampleRate (sampleRate))));
}

FilterCutoffRange filterCutoffRange (double sampleRate) noexcept
{
    const float highest = maxFilterCutoff (sampleRate);
    return { std::min (20.0f, highest), highest };
}

float clampFilterCutoff (float frequency, double sampleRate) noexcept
{
    return clampFilterCutoff (frequency, filterCutoffRange (sampleRate));
}

float filterResonanceGain (float resonance) noexcept
{
    const float r = std::isfinite (resonance) ? std::clamp (resonance, 0.0f, 1.0f) : 0.0f;
    return std::exp2 (2.0f * r * r);
}
} // namespace nodewharf

/*
 * Mixes four cables by a point on a square: settings are smoothed, the point is placed, and each
 * input is scaled by its corner's gain and summed. Smoothed settings and cached weights carry over
 * between samples in the state.
 */
#include "dsp/XyMixer.h"

#include "dsp/Smoothing.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
void xyMixerPrepare (XyMixerState& state, double sampleRate)
{
    state = {};
    state.k = onePoleCoefficient (sampleRate, 0.005);
}

std::array<float, 4> xyMixerWeights (float x, float y, float law) noexcept
{
    x = std::clamp (x, 0.0f, 1.0f);
    y = std::clamp (y, 0.0f, 1.0f);
    // At x 0.25 and y 1 these are 0.75, 0.25, 0 and 0.
    std::array<float, 4> w { (1.0f - x) * y, x * y, (1.0f - x) * (1.0f - y), x * (1.0f - y) };
    // Power gives square-root weights; values between crossfade the two laws.
    if (law > 0.0f)
        for (auto& weight : w)
            weight += (std::sqrt (weight) - weight) * law;
    return w;
}

XyMixerFrame xyMixerSettings (XyMixerState& s, const std::array<CableSample, 4>& inputs, float cvX, float cvY,
                              const float* parameters) noexcept
{
    using namespace xyMixerModule;
    for (size_t i = 0; i < (size_t) paramCount; ++i)
    {
        const float target = parameters[i];
        s.settings[i] = s.settingsInitialised ? smoothTowardWithSnap (s.settings[i], target, s.k) : target;
    }
    // Set after the loop, so that on the first sample every setting starts at its target instead
    // of gliding from 0.
    s.settingsInitialised = true;

    s.x = std::clamp (cvX + s.settings[mixX], 0.0f, 1.0f);
    s.y = std::clamp (cvY + s.settings[mixY], 0.0f, 1.0f);

    const float currentLaw = s.settings[law];
    // Without the flag, a first position and law of 0 would match the zeroed keys and leave the
    // weights at 0.
    if (! s.weightsValid || s.x != s.weightsX || s.y != s.weightsY || currentLaw != s.weightsLaw)
    {
        s.weights = xyMixerWeights (s.x, s.y, currentLaw);
        s.weightsX = s.x;
        s.weightsY = s.y;
        s.weightsLaw = currentLaw;
        s.weightsValid = true;
    }

    XyMixerFrame frame;
    for (size_t i = 0; i < 4; ++i)
    {
        // Relies on the four trims being consecutive parameters in input order.
        s.gains[i] = s.settings[trimA + i] * s.weights[i] * s.settings[level];
        frame.mix.accumulate (inputs[i].scaled (s.gains[i]));
    }
    frame.x = s.x;
    frame.y = s.y;
    return frame;
}
} // namespace nodewharf

/*
 * Moves a value toward its input by at most a fixed step per sample, with separate limits for
 * rising and falling. The state carries the last output and, for each direction, the last time
 * with its step, so `slewTick` can be called one sample at a time or through the block loop.
 */
#include "dsp/Slew.h"

#include "dsp/SampleRate.h"

#include <cmath>

namespace nodewharf
{
namespace
{
double stepFor (float time, double sampleRate, float& cachedTime, double& cachedStep) noexcept
{
    // Both cached times start at 0 and `slewTick` passes only times above 0, so the first call
    // computes the step: 0.5 s at 48000 Hz gives 12 / 24000 = 0.0005 per sample.
    if (time != cachedTime)
    {
        cachedTime = time;
        cachedStep = 12.0 / ((double) time * sampleRate);
    }
    return cachedStep;
}
} // namespace

void slewInit (SlewState& s, double sampleRate) noexcept
{
    s = {};
    s.sampleRate = validSampleRate (sampleRate);
}

float slewTick (SlewState& s, float input, float upTime, float downTime) noexcept
{
    const double x = std::isfinite (input) ? input : 0.0f;
    const bool rising = s.value <= x;
    const auto time = rising ? upTime : downTime;
    if (! s.started || ! (time > 0.0f))
    {
        s.started = true;
        s.value = x;
        return (float) x;
    }

    const auto maxStep = rising ? stepFor (time, s.sampleRate, s.riseTime, s.riseStep)
                                : stepFor (time, s.sampleRate, s.fallTime, s.fallStep);
    const auto distance = std::abs (x - s.value);
    if (maxStep >= distance)
        s.value = x;
    else
    {
        s.value += rising ? maxStep : -maxStep;
        if (std::abs (x - s.value) < maxStep * 1.0e-6)
            s.value = x;
    }
    return (float) s.value;
}

void slewProcessBlock (SlewState& s, const float* in, float upTime, float downTime, float* out,
                       int n) noexcept
{
    for (int i = 0; i < n; ++i)
        out[i] = slewTick (s, in[i], upTime, downTime);
}
} // namespace nodewharf

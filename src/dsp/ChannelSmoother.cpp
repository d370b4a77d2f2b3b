/*
 * Keeps a separate linear ramp per channel, so channels can be read at different times and each
 * still finishes its own ramp.
 */
#include "dsp/ChannelSmoother.h"

#include <cmath>

namespace nodewharf
{
void ChannelSmoother::reset (double rate, double seconds, int channels)
{
    if ((size_t) channels != target.size())
    {
        // The old target is saved before assign overwrites it.
        const float first = target.empty() ? 0.0f : target[0];
        current.assign ((size_t) channels, 0.0f);
        target.assign ((size_t) channels, first);
        step.assign ((size_t) channels, 0.0f);
        countdown.assign ((size_t) channels, 0);
    }
    rampSteps = (int32_t) std::floor (rate * seconds);
    for (size_t c = 0; c < target.size(); ++c)
    {
        // A ramp in progress is cut short and lands on its target.
        current[c] = target[c];
        countdown[c] = 0;
    }
}

void ChannelSmoother::setTarget (float x) noexcept
{
    for (size_t c = 0; c < target.size(); ++c)
    {
        if (target[c] == x)
            continue;
        target[c] = x;
        countdown[c] = rampSteps;
        // From 0 to 1 in 4 samples the step is 0.25; retargeting midway starts from the value
        // reached.
        if (countdown[c] > 0)
            step[c] = (target[c] - current[c]) / (float) countdown[c];
        else
            current[c] = target[c];
    }
}

} // namespace nodewharf

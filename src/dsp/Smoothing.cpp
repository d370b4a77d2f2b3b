/*
 * Moves float values toward their targets by a fixed share of the remaining distance per step,
 * landing exactly on them. `onePoleCoefficient` works out that share, which both gliding functions
 * take as `k`.
 */
#include "dsp/Smoothing.h"

#include <cmath>

namespace nodewharf
{
float smoothTowardWithSnap (float current, float target, float k) noexcept
{
    const float next = current + (target - current) * k;
    if (next == current || std::abs (next - target) < 1.0e-7f)
        return target;
    return next;
}

float onePoleCoefficient (double sampleRate, double seconds)
{
    const auto samples = sampleRate * seconds;
    if (! std::isfinite (samples) || ! (samples > 0.0))
        return 1.0f;
    return (float) (1.0 - std::exp (-1.0 / samples));
}

void ParameterGlide::step (Values& current, const Values& target, float k, bool& changed) noexcept
{
    for (int i = 0; i < size; ++i)
    {
        const float v = current[(size_t) i];
        const float t = target[(size_t) i];
        const float n = v + (t - v) * k;

        // The first test catches a step too small to alter the float, which would otherwise stall
        // short of its target and raise `changed` on every call.
        if (n == v || std::abs (t - n) < 1.0e-5f)
        {
            current[(size_t) i] = t;
        }
        else
        {
            current[(size_t) i] = n;
            changed = true;
        }
    }
}
} // namespace nodewharf

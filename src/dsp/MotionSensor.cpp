/*
 * Turns parameters or sensor readings into output targets, then glides the caller's values toward
 * them sample by sample, with those values carrying the glide from one block to the next.
 */
#include "dsp/MotionSensor.h"

#include "catalogue/entries/PadsMotionIndexes.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
constexpr double pi = juce::MathConstants<double>::pi;

enum Reading
{
    gravityX,
    accelerationX = 3,
    rotationX = 6
};
} // namespace

MotionTargets readMotionSensorOutputs (Kind moduleKind, const float* p,
                                       const MotionReadings& readings) noexcept
{
    // One read of source and depth serves both modules, so their indexes must agree.
    static_assert ((int) tiltModule::source == motionModule::source
                   && (int) tiltModule::depth == motionModule::depth);
    const bool tilt = moduleKind == kind::tilt;
    const int count = tilt ? tiltModule::outputCount : motionModule::outputCount;
    const bool device = p[tiltModule::source] != (float) motionSource::manual;

    MotionTargets values {};
    for (int k = 0; k < count; ++k)
    {
        // Motion output 4 reads index 6 + 4 - 3 = 7, rotation y; a rate of pi gives 1 before
        // depth.
        if (! device)
            values[(size_t) k] = p[tilt ? tiltModule::manualParam (k) : motionModule::manualParam (k)];
        else if (tilt)
            values[(size_t) k] = readings[(size_t) (gravityX + k)];
        else if (k < 3)
            values[(size_t) k] = readings[(size_t) (accelerationX + k)];
        else
            values[(size_t) k] = (float) (readings[(size_t) (rotationX + k - 3)] / pi);
    }

    const float depth = p[tiltModule::depth];
    for (auto& v : values)
    {
        const float scaled = v * depth;
        // The scaled value is tested too: 0 times an infinite depth is NaN, which std::clamp would
        // let through, while 0.5 times it limits to 1.
        v = std::isfinite (v) && ! std::isnan (scaled) ? std::clamp (scaled, -1.0f, 1.0f) : 0.0f;
    }
    return values;
}

void motionSmoothingStep (std::array<double, 6>& values, const MotionTargets& targets, int count,
                          double coefficient) noexcept
{
    for (size_t k = 0; k < (size_t) count; ++k)
        values[k] += ((double) targets[k] - values[k]) * coefficient;
}

void motionSmoothingBlock (std::array<double, 6>& values, const MotionTargets& targets, int count,
                           double coefficient, float* const* outputs, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        // The step comes before the write: from 0 toward 1 at 0.25, the first samples are 0.25 and
        // 0.4375.
        motionSmoothingStep (values, targets, count, coefficient);
        for (int k = 0; k < count; ++k)
            outputs[k][i] = (float) values[(size_t) k];
    }
}
} // namespace nodewharf

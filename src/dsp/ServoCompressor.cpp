/*
 * Steers a gain so that a followed signal level approaches a reference. Each step updates the
 * level, integrates the error in dB and smooths the resulting gain; prepare must run first because
 * it sets the follower's coefficient.
 */
#include "dsp/ServoCompressor.h"

#include "dsp/FastMath.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace nodewharf
{
namespace
{
/** dB per second by speed choice. */
constexpr std::array<double, 7> servoSpeeds { 0.0, 3.0, 10.0, 30.0, 100.0, 300.0, 1000.0 };
constexpr double maxReductionDb = 80.0;
} // namespace

void ServoCompressor::prepare (double rate) noexcept
{
    sampleRate = rate;
    gainReductionDb = 0.0;
    level = 0.0;
    levelCoefficient = 1.0 - std::exp (-1.0 / (0.01 * rate));
    gainSmoother = {};
    gainSmoother.setTime (0.005, rate);
}

double ServoCompressor::next (double sidechain, double referenceDb, int speedIndex) noexcept
{
    level += (std::abs (sidechain) - level) * levelCoefficient;
    const int index = std::clamp (speedIndex, 0, (int) servoSpeeds.size() - 1);
    double reduction = 0.0;
    // Speed 0 drops the stored reduction to 0 instead of freezing it.
    if (index != 0)
    {
        // 20 log10(x) = 6.0206 log2(x); a float logarithm is ample for a servo error held to +-1.
        const double levelDb = 6.020599913279624 * fastmath::log2 ((float) std::max (level, 1e-12));
        // 3 dB above the reference gives 0.5, so speed 100 adds reduction at 50 dB per second;
        // below the reference it falls.
        const double error = std::clamp ((levelDb - referenceDb) / 6.0, -1.0, 1.0);
        reduction = std::clamp (gainReductionDb + servoSpeeds[(size_t) index] / sampleRate * error, 0.0,
                                maxReductionDb);
    }
    gainReductionDb = reduction;
    return gainSmoother.next (-gainReductionDb / 20.0);
}
} // namespace nodewharf

#include "dsp/ServoCompressor.h"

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
    if (index != 0)
    {
        const double error =
            std::clamp ((20.0 * std::log10 (std::max (level, 1e-12)) - referenceDb) / 6.0, -1.0, 1.0);
        reduction = std::clamp (gainReductionDb + servoSpeeds[(size_t) index] / sampleRate * error, 0.0,
                                maxReductionDb);
    }
    gainReductionDb = reduction;
    return gainSmoother.next (-gainReductionDb / 20.0);
}
} // namespace nodewharf

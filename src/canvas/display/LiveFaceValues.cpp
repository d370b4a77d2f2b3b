#include "canvas/display/LiveFaceValues.h"

#include <cmath>

namespace nodewharf
{
namespace
{
/** The Complex Oscillator's inputs that carry its three wave values, and the parameters they drive. */
constexpr int firstWaveInput = 3;
constexpr int firstWaveParam = 1;
} // namespace

int levelToLedSteps (float level)
{
    const float db = level > 0.0f ? std::max (20.0f * std::log10 (level), -60.0f) : -60.0f;
    return (int) std::ceil (22.0f * juce::jlimit (0.0f, 1.0f, (db + 60.0f) / 60.0f));
}

std::array<float, 3> complexOscillatorLiveValues (const ModuleRecord& module,
                                                  const ModuleDisplaySnapshot& block, bool live)
{
    std::array<float, 3> values {};
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = live && block.moduleId != 0 ? block.stepValues[firstWaveInput + i]
                                                : module.values[firstWaveParam + i];
    return values;
}
} // namespace nodewharf

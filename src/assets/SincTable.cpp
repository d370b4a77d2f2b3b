/*
 * Builds a table of a windowed sinc, sampled finely as a prototype, then picks from it the taps of
 * each fractional phase and normalises them. Both parts share one vector, built on first use.
 */
#include "assets/SincTable.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <vector>

namespace nodewharf
{
namespace
{
constexpr int prototypeCentre = 30720;
constexpr int samplesPerUnit = 2048;
constexpr int halfWidth = 14;

double windowedSinc (double t)
{
    constexpr double pi = juce::MathConstants<double>::pi;
    // The limit of the quotient at zero, where the formula would divide 0 by 0.
    if (t == 0.0)
        return 0.91;
    const double window =
        0.42 + 0.5 * std::cos (pi * t / halfWidth) + 0.08 * std::cos (2.0 * pi * t / halfWidth);
    return window * std::sin (0.91 * pi * t) / (pi * t);
}

std::vector<float> buildSincTable()
{
    std::vector<float> table ((size_t) (sincPrototypeSize + sincPhaseCount * sincTapsPerPhase), 0.0f);

    const int reach = halfWidth * samplesPerUnit - 1;
    for (int i = -reach; i <= reach; ++i)
        table[(size_t) (prototypeCentre + i)] = (float) windowedSinc ((double) i / samplesPerUnit);

    float* phases = table.data() + sincPrototypeSize;
    for (int k = 0; k < sincPhaseCount; ++k)
    {
        float* taps = phases + (size_t) k * sincTapsPerPhase;
        double sum = 0.0;
        for (int m = 0; m < sincTapsPerPhase; ++m)
        {
            // Relative to prototypeCentre, which is 15 * 2048, this index is t = m - 13 - k /
            // 2048. It runs from 2048 to 59392, inside the prototype.
            taps[m] = table[(size_t) (2 * samplesPerUnit - k + samplesPerUnit * m)];
            sum += taps[m];
        }
        for (int m = 0; m < sincTapsPerPhase; ++m)
            taps[m] = (float) (taps[m] / sum);
    }
    return table;
}
} // namespace

const float* getSincTable()
{
    static const std::vector<float> table = buildSincTable();
    return table.data();
}
} // namespace nodewharf

/*
 * Checks the sinc table against a formula computed here in double: first the long prototype, then
 * the per-phase filters stored right behind it.
 */
#include "assets/SincTable.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cmath>

using namespace nodewharf;

namespace
{
double prototype (double t)
{
    constexpr double pi = juce::MathConstants<double>::pi;
    // sin(0.91 pi t) / (pi t) tends to 0.91 at zero, and the window is 0.42 + 0.5 + 0.08 = 1
    // there.
    if (t == 0.0)
        return 0.91;
    if (std::abs (t) >= 14.0)
        return 0.0;
    return (0.42 + 0.5 * std::cos (pi * t / 14.0) + 0.08 * std::cos (2.0 * pi * t / 14.0))
           * std::sin (0.91 * pi * t) / (pi * t);
}
} // namespace

TEST (SincTable, PrototypeIsTheWindowedLowPass)
{
    const float* table = getSincTable();
    EXPECT_EQ (getSincTable(), table) << "built once";
    // Index 30720 is t = 0 with 2048 steps to a unit, so 2048 and 59392 are t = -14 and 14, where
    // the window closes.
    for (int index : { 0, 2048, 2049, 10000, 30719, 30720, 30721, 45000, 59391, 59392, 61440 })
        EXPECT_NEAR (table[index], prototype ((index - 30720) / 2048.0), 1e-7) << index;
}

TEST (SincTable, EveryPhaseHasUnityGain)
{
    const float* phases = getSincTable() + sincPrototypeSize;
    for (int k = 0; k < sincPhaseCount; ++k)
    {
        double sum = 0.0;
        for (int m = 0; m < sincTapsPerPhase; ++m)
            sum += phases[k * sincTapsPerPhase + m];
        ASSERT_NEAR (sum, 1.0, 1e-5) << "phase " << k;
    }

    // Phase 0 samples the prototype at m - 13 and is divided by its own sum.
    double rawSum = 0.0;
    for (int m = 0; m < sincTapsPerPhase; ++m)
        rawSum += prototype (m - 13.0);
    EXPECT_NEAR (phases[13], 0.91 / rawSum, 1e-6);

    const float* last = phases + 2048 * sincTapsPerPhase;
    EXPECT_EQ (last[0], 0.0f);
    for (int m = 1; m < sincTapsPerPhase; ++m)
        EXPECT_NEAR (last[m], phases[m - 1], 1e-7) << "phase 2048 is phase 0 one tap later, tap " << m;
}

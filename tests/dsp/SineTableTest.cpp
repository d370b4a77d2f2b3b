/*
 * Checks a sine table shared by the whole process and the lookup that reads it with a phase
 * counted in cycles. The table's fixed points come first, then wrapping, accuracy and the phases
 * that could lead to an index outside the table.
 */
#include "dsp/SineTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

using namespace nodewharf;

TEST (SineTable, HoldsOneCycleAndAGuardPoint)
{
    const auto& table = sharedSineTable();
    EXPECT_EQ (&table, &sharedSineTable()) << "one table for the process";
    EXPECT_EQ (table[0], 0.0f);
    // With 2048 steps to the cycle the peak lies at 2048 / 4 = 512 and the trough at 1536.
    EXPECT_EQ (table[512], 1.0f);
    EXPECT_EQ (table[1536], -1.0f);
    EXPECT_EQ (table[2048], table[0]);
}

TEST (SineTable, LookupWrapsAnyPhase)
{
    struct Case
    {
        double phase;
        float expected;
    };
    const Case cases[] = { { 0.25, 1.0f }, { 1.25, 1.0f }, { -0.75, 1.0f }, { 0.75, -1.0f }, { 0.0, 0.0f } };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (sineLookup (c.phase), c.expected) << c.phase;
}

TEST (SineTable, LookupFollowsTheSineOnSeededPhases)
{
    std::mt19937 random (20240611);
    std::uniform_real_distribution<double> phases (-4.0, 4.0);
    double worst = 0.0;
    for (int i = 0; i < 20000; ++i)
    {
        const double phase = phases (random);
        // The nearest entry alone could be off by about pi / 2048 = 1.5e-3, so the bound of 2e-6
        // needs interpolation between entries.
        worst = std::max (worst, std::abs (sineLookup (phase) - std::sin (6.283185307179586 * phase)));
    }
    EXPECT_LT (worst, 2e-6);
}

TEST (SineTable, PhasesWhoseFractionRoundsUpToOneStayInTheTable)
{
    // -1e-20 - floor(-1e-20) is exactly 1 in double: the index would pass the guard point.
    for (const double phase : { -1e-20, -1e-300, 5.0 - 1e-17 })
        EXPECT_NEAR (sineLookup (phase), 0.0f, 1e-6) << phase;

    // NaN and infinity have no fraction to look up; the result is silence instead of an index made
    // from them.
    EXPECT_EQ (sineLookup (std::numeric_limits<double>::quiet_NaN()), 0.0f);
    EXPECT_EQ (sineLookup (std::numeric_limits<double>::infinity()), 0.0f);
}

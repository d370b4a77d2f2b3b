/*
 * Checks wrapPhase, which takes whole periods off a phase, and phaseFraction, which folds it into
 * one cycle.
 */
#include "dsp/Phase.h"

#include <gtest/gtest.h>

using namespace nodewharf;

TEST (Phase, WrapBringsThePhaseBelowThePeriod)
{
    struct Case
    {
        double x, period, expected;
    };
    // Wrapping works downwards only: -0.25 comes back unchanged.
    const Case cases[] = {
        { 0.75, 1.0, 0.75 }, { 1.25, 1.0, 0.25 },   { 2.5, 1.0, 0.5 },
        { 7.25, 2.0, 1.25 }, { -0.25, 1.0, -0.25 },
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ (wrapPhase (c.x, c.period), c.expected) << c.x << " by " << c.period;
}

TEST (Phase, FractionTreatsAHairBelowAWholeNumberAsThatNumber)
{
    struct Case
    {
        double x, expected;
    };
    // A gap of 1e-10 below a whole number folds to 0, while 1e-6 is kept as 0.999999.
    const Case cases[] = {
        { 2.9999999999, 0.0 }, { -0.25, 0.75 }, { 3.5, 0.5 }, { 2.999999, 0.999999 }, { -3.0000000001, 0.0 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (phaseFraction (c.x), c.expected, 1e-12) << c.x;
}

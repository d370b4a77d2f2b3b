/*
 * Checks the table that maps an index to beats per cycle, and the functions that pick an index
 * from a knob and a control value. A higher index means a shorter cycle. The synced rate and
 * period go through the same table but apply the control in opposite directions, so that a
 * positive value raises both results.
 */
#include "dsp/ClockRatios.h"

#include <gtest/gtest.h>

#include <limits>

using namespace nodewharf;

TEST (ClockRatios, DivisionsInBeatsPerCycle)
{
    struct Case
    {
        int index;
        double beats;
    };
    const Case cases[] = { { 0, 32.0 },        { 3, 4.0 },     { 7, 4.0 / 3.0 }, { 8, 1.0 },    { 12, 0.375 },
                           { 19, 1.0 / 12.0 }, { 20, 0.0625 }, { -3, 32.0 },     { 25, 0.0625 } };
    for (const auto& c : cases)
        EXPECT_EQ (clockRatioForIndex (c.index), c.beats) << c.index;

    // The strict order matters to the callers: moving the index up must speed up a rate at every
    // step, with no two entries equal.
    for (int i = 1; i < clockRatioCount; ++i)
        EXPECT_LT (clockRatioForIndex (i), clockRatioForIndex (i - 1)) << "shorter at each index";
}

TEST (ClockRatios, IndexFromKnobAndControl)
{
    struct Case
    {
        const char* what;
        float knob, control;
        bool invert;
        int index;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The index is the knob plus or minus ten times the control, rounded and limited to 0 to 20: 8
    // + 2.5 = 10.5 gives 11 and 8 - 2.5 = 5.5 gives 6. NaN in either value gives 0.
    const Case cases[] = {
        { "10.5 rounds away from zero", 8.0f, 0.25f, false, 11 },
        { "inverted 5.5 rounds to 6", 8.0f, 0.25f, true, 6 },
        { "below the table", 2.0f, -1.0f, false, 0 },
        { "above the table", 18.0f, 1.0f, false, 20 },
        { "NaN", nan, 0.0f, false, 0 },
        { "NaN control", 8.0f, nan, true, 0 },
        { "infinite knob", std::numeric_limits<float>::infinity(), 0.0f, false, 20 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (clockRatioIndex (c.knob, c.control, c.invert), c.index);
    }
}

TEST (ClockRatios, SyncedRateAndPeriodMoveTheSameWayWithControl)
{
    EXPECT_DOUBLE_EQ (syncedRateHz (120.0, 8.0f, 0.0f), 2.0);
    EXPECT_DOUBLE_EQ (syncedPeriodSeconds (120.0, 8.0f, 0.0f), 0.5);
    EXPECT_DOUBLE_EQ (syncedRateHz (120.0, 30.0f, 0.0f), 32.0);

    EXPECT_GT (syncedRateHz (120.0, 8.0f, 0.3f), 2.0) << "positive control: faster";
    EXPECT_GT (syncedPeriodSeconds (120.0, 8.0f, 0.3f), 0.5) << "positive control: longer";
    // The period inverts the control, so 8 - 3 = 5 selects a longer entry, while the rate goes to
    // 8 + 3 = 11.
    EXPECT_DOUBLE_EQ (syncedPeriodSeconds (120.0, 8.0f, 0.3f), 60.0 * clockRatioForIndex (5) / 120.0);
}

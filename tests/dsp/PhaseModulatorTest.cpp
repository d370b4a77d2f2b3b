/*
 * Checks phaseModulate, which shifts a carrier's phase by an offset and reports the speed at which
 * the shifted phase moves, and oscillatorSyncRises, which finds sync edges. PhaseModulatorState
 * carries the last offset and increment from call to call, so results depend on call order until
 * resetPhaseModulator clears it. The sync detector keeps its memory in a bool owned by the caller.
 */
#include "dsp/PhaseModulator.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace nodewharf;

TEST (PhaseModulator, OffsetMovesTheReadPositionByHalfACyclePerUnit)
{
    struct Case
    {
        const char* what;
        double phase;
        float pm;
        double expect;
    };
    // One unit is half a cycle: 0.9 + 0.4 x 0.5 = 1.1 wraps to 0.1. Half of 1e30 is a whole number
    // of cycles in floating point, so it leaves the phase alone.
    const Case cases[] = {
        { "no offset", 0.3, 0.0f, 0.3 },
        { "forward", 0.2, 0.4f, 0.4 },
        { "forward past the end wraps", 0.9, 0.4f, 0.1 },
        { "backward", 0.5, -0.4f, 0.3 },
        { "backward past the start wraps", 0.1, -0.4f, 0.9 },
        { "a whole cycle forward", 0.25, 2.0f, 0.25 },
        { "a whole cycle back", 0.25, -2.0f, 0.25 },
        { "beyond a cycle keeps the fraction", 0.3, 3.0f, 0.8 },
        { "beyond a cycle backwards", 0.3, -3.0f, 0.8 },
        { "a huge offset", 0.3, 1.0e30f, 0.3 },
        { "a hair below zero folds to zero", 0.0, -1.0e-20f, 0.0 },
        { "an infinite offset reads the phase", 0.6, std::numeric_limits<float>::infinity(), 0.6 },
        { "a NaN offset reads the phase", 0.6, std::numeric_limits<float>::quiet_NaN(), 0.6 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PhaseModulatorState state;
        const auto result = phaseModulate (state, c.phase, 0.01, c.pm, false);
        EXPECT_NEAR (result.phase, c.expect, 1e-7);
        EXPECT_GE (result.phase, 0.0);
        // Strictly below 1: adding 1 to -5e-21 rounds to exactly 1.0 in double, so that case must
        // fold to 0.
        EXPECT_LT (result.phase, 1.0);
    }
}

TEST (PhaseModulator, EffectiveIncrementFollowsTheMovingOffset)
{
    struct Step
    {
        float pm;
        double increment;
        bool reset;
        double expectIncrement;
    };
    struct Case
    {
        const char* what;
        std::vector<Step> steps;
    };
    // The result is the size of the previous increment plus half the change in offset. From 0 to
    // 0.1 that is 0.01 + 0.05 = 0.06; back to 0 it is 0.01 - 0.05, so 0.04.
    const Case cases[] = {
        { "a held offset gives the carrier's own speed",
          { { 0.3f, 0.01, false, 0.01 }, { 0.3f, 0.01, false, 0.01 }, { 0.3f, -0.02, false, 0.02 } } },
        { "the first call has no motion to measure", { { 0.8f, 0.01, false, 0.01 } } },
        { "a moving offset adds to the previous increment",
          { { 0.0f, 0.01, false, 0.01 }, { 0.1f, 0.01, false, 0.06 }, { 0.0f, 0.02, false, 0.04 } } },
        { "the previous increment counts, not this one",
          { { 0.0f, 0.03, false, 0.03 }, { 0.02f, 0.2, false, 0.04 } } },
        { "motion against a backwards carrier",
          { { 0.0f, -0.05, false, 0.05 }, { 0.04f, -0.05, false, 0.03 } } },
        { "a fast jump is limited to 0.45", { { -0.9f, 0.01, false, 0.01 }, { 0.9f, 0.01, false, 0.45 } } },
        { "a sync reset is not motion", { { 0.0f, 0.01, false, 0.01 }, { 0.6f, 0.01, true, 0.01 } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // One state serves all steps of a case, since the motion is measured between calls.
        PhaseModulatorState state;
        for (const auto& step : c.steps)
            EXPECT_NEAR (phaseModulate (state, 0.5, step.increment, step.pm, step.reset).increment,
                         step.expectIncrement, 1e-9);
    }
}

TEST (PhaseModulator, ResetForgetsTheStaleOffset)
{
    PhaseModulatorState state;
    phaseModulate (state, 0.0, 0.01, -0.5f, false);
    // Without this the jump from -0.5 to 0.7 would count as 0.6 of a cycle and hit the 0.45 limit.
    resetPhaseModulator (state);
    // A cable patched after a pause arrives at another value; that step is no motion.
    EXPECT_DOUBLE_EQ (phaseModulate (state, 0.0, 0.01, 0.7f, false).increment, 0.01);
    EXPECT_NEAR (phaseModulate (state, 0.0, 0.01, 0.72f, false).increment, 0.02, 1e-6);
}

TEST (PhaseModulator, SyncRisesOncePerEdgeAndOnlyWhenPatched)
{
    struct Case
    {
        const char* what;
        bool patched;
        std::vector<float> sync;
        std::vector<bool> expect;
    };
    const Case cases[] = {
        { "one edge per crossing above zero",
          true,
          { 0.0f, 0.2f, 1.0f, 0.0f, -1.0f, 0.5f },
          { false, true, false, false, false, true } },
        { "zero is not high", true, { -0.1f, 0.0f, 0.0f, 0.1f }, { false, false, false, true } },
        { "unpatched never syncs", false, { 0.0f, 1.0f, 0.0f, 1.0f }, { false, false, false, false } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Starts low, so a first sample above zero would count as an edge.
        bool syncHigh = false;
        for (size_t i = 0; i < c.sync.size(); ++i)
            EXPECT_EQ (oscillatorSyncRises (syncHigh, c.patched, c.sync[i]), c.expect[i]) << "sample " << i;
    }
}

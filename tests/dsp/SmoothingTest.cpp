/*
 * Checks one-pole smoothing: the step that snaps onto its target, the coefficient made from a
 * sample rate and a time constant, and the glide of a whole set of parameters. The snap lets a
 * caller compare with the target and stop working once it is reached.
 */
#include "dsp/Smoothing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace nodewharf;

TEST (Smoothing, SnapStepLandsExactlyOnTheTarget)
{
    struct Case
    {
        const char* what;
        float a, b, k, expected;
    };
    // 1.0000001f is the next float above 1, so half a step toward it rounds back to 1 and would
    // stay there for good. A coefficient of 0 doesn't move either, and the same rule makes it jump
    // to the target.
    const Case cases[] = {
        { "half way", 0.0f, 1.0f, 0.5f, 0.5f },
        { "within 1e-7 snaps", 0.9999999f, 1.0f, 0.5f, 1.0f },
        { "a step too small to move snaps", 1.0f, 1.0000001f, 0.5f, 1.0000001f },
        { "already there", 0.25f, 0.25f, 0.1f, 0.25f },
        { "a zero coefficient still snaps", 0.0f, 1.0f, 0.0f, 1.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (smoothTowardWithSnap (c.a, c.b, c.k), c.expected);
    }
    EXPECT_TRUE (std::isnan (smoothTowardWithSnap (std::numeric_limits<float>::quiet_NaN(), 1.0f, 0.5f)));
}

TEST (Smoothing, SnapGlideReachesItsTargetInFiniteSteps)
{
    const float k = onePoleCoefficient (48000.0, 0.005);
    float value = 0.0f;
    int steps = 0;
    while (value != 0.8f && steps < 100000)
    {
        value = smoothTowardWithSnap (value, 0.8f, k);
        ++steps;
    }
    EXPECT_EQ (value, 0.8f);
    EXPECT_GT (steps, 240) << "a 5 ms glide takes longer than one time constant";
    EXPECT_LT (steps, 48000);
}

TEST (Smoothing, OnePoleCoefficientFollowsTheTimeConstant)
{
    EXPECT_NEAR (onePoleCoefficient (48000.0, 0.005), 1.0 - std::exp (-1.0 / 240.0), 1e-7);
    // A rate of 0 or NaN, or a time of 0, gives the coefficient 1, which reaches the target in one
    // step.
    EXPECT_EQ (onePoleCoefficient (0.0, 0.005), 1.0f);
    EXPECT_EQ (onePoleCoefficient (std::numeric_limits<double>::quiet_NaN(), 0.005), 1.0f);
    EXPECT_EQ (onePoleCoefficient (48000.0, 0.0), 1.0f);
}

TEST (Smoothing, ParameterGlideReportsWhetherItHasSettled)
{
    ParameterGlide::Values current {};
    ParameterGlide::Values target {};
    // A different value in each slot shows a mix-up between them.
    for (int i = 0; i < ParameterGlide::size; ++i)
        current[(size_t) i] = target[(size_t) i] = (float) i;

    bool changed = false;
    ParameterGlide::step (current, target, 0.1f, changed);
    EXPECT_FALSE (changed) << "values at their targets";

    target[15] = 16.0f;
    target[3] = 3.000001f;
    ParameterGlide::step (current, target, 0.1f, changed);
    EXPECT_TRUE (changed);
    // A tenth of the way from 15 to 16.
    EXPECT_FLOAT_EQ (current[15], 15.1f);
    EXPECT_EQ (current[3], target[3]) << "within 1e-5 snaps";

    int steps = 1;
    while (changed && steps < 1000)
    {
        // Cleared before each step, so a true afterwards speaks for that step alone. The distance
        // of 1 shrinks by 0.9 per step and falls below 1e-5 after about 110, well under the 200
        // allowed.
        changed = false;
        ParameterGlide::step (current, target, 0.1f, changed);
        ++steps;
    }
    EXPECT_FALSE (changed);
    EXPECT_EQ (current, target);
    EXPECT_LT (steps, 200);
}

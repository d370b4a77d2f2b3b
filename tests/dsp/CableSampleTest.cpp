/*
 * Checks the sample passed along a cable: two channel values and a stereo flag. Scaling and
 * summing must keep the flag right as well as the values, and a NaN serves as the marker for a
 * missing value.
 */
#include "dsp/CableSample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace nodewharf;

TEST (CableSample, ScalingKeepsStereoOnlyForANonZeroGain)
{
    struct Case
    {
        const char* what;
        CableSample in;
        float gain;
        CableSample expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A zero gain leaves nothing to tell the channels apart, so the flag is dropped. Minus zero
    // compares equal to zero and does the same.
    const Case cases[] = {
        { "stereo by 0.5", { 1.0f, -2.0f, true }, 0.5f, { 0.5f, -1.0f, true } },
        { "stereo by 0 turns mono", { 1.0f, -2.0f, true }, 0.0f, { 0.0f, -0.0f, false } },
        { "stereo by -0 turns mono", { 1.0f, 2.0f, true }, -0.0f, { -0.0f, -0.0f, false } },
        { "mono stays mono", { 3.0f, 3.0f, false }, 2.0f, { 6.0f, 6.0f, false } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (c.in.scaled (c.gain), c.expected);
    }

    const auto byNaN = makeCableSample (1.0f, 2.0f, true).scaled (nan);
    // NaN is unequal to 0, so the flag stays. The values are tested with isnan because NaN never
    // equals an expected value.
    EXPECT_TRUE (byNaN.stereo) << "a NaN gain is not a zero gain";
    EXPECT_TRUE (std::isnan (byNaN.left) && std::isnan (byNaN.right));
}

TEST (CableSample, SumsAreStereoWhenEitherSideWas)
{
    auto bus = makeCableSample (1.0f, 2.0f, true);
    bus.accumulate (monoCableSample (0.5f));
    EXPECT_EQ (bus, makeCableSample (1.5f, 2.5f, true)) << "a mono sample into a stereo bus";

    EXPECT_EQ (addCableSamples (monoCableSample (1.0f), monoCableSample (2.0f)), monoCableSample (3.0f));
    EXPECT_EQ (addCableSamples (monoCableSample (1.0f), makeCableSample (0.0f, 4.0f, true)),
               makeCableSample (1.0f, 5.0f, true));

    auto chained = monoCableSample (0.0f);
    // If accumulate returned a copy, the second call would miss the bus and leave it at 1 instead
    // of 3.
    chained.accumulate (monoCableSample (1.0f)).accumulate (monoCableSample (2.0f));
    EXPECT_EQ (chained, monoCableSample (3.0f)) << "accumulate returns the bus itself";
}

TEST (CableSample, NoValueMarkerIsTheQuietNaNAndNeverMatchesACachedKey)
{
    const float marker = floatQuietNaN();
    uint32_t bits;
    // Copying the bytes is the defined way to see a float's bits; a pointer cast would break the
    // aliasing rules.
    std::memcpy (&bits, &marker, sizeof (bits));
    EXPECT_EQ (bits, 0x7FC00000u);
    EXPECT_FALSE (marker == marker);
    EXPECT_FALSE (marker == 0.0f);
}

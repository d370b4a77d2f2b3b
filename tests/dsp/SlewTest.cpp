/*
 * Checks a slew limiter whose rise and fall times are given in seconds per 12 units. A state is
 * set up with the sample rate, takes its first input as it is, and from then on moves toward the
 * input, so the tests prime it with one tick before they measure.
 */
#include "dsp/Slew.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace nodewharf;

TEST (Slew, TimesPerTwelveUnits)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        SlewState s;
        slewInit (s, rate);
        EXPECT_EQ (slewTick (s, 0.0f, 1.0f, 1.0f), 0.0f) << "the first sample takes the input";
        int samples = 0;
        while (slewTick (s, 12.0f, 1.0f, 0.5f) < 12.0f && samples < 1000000)
            ++samples;
        // The loop ends on the tick that arrives without counting it, hence the + 1. The limit of
        // 1000000 ends the loop if the target is never reached.
        EXPECT_NEAR (samples + 1, rate, 2.0) << "a step of 12 units takes one second up";
        samples = 0;
        while (slewTick (s, 0.0f, 1.0f, 0.5f) > 0.0f && samples < 1000000)
            ++samples;
        EXPECT_NEAR (samples + 1, rate * 0.5, 2.0) << "and half a second down";
    }
}

TEST (Slew, ZeroTimeAndInvalidInput)
{
    SlewState s;
    slewInit (s, 0.0);
    // A sample rate of 0 is replaced by 44100, so the state stays usable.
    EXPECT_EQ (s.sampleRate, 44100.0);
    slewTick (s, 0.0f, 1.0f, 1.0f);
    EXPECT_EQ (slewTick (s, 5.0f, 0.0f, 1.0f), 5.0f) << "time 0 passes the input";
    EXPECT_LT (slewTick (s, 0.0f, 0.0f, 1.0f), 5.0f) << "the fall keeps its own time";
    EXPECT_EQ (slewTick (s, 3.0f, 1.0f, std::numeric_limits<float>::quiet_NaN()), 3.0f)
        << "a NaN time follows";
    const auto held = slewTick (s, std::numeric_limits<float>::quiet_NaN(), 1.0f, 1.0f);
    EXPECT_TRUE (std::isfinite (held));
    EXPECT_LT (held, 3.0f) << "a NaN input moves toward 0";
}

TEST (Slew, BlockEqualsSamples)
{
    std::vector<float> in (1000), out (1000);
    // The input jumps by 10 units every 100 samples. At 0.01 s per 12 units a rise needs 400
    // samples and is cut off, while a fall at 0.002 s needs 80 and arrives, so both cases are
    // compared.
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = (i / 100) % 2 ? 7.0f : -3.0f;
    SlewState block, single;
    slewInit (block, 48000.0);
    slewInit (single, 48000.0);
    slewProcessBlock (block, in.data(), 0.01f, 0.002f, out.data(), (int) in.size());
    for (size_t i = 0; i < in.size(); ++i)
        ASSERT_EQ (out[i], slewTick (single, in[i], 0.01f, 0.002f));
}

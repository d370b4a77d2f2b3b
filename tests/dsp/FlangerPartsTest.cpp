/*
 * Checks four building blocks on their own: a stepwise smoother, a triangle LFO, a multimode
 * filter used as a high shelf, and a compressor with its matching expander. Each is given its
 * sample rate and channel count first and is then run by channel, one sample at a time.
 */
#include "dsp/ChannelSmoother.h"
#include "dsp/Compander.h"
#include "dsp/MultimodeSvf.h"
#include "dsp/SweepLfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace nodewharf;

TEST (ChannelSmoother, RampsJumpsAndKeepsTargetsAcrossChannels)
{
    ChannelSmoother s;
    // 4 ms at 1000 Hz are 4 steps, so the way from 0 to 1 is covered in steps of 0.25.
    s.reset (1000.0, 0.004, 1);
    s.setTarget (1.0f);
    EXPECT_FLOAT_EQ (s.next (0), 0.25f);
    s.setTarget (1.0f); // the same target restarts nothing
    EXPECT_FLOAT_EQ (s.next (0), 0.5f);
    s.reset (1000.0, 0.0, 3); // the first channel's target goes to every new channel
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ (s.next (c), 1.0f);
    s.setTarget (-2.0f); // no ramp length: jumps
    EXPECT_EQ (s.next (2), -2.0f);
}

TEST (SweepLfo, TriangleFromMinusDepthToPlusDepth)
{
    SweepLfo lfo;
    lfo.setSampleRate (100.0, 2);
    lfo.setRate (1.0f);
    lfo.setDepth (0.5f);
    // A ramp length of zero keeps the depth target set above and jumps to it, so the first sample
    // already has the full swing. At 1 Hz and 100 samples per second the triangle peaks at sample
    // 50.
    lfo.depthSmoothers[0].reset (100.0, 0.0, 1);
    std::vector<float> v;
    for (int i = 0; i < 100; ++i)
        v.push_back (lfo.next (0));
    EXPECT_FLOAT_EQ (v[0], -0.5f);
    EXPECT_NEAR (v[50], 0.5f, 1e-5f);
    EXPECT_NEAR (v[25], 0.0f, 1e-5f);
    EXPECT_NEAR (v[75], 0.0f, 1e-5f);
}

TEST (MultimodeSvf, FlatShelfPassesAndNegativeGainStaysFinite)
{
    for (const float gain : { 1.0f, -1.0f, 0.0f })
    {
        SCOPED_TRACE (gain);
        MultimodeSvf f;
        f.sampleRate = 48000.0;
        f.type = MultimodeSvf::highShelf;
        f.cutoff = 410.0f;
        f.gain = gain;
        f.setChannels (1);
        f.reset();
        f.update();
        float y = 0.0f, x = 0.0f;
        for (int i = 0; i < 9600; ++i)
        {
            x = std::sin (0.05f * (float) i);
            y = f.process (0, x);
            ASSERT_TRUE (std::isfinite (y));
        }
        if (gain == 1.0f)
        {
            EXPECT_NEAR (y, x, 1e-4f);
        }
    }
}

TEST (Compander, FromClearedStatesAndAsATransparentPair)
{
    Compander c;
    c.prepare (48000.0, 1);
    EXPECT_EQ (c.compress (0, 0.0f), 0.0f);
    Compander fresh;
    fresh.prepare (48000.0, 1);
    // The expected first output y solves y = x / (y * k), with x = 0.25 and k the product of the
    // two coefficients.
    EXPECT_NEAR (fresh.compress (0, 0.25f),
                 std::sqrt (0.25 / (fresh.smoothingCoefficient * fresh.attackCoefficient)), 1e-3);

    Compander compressor, expander;
    compressor.prepare (48000.0, 1);
    expander.prepare (48000.0, 1);
    float in = 0.0f, out = 0.0f;
    for (int i = 0; i < 48000; ++i)
    {
        in = 0.5f * std::sin (2.0f * 3.14159265f * 200.0f * (float) i / 48000.0f);
        out = expander.expand (0, compressor.compress (0, in));
    }
    EXPECT_NEAR (out, in, 0.05f);
}

/*
 * Checks the level and pan of a mixer channel: the two pan laws, the limits on the CV inputs, and
 * the glide of both settings. A channel's first call takes its targets directly and later calls
 * approach them by the factor k, so the tests of static values use a new channel per case.
 */
#include "dsp/MixerChannel.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace nodewharf;

TEST (MixerChannel, PanLawsOfTheAdvancedMixers)
{
    struct Case
    {
        const char* what;
        bool linearBalance;
        float pan, panCv, left, right;
    };
    // Pan and its CV are added and then limited, so 0.5 + 2.0 acts as 1. Balance lowers the
    // opposite side alone: pan 0.25 leaves L at 0.75 and R at 1.
    const Case cases[] = {
        { "equal power centre", false, 0.0f, 0.0f, 0.70710677f, 0.70710677f },
        { "equal power hard left", false, -1.0f, 0.0f, 1.0f, 0.0f },
        { "equal power hard right silences L", false, 1.0f, 0.0f, 0.0f, 1.0f },
        { "pan CV adds and is limited", false, 0.5f, 2.0f, 0.0f, 1.0f },
        { "balance left keeps L", true, -0.5f, 0.0f, 1.0f, 0.5f },
        { "balance right keeps R", true, 0.25f, 0.0f, 0.75f, 1.0f },
        { "balance centre", true, 0.0f, 0.0f, 1.0f, 1.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        MixerState mixer;
        mixerPrepare (mixer, 48000.0);
        auto& channel = mixer.channels[0];
        const float gain = mixerChannelPan (channel, 0.8f, c.pan, 1.0f, c.panCv, mixer.k, c.linearBalance);
        // The level is returned separately and is not part of leftGain and rightGain, which hold
        // the pan law alone.
        EXPECT_FLOAT_EQ (gain, 0.8f);
        EXPECT_NEAR (channel.leftGain, c.left, 1e-6);
        EXPECT_NEAR (channel.rightGain, c.right, 1e-6);
    }

    MixerChannelState hardRight;
    mixerChannelPan (hardRight, 1.0f, 1.0f, 1.0f, 0.0f, 0.5f, false);
    // An exact comparison, since the tolerance of 1e-6 above would let through the tiny remainder
    // that a cosine of a rounded pi / 2 leaves.
    EXPECT_EQ (hardRight.leftGain, 0.0f) << "exactly nothing on L";
}

TEST (MixerChannel, LevelCvScalesAndMutes)
{
    struct Case
    {
        const char* what;
        float levelCv, gain;
    };
    const Case cases[] = {
        { "unpatched CV reads 1", 1.0f, 0.6f },
        { "half", 0.5f, 0.3f },
        { "negative mutes", -0.3f, 0.0f },
        { "above 1 is limited", 3.0f, 0.6f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        MixerChannelState channel;
        EXPECT_FLOAT_EQ (mixerChannelLevel (channel, 0.6f, c.levelCv, 0.1f), c.gain);
        EXPECT_FLOAT_EQ (channel.gain, c.gain);
    }
}

TEST (MixerChannel, LevelAndPanStartAtTheirTargetsThenGlide)
{
    MixerState mixer;
    mixerPrepare (mixer, 48000.0);
    // 240 samples are a time constant of 5 ms at 48 kHz.
    EXPECT_NEAR (mixer.k, 1.0 - std::exp (-1.0 / 240.0), 1e-7);
    EXPECT_LT (mixer.master, 0.0f);
    auto& channel = mixer.channels[2];

    EXPECT_EQ (mixerChannelPan (channel, 0.2f, -0.4f, 1.0f, 0.0f, mixer.k, true), 0.2f)
        << "first sample: direct";
    EXPECT_EQ (channel.pan, -0.4f);

    // k is about 0.0042, so one step takes the gain from 0.2 to about 0.2033 and the pan from -0.4
    // to about -0.3967.
    const float afterOne = mixerChannelPan (channel, 1.0f, 0.4f, 1.0f, 0.0f, mixer.k, true);
    EXPECT_GT (afterOne, 0.2f);
    EXPECT_LT (afterOne, 0.21f);
    EXPECT_GT (channel.pan, -0.4f);
    EXPECT_LT (channel.pan, -0.39f);

    // One second is 200 time constants. The exact comparisons below also demand that the glide
    // does not stall a rounding step short of its target.
    for (int i = 0; i < 48000; ++i)
        mixerChannelPan (channel, 1.0f, 0.4f, 1.0f, 0.0f, mixer.k, true);
    EXPECT_EQ (channel.gain, 1.0f) << "the glide lands on its target";
    EXPECT_EQ (channel.pan, 0.4f);
    EXPECT_FLOAT_EQ (channel.leftGain, 0.6f);
}

/*
 * Sends impulses and constant levels through the stereo digital delay and checks when echoes
 * arrive, how loud they are and on which side. The tick helper passes the settings with each
 * sample; the state takes the first ones at once and glides to later ones. Tests that need exact
 * values therefore keep their settings fixed from the first tick or wait for the ramps to end. The
 * readouts of DelayEffectState are checked against the same ramps.
 */
#include "dsp/DigitalDelay.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace nodewharf;

namespace
{
constexpr double rate = 48000.0;

/** What one tick is given besides its input. */
struct Settings
{
    // By default the output is one clean echo after 100 samples: fully wet, without feedback and
    // centred.
    double delaySamples = 100.0;
    float feedback = 0.0f, mix = 1.0f, pan = 0.0f, panCv = 0.0f;
};

StereoFrame tick (DigitalDelayState& state, float inL, float inR, const Settings& s)
{
    return digitalDelayTick (state, inL, inR, s.delaySamples, s.feedback, s.mix, s.pan, s.panCv);
}

/** Left outputs for an impulse of `height` on both sides on the first tick. */
std::vector<float> impulseResponse (const Settings& s, int length, float height = 1.0f)
{
    // Each response starts from a new state, so the delay is in place from the first tick and the
    // impulse isn't smeared by a ramp.
    DigitalDelayState state (rate);
    std::vector<float> out;
    for (int n = 0; n < length; ++n)
    {
        const float in = n == 0 ? height : 0.0f;
        out.push_back (tick (state, in, in, s).left);
    }
    return out;
}
} // namespace

TEST (DigitalDelay, TheFirstEchoArrivesAfterTheDelayAtOnce)
{
    Settings s;
    s.delaySamples = 100.0;
    s.mix = 0.5f;
    const auto out = impulseResponse (s, 300);
    EXPECT_EQ (out[0], 0.5f) << "dry times (1 - mix)";
    for (int n = 1; n < 300; ++n)
        ASSERT_EQ (out[(size_t) n], n == 100 ? 0.5f : 0.0f) << "sample " << n;
}

TEST (DigitalDelay, FeedbackRepeatsEachEchoScaled)
{
    Settings s;
    s.delaySamples = 50.0;
    s.feedback = 0.99f;
    // One more than 500 samples, so that the tenth echo, at index 500, is included.
    const auto out = impulseResponse (s, 501);
    float previous = 1.0f;
    for (int n = 1; n <= 500; ++n)
    {
        if (n % 50 != 0)
        {
            ASSERT_EQ (out[(size_t) n], 0.0f) << "sample " << n;
            continue;
        }
        // The first echo comes back unscaled and feedback applies from the second on: 1, 0.99,
        // 0.9801. Each echo is compared with the one measured before it, so rounding errors don't
        // add up over the series.
        const float expected = n == 50 ? 1.0f : 0.99f * previous;
        ASSERT_FLOAT_EQ (out[(size_t) n], expected) << "echo at " << n;
        previous = out[(size_t) n];
    }
}

TEST (DigitalDelay, MixZeroPassesTheInputExactlyAndKeepsRecording)
{
    DigitalDelayState state (rate);
    Settings s;
    s.delaySamples = 1000.0;
    s.mix = 0.0f;
    const float odd = 0.123456789f;
    const auto first = tick (state, odd, -odd, s);
    EXPECT_EQ (first.left, odd);
    EXPECT_EQ (first.right, -odd);

    // Raised well before the echo arrives: the 5 ms ramp has settled by then.
    s.mix = 1.0f;
    StereoFrame out;
    for (int n = 1; n <= 1000; ++n)
        out = tick (state, 0.0f, 0.0f, s);
    // Recording went on while the mix was 0, and the mix ramp must end at exactly 1, or this value
    // would not match bit for bit.
    EXPECT_EQ (out.left, odd) << "the echo already in flight";
    EXPECT_EQ (out.right, -odd);
}

TEST (DigitalDelay, PanMovesOnlyTheEchoes)
{
    const float inL = 0.8f, inR = 0.2f, mix = 0.25f;
    // Panning to one side sends it the average of both inputs: 0.25 * 0.5 * (0.8 + 0.2) = 0.125.
    const float monoEcho = mix * 0.5f * (inL + inR);
    struct Case
    {
        const char* what;
        float pan, panCv, echoL, echoR;
    };
    // Pan blends linearly between each side's own echo and the mono echo. Half right gives 0.5 *
    // 0.2 = 0.1 on the left and 0.5 * 0.05 + 0.5 * 0.125 = 0.0875 on the right. The control case
    // sums to 2.5 and is limited to 1.
    const Case cases[] = {
        { "centre keeps each side", 0.0f, 0.0f, mix * inL, mix * inR },
        { "+1: the mono echo on the right only", 1.0f, 0.0f, 0.0f, monoEcho },
        { "-1: the mono echo on the left only", -1.0f, 0.0f, monoEcho, 0.0f },
        { "the control input adds and is limited", 0.5f, 2.0f, 0.0f, monoEcho },
        { "half right", 0.5f, 0.0f, 0.5f * mix * inL, 0.5f * mix * inR + 0.5f * monoEcho },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        DigitalDelayState state (rate);
        Settings s;
        s.delaySamples = 10.0;
        s.mix = mix;
        s.pan = c.pan;
        s.panCv = c.panCv;
        // No echo can have arrived on the first tick, so this output is the dry signal alone.
        const auto dry = tick (state, inL, inR, s);
        EXPECT_FLOAT_EQ (dry.left, (1.0f - mix) * inL) << "the dry signal stays where it is";
        EXPECT_FLOAT_EQ (dry.right, (1.0f - mix) * inR);
        for (int n = 1; n < 10; ++n)
            tick (state, 0.0f, 0.0f, s);
        const auto echo = tick (state, 0.0f, 0.0f, s);
        EXPECT_FLOAT_EQ (echo.left, c.echoL);
        EXPECT_FLOAT_EQ (echo.right, c.echoR);
    }
}

TEST (DigitalDelay, SettingsGlideAfterTheFirstTickAndReadOutForTheFace)
{
    DigitalDelayState state (rate);
    Settings s { 480.0, 0.2f, 0.4f, -0.5f, 0.0f };
    // The first tick adopts the settings without a ramp: 480 samples at 48 kHz read out as 0.01 s.
    tick (state, 0.0f, 0.0f, s);
    EXPECT_FLOAT_EQ (DelayEffectState::delaySeconds (state.head), 0.01f);
    EXPECT_FLOAT_EQ (DelayEffectState::feedbackValue (state.head), 0.2f);
    EXPECT_FLOAT_EQ (DelayEffectState::mixValue (state), 0.4f);
    EXPECT_FLOAT_EQ (DelayEffectState::panValue (state), -0.5f);

    // Delay over 20 ms, feedback, mix and pan over 5 ms, all linear.
    s = { 1440.0, 0.6f, 0.8f, 0.5f, 0.25f };
    // The ramps take 960 and 240 ticks. After 120 ticks feedback is halfway from 0.2 to 0.6, and
    // pan has reached 0, to which the control adds 0.25 without a ramp of its own. After 480 ticks
    // the delay is 960 samples, or 0.02 s.
    const int delaySteps = (int) std::floor (0.02 * rate);
    const int gainSteps = (int) std::floor (0.005 * rate);
    for (int n = 1; n <= delaySteps; ++n)
    {
        tick (state, 0.0f, 0.0f, s);
        if (n == gainSteps / 2)
        {
            EXPECT_NEAR (DelayEffectState::feedbackValue (state.head), 0.4f, 1e-5f);
            EXPECT_NEAR (DelayEffectState::mixValue (state), 0.6f, 1e-5f);
            EXPECT_NEAR (DelayEffectState::panValue (state), 0.25f, 1e-5f) << "ramped pan plus its control";
        }
        if (n == delaySteps / 2)
        {
            EXPECT_NEAR (DelayEffectState::delaySeconds (state.head), 0.02f, 1e-6f);
        }
    }
    EXPECT_FLOAT_EQ (DelayEffectState::delaySeconds (state.head), 0.03f);
    EXPECT_FLOAT_EQ (DelayEffectState::panValue (state), 0.75f);
}

TEST (DigitalDelay, EdgesKeepTheStateSound)
{
    // An invalid rate counts as 44100: two seconds of history.
    DigitalDelayState unprepared (std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ (unprepared.head.sampleRate, 44100.0);
    // Two seconds at 44100 Hz are 88200 frames, and the line holds two more.
    EXPECT_EQ (unprepared.head.line.frames.size(), (size_t) 88202);

    // A NaN delay reads as one sample instead of sticking in the ramp.
    DigitalDelayState state (rate);
    Settings s;
    s.delaySamples = std::numeric_limits<double>::quiet_NaN();
    tick (state, 0.5f, 0.5f, s);
    // The input is now silent and the mix is fully wet, so 0.5 can only be the previous sample,
    // delayed by one tick.
    const auto out = tick (state, 0.0f, 0.0f, s);
    EXPECT_EQ (out.left, 0.5f);
    EXPECT_FLOAT_EQ (DelayEffectState::delaySeconds (state.head), (float) (1.0 / rate));
}

TEST (DigitalDelay, TickingNeverAllocates)
{
    DigitalDelayState state (96000.0);
    test::AllocationCounter allocations;
    Settings s;
    for (int n = 0; n < 4096; ++n)
    {
        // The target moves by 37.5 samples every 256 ticks, while a 20 ms ramp at 96 kHz takes
        // 1920. The delay is therefore retargeted in mid-ramp and lands on fractional lengths.
        s.delaySamples = 100.0 + (double) (n / 256) * 37.5;
        s.pan = (n / 512) % 2 == 0 ? 0.0f : -0.7f;
        tick (state, std::sin (0.01f * (float) n), 0.25f, s);
    }
    EXPECT_EQ (allocations.count(), (size_t) 0);
}

/*
 * Runs a stereo flanger and checks its delay range, comb filtering, mix, feedback scaling, channel
 * width and LFO sync. A state is initialised, then prepared for a sample rate, and after that
 * flangerTick replaces the left and right samples in place, with the settings passed on each call.
 * Its last argument is an LFO phase in cycles, and -1 leaves the LFO running freely. The state
 * carries delay memory, smoothers and LFO phase, so runs that are compared start from newly made
 * states.
 */
#include "dsp/Flanger.h"

#include "SpectrumProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using namespace nodewharf;

namespace
{
std::unique_ptr<FlangerState> makeFlanger (double rate)
{
    auto s = std::make_unique<FlangerState>();
    flangerInit (*s);
    flangerPrepare (*s, rate);
    return s;
}

FlangerSettings flanger (float depth, float regeneration, float mix, float centre)
{
    FlangerSettings s;
    s.rate = 0.5f;
    s.depth = depth;
    s.regeneration = regeneration;
    s.mix = mix;
    s.centre = centre;
    return s;
}

/** The delay in seconds that a centre setting gives with the LFO at rest. */
float centreFor (double seconds)
{
    // Inverts delay = 0.1 ms + 5.9 ms * centre: 1 ms gives 0.9 / 5.9 = 0.153, and a centre of 1
    // stands for 6 ms.
    return (float) ((seconds * 1000.0 - 0.1) / 5.9);
}

std::vector<float> renderSine (FlangerState& s, const FlangerSettings& settings, double hz, int n)
{
    std::vector<float> out ((size_t) n);
    for (int i = 0; i < n; ++i)
    {
        float l = 0.4f * (float) std::sin (2.0 * M_PI * hz * i / s.sampleRate), r = l;
        flangerTick (s, &l, &r, 1, settings, -1.0);
        out[(size_t) i] = l;
    }
    return out;
}
} // namespace

TEST (Flanger, DepthZeroHoldsTheCentreDelayAndCombsTheSignal)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        // 1 ms: a notch at 500 Hz and a peak at 1 kHz with equal dry and wet.
        auto s = makeFlanger (rate);
        // Delayed by 1 ms, 500 Hz arrives half a cycle late and works against the dry signal,
        // while 1 kHz arrives a full cycle late and adds to it.
        const auto settings = flanger (0.0f, 0.0f, 0.5f, centreFor (0.001));
        const auto notch = renderSine (*s, settings, 500.0, (int) rate);
        EXPECT_NEAR (s->line.delayLine.getDelay(), 0.001 * rate, 0.01);
        auto t = makeFlanger (rate);
        const auto peak = renderSine (*t, settings, 1000.0, (int) rate);
        // Only the second half second is measured, which leaves the smoothers and the compander
        // time to settle.
        const std::vector<float> notchTail (notch.begin() + (int) rate / 2, notch.end());
        const std::vector<float> peakTail (peak.begin() + (int) rate / 2, peak.end());
        // The wet path is not unity (shelf, compander, clipper), so the notch is about 10 dB, not total.
        EXPECT_LT (test::amplitudeAt (notchTail, 500.0, rate),
                   0.35 * test::amplitudeAt (peakTail, 1000.0, rate));
    }
}

TEST (Flanger, SweepStaysWithinItsLimits)
{
    struct Case
    {
        const char* what;
        float sweep;
    };
    const Case cases[] = { { "linear delay", 0.0f },
                           { "exponential clock", 0.5f },
                           { "linear clock", 1.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const double rate = 48000.0;
        auto s = makeFlanger (rate);
        auto settings = flanger (1.0f, 0.0f, 0.5f, 1.0f);
        settings.rate = 10.0f;
        settings.sweep = c.sweep;
        float shortest = 1e9f, longest = 0.0f;
        // At 10 Hz this second holds ten sweeps, and the first is left out while the settings may
        // still glide. With centre and depth at 1 the delay runs over 6 ms +/- 5.9 ms, from 0.1 to
        // 11.9 ms or 4.8 to 571.2 samples, whichever sweep curve is chosen.
        for (int i = 0; i < 48000; ++i)
        {
            float l = 0.0f, r = 0.0f;
            flangerTick (*s, &l, &r, 1, settings, -1.0);
            if (i > 4800)
            {
                shortest = std::min (shortest, s->line.delayLine.getDelay());
                longest = std::max (longest, s->line.delayLine.getDelay());
            }
        }
        EXPECT_NEAR (shortest, 0.0001 * rate, 0.05);
        EXPECT_NEAR (longest, 0.0119 * rate, 0.05);
    }
}

TEST (Flanger, MixRegenerationAndTheFirstTick)
{
    auto s = makeFlanger (48000.0);
    float l = 0.0f, r = 0.0f;
    flangerTick (*s, &l, &r, 1, flanger (0.5f, -1.0f, 0.5f, 0.5f), -1.0);
    // The first tick applies Regen -1 too (its sentinel is -2); it reaches the line as -0.92.
    EXPECT_FLOAT_EQ (s->feedbackSmoother.target[0], -0.92f);
    // The opposite sign is checked on the other channel, and as a change from one extreme to the
    // other.
    flangerTick (*s, &l, &r, 1, flanger (0.5f, 1.0f, 0.5f, 0.5f), -1.0);
    EXPECT_FLOAT_EQ (s->feedbackSmoother.target[1], 0.92f);

    struct Case
    {
        const char* what;
        float mix, dry, wet;
    };
    const Case cases[] = { { "mix 0 is dry", 0.0f, 1.0f, 0.0f },
                           { "mix 0.5 is both at full level", 0.5f, 1.0f, 1.0f },
                           { "mix 1 is wet", 1.0f, 0.0f, 1.0f } };
    // The wet signal alone, taken at mix 1, is the reference. The wet path must not depend on the
    // mix, so each case is a weighted sum of the input and this signal, from the first sample on.
    auto wetOnly = makeFlanger (48000.0);
    std::vector<float> in (2000), wet (2000);
    for (size_t i = 0; i < in.size(); ++i)
    {
        in[i] = 0.3f * std::sin (0.02f * (float) i);
        float a = in[i], b = in[i];
        flangerTick (*wetOnly, &a, &b, 1, flanger (0.7f, 0.4f, 1.0f, 0.3f), -1.0);
        wet[i] = a;
    }
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto f = makeFlanger (48000.0);
        for (size_t i = 0; i < in.size(); ++i)
        {
            float a = in[i], b = in[i];
            flangerTick (*f, &a, &b, 1, flanger (0.7f, 0.4f, c.mix, 0.3f), -1.0);
            ASSERT_NEAR (a, c.dry * in[i] + c.wet * wet[i], 1e-6f) << i;
        }
    }
}

TEST (Flanger, WidthOffsetsTheRightChannelFreeAndSynced)
{
    auto s = makeFlanger (48000.0);
    auto settings = flanger (1.0f, 0.0f, 0.5f, 0.5f);
    settings.width = 1.0f;
    float l = 0.0f, r = 0.0f;
    flangerTick (*s, &l, &r, 1, settings, -1.0);
    // These phases are in radians: full width puts the right channel a quarter cycle ahead.
    const double ahead = s->lfo.phases[1] - s->lfo.phases[0];
    EXPECT_NEAR (ahead, M_PI / 2.0, 1e-9);

    // The phase is set to 0.3 before the LFO moves on by one sample, 0.5 / 48000 of a cycle. The
    // right channel then stands near 0.55, short of a full cycle, so a plain subtraction gives the
    // offset.
    flangerTick (*s, &l, &r, 1, settings, 0.3);
    EXPECT_NEAR (flangerDisplayPhase (*s), 0.3 + 0.5 / 48000.0, 1e-6);
    // Synced, the right channel runs a quarter cycle ahead; the LFO has advanced one sample since.
    EXPECT_NEAR (s->lfo.phases[1] - s->lfo.phases[0], 2.0 * M_PI * 0.25, 1e-9);
}

TEST (Flanger, InvalidRateGuardedAndBlockEqualsOneFrameCalls)
{
    auto guarded = makeFlanger (std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ (guarded->sampleRate, 44100.0);

    auto a = makeFlanger (44100.0);
    auto b = makeFlanger (44100.0);
    auto settings = flanger (0.8f, 0.6f, 0.6f, 0.4f);
    settings.sweep = 0.3f;
    settings.tone = 0.2f;
    std::vector<float> left (1024), right (1024);
    for (size_t i = 0; i < left.size(); ++i)
    {
        left[i] = std::sin (0.03f * (float) i);
        right[i] = std::cos (0.05f * (float) i);
    }
    // The flanger overwrites its buffers, so the block run gets copies and the one-frame run reads
    // the untouched originals.
    auto blockL = left, blockR = right;
    flangerTick (*b, blockL.data(), blockR.data(), 1024, settings, -1.0);
    for (size_t i = 0; i < left.size(); ++i)
    {
        float l = left[i], r = right[i];
        flangerTick (*a, &l, &r, 1, settings, -1.0);
        ASSERT_EQ (l, blockL[i]);
        ASSERT_EQ (r, blockR[i]);
    }
}

/*
 * Checks the phaser against a separately computed all-pass response, then its stage glide,
 * fade-in, LFO, feedback limits and block processing. A PhaserState is prepared for a rate, and
 * phaserTick then replaces a left and right sample in place while it moves the ramps and the LFO
 * in that state. The response tests first run silence through settle, because the fade-in would
 * otherwise colour what they measure.
 */
#include "dsp/Phaser.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <vector>

using namespace nodewharf;

namespace
{
constexpr double pi = 3.14159265358979323846;

/** Runs the 20 ms fade-in on silence, so what follows hears the settled effect. */
void settle (PhaserState& state, const PhaserSettings& settings)
{
    // 30 ms, or 1440 samples at 48 kHz, leaves a margin after the fade has ended.
    for (int i = 0; i < (int) (0.03 * state.sampleRate); ++i)
    {
        float l = 0.0f, r = 0.0f;
        phaserTick (state, l, r, settings);
    }
}

/** The left impulse response after settling. */
std::vector<float> impulseResponse (PhaserState& state, const PhaserSettings& settings, int n)
{
    settle (state, settings);
    std::vector<float> out ((size_t) n);
    for (int i = 0; i < n; ++i)
    {
        // The impulse goes into the left channel alone, and the tick overwrites `l` with the
        // output.
        float l = i == 0 ? 1.0f : 0.0f, r = 0.0f;
        phaserTick (state, l, r, settings);
        out[(size_t) i] = l;
    }
    return out;
}

// Sums the response against a rotating phasor at one frequency, so `hz` need not fall on an FFT
// bin. The result is the gain there, as far as the tail fits within `h`.
double magnitudeAt (const std::vector<float>& h, double hz, double rate)
{
    std::complex<double> sum;
    for (size_t i = 0; i < h.size(); ++i)
        sum += (double) h[i] * std::polar (1.0, -2.0 * pi * hz * (double) i / rate);
    return std::abs (sum);
}

/** The chain with the LFO held: dry + wet x (A^(even stages) x B^(odd stages)), first-order all-passes. */
double expectedMagnitude (int stages, double hz, double rate, double mix)
{
    const auto coefficient = [rate] (double octaves)
    {
        // The tangent places the section's 90 degree point exactly at the wanted frequency despite
        // the bilinear transform's warping.
        const double t = std::tan (pi * 900.0 * std::exp2 (octaves) / rate);
        return (t - 1.0) / (t + 1.0);
    };
    const auto z1 = std::polar (1.0, -2.0 * pi * hz / rate);
    const auto section = [z1] (double c) { return (c + z1) / (1.0 + c * z1); };
    std::complex<double> chain = 1.0;
    // Even stages break at 900 x 2^-0.38, about 692 Hz, and odd ones at about 1171 Hz.
    for (int j = 0; j < stages; ++j)
        chain *= section (coefficient (j % 2 == 0 ? -0.38 : 0.38));
    // Mix 0.5 gives dry and wet both at 1, where notches are deepest; mix 1 gives dry 0 and wet 1.
    const double dry = std::min (1.0, 2.0 * (1.0 - mix)), wet = std::min (1.0, 2.0 * mix);
    return std::abs (dry + wet * chain);
}
} // namespace

// Depth 0 holds every stage at its staggered break; the response is then the all-pass chain's, with its
// notches where the chain turns the phase by an odd multiple of pi.
TEST (Phaser, HeldSweepGivesTheAllPassChainResponse)
{
    struct Case
    {
        const char* what;
        int stages;
        float mix;
    };
    const Case cases[] = {
        { "four stages, mix 0.5", 4, 0.5f },
        { "sixteen stages, mix 0.5", 16, 0.5f },
        { "one stage (the crossfade stage silent)", 1, 0.5f },
        { "mix 1 is the chain alone", 8, 1.0f },
    };
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << c.what << " at " << rate);
            PhaserState state;
            phaserPrepare (state, rate);
            // The list is positional: rate, depth, feedback, mix, stages. Feedback at 0 matters
            // too, as the expected formula has no loop in it.
            const PhaserSettings settings { 1.0f, 0.0f, 0.0f, c.mix, c.stages, true };
            const auto h = impulseResponse (state, settings, 8192);
            for (const double hz : { 100.0, 300.0, 700.0, 900.0, 1500.0, 3000.0, 8000.0 })
                EXPECT_NEAR (magnitudeAt (h, hz, rate), expectedMagnitude (c.stages, hz, rate, c.mix), 2e-3)
                    << hz;
        }
}

TEST (Phaser, GlidingStageCountHalfwayBetweenTwoCounts)
{
    const double rate = 48000.0;
    PhaserState four, five, glide;
    for (auto* s : { &four, &five, &glide })
        phaserPrepare (*s, rate);
    settle (four, { 1.0f, 0.0f, 0.0f, 1.0f, 4, true });
    settle (five, { 1.0f, 0.0f, 0.0f, 1.0f, 5, true });
    settle (glide, { 1.0f, 0.0f, 0.0f, 1.0f, 4, true });
    // 10 ms into the 20 ms ramp from 4 to 5 the count is 4.5.
    for (int i = 0; i < 480; ++i)
    {
        float l = 0.0f, r = 0.0f;
        phaserTick (glide, l, r, { 1.0f, 0.0f, 0.0f, 1.0f, 5, true });
        phaserTick (four, l, r, { 1.0f, 0.0f, 0.0f, 1.0f, 4, true });
        phaserTick (five, l, r, { 1.0f, 0.0f, 0.0f, 1.0f, 5, true });
    }
    for (int i = 0; i < 10; ++i)
    {
        const float x = 0.5f * (float) std::sin (0.3 * i);
        float a = x, b = x, c = x, r = 0.0f;
        phaserTick (four, a, r, { 1.0f, 0.0f, 0.0f, 1.0f, 4, true });
        phaserTick (five, b, r, { 1.0f, 0.0f, 0.0f, 1.0f, 5, true });
        phaserTick (glide, c, r, { 1.0f, 0.0f, 0.0f, 1.0f, 5, true });
        // The ramp's own value: its float steps drift a little from 4.5 + i / 960.
        const float weight = glide.stagesRamp.getCurrentValue() - 4.0f;
        EXPECT_NEAR (weight, 0.5f + (float) (i + 1) / 960.0f, 2e-4f);
        // A fractional count is a straight blend of the two whole counts: at 4.5 the output lies
        // midway between four and five stages.
        EXPECT_NEAR (c, a + (b - a) * weight, 1e-6f) << i;
    }
}

TEST (Phaser, FadesInOverTwentyMillisecondsAndLfoRunsAtTheRate)
{
    const double rate = 48000.0;
    PhaserState state;
    phaserPrepare (state, rate);
    const PhaserSettings settings { 2.0f, 0.75f, 0.5f, 1.0f, 8, true };
    float l = 0.25f, r = 0.25f;
    // One step of a 960 sample fade moves at most about 1/960 of the way to wet, which the bound
    // of 1/900 covers.
    phaserTick (state, l, r, settings);
    // One sample into the fade the output is nearly the dry input.
    EXPECT_NEAR (l, 0.25f, 0.25f / 900.0f);
    // Starts at 1 because the tick above was the first, making 24000 in all.
    for (int i = 1; i < 24000; ++i)
    {
        l = r = 0.0f;
        phaserTick (state, l, r, settings);
    }
    EXPECT_NEAR (phaserLfoPhase (state), 0.0, 1e-4); // one whole cycle at 2 Hz in half a second
    // The right channel's LFO runs a quarter cycle ahead, and setting the phase keeps that lead:
    // 3.6 folds to 0.6, and the right one lands on 0.85.
    EXPECT_NEAR (state.phaseCycles[1], 0.25, 1e-4);
    phaserSetLfoPhase (state, 3.6);
    EXPECT_NEAR (phaserLfoPhase (state), 0.6, 1e-6);
    EXPECT_NEAR (state.phaseCycles[1], 0.85, 1e-6);
}

TEST (Phaser, FeedbackStaysBoundedAndNonFiniteInputRecovers)
{
    for (const float feedback : { -1.0f, 1.0f })
    {
        SCOPED_TRACE (feedback);
        PhaserState state;
        phaserPrepare (state, 44100.0);
        // The harshest setting: full depth, all wet, sixteen stages, with feedback at either end.
        const PhaserSettings settings { 0.5f, 1.0f, feedback, 1.0f, 16, true };
        float peak = 0.0f;
        for (int i = 0; i < 44100; ++i)
        {
            float l = i % 100 == 0 ? 1.0f : 0.0f, r = l;
            phaserTick (state, l, r, settings);
            peak = std::max (peak, std::abs (l));
        }
        EXPECT_LT (peak, 20.0f);
        float l = std::numeric_limits<float>::quiet_NaN(), r = std::numeric_limits<float>::infinity();
        phaserTick (state, l, r, settings);
        EXPECT_EQ (l, 0.0f);
        EXPECT_EQ (r, 0.0f);
        // NaN kept in a stage or in the feedback path would come out again here, so finite output
        // shows that the state was cleaned as well as the outputs.
        for (int i = 0; i < 100; ++i)
        {
            l = r = 0.1f;
            phaserTick (state, l, r, settings);
            ASSERT_TRUE (std::isfinite (l) && std::isfinite (r));
        }
    }
}

TEST (Phaser, InvalidRateFallsBackAndBlockEqualsTicks)
{
    PhaserState guarded;
    phaserPrepare (guarded, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ (guarded.sampleRate, 44100.0);

    PhaserState a, b;
    phaserPrepare (a, 96000.0);
    phaserPrepare (b, 96000.0);
    const PhaserSettings settings { 3.0f, 0.8f, -0.6f, 0.6f, 7, true };
    // 1500 samples at 96 kHz end before the 1920 sample fade does, so the two paths are compared
    // while the ramp is still moving.
    std::vector<float> inL (1500), inR (1500), outL (1500), outR (1500);
    for (size_t i = 0; i < inL.size(); ++i)
    {
        inL[i] = std::sin (0.05f * (float) i);
        inR[i] = std::cos (0.031f * (float) i);
    }
    phaserProcessBlock (b, settings, inL.data(), inR.data(), outL.data(), outR.data(), 1500);
    for (size_t i = 0; i < inL.size(); ++i)
    {
        float l = inL[i], r = inR[i];
        phaserTick (a, l, r, settings);
        ASSERT_EQ (l, outL[i]);
        ASSERT_EQ (r, outR[i]);
    }
}

/*
 * Tests the ring modulator, which multiplies a stereo input by an internal oscillator or by a
 * patched carrier. Each test prepares a RingModulatorState for a sample rate, builds its settings
 * with ring and then ticks sample by sample, checking the output against a value worked out by
 * hand. The oscillator's phase is the state carried from tick to tick, counted in cycles from 0 to
 * 1. The last test compares the block form with the ticks.
 */
#include "dsp/RingModulator.h"

#include "catalogue/entries/EffectIndexes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace nodewharf;
using namespace ringModulatorModule;

namespace
{
// The values fill the parameter array by position, so their order must match the module's indexes.
// The last one is the level in decibels, and 0 leaves the output unscaled.
WorkingParameters ring (float hz, float biasValue, float shapeValue, float spread, float mixValue)
{
    return { hz, biasValue, shapeValue, spread, mixValue, 0.0f };
}
} // namespace

TEST (RingModulator, SpreadOnePutsTheRightCarrierHalfACycleAhead)
{
    for (const float shapeValue : { 0.0f, 1.0f })
    {
        SCOPED_TRACE (shapeValue);
        RingModulatorState state;
        ringModulatorPrepare (state, 48000.0);
        const auto p = ring (440.0f, 0.0f, shapeValue, 1.0f, 1.0f);
        for (int i = 0; i < 1000; ++i)
        {
            const auto out = ringModulatorTick (state, 0.5f, 0.5f, 0.0f, false, p);
            // Half a cycle turns the sign of the carrier at both ends of the shape range, so equal
            // inputs come out as opposites.
            ASSERT_NEAR (out.left, -out.right, 1e-4f) << i;
        }
    }
}

TEST (RingModulator, PassesTheInputTimesGain)
{
    struct Case
    {
        const char* what;
        float bias, mix;
    };
    // At bias 1 the carrier acts as a constant 1 even with a fully wet mix; at mix 0 the dry input
    // is used. Either way the oscillator must leave no trace.
    const Case cases[] = { { "bias 1", 1.0f, 1.0f }, { "mix 0", 0.0f, 0.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        RingModulatorState state;
        ringModulatorPrepare (state, 44100.0);
        auto p = ring (300.0f, c.bias, 0.0f, 0.25f, c.mix);
        p[level] = -6.0f;
        for (int i = 0; i < 300; ++i)
        {
            const auto out = ringModulatorTick (state, 0.4f, -0.2f, 0.0f, false, p);
            // A level of -6 dB is a factor of 10 ^ (-6 / 20) = 0.50118723, so 0.4 becomes about
            // 0.2005.
            ASSERT_NEAR (out.left, 0.4f * 0.50118723f, 1e-6f);
            ASSERT_NEAR (out.right, -0.2f * 0.50118723f, 1e-6f);
        }
    }
}

TEST (RingModulator, PatchedCarrierOverridesBothChannelsAndThePhaseRunsOn)
{
    RingModulatorState state;
    ringModulatorPrepare (state, 48000.0);
    const auto p = ring (480.0f, 0.0f, 0.0f, 1.0f, 1.0f);
    auto out = ringModulatorTick (state, 0.5f, 0.5f, 3.0f, true, p);
    // The patched value of 3 is limited to 1, so 0.5 comes out as 0.5 and not as 1.5. The right
    // channel gets the same although spread is 1, since spread shifts just the internal carrier.
    EXPECT_FLOAT_EQ (out.left, 0.5f);
    EXPECT_FLOAT_EQ (out.right, 0.5f);
    out = ringModulatorTick (state, 0.5f, 0.5f, -0.5f, true, p);
    EXPECT_FLOAT_EQ (out.left, -0.25f);
    // Two ticks at 480 Hz move the phase by 2 x 0.01 = 0.02 cycles, although the oscillator was
    // not heard. Unpatching then picks it up where it would have been.
    EXPECT_NEAR (state.phase, 2.0 * 480.0 / 48000.0, 1e-12);
}

// A phase a hair below 1 makes the table index round up to its end: it must read the start, not beyond.
TEST (RingModulator, PhaseJustBelowOneReadsInsideTheTable)
{
    RingModulatorState state;
    ringModulatorPrepare (state, 48000.0);
    const auto p = ring (0.001f, 0.0f, 0.0f, 0.0f, 1.0f);
    ringModulatorTick (state, 0.0f, 0.0f, 0.0f, false, p);
    // This is the largest double below 1. An input of 1 makes the output equal to the carrier,
    // which is close to 0 at either end of the sine's cycle.
    state.phase = std::nextafter (1.0, 0.0);
    const auto out = ringModulatorTick (state, 1.0f, 1.0f, 0.0f, false, p);
    EXPECT_NEAR (out.left, 0.0f, 1e-6f);
}

TEST (RingModulator, SineCarrierGivesSumAndDifference)
{
    // 1 kHz carrier on a 3 kHz input: 2 and 4 kHz, nothing at 3 kHz.
    const double rate = 48000.0;
    RingModulatorState state;
    ringModulatorPrepare (state, rate);
    const auto p = ring (1000.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    // 4800 samples are 0.1 s, so 1, 2, 3 and 4 kHz complete whole cycles and do not leak into each
    // other's measurement.
    const int n = 4800;
    std::vector<float> out ((size_t) n);
    for (int i = 0; i < n; ++i)
        out[(size_t) i] =
            ringModulatorTick (state, (float) std::sin (2.0 * M_PI * 3000.0 * i / rate), 0.0f, 0.0f, false, p)
                .left;
    // Correlates the output with a cosine and a sine at hz and returns the amplitude whatever the
    // phase.
    const auto amplitude = [&] (double hz)
    {
        double re = 0.0, im = 0.0;
        for (int i = 0; i < n; ++i)
        {
            re += out[(size_t) i] * std::cos (2.0 * M_PI * hz * i / rate);
            im += out[(size_t) i] * std::sin (2.0 * M_PI * hz * i / rate);
        }
        return 2.0 * std::hypot (re, im) / n;
    };
    // sin a x sin b = 0.5 cos(a - b) - 0.5 cos(a + b), so each product tone has an amplitude of
    // 0.5.
    EXPECT_NEAR (amplitude (2000.0), 0.5, 0.01);
    EXPECT_NEAR (amplitude (4000.0), 0.5, 0.01);
    EXPECT_LT (amplitude (3000.0), 0.01);
}

TEST (RingModulator, BlockEqualsTicks)
{
    for (const bool patched : { false, true })
    {
        RingModulatorState a, b;
        ringModulatorPrepare (a, 96000.0);
        ringModulatorPrepare (b, 96000.0);
        const auto p = ring (220.0f, 0.3f, 0.6f, 0.4f, 0.8f);
        std::vector<float> inL (500), inR (500), carrier (500), outL (500), outR (500);
        for (size_t i = 0; i < inL.size(); ++i)
        {
            inL[i] = std::sin (0.02f * (float) i);
            inR[i] = 0.5f;
            carrier[i] = std::cos (0.07f * (float) i);
        }
        // A null carrier tells the block form that nothing is patched, where the tick takes a
        // flag.
        ringModulatorProcessBlock (b, p, inL.data(), inR.data(), patched ? carrier.data() : nullptr,
                                   outL.data(), outR.data(), 500);
        for (size_t i = 0; i < inL.size(); ++i)
        {
            // Carrier values are passed even when patched is false; the outputs match the block
            // only if the tick then ignores them.
            const auto out = ringModulatorTick (a, inL[i], inR[i], carrier[i], patched, p);
            ASSERT_EQ (out.left, outL[i]);
            ASSERT_EQ (out.right, outR[i]);
        }
    }
}

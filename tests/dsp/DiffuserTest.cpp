/*
 * Renders noise, impulses and silence through the diffuser and checks its line lengths, gains,
 * damping, decay time, freeze and output mix. Each test prepares its own state, copies the default
 * values, overrides some by index and passes them with every tick. The first tick takes its
 * settings at once, while later changes are picked up at periodic evaluations and then glide. Some
 * tests therefore read the state's lines after a single silent tick, and others run long enough
 * for a glide to finish or reach a known point.
 */
#include "dsp/Diffuser.h"

#include "DecayMeasure.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

using namespace nodewharf;

namespace
{
using P = diffuserModule::Param;

DiffuserValues defaults()
{
    return { 0.6f, 3.0f, 0.45f, 1.0f, 0.3f, 0.0f };
}

// Preparation sizes the delay buffers for the rate, so it has to come before the first tick and
// before any allocation counting starts.
std::unique_ptr<DiffuserState> preparedDiffuser (double rate)
{
    auto state = std::make_unique<DiffuserState>();
    diffuserPrepare (*state, rate);
    return state;
}

// The fixed seed makes runs repeatable, but the standard leaves the distribution's algorithm open.
// Another standard library may give other values, so tests should compare renders with each other
// and not with stored samples.
std::vector<float> seededNoise (size_t length, unsigned seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> values (-0.5f, 0.5f);
    std::vector<float> out (length);
    for (auto& x : out)
        x = values (random);
    return out;
}

/** Output energy of both channels from `from` to `to` of a response already rendered. */
double energy (const std::vector<StereoFrame>& out, size_t from, size_t to)
{
    // There is no bounds check here: the caller must keep `to` within the rendered length.
    double sum = 0.0;
    for (size_t n = from; n < to; ++n)
        sum += (double) out[n].left * out[n].left + (double) out[n].right * out[n].right;
    return sum;
}
} // namespace

TEST (Diffuser, LineLengthsAndGainsFollowSizeAndDecay)
{
    struct Case
    {
        const char* what;
        float size, decay;
        // The scale is linear in size: 0.35 + 1.65 * 0.6 = 1.34, and 1.34 times the 29.7 ms base
        // gives 39.798 ms. The gain is 10^(-3 * length / decay), so 59.4 ms with a 1 s decay gives
        // 10^-0.1782 = 0.6634. Longer lines get lower gains so that all four fall at the same
        // rate.
        std::array<double, 4> lengthsMs, gains;
    };
    // Size 0 gives 0.35 times the base lengths, size 1 twice them; gains fall 60 dB over Decay seconds.
    const Case cases[] = {
        { "size 0.6, decay 3 s",
          0.6f,
          3.0f,
          { 39.798, 49.714, 55.074, 58.558 },
          { 0.9124, 0.8918, 0.8809, 0.8739 } },
        { "size 0", 0.0f, 3.0f, { 10.395, 12.985, 14.385, 15.295 }, { 0.9763, 0.9705, 0.9674, 0.9654 } },
        { "size 1", 1.0f, 1.0f, { 59.4, 74.2, 82.2, 87.4 }, { 0.6634, 0.5990, 0.5668, 0.5468 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto state = preparedDiffuser (48000.0);
        auto values = defaults();
        values[P::size] = c.size;
        values[P::decay] = c.decay;
        // One silent tick is enough, because the first tick sets lengths and gains straight to
        // their targets without a glide.
        diffuserTick (*state, 0.0f, 0.0f, values);
        for (size_t i = 0; i < 4; ++i)
        {
            EXPECT_NEAR (state->lines[i].currentDelay / 48.0, c.lengthsMs[i], 0.01);
            EXPECT_NEAR (state->lines[i].currentGain, c.gains[i], 1.0e-4);
        }
    }
}

TEST (Diffuser, DampingSetsTheLineLowpass)
{
    struct Case
    {
        const char* what;
        float damping;
        double hz;
    };
    // The cutoff falls exponentially from 16 kHz to 500 Hz, a ratio of 32: 16000 * 32^-0.45 =
    // 3363.6 Hz.
    const Case cases[] = {
        { "damping 0.45 near 3364 Hz", 0.45f, 3363.6 },
        { "damping 1 at 500 Hz", 1.0f, 500.0 },
        { "damping 0 at 16 kHz", 0.0f, 16000.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto state = preparedDiffuser (48000.0);
        auto values = defaults();
        values[P::damping] = c.damping;
        diffuserTick (*state, 0.0f, 0.0f, values);
        // Turns the one-pole coefficient 1 - exp(-2 pi f / rate) back into its frequency, so the
        // cases can be stated in hertz.
        const double hz =
            -std::log (1.0 - (double) state->currentDamping) * 48000.0 / (2.0 * 3.14159265358979);
        EXPECT_NEAR (hz, c.hz, c.hz * 1.0e-4);
    }
}

TEST (Diffuser, MixAndWidthShapeTheOutput)
{
    const auto input = seededNoise (4000, 3);

    auto dry = preparedDiffuser (48000.0);
    auto values = defaults();
    values[P::mix] = 0.0f;
    for (const float x : input)
    {
        // Opposite signs on the two sides would show up swapped or blended channels, and the exact
        // comparison means that no trace of the reverb may leak in at mix 0.
        const auto out = diffuserTick (*dry, x, -x, values);
        ASSERT_EQ (out.left, x);
        ASSERT_EQ (out.right, -x);
    }

    auto narrow = preparedDiffuser (48000.0);
    values = defaults();
    values[P::width] = 0.0f;
    // Fully wet, because the dry sides differ by a factor of 0.3 and would make left and right
    // unequal whatever the width does.
    values[P::mix] = 1.0f;
    // Two silent channels would also be equal, so the test must see some sound as well.
    bool heard = false;
    for (const float x : input)
    {
        const auto out = diffuserTick (*narrow, x, 0.3f * x, values);
        ASSERT_EQ (out.left, out.right);
        heard = heard || out.left != 0.0f;
    }
    EXPECT_TRUE (heard);
}

TEST (Diffuser, ReverbTimeFollowsDecay)
{
    const double rate = 48000.0;
    std::vector<double> measured;
    for (const float decay : { 1.0f, 3.0f })
    {
        SCOPED_TRACE (decay);
        auto state = preparedDiffuser (rate);
        auto values = defaults();
        values[P::decay] = decay;
        values[P::mix] = 1.0f;
        std::vector<double> e;
        // Twice the decay time leaves ample room for the fall to -35 dB; a shorter render could
        // make the measurement return 0.
        for (int n = 0; n < (int) (2.0 * decay * rate); ++n)
        {
            const auto out = diffuserTick (*state, n == 0 ? 1.0f : 0.0f, n == 0 ? 1.0f : 0.0f, values);
            e.push_back ((double) out.left * out.left + (double) out.right * out.right);
        }
        // The damping lowpass shortens the broadband time a little below the loop gains' Decay.
        measured.push_back (test::reverbTimeSeconds (e, rate));
        EXPECT_GT (measured.back(), 0.75 * decay);
        EXPECT_LT (measured.back(), 1.05 * decay);
    }
    // Three times the decay must measure about three times as long, within a tenth, even though
    // damping pulls both absolute times down.
    EXPECT_NEAR (measured[1] / measured[0], 3.0, 0.3);
}

TEST (Diffuser, FreezeHoldsTheTailAndIgnoresSize)
{
    const double rate = 48000.0;
    const auto burst = seededNoise (2400, 5);
    // Feeds a 50 ms burst followed by silence and returns the whole output, so that runs differing
    // only in freeze or size movement can be compared.
    const auto render = [&] (bool freeze, bool moveSize)
    {
        auto state = preparedDiffuser (rate);
        auto values = defaults();
        values[P::mix] = 1.0f;
        values[P::decay] = 1.0f;
        std::vector<StereoFrame> out;
        for (int n = 0; n < (int) (3.0 * rate); ++n)
        {
            // Freeze is switched at the first sample after the burst, so the tail is already in
            // the lines when it is held.
            if (n == (int) burst.size())
                values[P::freeze] = freeze ? 1.0f : 0.0f;
            // The sweep starts at 0.5 s, well after the freeze. Size climbs from 0.2 towards 0.8
            // and jumps back every 4800 samples, so both slow and sudden changes are covered.
            if (moveSize && n > (int) (0.5 * rate))
                values[P::size] = 0.2f + 0.6f * (float) (n % 4800) / 4800.0f;
            const float x = n < (int) burst.size() ? burst[(size_t) n] : 0.0f;
            out.push_back (diffuserTick (*state, x, x, values));
        }
        return out;
    };

    const auto frozen = render (true, false);
    const auto window = (size_t) (0.25 * rate);
    const double early = energy (frozen, (size_t) (0.5 * rate), (size_t) (0.5 * rate) + window);
    const double late = energy (frozen, (size_t) (2.7 * rate), (size_t) (2.7 * rate) + window);
    EXPECT_GT (early, 0.0);
    // The two windows start 2.2 s apart. A held loop may drift by no more than 2% in energy over
    // that time.
    EXPECT_NEAR (late / early, 1.0, 0.02);

    // The control run: with a 1 s decay, 2.2 s amounts to a fall of roughly 132 dB, far below the
    // 40 dB asked for here.
    const auto released = render (false, false);
    EXPECT_LT (energy (released, (size_t) (2.7 * rate), (size_t) (2.7 * rate) + window), 1.0e-4 * early);

    const auto frozenWhileSizeMoves = render (true, true);
    // Exact equality means that size has no effect at all while frozen, not just a small one.
    for (size_t n = 0; n < frozen.size(); ++n)
        ASSERT_EQ (frozen[n], frozenWhileSizeMoves[n]) << n;
}

TEST (Diffuser, FrozenLengthsAreWholeSamples)
{
    auto state = preparedDiffuser (48000.0);
    auto values = defaults();
    // This unfrozen tick sets fractional lengths, such as 39.798 ms * 48 = 1910.304 samples, so
    // the freeze has something to round.
    diffuserTick (*state, 0.0f, 0.0f, values);
    values[P::freeze] = 1.0f;
    // One second gives the glide to whole lengths time to end.
    for (int n = 0; n < 48000; ++n)
        diffuserTick (*state, 0.0f, 0.0f, values);
    for (const auto& line : state->lines)
    {
        EXPECT_EQ (line.currentDelay, std::round (line.currentDelay));
        // With no fraction a read takes one stored sample and not a blend of neighbours, so
        // repeated passes lose no treble to interpolation.
        EXPECT_EQ (line.readFrac, 0.0f);
    }
}

TEST (Diffuser, AStepInDecayWaitsForTheNextEvaluation)
{
    auto state = preparedDiffuser (48000.0);
    auto values = defaults();
    diffuserTick (*state, 0.0f, 0.0f, values);
    const float before = state->lines[0].targetGain;
    values[P::decay] = 1.0f;
    // The tick above was the first, so these are ticks 2 to 32, which must all keep the old
    // target.
    for (int n = 1; n < 32; ++n)
    {
        diffuserTick (*state, 0.0f, 0.0f, values);
        ASSERT_EQ (state->lines[0].targetGain, before) << n;
    }
    // The evaluation at the 33rd tick takes the new decay, and the gain starts its 20 ms glide there.
    diffuserTick (*state, 0.0f, 0.0f, values);
    EXPECT_LT (state->lines[0].targetGain, before);
    // With the 33rd tick this makes 960 ticks, or 20 ms at 48 kHz. That is one time constant of
    // the glide, so exp(-1), about 37% of the distance, is still left.
    for (int n = 1; n < 960; ++n)
        diffuserTick (*state, 0.0f, 0.0f, values);
    const float target = state->lines[0].targetGain;
    EXPECT_NEAR (state->lines[0].currentGain - target, (before - target) * std::exp (-1.0),
                 0.01 * (before - target));
}

TEST (Diffuser, BlockEqualsTicks)
{
    const auto left = seededNoise (3000, 7), right = seededNoise (3000, 8);
    std::vector<float> size (left.size()), decay (left.size()), freeze (left.size());
    for (size_t n = 0; n < left.size(); ++n)
    {
        size[n] = 0.5f + 0.4f * std::sin ((float) n * 0.003f);
        // Decay steps every 700 samples, which is not a multiple of the 32-tick evaluation period,
        // so steps fall between evaluations.
        decay[n] = 1.0f + (float) (n / 700);
        freeze[n] = (n / 1000) % 2 == 1 ? 1.0f : 0.0f;
    }

    auto ticked = preparedDiffuser (44100.0);
    auto blocked = preparedDiffuser (44100.0);
    const auto values = defaults();
    std::vector<float> outL (left.size()), outR (left.size());
    // Blocks of 97 don't line up with the 32-tick evaluations either. The outputs match only if
    // the evaluation count carries on across block edges; the last block has 90 samples.
    for (size_t from = 0; from < left.size(); from += 97)
    {
        const int count = (int) std::min<size_t> (97, left.size() - from);
        diffuserProcessBlock (*blocked, values, size.data() + from, decay.data() + from, freeze.data() + from,
                              left.data() + from, right.data() + from, outL.data() + from, outR.data() + from,
                              count);
    }
    for (size_t n = 0; n < left.size(); ++n)
    {
        auto v = values;
        v[P::size] = size[n];
        v[P::decay] = decay[n];
        v[P::freeze] = freeze[n];
        const auto out = diffuserTick (*ticked, left[n], right[n], v);
        ASSERT_EQ (out.left, outL[n]) << n;
        ASSERT_EQ (out.right, outR[n]) << n;
    }
}

TEST (Diffuser, RatesAndNonFiniteInput)
{
    struct Case
    {
        const char* what;
        double rate, expected;
    };
    const Case cases[] = {
        { "44.1 kHz", 44100.0, 44100.0 },
        { "48 kHz", 48000.0, 48000.0 },
        { "96 kHz", 96000.0, 96000.0 },
        { "0 counts as 44.1 kHz", 0.0, 44100.0 },
        { "NaN counts as 44.1 kHz", std::numeric_limits<double>::quiet_NaN(), 44100.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto state = preparedDiffuser (c.rate);
        EXPECT_EQ (state->sampleRate, c.expected);
        // A tenth of a second covers the longest line, 87.4 ms at size 1. At 48 kHz this gives
        // 4804 entries, and the all-pass below gets ceil(393.6) + 1 = 395.
        EXPECT_EQ (state->lines[0].buffer.size(), (size_t) std::ceil (0.1 * c.expected) + 4);
        EXPECT_EQ (state->allPasses[3].buffer.size(), (size_t) std::ceil (0.0082 * c.expected) + 1);

        // A NaN sample counts as silence and the tail carries on unharmed.
        auto values = defaults();
        values[P::mix] = 1.0f;
        diffuserTick (*state, 1.0f, 1.0f, values);
        bool finite = true, heard = false;
        for (int n = 0; n < 20000; ++n)
        {
            // A NaN that entered the feedback loop would circulate and spoil later output, so NaNs
            // are fed in repeatedly while the tail is sounding.
            const float x = n % 1000 == 0 ? std::numeric_limits<float>::quiet_NaN() : 0.0f;
            const auto out = diffuserTick (*state, x, x, values);
            finite = finite && std::isfinite (out.left) && std::isfinite (out.right);
            heard = heard || out.left != 0.0f;
        }
        EXPECT_TRUE (finite);
        EXPECT_TRUE (heard);
    }
}

TEST (Diffuser, TickingNeverAllocates)
{
    auto state = preparedDiffuser (96000.0);
    const auto input = seededNoise (8192, 31);
    auto values = defaults();
    // The counter starts after the state and the noise have been allocated, so only the ticking is
    // counted.
    test::AllocationCounter allocations;
    for (size_t n = 0; n < input.size(); ++n)
    {
        // Moving size, decay and freeze makes the run pass through evaluations, glides and the
        // frozen state, and not just steady ticking.
        values[P::size] = (float) (n % 3000) / 3000.0f;
        values[P::decay] = n < 4000 ? 3.0f : 0.5f;
        values[P::freeze] = n > 6000 ? 1.0f : 0.0f;
        diffuserTick (*state, input[n], -input[n], values);
    }
    EXPECT_EQ (allocations.count(), (size_t) 0);
}

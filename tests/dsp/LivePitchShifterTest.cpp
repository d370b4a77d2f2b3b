/*
 * Tests the two stages of live pitch shifting: a delay-line shifter whose read position drifts and
 * splices back, and a band-based formant corrector that works on the dry and the shifted signal.
 * Many checks read the objects' internal fields right after a process call, so their expected
 * values include the movement of that one sample. Both objects must be prepared with a sample rate
 * before they process, and the shifter tests set a ratio as well. The corrector tests supply their
 * own shifted signal and do not depend on the shifter.
 */
#include "dsp/LiveFormantCorrector.h"
#include "dsp/LivePitchShifter.h"

#include "engine/support/SignalChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using namespace nodewharf;

namespace
{
constexpr double pi = 3.14159265358979323846;

// Prepares for the rate first and then sets the ratio, the order used by the shifter tests that go
// through this helper.
std::unique_ptr<LivePitchShifter> liveShifter (double rate, double ratio)
{
    auto shifter = std::make_unique<LivePitchShifter>();
    shifter->prepare (rate);
    shifter->setRatio (ratio);
    return shifter;
}

std::vector<float> sine (double hz, double rate, size_t length)
{
    std::vector<float> out (length);
    for (size_t n = 0; n < length; ++n)
        out[n] = (float) (0.5 * std::sin (2.0 * pi * hz * (double) n / rate));
    return out;
}
} // namespace

TEST (LivePitchShifter, EverySincPhaseHasUnitGainAtDc)
{
    const auto& tables = liveSincTables();
    // Each table holds sincPhases + 1 phases, so the inner bound is inclusive and the same + 1
    // appears in the index below.
    for (int table = 0; table < LivePitchShifter::sincCutoffs; ++table)
        for (int phase = 0; phase <= LivePitchShifter::sincPhases; ++phase)
        {
            double sum = 0.0;
            for (int t = 0; t < LivePitchShifter::sincTaps; ++t)
                sum += tables[(size_t) ((table * (LivePitchShifter::sincPhases + 1) + phase)
                                            * LivePitchShifter::sincTaps
                                        + t)];
            // A sum of 1 means that a constant signal keeps its level at each fractional read
            // position; otherwise the level would ripple as the delay drifts.
            ASSERT_NEAR (sum, 1.0, 1e-6) << "table " << table << " phase " << phase;
        }
}

TEST (LivePitchShifter, TheRatioPicksTheDriftAndTheAntiAliasCutoff)
{
    struct Case
    {
        const char* what;
        double ratio, drift;
        uint64_t table;
        float fraction;
    };
    // The drift is 1 - ratio, the change of the read delay per sample: -1 at ratio 2, +0.5 at
    // ratio 0.5. Going up, table index plus fraction follows a straight line in 1 / ratio: 0.25
    // gives 0.632, 0.5 gives 4.421 and 1 gives 12.
    const Case cases[] = {
        { "ratio 1: the widest table alone", 1.0, 0.0, 12, 0.0f },
        { "shifting down keeps the widest table", 0.5, 0.5, 12, 0.0f },
        { "ratio 4 blends tables 0 and 1", 4.0, -3.0, 0, 0.6315789f },
        { "ratio 2", 2.0, -1.0, 4, 0.4210529f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto shifter = liveShifter (48000.0, c.ratio);
        EXPECT_DOUBLE_EQ (shifter->drift, c.drift);
        EXPECT_EQ (shifter->tableIndex, c.table);
        EXPECT_NEAR (shifter->tableFraction, c.fraction, 1e-5f);
    }
}

TEST (LivePitchShifter, HistoryLengthsFollowTheSampleRate)
{
    struct Case
    {
        double rate;
        uint64_t length;
    };
    for (const auto& c : { Case { 44100.0, 2048 }, Case { 48000.0, 2048 }, Case { 96000.0, 4096 },
                           Case { 0.0, 2048 }, Case { std::numeric_limits<double>::quiet_NaN(), 2048 } })
    {
        SCOPED_TRACE (c.rate);
        const auto shifter = liveShifter (c.rate, 1.0);
        // The expected lengths are powers of two, so the mask is the length minus one and can wrap
        // an index with a bitwise and.
        EXPECT_EQ (shifter->mask + 1, c.length);
        EXPECT_EQ (shifter->historyLeft.size(), c.length + 31);
    }
}

TEST (LivePitchShifter, TheFirstActiveSampleJumpsToTheLowestDelayWithoutACrossfade)
{
    struct Case
    {
        const char* what;
        double ratio, expectedDelay;
    };
    // At ratio 2 the delay shrinks by one sample per sample, so a 120-sample crossfade uses up
    // 120, and 5 ms at 48 kHz add 240. Ratios of 1 and below do not run towards the input and can
    // start at 15.
    const Case cases[] = {
        { "ratio 1", 1.0, 15.0 },
        { "shifting down", 0.5, 15.0 },
        { "shifting up: room for the crossfade and 5 ms", 2.0, 15.0 + 120.0 + 240.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto shifter = liveShifter (48000.0, c.ratio);
        // An inactive frame first, so that the next call is the first active one.
        shifter->process ({ 0.1f, 0.1f }, false);
        shifter->process ({ 0.2f, 0.2f }, true);
        EXPECT_DOUBLE_EQ (shifter->oldDelay, 15.0);
        // The drift of this sample is already applied: 15.5 at ratio 0.5 and 374 at ratio 2, never
        // below the minimum of 15.
        EXPECT_DOUBLE_EQ (shifter->delay, std::max (15.0, c.expectedDelay + (1.0 - c.ratio)));
        EXPECT_EQ (shifter->crossfadeCount, 0);
    }
}

TEST (LivePitchShifter, InactiveItPassesTheInputAndForgetsItsHeads)
{
    const auto shifter = liveShifter (48000.0, 1.5);
    // Long enough to pass at least two splice intervals of 1152 samples, so there are moved heads
    // to forget.
    for (int n = 0; n < 3000; ++n)
        shifter->process ({ (float) std::sin (0.01 * n), 0.0f }, true);
    for (int n = 0; n < 100; ++n)
    {
        const StereoFrame in { (float) n * 0.01f, -(float) n * 0.01f };
        const auto out = shifter->process (in, false);
        ASSERT_EQ (out, in);
    }
    EXPECT_EQ (shifter->crossfadeLength, 0);
    EXPECT_DOUBLE_EQ (shifter->delay, 15.0);
}

TEST (LivePitchShifter, PlaysTheInputAtTheRatio)
{
    struct Case
    {
        const char* what;
        double rate, inHz, ratio;
    };
    const Case cases[] = {
        { "a fifth up at 48 kHz", 48000.0, 440.0, std::pow (2.0, 7.0 / 12.0) },
        { "an octave down at 44.1 kHz", 44100.0, 440.0, 0.5 },
        { "two octaves up at 96 kHz", 96000.0, 300.0, 4.0 },
        { "unison through the splices", 48000.0, 1000.0, 1.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto shifter = liveShifter (c.rate, c.ratio);
        // The first 4096 samples are for settling and are not analysed; the 65536 after them go to
        // the spectral peak.
        const auto in = sine (c.inHz, c.rate, 4096 + (1u << 16));
        std::vector<float> out;
        for (size_t n = 0; n < in.size(); ++n)
        {
            const auto frame = shifter->process ({ in[n], in[n] }, true);
            ASSERT_EQ (frame.left, frame.right);
            // Checked on each sample, since a delay outside this range would read samples not yet
            // written or already overwritten.
            ASSERT_GE (shifter->delay, 15.0);
            ASSERT_LE (shifter->delay, shifter->maxDelay);
            ASSERT_GE (shifter->oldDelay, 15.0);
            ASSERT_LE (shifter->oldDelay, shifter->maxDelay);
            if (n >= 4096)
                out.push_back (frame.left);
        }
        const auto peak = test::spectralPeak (out, c.rate);
        // 0.2 percent of the expected pitch, about 1.3 Hz for the fifth up from 440 Hz. The
        // amplitude check below catches splices that join out of phase and cancel.
        EXPECT_NEAR (peak.hz, c.inHz * c.ratio, c.inHz * c.ratio * 0.002);
        EXPECT_NEAR (peak.amplitude, 0.5, 0.1);
    }
}

TEST (LivePitchShifter, AtUnisonItStillSplicesEvery24Milliseconds)
{
    const auto shifter = liveShifter (48000.0, 1.0);
    int splices = 0;
    for (int n = 0; n < 48000; ++n)
    {
        shifter->process ({ (float) std::sin (0.03 * n), 0.0f }, true);
        // 1152 samples are 24 ms at 48 kHz. The counter is reloaded and counted down within one
        // call, so 1151 is seen once per splice.
        if (shifter->countdown == 1151)
            ++splices;
    }
    // The first splice comes at sample 0 and the last at 41 x 1152 = 47232, which makes 41 + 1 =
    // 42.
    EXPECT_EQ (splices, 48000 / 1152 + 1);
}

TEST (LivePitchShifter, SilenceLeadsTheSearchToThePreferredDelay)
{
    const auto shifter = liveShifter (48000.0, 0.5);
    shifter->process ({}, true);
    // Runs the counter out, so that the following call is the one that searches for a new delay.
    while (shifter->countdown > 0)
        shifter->process ({}, true);
    shifter->process ({}, true);
    // The upper end of the search leaves room for the drift during the 120-sample crossfade, 60 at
    // ratio 0.5, and for another 240 samples.
    const double hi = shifter->maxDelay - (120.0 * 0.5 + 240.0);
    // In silence no candidate matches better than another, so the preference decides: 24 percent
    // of the way from 15 to hi. The last 0.5 is the drift of this one sample, just as 119 is the
    // crossfade of 120 less one.
    EXPECT_DOUBLE_EQ (shifter->delay, 15.0 + 0.24 * (hi - 15.0) + 0.5);
    EXPECT_EQ (shifter->crossfadeCount, 119);
}

TEST (LiveFormantCorrector, BandsReachUpTo045OfTheSampleRate)
{
    struct Case
    {
        double rate;
        uint64_t bands;
    };
    // At 22050 Hz the limit is 0.45 x 22050 = 9922 Hz, which cuts the 22 bands to 19. A rate of
    // zero still gets the full set.
    for (const auto& c : { Case { 22050.0, 19 }, Case { 44100.0, 22 }, Case { 48000.0, 22 },
                           Case { 96000.0, 22 }, Case { 0.0, 22 } })
    {
        SCOPED_TRACE (c.rate);
        LiveFormantCorrector corrector;
        corrector.prepare (c.rate);
        EXPECT_EQ (corrector.bandCount, c.bands);
    }
}

TEST (LiveFormantCorrector, WithoutACorrectionItPassesTheShiftedSignalAndStopsAfterTheHold)
{
    struct Case
    {
        const char* what;
        float semitones, formantShift;
        bool preserve;
        bool runs;
    };
    const Case cases[] = {
        { "formants off", 7.0f, 0.0f, false, false },
        { "tracking, no shift", -5.0f, 0.0f, false, false },
        { "a shift of 0.001 counts as none", 3.0f, 0.001f, false, false },
        { "preserving at unison", 0.0f, 0.0f, true, false },
        { "preserving a transposition", 12.0f, 0.0f, true, true },
        { "a formant shift", 0.0f, -2.0f, false, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        LiveFormantCorrector corrector;
        corrector.prepare (48000.0);
        bool changed = false;
        for (int n = 0; n < 4800; ++n)
        {
            const StereoFrame dry { (float) std::sin (0.05 * n), (float) std::sin (0.07 * n) };
            const StereoFrame shifted { (float) std::sin (0.1 * n), 0.5f };
            const auto out = corrector.process (dry, shifted, c.semitones, c.preserve, c.formantShift);
            // Exact comparison: with no correction to make, the shifted frame has to come back
            // unaltered, not merely close.
            changed = changed || ! (out == shifted);
        }
        EXPECT_EQ (changed, c.runs);
        // Each correcting frame refills the hold, so it stands at its full length as long as a
        // correction is wanted and stays at 0 if there has been none.
        EXPECT_EQ (corrector.holdCount, c.runs ? corrector.holdLength : 0u);
    }

    // Once the correction is gone it runs on for 50 ms, then clears itself.
    LiveFormantCorrector corrector;
    corrector.prepare (48000.0);
    for (int n = 0; n < 1000; ++n)
        corrector.process ({ (float) std::sin (0.05 * n), 0.0f }, { 0.3f, 0.3f }, 0.0f, false, 4.0f);
    EXPECT_GT (corrector.envelope[5], 0.0f);
    // Starts at 1 and so runs holdLength - 1 frames, which leaves a count of 1; the single call
    // after it ends the hold and clears the state.
    for (uint32_t n = 1; n < corrector.holdLength; ++n)
        corrector.process ({ 0.1f, 0.0f }, { 0.3f, 0.3f }, 0.0f, false, 0.0f);
    EXPECT_EQ (corrector.holdCount, 1u);
    const StereoFrame shifted { 0.3f, 0.3f };
    EXPECT_EQ (corrector.process ({ 0.1f, 0.0f }, shifted, 0.0f, false, 0.0f), shifted);
    EXPECT_EQ (corrector.holdCount, 0u);
    EXPECT_EQ (corrector.envelope[5], 0.0f);
    EXPECT_EQ (corrector.bands[5].gain, 0.0f);
}

TEST (LiveFormantCorrector, PreservingAnOctaveUpComparesEachBandWithTheOneThreeBelow)
{
    LiveFormantCorrector corrector;
    corrector.prepare (48000.0);
    // Sets the envelopes by hand to 0.01 x (j + 1) squared, which makes the ratio between any two
    // bands known in advance. The dry frame processed next is silent and adds nothing to them.
    for (size_t j = 0; j < corrector.bandCount; ++j)
        corrector.envelope[j] = 0.01f * (float) (j + 1) * (float) (j + 1);
    corrector.process ({}, { 0.5f, 0.5f }, 12.0f, true, 0.0f);
    for (size_t j = 0; j < corrector.bandCount; ++j)
    {
        SCOPED_TRACE (j);
        // An octave spans three bands, and bands 0 to 2 have none three below, so they use band 0.
        const size_t source = j >= 3 ? j - 3 : 0;
        // For j = 3 the ratio is 16 / 1, and 16 to the power 0.38 minus 1 gives a target of about
        // 1.87. 16 is also the largest ratio here, so the limits of 1/64 and 64 are not reached.
        const double r = std::clamp ((double) (j + 1) * (j + 1) / ((double) (source + 1) * (source + 1)),
                                     1.0 / 64.0, 64.0);
        EXPECT_NEAR (corrector.bands[j].target, std::pow (r, 0.38) - 1.0, 1e-4);
    }
}

TEST (LiveFormantCorrector, SilentInputLeavesTheSignalUnchanged)
{
    LiveFormantCorrector corrector;
    corrector.prepare (44100.0);
    for (int n = 0; n < 2000; ++n)
    {
        const StereoFrame shifted { (float) std::sin (0.2 * n), (float) std::cos (0.3 * n) };
        // The settings ask for a correction on each frame, yet with a silent dry signal the result
        // must equal the shifted one exactly.
        ASSERT_EQ (corrector.process ({}, shifted, 5.0f, true, 3.0f), shifted);
    }
}

/*
 * Checks the delay line whose clock sets its delay, its filter cutoff and how many samples it
 * holds a value, and then the general filter design next to it. A clock rate is set first and
 * takes effect with updateClock; after that the samples are read before they are written. The
 * tests read the derived values directly, then measure the delay and the clipper on real signals.
 */
#include "dsp/BucketBrigadeLine.h"

#include "SpectrumProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace nodewharf;

namespace
{
struct Line
{
    // Stage count and cutoff factor are set before prepare, which gets the sample rate and two
    // channels.
    Line (int maxDelay, double rate, int stages, float factor)
        : line (maxDelay)
    {
        line.setStageCount (stages);
        line.setCutoffFactor (factor);
        line.prepare (rate, 2);
    }
    BucketBrigadeLine line;
};
} // namespace

TEST (BucketBrigadeLine, ClockSetsDelayCutoffAndHold)
{
    struct Case
    {
        const char* what;
        int stages;
        float factor;
        double clock;
        float delay, cutoff;
        int holdPeriod;
    };
    const double fs = 48000.0;
    const float top = (float) (0.49 * fs);
    // The delay is stages / (2 * clock) seconds, held between one sample and the line's length:
    // 2048 stages at 853.33 Hz ask for 57600 samples and get 44100. The cutoff is factor * clock /
    // 2, held to 20 Hz .. 0.49 fs: a clock of 10 Hz gives 5, so 20. The hold is fs / clock, held
    // to 1 .. 100: 48000 / 10756 = 4.46 gives 4. Factor 0 is special and opens the filter to 0.49
    // fs.
    const Case cases[] = {
        { "flanger's shortest delay: cutoff pinned at 0.49 fs", 256, 1.1f, 1.28e6, 4.8f, top, 1 },
        { "a fast clock with few buckets: at least one sample", 8, 1.0f, 1.0e6, 1.0f, top, 1 },
        { "flanger's longest delay", 256, 1.1f, 256.0 / (2.0 * 0.0119), 571.2f, 5916.0f, 4 },
        { "BBD echo at 1200 ms", 2048, 1.0f, 2048.0 / 2.4, 44100.0f, 426.67f, 56 },
        { "a clock below fs/100 holds for 100 samples", 8, 1.0f, 100.0, 1920.0f, 50.0f, 100 },
        { "a very slow clock: cutoff floor 20 Hz", 8, 1.0f, 10.0, 19200.0f, 20.0f, 100 },
        { "no cutoff factor: 0.49 fs", 256, 0.0f, 1000.0, 6144.0f, top, 48 },
        { "clock 0 is taken as the minimum, not a division by zero", 256, 1.0f, 0.0, 44100.0f, 20.0f, 100 },
        { "a NaN clock likewise", 256, 1.0f, std::numeric_limits<double>::quiet_NaN(), 44100.0f, 20.0f, 100 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Line l (44100, fs, c.stages, c.factor);
        l.line.setClockRate (c.clock);
        l.line.updateClock();
        EXPECT_NEAR (l.line.delayLine.getDelay(), c.delay, 0.5f);
        EXPECT_NEAR (l.line.sections[3].cutoff, c.cutoff, 0.5f);
        EXPECT_EQ (l.line.hold.holdPeriod, c.holdPeriod);
        EXPECT_TRUE (std::isfinite (l.line.sections[0].g));
    }
}

TEST (BucketBrigadeLine, RecomputesOnlyOnChange)
{
    Line l (4800, 48000.0, 256, 1.35f);
    l.line.setClockRate (50000.0);
    l.line.updateClock();
    EXPECT_EQ (l.line.appliedClock, 50000.0);
    l.line.setStageCount (256);
    // Setting the same stage count again keeps the applied clock, so nothing has to be computed
    // anew.
    EXPECT_EQ (l.line.appliedClock, 50000.0);
    l.line.setStageCount (512);
    // The delay depends on the stage count, so a new one sets the applied clock to 0. The next
    // updateClock then sees a difference although the clock rate is still 50000.
    EXPECT_EQ (l.line.appliedClock, 0.0);
    l.line.updateClock();
    EXPECT_NEAR (l.line.delayLine.getDelay(), 512.0f / 100000.0f * 48000.0f, 1e-3f);

    BucketBrigadeLine unprepared (100);
    unprepared.appliedClock = 5.0;
    // On a line that was never prepared, reset leaves the applied clock as it was.
    unprepared.reset();
    EXPECT_EQ (unprepared.appliedClock, 5.0);
}

TEST (BucketBrigadeLine, DelaysByItsClockAndClipsBelowOne)
{
    for (const double fs : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (fs);
        // 256 buckets at 128 kHz: 1 ms.
        Line l ((int) fs, fs, 256, 1.35f);
        const int expected = (int) std::lround (0.001 * fs);
        int peakAt = -1;
        float peak = 0.0f;
        for (int i = 0; i < 4 * expected; ++i)
        {
            l.line.setClockRate (128000.0);
            l.line.updateClock();
            // Reading before writing means that a sample written at step 0 with a delay of n
            // samples comes out at step n.
            const float y = l.line.read (0);
            l.line.write (0, i == 0 ? 1.0f : 0.0f);
            // The strict comparison keeps the first of equal peaks, so the earliest position is
            // reported.
            if (std::abs (y) > peak)
                peak = std::abs (y), peakAt = i;
        }
        // The filters and the hold add a few samples to the clock's own delay. The allowance grows
        // with the rate, as their time in samples does: 5 samples at 48 kHz, 7 at 96 kHz.
        EXPECT_NEAR (peakAt, expected, 3 + (int) (fs / 20000.0));
        // A loud input leaves the clipper inside -1..1.
        for (int i = 0; i < 1000; ++i)
        {
            ASSERT_LT (std::abs (l.line.read (1)), 1.0f);
            l.line.write (1, 50.0f * (i % 2 ? 1.0f : -1.0f));
        }
    }
}

TEST (BucketBrigadeLine, WithoutFiltersReadsTheClippedDelayedSample)
{
    BucketBrigadeLine line (100);
    line.setStageCount (256);
    line.prepare (48000.0, 1);
    line.filtersOn = false;
    // 256 / (2 * 10 / 48000) is 614400 Hz. That is faster than the sample rate, so the hold is one
    // sample and does not blur the position.
    line.setClockRate (256.0 / (2.0 * 10.0 / 48000.0)); // 10 samples
    line.updateClock();
    std::vector<float> out;
    for (int i = 0; i < 12; ++i)
    {
        out.push_back (line.read (0));
        line.write (0, i == 0 ? 0.8f : 0.0f);
    }
    // The clipper is 2/pi * atan(pi/2 * x): slope 1 near zero, and below 1 for finite input. Here
    // 0.8 becomes about 0.572.
    EXPECT_NEAR (out[10], 0.63661975f * std::atan (1.5707964f * 0.8f), 1e-6f);
    EXPECT_EQ (out[9], 0.0f);
}

TEST (IirFilter, DesignsFromTheTable)
{
    struct Case
    {
        const char* what;
        int type;
        float frequency, q, gain;
        double probeHz, expectedGain, tolerance;
    };
    const double fs = 48000.0;
    const Case cases[] = {
        { "first-order low-pass: -3 dB at the corner", IirFilter::firstOrderLowPass, 1000.0f, 0.7f, 1.0f,
          1000.0, 0.7071, 0.01 },
        { "low-pass passes the bass", IirFilter::lowPass, 1000.0f, 0.7071f, 1.0f, 50.0, 1.0, 0.01 },
        { "high-pass stops the bass", IirFilter::highPass, 1000.0f, 0.7071f, 1.0f, 50.0, 0.0, 0.01 },
        { "notch at its frequency", IirFilter::notch, 1000.0f, 1.0f, 1.0f, 1000.0, 0.0, 0.02 },
        { "the line's shelf: about 0.5 at 1 Hz", IirFilter::lowShelf, 3.0f, 0.1f, 0.50118723f, 0.5, 0.5,
          0.05 },
        { "the line's shelf: near 1 at 1 kHz", IirFilter::lowShelf, 3.0f, 0.1f, 0.50118723f, 1000.0, 1.0,
          0.05 },
        { "an unknown type outputs 0", 12, 1000.0f, 1.0f, 1.0f, 1000.0, 0.0, 1e-9 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        IirFilter f;
        f.sampleRate = fs;
        f.type = c.type;
        f.frequency = c.frequency;
        f.q = c.q;
        f.gain = c.gain;
        // One channel state is needed for process (0, ...), and the fields are filled in before
        // design, which computes the filter from them.
        f.channelStates.assign (1, {});
        f.design();
        f.enabled = true;
        // At least 4 seconds, and at least 8 periods of the probe: 0.5 Hz needs 16 seconds. Only
        // the second half is measured, so the filter has settled and the slowest probe still gives
        // 4 periods.
        const int n = (int) (fs * std::max (4.0, 8.0 / c.probeHz));
        std::vector<float> out ((size_t) n);
        for (int i = 0; i < n; ++i)
            out[(size_t) i] = f.process (0, (float) std::sin (2.0 * M_PI * c.probeHz * i / fs));
        const std::vector<float> tail (out.begin() + n / 2, out.end());
        EXPECT_NEAR (test::amplitudeAt (tail, c.probeHz, fs), c.expectedGain, c.tolerance);
    }
}

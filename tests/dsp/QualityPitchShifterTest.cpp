/*
 * Tests a pitch shifter at two levels. The upper tests run the whole shifter sample by sample; its
 * process call returns a correction to be added to the delayed input, so having nothing to do
 * means returning exact zero. The SpectralPeaks tests leave out audio and windows: a fixture holds
 * a spectrum and a peak list set by hand, and the analysis, stereo-link and synthesis functions
 * are called on it directly. Analysis fills in the peaks and the transient amount, which synthesis
 * then uses to move the bins.
 */
#include "dsp/QualityPitchShifter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using namespace nodewharf;

namespace
{
constexpr double pi = 3.14159265358979323846;

std::unique_ptr<QualityPitchShifter> qualityShifter (double rate, uint32_t mode)
{
    auto shifter = std::make_unique<QualityPitchShifter>();
    shifter->prepare (rate, mode, nullptr);
    return shifter;
}

/** A channel of half + 1 bins whose values the test sets, with the given peaks. */
struct ChannelFixture
{
    explicit ChannelFixture (int half)
    {
        geometry.size = 2 * half;
        geometry.half = half;
        // Frame and transform have equal length here, so there is no zero padding and one window
        // bin equals one spectrum bin.
        geometry.frame = 2 * half;
        geometry.binHz = 10.0f;
        // Phase advance per hop for each bin of frequency, as for a hop of one eighth of the
        // transform: a partial at bin 10 turns by 10 * 2 pi / 8.
        geometry.hopPhase = 2.0 * pi / 8.0;
        geometry.regionHalfWidth = 4;
        mask = spectralSidelobeMask (geometry.size, geometry.frame);
        // The geometry only borrows the mask. The pointer leads into this fixture's own vector, so
        // mask must stay unresized, and a copied fixture would still refer to the source's buffer.
        geometry.sidelobeMask = mask.data();
        geometry.sidelobeMaskSize = (int) mask.size();
        channel.prepare (half);
        out.assign ((size_t) half, ComplexFloat {});
    }

    // The frequency is in bins, not Hz, and may be fractional. The tests add peaks in ascending
    // bin order.
    void addPeak (int bin, float frequency, float phase = 0.0f)
    {
        channel.peaks[(size_t) channel.peakCount++] = { bin, frequency, phase };
    }

    SpectralGeometry geometry;
    std::vector<float> mask;
    SpectralChannel channel;
    std::vector<ComplexFloat> out;
};

/** Sum of sines (Hz, amplitude) on both channels. */
std::vector<float> tones (const std::vector<std::pair<double, double>>& partials, double rate, size_t length)
{
    std::vector<float> out (length, 0.0f);
    for (size_t n = 0; n < length; ++n)
        for (const auto& p : partials)
            out[n] += (float) (p.second * std::sin (2.0 * pi * p.first * (double) n / rate));
    return out;
}
} // namespace

TEST (QualityPitchShifter, SetupGeometryFollowsRateAndMode)
{
    struct Case
    {
        const char* what;
        double rate;
        uint32_t mode;
        int hop, latency, frame, fftSize, overlap;
    };
    // At 48 kHz a hop is 8 ms. Quality has a latency of 6 hops and a frame of 9, Balanced 3 and 4.
    // The FFT size is the next power of two that holds the frame. The overlap is 2 x latency -
    // frame, for example 2 * 2304 - 3456 = 1152, which centres the synthesis window in the frame:
    // 1152 samples before it and 1152 after.
    const Case cases[] = {
        { "Quality at 48 kHz", 48000.0, 1, 384, 2304, 3456, 4096, 1152 },
        { "Balanced at 48 kHz", 48000.0, 2, 384, 1152, 1536, 2048, 768 },
        { "Quality at 44.1 kHz", 44100.0, 1, 353, 2117, 3175, 4096, 1059 },
        { "Balanced at 44.1 kHz", 44100.0, 2, 353, 1058, 1411, 2048, 705 },
        { "Quality at 96 kHz", 96000.0, 1, 768, 4608, 6912, 8192, 2304 },
        { "an invalid rate counts as 44.1 kHz", std::numeric_limits<double>::quiet_NaN(), 1, 353, 2117, 3175,
          4096, 1059 },
        { "a mode other than 2 is Quality", 48000.0, 0, 384, 2304, 3456, 4096, 1152 },
        { "low rates: a hop of at least 8, a latency of at least 64", 1000.0, 1, 8, 64, 72, 128, 56 },
        { "and a frame of at least hop + latency", 100.0, 2, 8, 64, 72, 128, 56 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const QualityPitchShifter::Setup setup (c.rate, c.mode);
        EXPECT_EQ (setup.hop, c.hop);
        EXPECT_EQ (setup.latency, c.latency);
        EXPECT_EQ (setup.frame, c.frame);
        EXPECT_EQ (setup.frameOffset, c.frame - c.latency);
        EXPECT_EQ (setup.fftSize, c.fftSize);
        EXPECT_EQ (setup.fft.size, c.fftSize);
        EXPECT_EQ ((int) setup.synthesisWindow.size(), c.overlap);
        // The mask reaches 12 window bins, stretched by the zero padding: 12 * 4096 / 3456 = 14.2
        // gives 15 entries.
        EXPECT_EQ (setup.sidelobeMask.size(), (size_t) std::ceil (12.0 * c.fftSize / c.frame));
        // Setup treats mode 0 as Quality, but pitchShifterLatency returns 0 for it, so the mode is
        // mapped to 1 or 2 before the two are compared.
        EXPECT_EQ (pitchShifterLatency (c.rate, c.mode == 2 ? 2 : 1), c.latency);
    }
    EXPECT_EQ (pitchShifterLatency (48000.0, 0), 0);
}

// These two sums are what make reconstruction exact. The product of analysis and synthesis windows
// must add up to 1 for an unchanged spectrum to return the input, and the dry window must add up
// to 1 for that result to cancel the dry signal.
TEST (QualityPitchShifter, DryAndSynthesisWindowsOfSuccessiveFramesSumToOne)
{
    for (const uint32_t mode : { 1u, 2u })
        for (const double rate : { 44100.0, 48000.0, 96000.0 })
        {
            SCOPED_TRACE (testing::Message() << "mode " << mode << " at " << rate);
            const QualityPitchShifter::Setup s (rate, mode);
            for (int k = 0; k < s.hop; ++k)
            {
                double dry = 0.0, product = 0.0;
                // Steps through the frames that overlap at one output sample: three for Quality at
                // 48 kHz (1152 / 384). Balanced at 44.1 kHz has 705 samples and a hop of 353, so
                // phase 352 meets a single frame, whose window must be 1 there by itself.
                for (int i = k; i < (int) s.synthesisWindow.size(); i += s.hop)
                {
                    dry += s.dryWindow[(size_t) i];
                    // The synthesis window covers only the middle of the frame, so its index is
                    // moved by frameOffset to reach the matching analysis sample.
                    product += s.synthesisWindow[(size_t) i] * s.analysisWindow[(size_t) (i + s.frameOffset)];
                }
                ASSERT_NEAR (dry, 1.0, 1e-5) << "phase " << k;
                ASSERT_NEAR (product, 1.0, 1e-5) << "phase " << k;
            }
        }
}

TEST (QualityPitchShifter, SidelobeMaskIsTheWindowsSidelobeEnvelope)
{
    const auto mask = spectralSidelobeMask (4096, 3456);
    ASSERT_EQ (mask.size(), 15u);
    EXPECT_EQ (mask[0], 0.0f);
    // Entry k stands for a distance of (k - 0.5) * 3456 / 4096 window bins. Entry 3 would be at
    // 2.11 and is held at 2.3; entry 4, at 2.95, is the first to follow the curve. The result is
    // squared because the mask is in terms of power.
    const auto expected = [] (double x) { return std::pow (0.41380283 / ((x * x - 1.0) * x), 2.0); };
    // Near the peak the distance is held at 2.3 window bins.
    EXPECT_NEAR (mask[1], expected (2.3), 1e-7);
    EXPECT_NEAR (mask[3], expected (2.3), 1e-7);
    EXPECT_NEAR (mask[4], expected (3.5 * 3456.0 / 4096.0), 1e-7);
    // This value is about 8e-8, below the absolute tolerance used above, so only a ratio can test
    // it.
    EXPECT_NEAR (mask[14] / expected (13.5 * 3456.0 / 4096.0), 1.0, 1e-5);
}

TEST (QualityPitchShifter, AnInactiveShifterAddsNothing)
{
    const auto shifter = qualityShifter (48000.0, 1);
    // 20000 samples are more than eight latencies of 2304, long enough for a late contribution to
    // come out.
    for (int n = 0; n < 20000; ++n)
    {
        const float x = (float) std::sin (0.01 * n);
        ASSERT_EQ (shifter->process ({ x, -x }, 0.0f, false, true, 0.0f), StereoFrame {}) << "sample " << n;
    }
}

TEST (QualityPitchShifter, IdentitySpectraGiveBackTheDelayedInput)
{
    // A transposition too small to move the ratio from 1: every region stays in place with phase 0, so each
    // frame's correction cancels the dry signal it replaces.
    for (const uint32_t mode : { 1u, 2u })
    {
        SCOPED_TRACE (mode);
        const auto shifter = qualityShifter (48000.0, mode);
        const int latency = shifter->setup->latency;
        const auto in = tones ({ { 440.0, 0.3 }, { 1234.5, 0.2 }, { 5003.0, 0.1 } }, 48000.0, 30000);
        double error = 0.0, signal = 0.0;
        for (size_t n = 0; n < in.size(); ++n)
        {
            // The flag, not the size of the transposition, keeps the shifter active, so the full
            // analysis and synthesis path runs.
            const auto wet = shifter->process ({ in[n], in[n] }, 1e-30f, true, false, 0.0f);
            // Before the latency has passed there is no delayed sample to compare with, and the
            // unsigned index n - latency would wrap.
            if (n >= (size_t) latency)
            {
                const double delayed = in[n - (size_t) latency];
                // The module's output is delayed + wet, so the correction is its whole error.
                error += (double) wet.left * wet.left;
                signal += delayed * delayed;
            }
        }
        // An RMS ratio of 1e-4 puts the error at least 80 dB below the signal.
        EXPECT_LT (std::sqrt (error / signal), 1e-4);
    }
}

TEST (QualityPitchShifter, ResetThenTranspositionAnalysesAtTheFirstSampleWithoutFade)
{
    const auto shifter = qualityShifter (48000.0, 2);
    // 1000 is not a multiple of the 384-sample hop, so the reset comes in mid-hop and the hop
    // counter checked below has to have been restarted.
    for (int n = 0; n < 1000; ++n)
        shifter->process ({ 0.1f, 0.1f }, 0.0f, false, false, 0.0f);
    shifter->reset();
    shifter->process ({ 0.5f, 0.5f }, 7.0f, true, false, 0.0f);
    EXPECT_TRUE (shifter->wasActive);
    EXPECT_EQ (shifter->hopCounter, 0);
    // After a reset there is no earlier output to fade from, so the first frame gets full weight
    // at once.
    EXPECT_EQ (shifter->fadeCount, shifter->fadeFrames);

    // After a pause the first active frame has weight 0 and the fade rises one step per hop.
    for (int n = 0; n < shifter->hop; ++n)
        shifter->process ({}, 0.0f, false, false, 0.0f);
    EXPECT_FALSE (shifter->wasActive);
    EXPECT_EQ (shifter->fadeCount, 0);
    for (int hop = 0; hop < 8; ++hop)
    {
        for (int n = 0; n < shifter->hop; ++n)
            shifter->process ({ 0.2f, 0.2f }, 7.0f, true, false, 0.0f);
        // One hop of calls crosses one hop boundary. The first active frame leaves the count at 0,
        // the next makes it 1, and it stops at fadeFrames.
        EXPECT_EQ (shifter->fadeCount, std::min (hop, shifter->fadeFrames));
    }
}

TEST (QualityPitchShifter, AFormantShiftOfASinglePartialAddsNothing)
{
    const auto shifter = qualityShifter (48000.0, 1);
    const auto in = tones ({ { 660.0, 0.5 } }, 48000.0, 30000);
    // A steady partial first, so that no frame holds the onset.
    for (size_t n = 0; n < 10000; ++n)
        shifter->process ({ in[n], in[n] }, 0.0f, false, false, 0.0f);
    for (size_t n = 10000; n < in.size(); ++n)
        ASSERT_EQ (shifter->process ({ in[n], in[n] }, 0.0f, false, false, 3.0f), StereoFrame {})
            << "sample " << n;
    // Shows that the zeros above come from a completed analysis that found the partial, not from a
    // shifter that stayed idle.
    EXPECT_EQ (shifter->channels[0].peakCount, 1);
    EXPECT_EQ (shifter->channels[1].peakCount, 1);
}

// With a single peak, the whole spectrum belongs to its region. The move is frequency * (ratio -
// 1) = 10 * 1 = 10 bins; a whole number needs no interpolation and phase 0 no rotation, so the
// values must match bit for bit.
TEST (SpectralPeaks, AWholeBinPeakMovesByWholeBinsAndKeepsItsAmplitude)
{
    ChannelFixture f (64);
    for (int k = 0; k <= 64; ++k)
        f.channel.bins[(size_t) k] = { 0.1f * k, 0.05f * k, 0.0f, 0.0f, 1.0f };
    f.addPeak (10, 10.0f);
    SpectralFrameParameters p;
    p.shifting = true;
    p.ratio = 2.0;
    synthesiseChannel (f.channel, f.geometry, p, f.out.data());
    EXPECT_EQ (f.out[0].re, 0.0f);
    // Bins that would land at 64 or above are left out, as the output holds only bins 0 to 63.
    for (int k = 1; k + 10 < 64; ++k)
    {
        ASSERT_EQ (f.out[(size_t) k + 10].re, f.channel.bins[(size_t) k].re) << "bin " << k;
        ASSERT_EQ (f.out[(size_t) k + 10].im, f.channel.bins[(size_t) k].im) << "bin " << k;
    }
}

TEST (SpectralPeaks, DownwardMovesFoldBelowBinZero)
{
    ChannelFixture f (64);
    for (int k = 0; k <= 64; ++k)
        f.channel.bins[(size_t) k] = { (float) k, (float) k + 0.5f, 0.0f, 0.0f, 1.0f };
    f.addPeak (4, 4.0f);
    SpectralFrameParameters p;
    p.shifting = true;
    p.ratio = 0.25; // s = -3 bins exactly
    synthesiseChannel (f.channel, f.geometry, p, f.out.data());
    // Bins 1 and 2 land at -2 and -1: conjugated into bins 2 and 1. Bin 3 lands on 0: its real part twice,
    // added to bin 0's own real part.
    EXPECT_EQ (f.out[1].re, 2.0f + 4.0f);
    EXPECT_EQ (f.out[1].im, -2.5f + 4.5f);
    EXPECT_EQ (f.out[2].re, 1.0f + 5.0f);
    EXPECT_EQ (f.out[2].im, -1.5f + 5.5f);
    EXPECT_EQ (f.out[0].re, 0.0f + 2.0f * 3.0f);
    // Bin 3's imaginary part 3.5 and its mirror's -3.5 cancel, and bin 0's own 0.5 is dropped,
    // since bin 0 of a real signal has no imaginary part.
    EXPECT_EQ (f.out[0].im, 0.0f);
}

TEST (SpectralPeaks, PeaksFadeOutNearHalfAndVanishAboveIt)
{
    struct Case
    {
        const char* what;
        float frequency;
        double ratio;
        float gain;
    };
    // The gain is (64 - target) / 4, held to 0..1. A peak at 31 doubled goes to 62, which gives 2
    // / 4 = 0.5; one at 30 goes to 60 and keeps everything.
    const Case cases[] = {
        { "two bins below half: half the amplitude", 31.0f, 2.0, 0.5f },
        { "at half: nothing", 32.0f, 2.0, 0.0f },
        { "four bins below: all of it", 30.0f, 2.0, 1.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ChannelFixture f (64);
        for (int k = 0; k <= 64; ++k)
            f.channel.bins[(size_t) k] = { 1.0f, 0.0f, 0.0f, 0.0f, 1.0f };
        f.addPeak ((int) c.frequency, c.frequency);
        SpectralFrameParameters p;
        p.shifting = true;
        p.ratio = c.ratio;
        synthesiseChannel (f.channel, f.geometry, p, f.out.data());
        // Bin 1 of the region lands at 1 + f0 (ratio - 1), a whole bin.
        EXPECT_FLOAT_EQ (f.out[(size_t) (1 + c.frequency)].re, c.gain);
    }
}

TEST (SpectralPeaks, SilenceFindsNoPeaksAndAClickIsLeftDry)
{
    ChannelFixture f (64);
    SpectralFrameParameters p;
    p.shifting = true;
    p.ratio = 1.5;
    analyseChannel (f.channel, f.geometry, p);
    EXPECT_EQ (f.channel.peakCount, 0);
    EXPECT_EQ (f.channel.transientAmount, 0.0f);

    // A click: a flat spectrum with all energy in one sub-block.
    for (int k = 0; k <= 64; ++k)
        f.channel.bins[(size_t) k] = { 0.3f, 0.0f, 0.0f, 0.0f, 0.0f };
    // Set by hand because the fixture has no time signal. It has to be in place before
    // analyseChannel, which derives the transient amount that synthesis then obeys.
    f.channel.timeConcentration = 1.0f;
    analyseChannel (f.channel, f.geometry, p);
    EXPECT_EQ (f.channel.transientAmount, 1.0f);
    synthesiseChannel (f.channel, f.geometry, p, f.out.data());
    for (const auto& x : f.out)
        ASSERT_EQ (x.re + x.im, 0.0f);
}

TEST (SpectralPeaks, LinkedStereoPartialsShareFrequencyAndPhase)
{
    struct Case
    {
        const char* what;
        float rightFrequency, rightPhase;
        bool linked;
    };
    // The phase limit lies above 0.04 and no higher than 0.05 rad; a frequency gap of 0.1 bin is
    // already too wide.
    const Case cases[] = {
        { "the same partial", 10.0f, 0.0f, true },
        { "a small phase difference is averaged", 10.0f, 0.04f, true },
        { "0.05 rad apart: untouched", 10.0f, 0.05f, false },
        { "apart in frequency: untouched", 10.1f, 0.0f, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ChannelFixture left (64), right (64);
        left.channel.bins[10].power = 1.0f;
        right.channel.bins[10].power = 3.0f;
        left.addPeak (4, 4.0f, 1.0f);
        left.addPeak (10, 10.0f, 0.0f);
        right.addPeak (10, c.rightFrequency, c.rightPhase);
        linkStereoPeaks (left.channel, right.channel, left.geometry);
        // The partners stand at different places in their lists, index 1 on the left and 0 on the
        // right, so they have to be matched by frequency, not by index.
        const auto& p = left.channel.peaks[1];
        const auto& q = right.channel.peaks[0];
        EXPECT_EQ (p.frequency == q.frequency && p.phase == q.phase, c.linked);
        if (c.linked)
        {
            // The average is weighted by power: (1 * 0 + 3 * 0.04) / 4 = 0.03.
            EXPECT_NEAR (p.phase, 0.75f * c.rightPhase, 1e-6f);
        }
        // The left peak at bin 4 has no partner and must keep its phase.
        EXPECT_EQ (left.channel.peaks[0].phase, 1.0f);
    }
}

TEST (SpectralPeaks, AnalysisFindsTrackedPeaksAndTheirFundamental)
{
    // Harmonics 200 Hz apart, analysed twice so the second frame tracks the first.
    ChannelFixture f (256);
    SpectralFrameParameters p;
    p.shifting = true;
    p.ratio = 1.5;
    p.formantFactor = 0.8f;
    for (int frameIndex = 0; frameIndex < 2; ++frameIndex)
    {
        for (int k = 0; k <= 256; ++k)
        {
            auto& bin = f.channel.bins[(size_t) k];
            // The previous frame has to be saved before re and im are overwritten; analysis
            // measures frequency from the phase turned between the two.
            bin.prevRe = bin.re;
            bin.prevIm = bin.im;
            // Gives nine harmonics, at bins 20 to 180.
            const bool harmonic = k % 20 == 0 && k > 0 && k < 200;
            // Each harmonic advances by its bin times the hop phase, as a stationary partial does.
            const double angle = frameIndex * k * f.geometry.hopPhase;
            const double amplitude = harmonic ? 1.0 : 1e-4;
            bin.re = (float) (amplitude * std::cos (angle));
            bin.im = (float) (amplitude * std::sin (angle));
        }
        analyseChannel (f.channel, f.geometry, p);
        // The next frame needs the ratio that was in force during the hop before it.
        p.previousRatio = p.ratio;
    }
    ASSERT_EQ (f.channel.peakCount, 9);
    for (int k = 0; k < 9; ++k)
    {
        EXPECT_EQ (f.channel.peaks[(size_t) k].bin, 20 * (k + 1));
        EXPECT_NEAR (f.channel.peaks[(size_t) k].frequency, 20.0f * (k + 1), 1e-3f);
    }
    // The phase carries the extra advance of the transposed partial: (1.5 - 1) x frequency x hop phase.
    EXPECT_NEAR (f.channel.peaks[0].phase, std::remainder (0.5 * 20.0 * f.geometry.hopPhase, 2.0 * pi), 1e-4);
    EXPECT_NEAR (f.channel.fundamentalBins, 220.0f / 10.0f, 1e-3f);
    EXPECT_EQ (f.channel.transientAmount, 0.0f);
}

/*
 * Checks the IronVcf filter kernel by single ticks, as a stereo pair and in blocks, largely by
 * exact comparison of two runs. A channel is prepared with a rate and a seed and then ticked
 * sample by sample with a settings struct, so filter memory and noise live in the channel. Tests
 * of whole signals go through runLowPass, which prepares a fresh channel per call; tests that read
 * fields or compare twins hold the channels themselves.
 */
#include "dsp/IronVcf.h"
#include "dsp/KernelTestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

using namespace nodewharf;
using namespace nodewharf::test;

namespace
{
constexpr double pi = 3.14159265358979323846;

// The parameter order differs from the struct's: drive comes last here, with a default of 0, but
// third in the initialiser. All six are floats, so a changed order on either side would swap
// settings without a compile error.
IronVcfSettings settingsWith (float cutoff, float resonance, float instability = 0.3f, float asymmetry = 0.1f,
                              float level = 0.0f, float drive = 0.0f)
{
    return { cutoff, resonance, drive, instability, asymmetry, level };
}

IronVcfChannel preparedChannel (double rate, uint32_t seed = 0x4723AB19u)
{
    IronVcfChannel channel;
    ironFilterPrepare (channel, rate, seed);
    return channel;
}

std::vector<float> runLowPass (double rate, const IronVcfSettings& s, const std::vector<float>& input,
                               bool bandPass = false)
{
    auto channel = preparedChannel (rate);
    std::vector<float> out (input.size());
    for (size_t i = 0; i < input.size(); ++i)
    {
        const auto o = ironFilterTick (channel, input[i], false, s);
        out[i] = bandPass ? o.bandPass : o.lowPass;
    }
    return out;
}
} // namespace

TEST (IronVcf, DecimatorPassesDirectCurrentAtUnity)
{
    const auto channel = preparedChannel (48000.0);
    const double sum = std::accumulate (channel.taps.begin(), channel.taps.end(), 0.0);
    EXPECT_NEAR (sum, 1.0, 1e-6);
    for (int n = 0; n < IronVcfChannel::decimatorTaps; ++n)
        EXPECT_EQ (channel.taps[(size_t) n], channel.taps[(size_t) (IronVcfChannel::decimatorTaps - 1 - n)]);
    EXPECT_EQ (preparedChannel (48000.0, 0).noise, 1u) << "seed 0 counts as 1";
}

TEST (IronVcf, LevelAndCutoffTargets)
{
    struct Case
    {
        const char* what;
        double rate;
        float cutoff, level;
        double g, gain;
    };
    // The tangents use four times the rate: 1000 Hz at 48 kHz gives tan (pi * 1000 / 192000).
    // Gains are 10^(dB / 20), so 6 dB is 1.9953. At 44.1 kHz the upper limit is 0.4 * 44100 =
    // 17640 Hz, which 18000 exceeds.
    const Case cases[] = {
        { "level 6 dB", 48000.0, 1000.0f, 6.0f, std::tan (pi * 1000.0 / 192000.0), 1.9953 },
        { "level -24 dB", 48000.0, 1000.0f, -24.0f, std::tan (pi * 1000.0 / 192000.0), 0.0631 },
        { "level -100 dB mutes", 48000.0, 1000.0f, -100.0f, std::tan (pi * 1000.0 / 192000.0), 0.0 },
        { "cutoff at most 0.4 of 44.1 kHz", 44100.0, 18000.0f, 0.0f, std::tan (pi * 17640.0 / 176400.0),
          1.0 },
        { "cutoff at least 20 Hz", 96000.0, 5.0f, 0.0f, std::tan (pi * 20.0 / 384000.0), 1.0 },
        { "an invalid rate counts as 44.1 kHz", 0.0, 18000.0f, 0.0f, std::tan (pi * 17640.0 / 176400.0),
          1.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto channel = preparedChannel (c.rate);
        // The settings reach the channel only through a tick, so one has to run before the targets
        // can be read.
        ironFilterTick (channel, 0.0f, false, settingsWith (c.cutoff, 0.45f, 0.3f, 0.1f, c.level));
        EXPECT_NEAR (channel.gTarget, c.g, 1e-6);
        EXPECT_NEAR (channel.gainTarget, c.gain, 1e-4);
        EXPECT_EQ (channel.gain, channel.gainTarget) << "the first tick jumps";
    }
}

TEST (IronVcf, LowPassAndBandPassResponses)
{
    const double rate = 48000.0;
    const auto s = settingsWith (1000.0f, 0.0f, 0.0f, 0.0f);
    const auto lowPass = [&] (const std::vector<float>& x) { return runLowPass (rate, s, x); };
    const auto bandPass = [&] (const std::vector<float>& x) { return runLowPass (rate, s, x, true); };
    EXPECT_NEAR (gainDbAt (lowPass, 100.0, rate, 0.05f), 0.0, 0.3);
    // 8000 Hz lies three octaves above the cutoff; at 12 dB per octave that is about -36 dB.
    EXPECT_LT (gainDbAt (lowPass, 8000.0, rate, 0.05f), -30.0) << "two poles above the cutoff";
    const double peak = gainDbAt (bandPass, 1000.0, rate, 0.05f);
    EXPECT_GT (peak, gainDbAt (bandPass, 250.0, rate, 0.05f) + 6.0);
    EXPECT_GT (peak, gainDbAt (bandPass, 4000.0, rate, 0.05f) + 6.0);
}

TEST (IronVcf, OscillatesOnlyAboveItsNoisyResonance)
{
    const double rate = 48000.0;
    const std::vector<float> silence ((size_t) rate, 0.0f);

    // 0.95: the injected noise starts an oscillation near the cutoff.
    const auto ringing = runLowPass (rate, settingsWith (800.0f, 0.95f, 0.3f), silence, true);
    const std::vector<float> tail (ringing.begin() + (long) rate / 2, ringing.end());
    EXPECT_GT (rms (tail), 0.01);
    EXPECT_LT (peakFrom (tail), 4.0f);
    EXPECT_NEAR (crossingFrequency (tail, rate), 800.0, 80.0);

    // 0.9 without drift: no noise, damping 0.056, and silence stays silence.
    auto channel = preparedChannel (rate);
    for (const float x : silence)
    {
        const auto out = ironFilterTick (channel, x, false, settingsWith (800.0f, 0.9f, 0.0f, 0.4f));
        ASSERT_EQ (out.lowPass, 0.0f);
        ASSERT_EQ (out.bandPass, 0.0f);
    }
    // 2 - 2.16 * 0.9 is still positive; the sign changes at a resonance of about 0.926.
    EXPECT_NEAR (2.0f - 2.16f * channel.resonance, 0.056f, 1e-6f);
}

TEST (IronVcf, WithoutAsymmetryOrDriftTheCurvesAreSymmetric)
{
    const auto input = seededNoise (2000, 1.5f, 9);
    std::vector<float> negated (input.size());
    for (size_t i = 0; i < input.size(); ++i)
        negated[i] = -input[i];
    // Instability has to be 0: both runs would draw the same noise, and it would not change sign
    // with the input. Drive 0.8 pushes the signal into the curves, where an even-order term would
    // break the mirror image.
    const auto s = settingsWith (1500.0f, 0.7f, 0.0f, 0.0f, 0.0f, 0.8f);
    for (const bool band : { false, true })
    {
        const auto a = runLowPass (44100.0, s, input, band);
        const auto b = runLowPass (44100.0, s, negated, band);
        for (size_t i = 0; i < a.size(); ++i)
            ASSERT_EQ (a[i], -b[i]) << i;
    }
}

TEST (IronVcf, PingKicksOnItsRisingEdgeOnly)
{
    const auto s = settingsWith (600.0f, 0.7f, 0.0f, 0.0f);
    auto pulse = preparedChannel (48000.0), held = pulse;
    std::vector<float> a, b;
    for (int i = 0; i < 4000; ++i)
    {
        a.push_back (ironFilterTick (pulse, 0.0f, i == 100, s).bandPass);
        // The gate stays high for 2900 samples and falls at 3000; equality over the full 4000
        // shows that neither holding nor releasing it kicks again.
        b.push_back (ironFilterTick (held, 0.0f, i >= 100 && i < 3000, s).bandPass);
    }
    EXPECT_EQ (peakFrom (std::vector<float> (a.begin(), a.begin() + 100)), 0.0f);
    EXPECT_GT (peakFrom (a), 0.01f);
    EXPECT_EQ (a, b) << "a held gate kicks once";
}

TEST (IronVcf, RightChannelStartsAsACopyOfTheLeft)
{
    const double rate = 48000.0;
    const auto left = sineWave (4800, 200.0, rate, 0.7f);
    IronVcfPair pair;
    ironFilterPairPrepare (pair, rate, 0x1234u);
    const auto s = settingsWith (1200.0f, 0.8f);
    IronVcfFrame last;
    for (int i = 0; i < 2400; ++i)
    {
        last = ironFilterPairTick (pair, left[(size_t) i], left[(size_t) i], false, false, s);
        ASSERT_EQ (last.lowPassLeft, last.lowPassRight);
        ASSERT_EQ (last.bandPassLeft, last.bandPassRight);
    }
    // The first stereo tick. A right channel starting from rest would drop towards zero here. The
    // input moves by at most 0.7 * 2 pi * 200 / 48000 = 0.018 per sample, so a bound of 0.05 tells
    // a jump from the signal's own slope.
    const auto next = ironFilterPairTick (pair, left[2400], left[2400], true, false, s);
    EXPECT_TRUE (pair.stereo);
    EXPECT_EQ (next.lowPassRight, next.lowPassLeft) << "the same input from the same state, drift included";
    EXPECT_LT (std::abs (next.lowPassRight - last.lowPassRight), 0.05f);
}

TEST (IronVcf, NonFiniteInputCountsAsZero)
{
    auto channel = preparedChannel (44100.0), reference = channel;
    const auto s = settingsWith (1000.0f, 0.5f);
    for (int i = 0; i < 500; ++i)
    {
        // Samples 50, 150, 250, 350 and 450 are bad. Equality in the samples after them shows that
        // no NaN stays in the filter's state.
        const bool bad = i % 100 == 50;
        const auto out =
            ironFilterTick (channel, bad ? std::numeric_limits<float>::quiet_NaN() : 0.3f, false, s);
        const auto expected = ironFilterTick (reference, bad ? 0.0f : 0.3f, false, s);
        ASSERT_EQ (out.lowPass, expected.lowPass);
        ASSERT_EQ (out.bandPass, expected.bandPass);
    }
}

TEST (IronVcf, BlockEqualsTicks)
{
    const auto inL = seededNoise (900, 1.0f, 1), inR = seededNoise (900, 1.0f, 2);
    const auto s = settingsWith (2000.0f, 0.96f, 0.7f, -0.3f, -3.0f, 0.6f);
    IronVcfPair ticked;
    ironFilterPairPrepare (ticked, 96000.0, 77u);
    auto blocked = ticked;

    std::vector<float> expect[4], got[4];
    for (auto& v : got)
        v.resize (inL.size());
    for (size_t i = 0; i < inL.size(); ++i)
    {
        const auto o = ironFilterPairTick (ticked, inL[i], inR[i], i >= 300, i >= 600 && i < 700, s);
        expect[0].push_back (o.lowPassLeft);
        expect[1].push_back (o.bandPassLeft);
        expect[2].push_back (o.lowPassRight);
        expect[3].push_back (o.bandPassRight);
    }
    // Stereo and gate are one flag per block, so they can change only at multiples of 100. The
    // block at 600 with the gate high matches ticks 600 to 699, and the pair carries its state
    // across the nine calls.
    for (size_t i = 0; i < inL.size(); i += 100)
        ironFilterPairProcessBlock (blocked, s, i >= 300, i == 600, &inL[i], &inR[i], &got[0][i], &got[1][i],
                                    &got[2][i], &got[3][i], 100);
    for (int o = 0; o < 4; ++o)
        EXPECT_EQ (got[o], expect[o]) << o;
}

/*
 * Checks a resonant filter with low-pass, band-pass and high-pass outputs against worked figures,
 * analytic responses and its own block form. A helper prepares a channel and pushes its
 * parameters; the tests then mostly drive it sample by sample, with the modulation passed in
 * beside the input. Some compare outputs, others read the channel's fields after a tick, since
 * modulation reaches the channel through the tick. A channel can be copied, which gives two tests
 * a twin that starts from the same state.
 */
#include "dsp/DropsVcf.h"
#include "dsp/KernelTestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <vector>

using namespace nodewharf;
using namespace nodewharf::test;

namespace
{
constexpr double pi = 3.14159265358979323846;
using Parameters = DropsVcfChannel::Parameters;

/** Cutoff, resonance, drive, FM amount, LP level, slope. */
Parameters parameters (float cutoff, float resonance, float slope = 1.0f, float drive = 1.0f)
{
    // Slope and drive trade places here: the function takes slope third and drive fourth, while
    // the struct has drive third and slope last. FM amount stays at 0.25, where an FM input of 1
    // is worth one octave.
    return { cutoff, resonance, drive, 0.25f, 1.0f, slope };
}

DropsVcfChannel preparedChannel (double rate, const Parameters& p)
{
    DropsVcfChannel channel;
    wakeFilterPrepare (channel, rate);
    // This is the first push after the prepare, so it jumps to its values instead of gliding and
    // the settings hold from sample 0.
    wakeFilterSetParameters (channel, p);
    return channel;
}

enum class Output
{
    lowPass,
    bandPass,
    highPass
};

std::vector<float> run (double rate, const Parameters& p, const std::vector<float>& input, Output which,
                        const DropsVcfModulation& m = {})
{
    // A fresh channel for each call keeps one measurement's tail out of the next.
    auto channel = preparedChannel (rate, p);
    std::vector<float> out (input.size());
    for (size_t i = 0; i < input.size(); ++i)
    {
        const auto o = wakeFilterTick (channel, input[i], m);
        out[i] = which == Output::lowPass ? o.lowPass : which == Output::bandPass ? o.bandPass : o.highPass;
    }
    return out;
}

/** The one-pole low-pass of the bilinear transform at `cutoff`, and the responses built from it at zero
    feedback. */
std::complex<double> onePole (double hz, double cutoff, double rate)
{
    // The ratio of tangents is the frequency ratio after the transform's warping. At hz == cutoff
    // it is 1 whatever the rate, giving 1 / (1 + j), which is 0.707 or -3 dB.
    return 1.0 / std::complex<double> (1.0, std::tan (pi * hz / rate) / std::tan (pi * cutoff / rate));
}
} // namespace

TEST (DropsVcf, FeedbackFollowsResonance)
{
    struct Case
    {
        const char* what;
        float resonance;
        double k;
    };
    const Case cases[] = {
        { "full resonance", 1.0f, 4.75 },
        { "the default", 0.26f, 1.6833 },
        { "none", 0.0f, 0.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto channel = preparedChannel (48000.0, parameters (1200.0f, c.resonance));
        wakeFilterTick (channel, 0.0f, {});
        EXPECT_NEAR (channel.k, c.k, 1e-4);
        EXPECT_EQ (channel.effectiveResonance, c.resonance);
    }
    auto channel = preparedChannel (48000.0, parameters (1200.0f, 0.5f));
    // 0.5 from the parameter plus 0.8 from the modulation makes 1.3, which has to be held to 1.
    wakeFilterTick (channel, 0.0f, { 0.0f, 0.0f, 0.8f, 1.0f });
    EXPECT_EQ (channel.effectiveResonance, 1.0f) << "RES adds to Resonance, held to 1";
}

TEST (DropsVcf, CutoffFollowsPitchAndFmWithinItsLimits)
{
    struct Case
    {
        const char* what;
        double rate;
        float cutoff;
        DropsVcfModulation m;
        float expected;
    };
    // The ceiling is the lower of 20 kHz and 0.45 of the rate: 0.45 * 32000 = 14400, while 0.45 *
    // 48000 = 21600 leaves 20 kHz in force. A rate of 0 gives 19845 = 0.45 * 44100, so 44100
    // stands in for it. Twelve octaves below 1000 Hz would be 0.24 Hz, hence the floor.
    const Case cases[] = {
        { "PITCH at note 72 doubles", 48000.0, 1000.0f, { 1.0f, 0.0f, 0.0f, 1.0f }, 2000.0f },
        { "FM 1 at FM Amount 0.25 doubles", 48000.0, 1000.0f, { 0.0f, 1.0f, 0.0f, 1.0f }, 2000.0f },
        { "at least 20 Hz", 48000.0, 1000.0f, { -12.0f, 0.0f, 0.0f, 1.0f }, 20.0f },
        { "at most 20 kHz at 48 kHz", 48000.0, 20000.0f, { 3.0f, 0.0f, 0.0f, 1.0f }, 20000.0f },
        { "at most 14.4 kHz at 32 kHz", 32000.0, 20000.0f, {}, 14400.0f },
        { "at most 19.845 kHz for an invalid rate", 0.0, 20000.0f, {}, 19845.0f },
        { "a NaN modulation counts as 0",
          96000.0,
          500.0f,
          { std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f, 1.0f },
          500.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto channel = preparedChannel (c.rate, parameters (c.cutoff, 0.26f));
        wakeFilterTick (channel, 0.1f, c.m);
        EXPECT_NEAR (channel.effectiveCutoff, c.expected, c.expected * 1e-5f);
    }

    auto channel = preparedChannel (48000.0, parameters (1000.0f, 0.26f));
    // PITCH 6 and FM 40 ask for 46 octaves. The factor is read directly because the cutoff's own
    // limits would hide where the exponent stops.
    wakeFilterTick (channel, 0.1f, { 6.0f, 40.0f, 0.0f, 1.0f });
    EXPECT_EQ (channel.exponentFactor, 4096.0) << "the exponent stops at 12 octaves";
    wakeFilterTick (channel, 0.1f, { -30.0f, 0.0f, 0.0f, 1.0f });
    EXPECT_EQ (channel.exponentFactor, 1.0 / 4096.0) << "and at -12";
}

TEST (DropsVcf, ZeroFeedbackGivesThePlainCascadesResponses)
{
    struct Case
    {
        const char* what;
        Output output;
        float slope;
        double hz;
    };
    const Case cases[] = {
        { "four-pole low-pass below", Output::lowPass, 1.0f, 300.0 },
        { "four-pole low-pass at cutoff", Output::lowPass, 1.0f, 1000.0 },
        { "four-pole low-pass above", Output::lowPass, 1.0f, 5000.0 },
        { "two-pole low-pass above", Output::lowPass, 0.0f, 5000.0 },
        { "two-pole band-pass at cutoff", Output::bandPass, 0.0f, 1000.0 },
        { "two-pole band-pass above", Output::bandPass, 0.0f, 6000.0 },
        { "four-pole band-pass below", Output::bandPass, 1.0f, 250.0 },
        { "two-pole high-pass below", Output::highPass, 1.0f, 200.0 },
        { "two-pole high-pass above", Output::highPass, 0.0f, 8000.0 },
    };
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << c.what << " at " << rate);
            const auto path = [&] (const std::vector<float>& x)
            { return run (rate, parameters (1000.0f, 0.0f, c.slope), x, c.output); };
            const auto l = onePole (c.hz, 1000.0, rate);
            const auto h = 1.0 - l;
            // At the cutoff l * h is 1/2, so the factors 2 and 4 put both band-passes at 0 dB
            // there, while l^4 is at -12 dB. The high-pass is h * h at either slope.
            const auto expected = c.output == Output::highPass ? h * h
                                  : c.output == Output::lowPass
                                      ? (c.slope > 0.5f ? l * l * l * l : l * l)
                                      : (c.slope > 0.5f ? 4.0 * l * l * h * h : 2.0 * l * h);
            EXPECT_NEAR (gainDbAt (path, c.hz, rate, 0.1f), 20.0 * std::log10 (std::abs (expected)), 0.05);
        }
}

TEST (DropsVcf, FullResonanceRingsAtTheCutoff)
{
    const double rate = 48000.0;
    const std::vector<float> silence ((size_t) rate, 0.0f);
    const auto out = run (rate, parameters (1000.0f, 1.0f), silence, Output::lowPass);
    // The first half second lets the ringing build up and is left out. With an input of 0, what
    // remains can come only from the channel itself.
    const std::vector<float> tail (out.begin() + (long) rate / 2, out.end());
    EXPECT_GT (rms (tail), 0.02) << "seeded";
    EXPECT_LT (peakFrom (tail), 2.0f);
    EXPECT_NEAR (crossingFrequency (tail, rate), 1000.0, 80.0);

    // The default resonance only colours: silence stays silence.
    EXPECT_EQ (run (rate, parameters (1000.0f, 0.26f), silence, Output::lowPass), silence);
}

TEST (DropsVcf, LevelAndDriveShapeTheSignal)
{
    struct Case
    {
        const char* what;
        float levelCv;
        float gain;
    };
    const Case cases[] = {
        { "unpatched", 1.0f, 1.0f },
        { "LEVEL 0.5", 0.5f, 0.5f },
        { "LEVEL 2", 2.0f, 1.2f },
        { "LEVEL -1 mutes", -1.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A low-pass level of 0.5 makes the product visible: LEVEL 2 counts as 1.2 and gives 0.6.
        auto channel = preparedChannel (48000.0, { 1000.0f, 0.26f, 1.0f, 0.25f, 0.5f, 1.0f });
        wakeFilterTick (channel, 0.3f, { 0.0f, 0.0f, 0.0f, c.levelCv });
        EXPECT_FLOAT_EQ (channel.lowPassGain, 0.5f * c.gain);
    }

    // Drive 5 on a full-scale input is soft-limited to about 1.24: at DC the four-pole low-pass passes it.
    auto channel = preparedChannel (48000.0, parameters (1000.0f, 0.0f, 1.0f, 5.0f));
    float lowPass = 0.0f;
    for (int i = 0; i < 4800; ++i)
        lowPass = wakeFilterTick (channel, 1.0f, {}).lowPass;
    // Input 1 times drive 5 lies 4 above 1, and the excess adds 0.25 * 4 / (4 + 0.25) = 0.235. The
    // 4800 samples, 0.1 s, let the filter settle first.
    EXPECT_NEAR (lowPass, 1.0 + 0.25 * 4.0 / 4.25, 1e-4);
}

TEST (DropsVcf, PushesJumpFirstThenGlide)
{
    const double rate = 48000.0;
    auto channel = preparedChannel (rate, parameters (1000.0f, 0.2f, 1.0f));
    wakeFilterTick (channel, 0.0f, {});
    EXPECT_EQ (channel.smoothed[wakeFilterModule::cutoff], 1000.0f) << "the first push jumps";
    EXPECT_EQ (channel.rampCountdown, 0);

    wakeFilterSetParameters (channel, parameters (1000.0f, 0.2f, 1.0f));
    EXPECT_EQ (channel.rampCountdown, 0) << "an unchanged push does nothing";

    // Slope to two poles and cutoff up two octaves: both glide over 8 ms (384 samples), the cutoff at a
    // constant ratio.
    wakeFilterSetParameters (channel, parameters (4000.0f, 0.2f, 0.0f));
    std::vector<float> slopes, cutoffs;
    for (int i = 0; i < 400; ++i)
    {
        wakeFilterTick (channel, 0.0f, {});
        slopes.push_back (channel.slope);
        cutoffs.push_back (channel.effectiveCutoff);
    }
    // Index 191 is the 192nd of 384 steps, half way. The slope moves in a straight line to 0.5,
    // the cutoff by equal ratios to 1000 * sqrt (4) = 2000 Hz; a straight line would give 2500.
    EXPECT_NEAR (slopes[191], 0.5f, 1e-4f);
    EXPECT_NEAR (cutoffs[191], 2000.0f, 1.0f);
    // The last step must land on the target exactly, and the 16 ticks after it must leave it
    // there.
    EXPECT_EQ (slopes[383], 0.0f);
    EXPECT_EQ (cutoffs[383], 4000.0f);
    EXPECT_EQ (channel.rampCountdown, 0);
}

TEST (DropsVcf, SlopeChangeIsClickFree)
{
    const double rate = 48000.0;
    const auto tone = sineWave ((size_t) rate / 2, 220.0, rate, 0.8f);
    auto channel = preparedChannel (rate, parameters (800.0f, 0.6f, 1.0f));
    std::vector<float> out;
    for (size_t i = 0; i < tone.size(); ++i)
    {
        if (i == tone.size() / 2)
            wakeFilterSetParameters (channel, parameters (800.0f, 0.6f, 0.0f));
        out.push_back (wakeFilterTick (channel, tone[i], {}).lowPass);
    }
    // The yardstick is the tone before the change, samples 4800 to 12000, without the start-up.
    const std::vector<float> steady (out.begin() + 4800, out.begin() + (long) out.size() / 2);
    EXPECT_LT (largestStep (out, 4800), 1.5f * largestStep (steady));
}

TEST (DropsVcf, NonFiniteInputCountsAsSilence)
{
    auto channel = preparedChannel (44100.0, parameters (1000.0f, 0.9f));
    // The twin gets 0 where the channel gets NaN. Comparing for another 199 samples shows whether
    // anything of the NaN stayed in the filter's memory.
    auto reference = channel;
    for (int i = 0; i < 300; ++i)
    {
        const float x = i == 100 ? std::numeric_limits<float>::quiet_NaN() : 0.5f;
        const auto out = wakeFilterTick (channel, x, {});
        const auto expected = wakeFilterTick (reference, i == 100 ? 0.0f : 0.5f, {});
        ASSERT_TRUE (std::isfinite (out.lowPass) && std::isfinite (out.bandPass)
                     && std::isfinite (out.highPass));
        EXPECT_EQ (out.lowPass, expected.lowPass);
    }
}

TEST (DropsVcf, BlockEqualsTicks)
{
    const auto input = seededNoise (1200, 1.5f, 4);
    const DropsVcfModulation m { 0.3f, -0.2f, 0.1f, 1.4f };
    auto ticked = preparedChannel (48000.0, parameters (1500.0f, 0.95f, 0.5f, 3.0f));
    auto blocked = ticked;
    // Both twins get the same push. A glide of 8 ms is 384 samples, longer than a block of 300, so
    // it would have to carry over between block calls.
    wakeFilterSetParameters (ticked, parameters (900.0f, 0.95f, 0.0f, 3.0f));
    wakeFilterSetParameters (blocked, parameters (900.0f, 0.95f, 0.0f, 3.0f));

    std::vector<float> expect[3], got[3];
    // The block form writes through bare pointers, so the outputs need their full size first. 1200
    // is a multiple of 300; another length would send the last call past the end.
    for (auto& v : got)
        v.resize (input.size());
    for (const float x : input)
    {
        const auto o = wakeFilterTick (ticked, x, m);
        expect[0].push_back (o.lowPass);
        expect[1].push_back (o.bandPass);
        expect[2].push_back (o.highPass);
    }
    for (size_t i = 0; i < input.size(); i += 300)
        wakeFilterProcessBlock (blocked, m, &input[i], &got[0][i], &got[1][i], &got[2][i], 300);
    for (int o = 0; o < 3; ++o)
        EXPECT_EQ (got[o], expect[o]) << o;
}

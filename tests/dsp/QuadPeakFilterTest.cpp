/*
 * Exercises a stereo filter with four resonant peaks through its three entry points: the peak
 * frequencies derived from the settings, the single tick, and the block call. Most tests prepare a
 * state, then feed it sample by sample, because the state carries the mode weights and filter
 * memory from one call to the next. Runs that start from freshly prepared states can be compared
 * sample for sample. Where a gain is expected, it comes from a closed-form stage response, so the
 * reference does not depend on the filter's own code.
 */
#include "dsp/KernelTestSignals.h"
#include "dsp/QuadPeakFilter.h"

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

// One spread value fills both spread fields, so the two pairs of peaks move out equally. The
// frequency test below fills the struct directly because it needs the two to differ.
QuadPeakSettings settingsWith (float cutoff, float resonance, float spread, float mode, float drive = 0.0f)
{
    return { cutoff, resonance, spread, spread, mode, drive };
}

QuadPeakState preparedState (double rate)
{
    QuadPeakState state;
    quadPeakFilterPrepare (state, rate);
    return state;
}

// Starts from a fresh state on each call and feeds the same signal to both channels. Keeping only
// the left output gives the mono input-to-output path that gainDbAt measures.
std::vector<float> runLeft (double rate, const QuadPeakSettings& s, const std::vector<float>& input)
{
    auto state = preparedState (rate);
    std::vector<float> out (input.size());
    for (size_t i = 0; i < input.size(); ++i)
        out[i] = quadPeakFilterTick (state, input[i], input[i], s).left;
    return out;
}

/** One state-variable stage's response at the bilinear-warped frequency, by mode. */
std::complex<double> stageResponse (int mode, double hz, double centre, double k, double rate)
{
    // The ratio of tangents puts the reference on the bilinear filter's warped axis. At hz ==
    // centre, s is i and d is k * i, so band-pass gives 1 (0 dB), low-pass 1 / k in magnitude and
    // notch 0. Both frequencies must stay below rate / 2, where the tangent has its pole.
    const std::complex<double> s (0.0, std::tan (pi * hz / rate) / std::tan (pi * centre / rate));
    const auto d = s * s + k * s + 1.0;
    switch (mode)
    {
        case quadPeak::lowPass:
            return 1.0 / d;
        case quadPeak::bandPass:
            return k * s / d;
        case quadPeak::highPass:
            return s * s / d;
        default:
            return (s * s + 1.0) / d;
    }
}
} // namespace

TEST (QuadPeakFilter, PeakFrequenciesSpreadAroundTheCutoff)
{
    struct Case
    {
        const char* what;
        QuadPeakSettings s;
        double rate;
        std::array<double, 4> hz;
    };
    // The third and fourth settings each spread one pair of peaks by 1.5 octaves times their
    // value: 2/3 gives one octave, hence 500 and 2000 Hz around 1000. The ceiling is 0.45 x rate,
    // 14400 Hz at 32 kHz. In that case even the lower peak of the second pair is cut, as 18000 /
    // 2^0.15 is still about 16.2 kHz.
    const Case cases[] = {
        { "spread 0 puts every peak on the cutoff",
          { 1000.0f, 0.5f, 0.0f, 0.0f, 1.0f, 0.0f },
          48000.0,
          { 1000.0, 1000.0, 1000.0, 1000.0 } },
        { "a full spread is 1.5 octaves each way",
          { 1000.0f, 0.5f, 1.0f, 2.0f / 3.0f, 1.0f, 0.0f },
          48000.0,
          { 1000.0 / std::exp2 (1.5), 1000.0 * std::exp2 (1.5), 500.0, 2000.0 } },
        { "18 kHz at 32 kHz: the high peaks stop at 14.4 kHz",
          { 18000.0f, 0.5f, 0.5f, 0.1f, 1.0f, 0.0f },
          32000.0,
          { 18000.0 / std::exp2 (0.75), 14400.0, 14400.0, 14400.0 } },
        { "never below 10 Hz",
          { 20.0f, 0.5f, 1.0f, 0.0f, 1.0f, 0.0f },
          44100.0,
          { 10.0, 20.0 * std::exp2 (1.5), 20.0, 20.0 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto hz = quadPeakBandFrequencies (c.s, c.rate);
        for (int p = 0; p < quadPeak::count; ++p)
            EXPECT_NEAR (hz[(size_t) p], c.hz[(size_t) p], 1e-3 * c.hz[(size_t) p]) << p;
    }
}

TEST (QuadPeakFilter, ModesAtSpreadZeroAreTheSinglePeakResponses)
{
    struct Case
    {
        const char* what;
        int mode;
        float resonance;
        double hz;
    };
    const Case cases[] = {
        { "band-pass at the peak", quadPeak::bandPass, 0.65f, 1000.0 },
        { "band-pass beside it", quadPeak::bandPass, 0.3f, 2500.0 },
        { "low-pass below", quadPeak::lowPass, 0.2f, 300.0 },
        { "low-pass above", quadPeak::lowPass, 0.0f, 4000.0 },
        { "high-pass below", quadPeak::highPass, 0.0f, 250.0 },
        { "notch beside", quadPeak::notch, 0.1f, 1300.0 },
    };
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << c.what << " at " << rate);
            // With both spreads at 0 the four peaks coincide, and the output has to match one
            // stage, not the sum or product of four.
            const auto s = settingsWith (1000.0f, c.resonance, 0.0f, (float) c.mode);
            const auto path = [&] (const std::vector<float>& x) { return runLeft (rate, s, x); };
            // Damping falls with the square of the resonance: 0 gives k = 2, and 0.65 gives 1 /
            // 8.74, about 0.114.
            const double k = 1.0 / (19.5 * c.resonance * c.resonance + 0.5);
            const double expected =
                20.0 * std::log10 (std::abs (stageResponse (c.mode, c.hz, 1000.0, k, rate)));
            // The reference is linear while the filter's output saturates, so the probe level is
            // kept at 0.01.
            EXPECT_NEAR (gainDbAt (path, c.hz, rate, 0.01f), expected, 0.05);
        }
}

TEST (QuadPeakFilter, ModeChoiceRoundsToNearestEven)
{
    struct Case
    {
        float mode;
        int response;
    };
    // Both halves go to 2: 1.5 rounds up and 2.5 rounds down. Out-of-range modes are held to 0..3,
    // and NaN selects 0.
    const Case cases[] = { { 0.0f, 0 },  { 1.5f, 2 }, { 2.5f, 2 },
                           { -1.0f, 0 }, { 7.0f, 3 }, { std::numeric_limits<float>::quiet_NaN(), 0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        // A new state per case is essential: its first tick takes the weights straight to 0 or 1,
        // whereas a state that had already run would still be fading from the previous mode.
        auto state = preparedState (48000.0);
        quadPeakFilterTick (state, 0.0f, 0.0f, settingsWith (1000.0f, 0.5f, 0.3f, c.mode));
        for (int r = 0; r < quadPeak::responseCount; ++r)
            EXPECT_EQ (state.weights[(size_t) r], r == c.response ? 1.0 : 0.0) << r;
    }
}

TEST (QuadPeakFilter, FullResonanceRingsAndNinetyPercentNeverSeeds)
{
    const double rate = 48000.0;
    const std::vector<float> silence ((size_t) rate / 2, 0.0f);
    const auto ringing = runLeft (rate, settingsWith (1000.0f, 1.0f, 0.0f, quadPeak::bandPass), silence);
    // Only the last 100 ms are judged, so the oscillation has 400 ms to build up from silence.
    const std::vector<float> tail (ringing.end() - 4800, ringing.end());
    EXPECT_GT (rms (tail), 0.01);
    EXPECT_LT (peakFrom (tail), 1.0f) << "the output saturates";
    EXPECT_NEAR (crossingFrequency (tail, rate), 1000.0, 50.0);

    // Exact equality with the silent input: below full resonance nothing at all may be injected to
    // start the ringing.
    EXPECT_EQ (runLeft (rate, settingsWith (1000.0f, 0.9f, 0.0f, quadPeak::bandPass), silence), silence);
}

TEST (QuadPeakFilter, ModeChangeCrossfadesWithoutAClick)
{
    const double rate = 48000.0;
    const auto tone = sineWave ((size_t) rate / 2, 700.0, rate, 0.5f);
    auto state = preparedState (rate);
    std::vector<float> out;
    for (size_t i = 0; i < tone.size(); ++i)
    {
        const float mode = i < tone.size() / 2 ? quadPeak::lowPass : quadPeak::highPass;
        out.push_back (
            quadPeakFilterTick (state, tone[i], tone[i], settingsWith (1000.0f, 0.6f, 0.4f, mode)).left);
        // 384 samples are 8 ms at 48 kHz, one time constant of the fade, so the weight of the old
        // mode has dropped to about 0.368.
        if (i == tone.size() / 2 + 384)
        {
            EXPECT_NEAR (state.weights[quadPeak::lowPass], std::exp (-1.0), 0.01) << "about 8 ms";
        }
    }
    // The yardstick is the low-pass stretch before the switch, without its first 4800 samples,
    // where the onset would inflate the largest step.
    const std::vector<float> steady (out.begin() + 4800, out.begin() + (long) out.size() / 2);
    EXPECT_LT (largestStep (out, 4800), 1.5f * largestStep (steady));
}

TEST (QuadPeakFilter, NonFiniteInputCountsAsZero)
{
    auto state = preparedState (44100.0), reference = state;
    const auto s = settingsWith (900.0f, 0.95f, 0.5f, quadPeak::notch, 0.4f);
    for (int i = 0; i < 400; ++i)
    {
        // Samples 13, 110, 207 and 304 are bad. The reference gets 0 there, and the comparison
        // goes on afterwards, so a non-finite value that entered the filter memory would show in
        // later samples.
        const bool bad = i % 97 == 13;
        const auto out = quadPeakFilterTick (state, bad ? std::numeric_limits<float>::infinity() : 0.2f,
                                             bad ? std::numeric_limits<float>::quiet_NaN() : -0.2f, s);
        ASSERT_EQ (out, quadPeakFilterTick (reference, bad ? 0.0f : 0.2f, bad ? 0.0f : -0.2f, s));
    }
}

TEST (QuadPeakFilter, BlockEqualsTicks)
{
    // Different seeds keep the channels distinct, so swapped or shared channel state would be
    // noticed.
    const auto inL = seededNoise (1000, 1.0f, 5), inR = seededNoise (1000, 1.0f, 6);
    auto ticked = preparedState (48000.0), blocked = ticked;
    const auto first = settingsWith (1500.0f, 0.97f, 0.7f, quadPeak::bandPass, 0.5f);
    const auto second = settingsWith (400.0f, 0.5f, 0.1f, quadPeak::highPass, 0.1f);
    std::vector<float> expectL, expectR, outL (inL.size()), outR (inL.size());
    for (size_t i = 0; i < inL.size(); ++i)
    {
        const auto out = quadPeakFilterTick (ticked, inL[i], inR[i], i < 500 ? first : second);
        expectL.push_back (out.left);
        expectR.push_back (out.right);
    }
    // The settings change at sample 500, which is a block boundary, because a block takes one set
    // of settings for its whole length.
    for (size_t i = 0; i < inL.size(); i += 250)
        quadPeakFilterProcessBlock (blocked, i < 500 ? first : second, &inL[i], &inR[i], &outL[i], &outR[i],
                                    250);
    EXPECT_EQ (outL, expectL);
    EXPECT_EQ (outR, expectR);
}

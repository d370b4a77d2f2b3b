/*
 * Tests a waveshaper both as a bare curve and as a running stereo effect. waveshaperShapeParams
 * turns drive and fold into the shape that the transfer curve and its antiderivative take, while
 * waveshaperTick processes one frame in place on a state that waveshaperPrepare has set up for the
 * rate. Results are compared with closed formulas, with amplitudes measured at single frequencies,
 * or with a second state fed the same input. The state keeps history from tick to tick, so runs
 * that are compared start from freshly prepared states.
 */
#include "dsp/Waveshaper.h"

#include "SpectrumProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace nodewharf;

namespace
{
constexpr double pi = 3.14159265358979323846;

// Tone 1 leaves the lowpass out and mix 1 drops the dry signal, so calls ending in 1, 1 show just
// the antialiased curve and the DC blocker.
WaveshaperSettings shaper (float drive, float fold, float tone, float mix, bool asymmetric = false)
{
    return { drive, fold, tone, mix, asymmetric };
}

std::vector<float> sine (double hz, double rate, int n, float amplitude)
{
    std::vector<float> x ((size_t) n);
    for (int i = 0; i < n; ++i)
        x[(size_t) i] = amplitude * (float) std::sin (2.0 * pi * hz * i / rate);
    return x;
}

std::vector<float> render (WaveshaperState& state, const WaveshaperSettings& s, const std::vector<float>& in)
{
    std::vector<float> out (in.size());
    for (size_t i = 0; i < in.size(); ++i)
    {
        // Both channels get the same sample and the tick runs in mono, so the left output stands
        // for both. The caller's state is advanced, and a second render on it would continue from
        // there.
        float l = in[i], r = in[i];
        waveshaperTick (state, l, r, s, true);
        out[i] = l;
    }
    return out;
}
} // namespace

TEST (Waveshaper, NeutralSettingsAverageTheLastTwoInputs)
{
    WaveshaperState state;
    waveshaperPrepare (state, 48000.0);
    const auto s = shaper (0.0f, 0.0f, 1.0f, 1.0f);
    // The repeated 0.75 makes a step of zero, where a difference of antiderivatives divided by the
    // step would be 0 / 0; the result must still be the curve's value.
    const float inputs[] = { 0.5f, -0.25f, 0.75f, 0.75f, 0.1f };
    // With no history the first sample is f(x) = x; afterwards the mean, then the DC blocker.
    const double r = std::exp (-2.0 * pi * 5.0 / 48000.0);
    // The expected values follow y = x - previous x + r * previous y. The second input gives a
    // mean of (0.5 - 0.25) / 2 = 0.125, and with r about 0.99935 the output is 0.125 - 0.5 +
    // 0.49967 = 0.12467.
    double prevShaped = 0.0, dc = 0.0, prevInput = 0.0;
    for (size_t i = 0; i < std::size (inputs); ++i)
    {
        const double shaped = i == 0 ? inputs[i] : 0.5 * (prevInput + inputs[i]);
        dc = shaped - prevShaped + r * dc;
        prevShaped = shaped;
        prevInput = inputs[i];
        // The right input differs from the left on purpose: in mono it is ignored and receives the
        // left result.
        float l = inputs[i], right = 0.0f;
        waveshaperTick (state, l, right, s, true);
        EXPECT_NEAR (l, dc, 1e-6) << i;
        EXPECT_EQ (right, l);
    }
}

TEST (Waveshaper, TransferCurveAtItsCorners)
{
    struct Case
    {
        const char* what;
        float drive, fold, x;
        double expected;
    };
    // The gain at full drive, about 15.85 or 24 dB. An input of 0.05 reaches tanh (0.792), about
    // 0.66, and full fold multiplies by a further 4 quarter turns inside the sine.
    const double d1 = std::pow (10.0, 1.2);
    const Case cases[] = {
        { "neutral passes x", 0.0f, 0.0f, 0.3f, 0.3 },
        { "full drive: tanh normalised to peak 1", 1.0f, 0.0f, 1.0f, 1.0 },
        { "full drive at 0.05", 1.0f, 0.0f, 0.05f, std::tanh (0.05 * d1) / std::tanh (d1) },
        { "full fold follows sin(h x)", 0.0f, 1.0f, 0.2f, std::sin (4.0 * pi / 2.0 * 0.2) },
        { "full fold and drive", 1.0f, 1.0f, 0.01f, std::sin (4.0 * d1 * pi / 2.0 * 0.01) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto shape = waveshaperShapeParams (c.drive, c.fold);
        EXPECT_NEAR (waveshaperTransfer (c.x, shape, false), c.expected, 1e-5);
    }
}

// The antialiased output is the mean of the curve over each step: the antiderivative's slope must be the
// curve, and the two asymmetric halves must meet at 0.
TEST (Waveshaper, AntiderivativeMatchesTheCurve)
{
    for (const bool asymmetric : { false, true })
        for (const float drive : { 0.0f, 0.3f, 1.0f })
            for (const float fold : { 0.0f, 0.5f, 1.0f })
            {
                SCOPED_TRACE (testing::Message() << asymmetric << " " << drive << " " << fold);
                const auto shape = waveshaperShapeParams (drive, fold);
                // A constant cancels when two values of the antiderivative are subtracted, so the
                // symmetric form may start at shape.offset. The asymmetric form has a separate
                // piece on each side of 0, and both have to pass through the same value there, or
                // a step across 0 would pick up a false jump.
                EXPECT_NEAR (waveshaperAntiderivative (0.0f, shape, asymmetric),
                             asymmetric ? 0.0f : shape.offset, 1e-6f);
                // Odd multiples of 0.05: the central difference never straddles the kink at 0.
                for (int i = 0; i < 22; ++i)
                {
                    const float x = -1.05f + 0.1f * (float) i;
                    // A much smaller h would let float rounding dominate the difference. For a
                    // curve as steep as sin (99.6 x), from 4 * 15.85 * pi / 2, the error of the
                    // central difference is about (99.6 h)^2 / 6 = 0.007, within the 0.02 allowed.
                    const float h = 2e-3f;
                    const double slope = ((double) waveshaperAntiderivative (x + h, shape, asymmetric)
                                          - waveshaperAntiderivative (x - h, shape, asymmetric))
                                         / (2.0 * h);
                    EXPECT_NEAR (slope, waveshaperTransfer (x, shape, asymmetric), 0.02) << x;
                }
            }
}

TEST (Waveshaper, HarmonicsGrowWithDriveAndSilenceStaysSilent)
{
    const double rate = 48000.0;
    const auto in = sine (1000.0, rate, 9600, 0.8f);
    // Below any amplitude, so the first drive passes even if its third harmonic is practically
    // zero.
    double previousThird = -1.0;
    for (const float drive : { 0.0f, 0.3f, 0.6f, 1.0f })
    {
        SCOPED_TRACE (drive);
        WaveshaperState state;
        waveshaperPrepare (state, rate);
        const auto out = render (state, shaper (drive, 0.0f, 1.0f, 1.0f), in);
        const double third = test::amplitudeAt (out, 3000.0, rate);
        EXPECT_GT (third, previousThird);
        EXPECT_LT (test::amplitudeAt (out, 2000.0, rate), 1e-3); // symmetric: odd harmonics only
        previousThird = third;
    }
    WaveshaperState state;
    waveshaperPrepare (state, rate);
    // Drive, fold and the lowpass are all in use here, and exact zeros show that none of them adds
    // an offset.
    for (const float x : render (state, shaper (1.0f, 1.0f, 0.5f, 1.0f), std::vector<float> (4800, 0.0f)))
        ASSERT_EQ (x, 0.0f);
}

TEST (Waveshaper, AsymmetricAddsEvenHarmonics)
{
    const double rate = 48000.0;
    const auto in = sine (1000.0, rate, 9600, 0.8f);
    WaveshaperState state;
    waveshaperPrepare (state, rate);
    const auto out = render (state, shaper (0.5f, 0.0f, 1.0f, 1.0f, true), in);
    EXPECT_GT (test::amplitudeAt (out, 2000.0, rate), 0.02);
    const auto shape = waveshaperShapeParams (0.5f, 0.0f);
    // An odd curve would give equal values here and no second harmonic; the inequality shows that
    // the positive half rises higher than the negative one falls.
    EXPECT_GT (waveshaperTransfer (0.2f, shape, true), -waveshaperTransfer (-0.2f, shape, true));
}

// Direct evaluation of the hard curve folds its upper harmonics back below; the antialiased one far less.
TEST (Waveshaper, AntialiasingKeepsFoldedHarmonicsDown)
{
    const double rate = 44100.0;
    const double hz = 4410.0 * 1.7; // harmonics 3, 5, 7 ... beyond 22050 Hz fold onto inharmonic places
    const auto in = sine (hz, rate, 8820, 1.0f);
    WaveshaperState state;
    waveshaperPrepare (state, rate);
    const auto out = render (state, shaper (1.0f, 0.0f, 1.0f, 1.0f), in);
    const auto shape = waveshaperShapeParams (1.0f, 0.0f);
    std::vector<float> direct (in.size());
    // The reference uses the same curve point by point, with no history, so the two signals differ
    // by the averaging over each step and the DC blocker.
    for (size_t i = 0; i < in.size(); ++i)
        direct[i] = waveshaperTransfer (in[i], shape, false);
    // The fifth harmonic, 37485 Hz, folds to 44100 - 37485 = 6615 Hz.
    const double folded = test::amplitudeAt (out, 6615.0, rate);
    const double directFolded = test::amplitudeAt (direct, 6615.0, rate);
    EXPECT_LT (folded, 0.5 * directFolded);
}

TEST (Waveshaper, ConstantInputDecaysThroughTheDcBlocker)
{
    WaveshaperState state;
    waveshaperPrepare (state, 48000.0);
    const auto s = shaper (0.7f, 0.2f, 1.0f, 1.0f);
    const auto out = render (state, s, std::vector<float> (48000, 0.5f));
    // The first sample has no predecessor, so it is the curve's own value. After that the input
    // stands still and the DC blocker shrinks the output by exp (-2 pi 5 / 48000) per sample,
    // which over one second is exp (-31.4), far below the limit.
    EXPECT_NEAR (out[0], waveshaperTransfer (0.5f, waveshaperShapeParams (0.7f, 0.2f), false), 1e-6f);
    EXPECT_LT (std::abs (out.back()), 1e-6f);
}

TEST (Waveshaper, MixAndTone)
{
    struct Case
    {
        const char* what;
        float mix;
        // The weights at mix 0.5 are 1 and 1, not 0.5 and 0.5, so the sum can be louder than
        // either part.
        float dryWeight, wetWeight;
    };
    const Case cases[] = {
        { "mix 0 is the input", 0.0f, 1.0f, 0.0f },
        { "mix 0.5 is both at full level", 0.5f, 1.0f, 1.0f },
        { "mix 1 is the effect", 1.0f, 0.0f, 1.0f },
    };
    const auto in = sine (300.0, 48000.0, 2000, 0.6f);
    // A separate state renders the effect alone. The comparison works because mix must not feed
    // back into the effect's own history.
    WaveshaperState wetOnly;
    waveshaperPrepare (wetOnly, 48000.0);
    const auto wet = render (wetOnly, shaper (0.6f, 0.4f, 1.0f, 1.0f), in);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        WaveshaperState state;
        waveshaperPrepare (state, 48000.0);
        const auto out = render (state, shaper (0.6f, 0.4f, 1.0f, c.mix), in);
        for (size_t i = 0; i < in.size(); ++i)
            ASSERT_NEAR (out[i], c.dryWeight * in[i] + c.wetWeight * wet[i], 1e-5f) << i;
    }
    // Tone at 0.999 or above leaves the lowpass out; below, it darkens.
    WaveshaperState open, dark;
    waveshaperPrepare (open, 48000.0);
    waveshaperPrepare (dark, 48000.0);
    const auto bright = sine (8000.0, 48000.0, 4800, 0.5f);
    const auto a = render (open, shaper (0.0f, 0.0f, 0.999f, 1.0f), bright);
    const auto b = render (dark, shaper (0.0f, 0.0f, 0.0f, 1.0f), bright);
    // The mean of two neighbouring samples has gain cos (pi * 8000 / 48000) = 0.866, and 0.5 *
    // 0.866 = 0.433.
    EXPECT_GT (test::amplitudeAt (a, 8000.0, 48000.0), 0.4); // the two-sample mean alone: 0.433
    EXPECT_LT (test::amplitudeAt (b, 8000.0, 48000.0), 0.05);
}

TEST (Waveshaper, StereoBeginsFromTheMonoStateAndRatesAreGuarded)
{
    for (const double rate : { 44100.0, 96000.0, 0.0, std::numeric_limits<double>::quiet_NaN() })
    {
        SCOPED_TRACE (rate);
        WaveshaperState state;
        waveshaperPrepare (state, rate);
        // NaN > 0.0 is false, so both the zero and the NaN rate expect the fallback of 44100.
        EXPECT_EQ (state.sampleRate, rate > 0.0 ? rate : 44100.0);
        const auto s = shaper (0.5f, 0.3f, 0.7f, 0.8f);
        float l = 0.0f, r = 0.0f;
        for (int i = 0; i < 200; ++i)
        {
            l = r = 0.4f * std::sin (0.03f * (float) i);
            waveshaperTick (state, l, r, s, true);
        }
        // Patching R with the same signal continues exactly as the left channel.
        for (int i = 200; i < 400; ++i)
        {
            l = r = 0.4f * std::sin (0.03f * (float) i);
            // The first stereo tick has to hand the left channel's history to the right. If the
            // right began from empty history, its antialiasing, DC blocker and lowpass would give
            // different samples and the exact comparison would fail at once.
            waveshaperTick (state, l, r, s, false);
            ASSERT_EQ (l, r);
        }
        EXPECT_FALSE (state.monoMode);
    }
}

TEST (Waveshaper, BlockEqualsTicks)
{
    WaveshaperState a, b;
    waveshaperPrepare (a, 48000.0);
    waveshaperPrepare (b, 48000.0);
    // Every stage takes part: tone is below 0.999, so the lowpass runs, and mix 0.7 keeps some of
    // the dry signal.
    const auto s = shaper (0.8f, 0.5f, 0.4f, 0.7f, true);
    const auto inL = sine (220.0, 48000.0, 1000, 0.9f);
    const auto inR = sine (330.0, 48000.0, 1000, 0.5f);
    std::vector<float> outL (1000), outR (1000);
    // The outputs go to buffers of their own because the loop below feeds the same inputs to the
    // other state. Equality is exact, so the block form may not regroup the arithmetic in a way
    // that changes rounding.
    waveshaperProcessBlock (b, s, false, inL.data(), inR.data(), outL.data(), outR.data(), 1000);
    for (size_t i = 0; i < inL.size(); ++i)
    {
        float l = inL[i], r = inR[i];
        waveshaperTick (a, l, r, s, false);
        ASSERT_EQ (l, outL[i]);
        ASSERT_EQ (r, outR[i]);
    }
}

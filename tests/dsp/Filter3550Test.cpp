/*
 * Measures a four-pole filter with tones and noise and compares it in decibels with an analog
 * model computed from the same parameters. A state is prepared for a sample rate first and then
 * ticked once per sample with the parameter array and two cut-off inputs. Other checks read the
 * smoothed frequencies, damping and function weights straight from the state. The last two compare
 * sample for sample: the right channel after it has taken over the left channel's state, and block
 * processing against single ticks.
 */
#include "SpectrumMeasure.h"
#include "catalogue/entries/TestEquipmentIndexes.h"
#include "dsp/Filter3550.h"
#include "dsp/GaussianNoise.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <vector>

using namespace nodewharf;

namespace
{
namespace p = krohnHite3550Module;
using Parameters = std::array<float, p::paramCount>;

// The values serve as numbers in the parameter array, as indexes into the state's function weights
// and as positions in the model's response array, so their order matters in all three places.
enum Function
{
    lowPass,
    highPass,
    bandPass,
    bandReject
};

Parameters settings (float function, float highpass = 200.0f, float lowpass = 2000.0f, float response = 0.0f)
{
    Parameters v {};
    v[p::highpass] = highpass;
    v[p::lowpass] = lowpass;
    v[p::function] = function;
    v[p::response] = response;
    return v;
}

double gainDb (const Parameters& v, double hz, double fs)
{
    // A new state for each tone keeps an earlier measurement from ringing on into this one.
    Filter3550State state;
    filter3550Prepare (state, fs);
    return test::toneGainDb ([&] (float x) { return filter3550Tick (state, x, v.data(), 0.0f, 0.0f); }, hz,
                             fs, (size_t) (0.25 * fs), (size_t) (0.25 * fs));
}

/** The analog model the filter follows: each four-pole section the Butterworth pair (or the Low Q one), band
    pass the two in series, band reject their sum; in dB at `hz`. */
double analogDb (const Parameters& v, double hz)
{
    // Damping of the second pole pair. At the cut-off s = j, so each quadratic shrinks to its
    // damping term: 1 / (1.848 * 0.765) = 0.707, or -3 dB, and with Low Q 1 / (1.848 * 1.94) =
    // 0.279, or about -11 dB.
    const double second = v[p::response] > 0.5f ? 1.94 : 0.76536686473;
    auto lowPass4 = [second] (std::complex<double> s)
    { return 1.0 / ((s * s + 1.847759065 * s + 1.0) * (s * s + second * s + 1.0)); };
    const std::complex<double> j (0.0, 1.0);
    const auto lp = lowPass4 (j * hz / (double) v[p::lowpass]);
    const auto sh = j * hz / (double) v[p::highpass];
    // Multiplying the low pass by s^4 turns it into the high pass with the same poles.
    const auto hp = lowPass4 (sh) * sh * sh * sh * sh;
    const auto responses = std::array<std::complex<double>, 4> { lp, hp, lp * hp, lp + hp };
    // The function must be 0 to 3 here because it indexes the array; the out-of-range value 4 is
    // given only to the filter itself.
    return 20.0 * std::log10 (std::abs (responses[(size_t) v[p::function]]));
}
} // namespace

TEST (Filter3550, Responses)
{
    struct Case
    {
        const char* what;
        Parameters v;
        double hz, toleranceDb;
    };
    // The tones at 632 and 1400 Hz lie at or near the geometric mean of the two cut-offs, sqrt(200
    // * 2000) = 632 and sqrt(4000 * 500) = 1414, where both sections weigh about equally.
    const Case cases[] = {
        { "LP passes below", settings (lowPass), 200.0, 0.05 },
        { "LP -3 dB at cut-off", settings (lowPass), 2000.0, 0.1 },
        { "LP -48 dB two octaves up", settings (lowPass), 8000.0, 0.5 },
        { "HP passes above", settings (highPass), 2000.0, 0.05 },
        { "HP -3 dB at cut-off", settings (highPass), 200.0, 0.1 },
        { "HP -48 dB two octaves down", settings (highPass), 50.0, 0.5 },
        { "Low Q damps the cut-off", settings (lowPass, 200.0f, 2000.0f, 1.0f), 2000.0, 0.1 },
        { "BP passes between", settings (bandPass), 632.0, 0.1 },
        { "BP rejects below", settings (bandPass), 50.0, 0.5 },
        { "BP rejects above", settings (bandPass), 8000.0, 0.5 },
        { "BP with HP above LP", settings (bandPass, 4000.0f, 500.0f), 1400.0, 0.5 },
        { "BR notches between", settings (bandReject, 2000.0f, 200.0f), 632.0, 0.5 },
        { "BR passes below", settings (bandReject, 2000.0f, 200.0f), 50.0, 0.1 },
        { "BR passes above", settings (bandReject, 2000.0f, 200.0f), 8000.0, 0.1 },
        { "BR with HP below LP", settings (bandReject), 632.0, 0.1 },
    };
    for (const double fs : { 44100.0, 48000.0, 96000.0 })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (fs);
            SCOPED_TRACE (c.what);
            EXPECT_NEAR (gainDb (c.v, c.hz, fs), analogDb (c.v, c.hz), c.toleranceDb);
        }
    // Checks the model itself against known Butterworth figures, so that filter and model cannot
    // simply share a mistake. Two octaves up, the fourth-order gain is 1 / sqrt(1 + 4^8), or -48.2
    // dB.
    EXPECT_NEAR (analogDb (settings (lowPass), 2000.0), -3.01, 0.01);
    EXPECT_NEAR (analogDb (settings (lowPass), 8000.0), -48.2, 0.1);
    // A function value out of range weights every path 0: silence.
    EXPECT_LT (gainDb (settings (4.0f), 632.0, 48000.0), -200.0);
}

TEST (Filter3550, ResponsesOnNoise)
{
    // The response by FFT on rendered noise follows the model: with High Pass above Low Pass the band pass
    // passes almost nothing, and with High Pass below Low Pass the band reject passes nearly everything
    // (dipping where the sections' phases oppose near the cut-offs).
    constexpr double fs = 48000.0;
    GaussianNoise noise;
    std::vector<float> in (8 * 48000);
    for (auto& x : in)
        x = (float) (0.2 * noise.next());
    const auto inPower = test::averagedSpectrum (in, 4800, 14);

    struct Case
    {
        const char* what;
        Parameters v;
        double maxDb;
    };
    // The band reject sums two paths, so where both pass fully the gain approaches 2, or 6.02 dB;
    // hence its limit of 6.1.
    const Case cases[] = {
        { "BP with HP above LP", settings (bandPass, 4000.0f, 500.0f), -20.0 },
        { "BR with HP below LP", settings (bandReject, 200.0f, 2000.0f), 6.1 },
        { "BP", settings (bandPass), 0.1 },
        { "LP Low Q", settings (lowPass, 200.0f, 2000.0f, 1.0f), 0.1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Filter3550State state;
        filter3550Prepare (state, fs);
        std::vector<float> out (in.size());
        for (size_t i = 0; i < in.size(); ++i)
            out[i] = filter3550Tick (state, in[i], c.v.data(), 0.0f, 0.0f);
        const auto outPower = test::averagedSpectrum (out, 4800, 14);
        for (double hz = 200.0; hz <= 12000.0; hz *= 1.25)
        {
            SCOPED_TRACE (hz);
            // Subtracting the input's level in the same narrow band, about 3 % to either side,
            // removes the unevenness of the noise itself.
            const double db = test::bandLevelDb (outPower, fs, hz / 1.03, hz * 1.03)
                              - test::bandLevelDb (inPower, fs, hz / 1.03, hz * 1.03);
            const double model = analogDb (c.v, hz);
            // Where the model lies at -60 dB or lower, only the upper limit below is checked.
            if (model > -60.0)
            {
                EXPECT_NEAR (db, model, 1.0);
            }
            EXPECT_LE (db, c.maxDb);
        }
    }
}

TEST (Filter3550, CvMovesTheCutOffs)
{
    Filter3550State state;
    filter3550Prepare (state, 48000.0);
    const auto v = settings (bandPass, 200.0f, 2000.0f);
    // An input of 0.25 is one octave: +0.25 doubles 200 to 400 and -0.25 halves 2000 to 1000. The
    // values are exact after only ten ticks because the first tick after preparing takes its
    // targets over without a glide.
    for (int i = 0; i < 10; ++i)
        filter3550Tick (state, 0.0f, v.data(), 0.25f, -0.25f);
    EXPECT_DOUBLE_EQ (state.hpFrequency, 400.0);
    EXPECT_DOUBLE_EQ (state.lpFrequency, 1000.0);
    filter3550Tick (state, 0.0f, v.data(), 10.0f, -10.0f);
    EXPECT_LT (state.hpFrequency, 20000.0);
    // Limits are applied before smoothing: after the glide, 20 kHz and 2 Hz.
    for (int i = 0; i < 4800; ++i)
        filter3550Tick (state, 0.0f, v.data(), 10.0f, -10.0f);
    EXPECT_NEAR (state.hpFrequency, 20000.0, 1e-3);
    EXPECT_NEAR (state.lpFrequency, 2.0, 1e-5);
}

TEST (Filter3550, ResponseAndFunctionGlide)
{
    Filter3550State state;
    filter3550Prepare (state, 48000.0);
    auto v = settings (lowPass);
    filter3550Tick (state, 0.0f, v.data(), 0.0f, 0.0f);
    v[p::response] = 1.0f;
    v[p::function] = highPass;
    // 240 samples at 48 kHz are 5 ms, one time constant of these smoothers, so each has covered 1
    // - 1/e = 0.632 of its way. The damping has moved from 0.765 to about 1.508, and the two
    // weights cross over with a sum near 1.
    for (int i = 0; i < 240; ++i)
        filter3550Tick (state, 0.0f, v.data(), 0.0f, 0.0f);
    const double share = 1.0 - std::exp (-1.0);
    EXPECT_NEAR ((state.responseSmoother.current - 0.76536686473) / (1.94 - 0.76536686473), share, 0.01);
    EXPECT_NEAR (state.functionWeights[highPass].current, share, 0.01);
    EXPECT_NEAR (state.functionWeights[lowPass].current, 1.0 - share, 0.01);
}

TEST (Filter3550, RightChannelStartsAsACopyOfTheLeft)
{
    Filter3550Pair pair;
    filter3550PairPrepare (pair, 48000.0);
    const auto v = settings (bandPass);
    for (int i = 0; i < 1000; ++i)
        filter3550Tick (pair.left, std::sin (0.05f * (float) i), v.data(), 0.0f, 0.0f);
    EXPECT_FALSE (pair.stereo);
    pair.enableStereo();
    EXPECT_TRUE (pair.stereo);
    // Same input on both: the right filter goes on exactly where the left one is, without a click.
    for (int i = 1000; i < 1100; ++i)
    {
        const float x = std::sin (0.05f * (float) i);
        ASSERT_EQ (filter3550Tick (pair.left, x, v.data(), 0.0f, 0.0f),
                   filter3550Tick (pair.right, x, v.data(), 0.0f, 0.0f));
    }
    // Later calls leave the running right channel alone.
    filter3550Tick (pair.right, 1.0f, v.data(), 0.0f, 0.0f);
    const auto before = pair.right.sections;
    pair.enableStereo();
    EXPECT_EQ (pair.right.sections[0].s1, before[0].s1);
    // Shows that the extra tick really set the channels apart; if they were still equal, a second
    // copy from the left would pass the check above unnoticed.
    EXPECT_NE (pair.right.sections[0].s1, pair.left.sections[0].s1);
}

TEST (Filter3550, BlockEqualsTicks)
{
    Filter3550State a, b;
    filter3550Prepare (a, 96000.0);
    filter3550Prepare (b, 96000.0);
    const auto v = settings (bandReject, 300.0f, 3000.0f, 1.0f);
    constexpr int n = 256;
    std::vector<float> in (n), hp (n), lp (n), out (n);
    // Both inputs ramp, so a block that read them just once would differ from the single ticks.
    for (int i = 0; i < n; ++i)
    {
        in[(size_t) i] = std::sin (0.3f * (float) i);
        hp[(size_t) i] = 0.001f * (float) i;
        lp[(size_t) i] = -0.001f * (float) i;
    }
    filter3550ProcessBlock (b, in.data(), v.data(), hp.data(), lp.data(), out.data(), n);
    for (int i = 0; i < n; ++i)
        ASSERT_EQ (filter3550Tick (a, in[(size_t) i], v.data(), hp[(size_t) i], lp[(size_t) i]),
                   out[(size_t) i]);
}

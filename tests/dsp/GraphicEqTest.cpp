/*
 * Runs a stereo equaliser of up to ten bell bands through its free functions and checks gain,
 * glide and exactness. Small helpers build a flat or one-band setting, prepare a state for a rate
 * and only then apply the setting. The state carries filter memory and glides from tick to tick,
 * so tests that look at a change feed the same state again. Where no band is at work the output is
 * compared bit for bit, not within a tolerance.
 */
#include "dsp/GraphicEq.h"
#include "dsp/KernelTestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace nodewharf;
using namespace nodewharf::test;

namespace
{
GraphicEqSettings flatSettings()
{
    GraphicEqSettings s;
    s.qs.fill (1.4142135f);
    return s;
}

// Every other band stays flat, so applying a second result to the same state also flattens
// whatever band the first one raised.
GraphicEqSettings oneBand (int band, float gain, float q = 1.4142135f)
{
    auto s = flatSettings();
    s.gains[(size_t) band] = gain;
    s.qs[(size_t) band] = q;
    return s;
}

GraphicEqState eqWith (double rate, const GraphicEqSettings& settings)
{
    GraphicEqState state;
    graphicEqPrepare (state, rate);
    graphicEqSetSettings (state, settings);
    return state;
}

// Feeds the same sample to both channels. The state is taken by reference, so a second call goes
// on where the first one stopped.
std::vector<float> runLeft (GraphicEqState& state, const std::vector<float>& input)
{
    std::vector<float> out (input.size());
    for (size_t i = 0; i < input.size(); ++i)
        out[i] = graphicEqTick (state, input[i], input[i]).left;
    return out;
}
} // namespace

TEST (GraphicEq, BandsBelowHalfTheRateAreKept)
{
    struct Case
    {
        double rate;
        int bands;
    };
    // Half of 16 kHz leaves 8 bands, 32 kHz adds one and 44.1 kHz the last. A rate of 0 must not
    // be taken literally, as no band lies below half of it.
    const Case cases[] = { { 16000.0, 8 },  { 32000.0, 9 },  { 44100.0, 10 },
                           { 48000.0, 10 }, { 96000.0, 10 }, { 0.0, 10 } };
    for (const auto& c : cases)
    {
        GraphicEqState state;
        graphicEqPrepare (state, c.rate);
        EXPECT_EQ (state.bandCount, c.bands) << c.rate;
    }
}

TEST (GraphicEq, EachBandIsABellOfItsGainAtItsCentre)
{
    struct Case
    {
        int band;
        float gain, q;
    };
    const Case cases[] = { { 0, 12.0f, 1.414f }, { 3, -12.0f, 1.414f }, { 5, 6.0f, 4.0f },
                           { 7, -24.0f, 0.5f },  { 8, 9.0f, 1.414f },   { 9, 12.0f, 2.0f } };
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
        for (const auto& c : cases)
        {
            const double centre = GraphicEqState::centres[(size_t) c.band];
            SCOPED_TRACE (testing::Message() << centre << " Hz at " << c.gain << " dB, rate " << rate);
            // Each call starts from a fresh state, so one measurement leaves no ringing for the
            // next.
            const auto path = [&] (const std::vector<float>& x)
            {
                auto state = eqWith (rate, oneBand (c.band, c.gain, c.q));
                return runLeft (state, x);
            };
            EXPECT_NEAR (gainDbAt (path, centre, rate, 0.25f, 0.5, 0.4), c.gain, 0.1);
            // Two octaves off a narrow bell keeps little of the gain; below the lowest band nothing moves.
            if (c.band > 0 && c.band < 9 && c.q >= 1.4f)
            {
                // For the 12 dB cut of band 3 this allows less than 3 dB of change at a quarter of
                // its centre.
                EXPECT_LT (std::abs (gainDbAt (path, centre / 4.0, rate, 0.25f, 0.5, 0.4)),
                           std::abs (c.gain) * 0.25);
            }
        }
}

TEST (GraphicEq, FlatBandsCostNothingAndPassTheInputUnchanged)
{
    auto state = eqWith (48000.0, flatSettings());
    // The range from first to last is inclusive, so first above last means an empty one.
    EXPECT_GT (state.first, state.last) << "no band to process";
    const auto left = seededNoise (1000, 1.0f, 7);
    const auto right = seededNoise (1000, 1.0f, 8);
    for (size_t i = 0; i < left.size(); ++i)
        ASSERT_EQ (graphicEqTick (state, left[i], right[i]), (StereoFrame { left[i], right[i] })) << i;

    auto two = eqWith (48000.0, flatSettings());
    auto settings = flatSettings();
    settings.gains[2] = 3.0f;
    settings.gains[6] = -3.0f;
    // The range spans the outermost bands in use: gains on 2 and 6 give 2 to 6, with the flat
    // bands 3 to 5 inside it.
    graphicEqSetSettings (two, settings);
    EXPECT_EQ (two.first, 2);
    EXPECT_EQ (two.last, 6);
}

TEST (GraphicEq, GainChangesGlideAndABandFadedToZeroGoesQuiet)
{
    auto state = eqWith (48000.0, oneBand (5, 12.0f));
    runLeft (state, seededNoise (4800, 0.5f, 1));
    graphicEqSetSettings (state, oneBand (5, 0.0f));
    // Read before any tick, so this is still the value the glide starts from.
    const double before = state.bands[5].u.getCurrentValue();
    runLeft (state, std::vector<float> (480, 0.0f));
    EXPECT_NEAR (state.bands[5].u.getCurrentValue(), 0.5 * before, 1e-9) << "half way at 10 ms";
    const auto input = seededNoise (2000, 0.5f, 2);
    const auto out = runLeft (state, input);
    // The 480 samples of silence above and 480 more here make 960, the whole 20 ms glide. From
    // then on the band must leave the input untouched.
    for (size_t i = 480; i < input.size(); ++i)
        ASSERT_EQ (out[i], input[i]) << i;
    EXPECT_EQ (state.bands[5].states, (std::array<std::array<double, 2>, 2> {}));

    graphicEqSetSettings (state, oneBand (5, 0.0f, 6.0f));
    EXPECT_FALSE (state.bands[5].w.isSmoothing()) << "a flat band at rest takes a new Q at once";
    graphicEqSetSettings (state, oneBand (5, 6.0f, 6.0f));
    EXPECT_TRUE (state.bands[5].u.isSmoothing()) << "and glides into a gain";
}

TEST (GraphicEq, NonFiniteInputIsSilenceThenPlayResumes)
{
    auto state = eqWith (48000.0, oneBand (4, 12.0f));
    // One infinity stored in a recursive filter would stay there as NaN, and the sine below would
    // never come out.
    const auto silent = runLeft (state, std::vector<float> (64, std::numeric_limits<float>::infinity()));
    EXPECT_EQ (peakFrom (silent), 0.0f);
    const auto out = runLeft (state, sineWave (9600, 500.0, 48000.0, 0.1f));
    EXPECT_NEAR (peakFrom (out, 4800), 0.1f * std::pow (10.0f, 12.0f / 20.0f), 0.01f);
}

TEST (GraphicEq, BlockEqualsTicks)
{
    auto settings = flatSettings();
    // The gains repeat -4, 0 and 4 dB, so cut, flat and raised bands are mixed.
    for (int b = 0; b < 10; ++b)
        settings.gains[(size_t) b] = (float) (b % 3) * 4.0f - 4.0f;
    auto ticked = eqWith (44100.0, settings);
    auto blocked = ticked;
    const auto left = seededNoise (512, 1.0f, 3);
    const auto right = seededNoise (512, 1.0f, 4);
    std::vector<float> outL (512), outR (512);
    for (int pass = 0; pass < 3; ++pass)
    {
        // Band 3 fades out from -4 dB while band 8, at 4 dB, changes its Q. A 20 ms glide is 882
        // samples at 44.1 kHz, so it ends inside the third block of 512.
        if (pass == 1)
        {
            settings.gains[3] = 0.0f;
            settings.qs[8] = 6.0f;
            graphicEqSetSettings (ticked, settings);
            graphicEqSetSettings (blocked, settings);
        }
        graphicEqProcessBlock (blocked, left.data(), right.data(), outL.data(), outR.data(), 512);
        for (size_t n = 0; n < 512; ++n)
            ASSERT_EQ (graphicEqTick (ticked, left[n], right[n]), (StereoFrame { outL[n], outR[n] }))
                << pass << ", " << n;
    }
}

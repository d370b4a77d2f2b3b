/*
 * Measures the four-band equaliser from outside, by the gain it gives tones, and from inside, by
 * its active bands and effective values. The helpers build settings, initialise a state and then
 * run samples through it; the state keeps filter memory and fades between runs, so a test that
 * calls runLeft twice continues where it stopped. CV inputs count only where their mask bit is
 * set, and that bit has the same index as the value in the CV array. The last test holds the block
 * form to exactly the output of the single ticks.
 */
#include "dsp/KernelTestSignals.h"
#include "dsp/ParametricEq.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace nodewharf;
using namespace nodewharf::test;
using namespace nodewharf::parametricEqModule;

namespace
{
/** Every band flat at its catalogue default frequency, one band set. */
ParametricEqSettings oneBand (int band, float frequency, float gain, float q)
{
    ParametricEqSettings s;
    const float defaults[] = { 120.0f, 500.0f, 2200.0f, 10000.0f };
    // At 0 dB these bands are skipped, so only the band set below can colour the sound.
    for (int b = 0; b < bandCount; ++b)
        s[(size_t) b] = { defaults[b], 0.0f, 1.0f, false };
    s[(size_t) band] = { frequency, gain, q, false };
    return s;
}

ParametricEqState eqWith (double rate, const ParametricEqSettings& settings)
{
    // Init comes first because it gives the state its rate, on which the frequency limit of 0.475
    // fs depends.
    ParametricEqState state;
    parametricEqInit (state, rate);
    parametricEqSetParameters (state, settings);
    return state;
}

// Both channels get the same input and the CVs stay constant for the whole run. The state is taken
// by reference, so its changes remain visible to the caller.
std::vector<float> runLeft (ParametricEqState& state, const std::vector<float>& input,
                            const ParametricEqCvs& cvs = {}, uint32_t mask = 0)
{
    std::vector<float> out (input.size());
    for (size_t i = 0; i < input.size(); ++i)
        out[i] = parametricEqTick (state, input[i], input[i], cvs, mask).left;
    return out;
}

ParametricEqCvs cvAt (int band, int value, float v)
{
    ParametricEqCvs cvs {};
    // Values lie band after band, so band 1's Q is at valuesPerBand + bandQ. The other CVs stay 0.
    cvs[(size_t) (valuesPerBand * band + value)] = v;
    return cvs;
}
} // namespace

TEST (ParametricEq, EachBandIsABellOfItsGainAtItsFrequency)
{
    struct Case
    {
        int band;
        float frequency, gain, q;
    };
    const Case cases[] = { { 0, 60.0f, 12.0f, 1.0f },
                           { 1, 440.0f, -9.0f, 4.0f },
                           { 2, 3000.0f, 24.0f, 0.5f },
                           { 3, 12000.0f, -24.0f, 10.0f },
                           { 2, 1000.0f, 6.0f, 0.1f } };
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << "band " << c.band << " at " << c.frequency << " Hz, "
                                             << c.gain << " dB, Q " << c.q << ", rate " << rate);
            const auto path = [&] (const std::vector<float>& x)
            {
                // A new state for each measurement keeps the ringing of one tone out of the next.
                auto state = eqWith (rate, oneBand (c.band, c.frequency, c.gain, c.q));
                return runLeft (state, x);
            };
            EXPECT_NEAR (gainDbAt (path, c.frequency, rate, 0.25f, 0.5, 0.4), c.gain, 0.1);
            // Three octaves below its centre a bell must have dropped to under a fifth of its gain
            // in dB: the 12 dB bell at 60 Hz may show at most 2.4 dB at 7.5 Hz. Bells with Q below
            // 1 are too wide for this bound.
            if (c.q >= 1.0f)
            {
                EXPECT_LT (std::abs (gainDbAt (path, c.frequency / 8.0, rate, 0.25f, 0.5, 0.4)),
                           std::abs (c.gain) * 0.2);
            }
        }
}

TEST (ParametricEq, FlatBandsWithoutCvAreSkipped)
{
    auto state = eqWith (48000.0, oneBand (1, 500.0f, 0.0f, 1.0f));
    const auto input = seededNoise (1000, 1.0f, 3);
    const auto out = runLeft (state, input);
    EXPECT_EQ (state.activeBands, 0);
    for (size_t i = 0; i < input.size(); ++i)
        ASSERT_EQ (out[i], input[i]) << i;

    // The CV itself is 0 here, so the mask bit alone must make the band run.
    runLeft (state, { 0.0f }, {}, 1u << (valuesPerBand * 2 + bandQ));
    EXPECT_EQ (state.activeBands, 1) << "a patched CV input keeps its band running at 0 dB";
    EXPECT_TRUE (state.bands[2].active);
}

TEST (ParametricEq, CvInputsMoveTheEffectiveValuesWithinTheirLimits)
{
    struct Case
    {
        const char* what;
        double rate;
        int value;
        float setting, cv, shown;
    };
    // FREQ and Q scale by 2^cv and GAIN adds 12 dB per unit, with the limit applied last. At 32
    // kHz, 1000 * 2^5 = 32000 Hz is held to 0.475 * 32000 = 15200; a gain of 3 + 4 * 12 = 51 dB is
    // held to 24; a Q of 2 * 2^-8 is raised to 0.1.
    const Case cases[] = {
        { "FREQ +1 doubles the frequency", 48000.0, bandFrequency, 1000.0f, 1.0f, 2000.0f },
        { "FREQ stops at 20 kHz", 48000.0, bandFrequency, 1000.0f, 16.0f, 20000.0f },
        { "and at 0.475 fs", 32000.0, bandFrequency, 1000.0f, 5.0f, 15200.0f },
        { "and at 20 Hz", 48000.0, bandFrequency, 1000.0f, -30.0f, 20.0f },
        { "GAIN +1 adds 12 dB", 48000.0, bandGain, 3.0f, 1.0f, 15.0f },
        { "the gain stops at 24 dB", 48000.0, bandGain, 3.0f, 4.0f, 24.0f },
        { "Q +1 doubles Q", 48000.0, bandQ, 2.0f, 1.0f, 4.0f },
        { "Q stops at 10", 48000.0, bandQ, 2.0f, 3.0f, 10.0f },
        { "and at 0.1", 48000.0, bandQ, 2.0f, -8.0f, 0.1f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto settings = oneBand (1, 1000.0f, 6.0f, 1.0f);
        if (c.value == bandFrequency)
            settings[1].frequency = c.setting;
        else if (c.value == bandGain)
            settings[1].gain = c.setting;
        else
            settings[1].q = c.setting;
        auto state = eqWith (c.rate, settings);
        // One sample is enough, so a CV has to act in full on the tick that receives it.
        runLeft (state, { 0.0f }, cvAt (1, c.value, c.cv), 1u << (valuesPerBand + c.value));
        EXPECT_NEAR (parametricEqBandValue (state, valuesPerBand + c.value), c.shown, 1e-3f * c.shown);
    }
}

TEST (ParametricEq, BypassingABandFadesItOutInFiveMilliseconds)
{
    auto settings = oneBand (2, 2000.0f, 12.0f, 2.0f);
    auto state = eqWith (48000.0, settings);
    // A period is 24 samples, so 4800 samples end on a whole cycle and the tone can start again
    // below without a jump of its own.
    const auto tone = sineWave (4800, 2000.0, 48000.0, 0.1f);
    runLeft (state, tone);
    settings[2].bypassed = true;
    parametricEqSetParameters (state, settings);
    // 240 samples are 5 ms at 48 kHz. The band must be inactive right after them, which bounds the
    // length of the fade.
    const auto fading = runLeft (state, std::vector<float> (tone.begin(), tone.begin() + 240));
    // The bound is the steepest step of the boosted tone with a margin: amplitude 0.1, about 4 for
    // 12 dB, 0.27 for 2 * pi * 2000 / 48000 = 0.262 per sample, and 20 percent on top.
    EXPECT_LT (largestStep (fading), 0.1f * 4.0f * 0.27f * 1.2f) << "no click as it fades";
    EXPECT_FALSE (state.bands[2].active);
    EXPECT_EQ (state.activeBands, 0);
    // With no band left running the output equals the input bit for bit, not just closely.
    const auto after = runLeft (state, tone);
    for (size_t i = 0; i < tone.size(); ++i)
        ASSERT_EQ (after[i], tone[i]) << i;
}

TEST (ParametricEq, NonFiniteInputIsSilenceThenPlayResumes)
{
    auto state = eqWith (48000.0, oneBand (0, 100.0f, 12.0f, 1.0f));
    // NaN must not settle in the filter memory, or the tone played through the same state below
    // would never come back.
    const auto silent = runLeft (state, std::vector<float> (64, std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ (peakFrom (silent), 0.0f);
    ParametricEqCvs nan {};
    nan.fill (std::numeric_limits<float>::quiet_NaN());
    // All the CVs are patched and NaN, yet the peak must match the setting alone: 0.1 * 10^(12/20)
    // = 0.398. The first 4800 samples are left out while the filter settles.
    const auto out = runLeft (state, sineWave (9600, 100.0, 48000.0, 0.1f), nan, 0xfffu);
    EXPECT_NEAR (peakFrom (out, 4800), 0.1f * std::pow (10.0f, 12.0f / 20.0f), 0.01f);
}

TEST (ParametricEq, BlockEqualsTicks)
{
    // Band 2 is flat and is moved only by its gain CV; band 3 starts bypassed and is switched in
    // on the second pass.
    ParametricEqSettings settings { { { 80.0f, 6.0f, 0.7f, false },
                                      { 600.0f, -4.0f, 2.0f, false },
                                      { 2500.0f, 0.0f, 1.0f, false },
                                      { 9000.0f, 3.0f, 5.0f, true } } };
    auto ticked = eqWith (48000.0, settings);
    // The copy is taken before any sample runs, so both forms start from identical states.
    auto blocked = ticked;
    // Different noise on each side makes swapped or mixed channels show up.
    const auto left = seededNoise (256, 1.0f, 5);
    const auto right = seededNoise (256, 1.0f, 6);
    std::vector<float> freqCv (256), gainCv (256), outL (256), outR (256);
    for (size_t n = 0; n < 256; ++n)
    {
        // The ramp runs from -1 to just under +1, sweeping band 1 from half to almost twice its
        // frequency.
        freqCv[n] = (float) n / 128.0f - 1.0f;
        gainCv[n] = n < 128 ? 0.0f : 0.5f;
    }
    // Inputs without a buffer stay null, and their mask bits stay clear.
    std::array<const float*, parametricEqCvCount> cvs {};
    cvs[(size_t) (bandCv (1, bandFrequency) - firstBandCv)] = freqCv.data();
    cvs[(size_t) (bandCv (2, bandGain) - firstBandCv)] = gainCv.data();
    const uint32_t mask = (1u << (valuesPerBand + bandFrequency)) | (1u << (2 * valuesPerBand + bandGain));
    for (int pass = 0; pass < 3; ++pass)
    {
        if (pass == 1)
        {
            // The change falls between two blocks and goes to both states, so the fades it starts
            // must also match sample for sample.
            settings[3].bypassed = false;
            settings[0].gain = -6.0f;
            parametricEqSetParameters (ticked, settings);
            parametricEqSetParameters (blocked, settings);
        }
        parametricEqProcessBlock (blocked, left.data(), right.data(), cvs, mask, outL.data(), outR.data(),
                                  256);
        for (size_t n = 0; n < 256; ++n)
        {
            ParametricEqCvs values {};
            values[(size_t) (bandCv (1, bandFrequency) - firstBandCv)] = freqCv[n];
            values[(size_t) (bandCv (2, bandGain) - firstBandCv)] = gainCv[n];
            ASSERT_EQ (parametricEqTick (ticked, left[n], right[n], values, mask),
                       (StereoFrame { outL[n], outR[n] }))
                << pass << ", " << n;
        }
    }
}

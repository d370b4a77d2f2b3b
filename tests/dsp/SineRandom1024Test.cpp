/*
 * Drives a sine and noise source sample by sample and checks the pitch, level, spectrum and gain
 * reduction that come out. A test prepares a state with a sample rate and a seed, fills a
 * parameter array from a shared base, and renders into a vector to measure, or reads fields of the
 * state afterwards. The state runs on between calls, so a second render continues where the first
 * stopped. The last test holds the block form to the samples of the single tick.
 */
#include "SpectrumMeasure.h"
#include "catalogue/entries/TestEquipmentIndexes.h"
#include "dsp/SineRandom1024.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

using namespace nodewharf;

namespace
{
namespace p = bk1024Module;
using Parameters = std::array<float, p::paramCount>;

// The bandwidth is a choice, not a value in Hz: 0 gives the sine, 1 to 4 the bands of 10 to 300
// Hz, and 5 the wide noise. Parameters not set here stay 0, among them the increment and the
// attenuator, so a test changes just what it measures.
Parameters withBandwidth (float bandwidth)
{
    Parameters v {};
    v[p::frequency] = 440.0f;
    v[p::bandwidth] = bandwidth;
    v[p::level] = 0.5f;
    v[p::reference] = -12.0f;
    return v;
}

// Advances the caller's state by n ticks with the reset held low and 0 at the compressor input,
// and keeps the audio output alone; a test that needs the envelope ticks once more itself.
std::vector<float> render (SineRandom1024State& state, const Parameters& v, int n, float note = 60.0f,
                           float fm = 0.0f)
{
    std::vector<float> out ((size_t) n);
    for (auto& x : out)
        x = sineRandom1024Tick (state, note, fm, false, 0.0f, false, v.data()).out;
    return out;
}
} // namespace

TEST (SineRandom1024, CentreFrequency)
{
    struct Case
    {
        const char* what;
        double fs;
        float frequency, increment, note, fm;
        double expect;
    };
    // The increment is added before pitch and FM multiply: (440 + 10) * 2^((72 - 60) / 12) = 900.
    // An FM input of -0.25 halves the frequency. The limits act on the result: 20 - 50 = -30
    // becomes 2, and at 44100 Hz the lower of 20000 and 0.45 * 44100 = 19845 holds.
    const Case cases[] = {
        { "dial", 48000.0, 440.0f, 0.0f, 60.0f, 0.0f, 440.0 },
        { "increment added", 48000.0, 440.0f, 12.5f, 60.0f, 0.0f, 452.5 },
        { "pitch an octave up", 48000.0, 440.0f, 10.0f, 72.0f, 0.0f, 900.0 },
        { "FM an octave down", 48000.0, 440.0f, 0.0f, 60.0f, -0.25f, 220.0 },
        { "floor 2 Hz", 48000.0, 20.0f, -50.0f, 60.0f, 0.0f, 2.0 },
        { "ceiling 20 kHz", 96000.0, 20000.0f, 50.0f, 60.0f, 0.0f, 20000.0 },
        { "ceiling 0.45 fs", 44100.0, 20000.0f, 0.0f, 60.0f, 0.0f, 19845.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SineRandom1024State state;
        sineRandom1024Prepare (state, c.fs, 1u);
        auto v = withBandwidth (0.0f);
        v[p::frequency] = c.frequency;
        v[p::increment] = c.increment;
        render (state, v, 1000, c.note, c.fm);
        EXPECT_NEAR (state.frequency, c.expect, 1e-9 * c.expect);
    }
}

TEST (SineRandom1024, SineLevelAttenuatorAndEnvelope)
{
    for (const double fs : { 44100.0, 48000.0, 96000.0 })
        for (int step = 0; step < 3; ++step)
        {
            SCOPED_TRACE (fs);
            SCOPED_TRACE (step);
            SineRandom1024State state;
            sineRandom1024Prepare (state, fs, 1u);
            auto v = withBandwidth (0.0f);
            v[p::attenuator] = (float) step;
            const auto out = render (state, v, (int) fs);
            // One attenuator step is 10 dB, a factor of 10^(-1/2): the amplitudes are 0.5, 0.158
            // and 0.05.
            const double amplitude = 0.5 * std::pow (10.0, -step / 2.0);
            EXPECT_NEAR (test::componentAmplitude (out, 4800, 440.0, fs), amplitude, 1e-3 * amplitude);
            // ENV: the 300 ms RMS, settled after a second.
            const auto o = sineRandom1024Tick (state, 60.0f, 0.0f, false, 0.0f, false, v.data());
            EXPECT_NEAR (o.envelope, amplitude / std::sqrt (2.0), 0.03 * amplitude);
        }
}

TEST (SineRandom1024, RisingResetRestartsThePhase)
{
    SineRandom1024State state;
    sineRandom1024Prepare (state, 48000.0, 1u);
    const auto v = withBandwidth (0.0f);
    render (state, v, 100);
    EXPECT_EQ (sineRandom1024Tick (state, 60.0f, 0.0f, true, 0.0f, false, v.data()).out, 0.0f);
    // The reset is still high but no longer rising, so the phase must move on; a reset that acted
    // on the level would hold the output at 0.
    EXPECT_NE (sineRandom1024Tick (state, 60.0f, 0.0f, true, 0.0f, false, v.data()).out, 0.0f);
}

TEST (SineRandom1024, NoiseBandsLieAroundTheCentre)
{
    constexpr double fs = 48000.0;
    struct Case
    {
        const char* what;
        float choice;
        double bandwidth;
    };
    const Case cases[] = {
        { "10 Hz", 1.0f, 10.0 }, { "30 Hz", 2.0f, 30.0 }, { "100 Hz", 3.0f, 100.0 }, { "300 Hz", 4.0f, 300.0 }
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SineRandom1024State state;
        sineRandom1024Prepare (state, fs, 11u);
        auto v = withBandwidth (c.choice);
        v[p::frequency] = 4000.0f;
        v[p::level] = 1.0f;
        const auto out = render (state, v, 20 * 48000);
        const auto power = test::averagedSpectrum (out, 48000, 14);
        const double inside =
            test::bandLevelDb (power, fs, 4000.0 - c.bandwidth / 2, 4000.0 + c.bandwidth / 2);
        // The comparison band scales with the bandwidth: for 100 Hz it runs from 4400 to 4800 Hz,
        // well outside the 3950 to 4050 Hz of the noise.
        EXPECT_GT (inside - test::bandLevelDb (power, fs, 4000.0 + 4 * c.bandwidth, 4000.0 + 8 * c.bandwidth),
                   40.0);
        EXPECT_GT (inside - test::bandLevelDb (power, fs, 1000.0, 2000.0), 60.0);
        // Unit-variance I and Q mixed up at 0.35 each: an RMS of 0.35.
        if (c.bandwidth >= 100.0)
        {
            // Narrow noise swells and fades slowly, so its RMS over the same 19 seconds scatters
            // more; the 10 percent tolerance is therefore asked of the 100 and 300 Hz bands alone.
            EXPECT_NEAR (test::rmsOf (out, 48000, out.size()), 0.35, 0.035);
        }
    }
}

TEST (SineRandom1024, WideNoiseNeverCompresses)
{
    SineRandom1024State state;
    sineRandom1024Prepare (state, 48000.0, 3u);
    auto v = withBandwidth (5.0f);
    v[p::speed] = 6.0f;
    v[p::reference] = -48.0f;
    v[p::level] = 1.0f;
    render (state, v, 48000);
    // Exactly 0 means that the compressor is out of the path, not merely that it does little at
    // these settings.
    EXPECT_EQ (state.gainReductionDb, 0.0);
    // The same settings on the sine do compress.
    v[p::bandwidth] = 0.0f;
    // The same state goes on, so this also shows that compression sets in after a switch from
    // noise to sine, within 4800 samples or 100 ms.
    render (state, v, 4800);
    EXPECT_GT (state.gainReductionDb, 10.0);
}

TEST (SineRandom1024, WideNoiseLowPassedOnlyAtHighRates)
{
    struct Case
    {
        double fs;
        bool lowPassed;
    };
    for (const auto& c : { Case { 96000.0, true }, Case { 32000.0, false } })
    {
        SCOPED_TRACE (c.fs);
        SineRandom1024State state;
        sineRandom1024Prepare (state, c.fs, 3u);
        EXPECT_EQ (state.highRate, c.lowPassed);
        auto v = withBandwidth (5.0f);
        v[p::level] = 1.0f;
        const auto out = render (state, v, (int) (4 * c.fs));
        const auto power = test::averagedSpectrum (out, 4800, 12);
        const double mid = test::bandLevelDb (power, c.fs, 1000.0, 4000.0);
        // The upper band follows the sample rate: 43200 to 46080 Hz at 96 kHz, 14400 to 15360 Hz
        // at 32 kHz.
        const double top = test::bandLevelDb (power, c.fs, 0.45 * c.fs, 0.48 * c.fs);
        if (c.lowPassed)
        {
            EXPECT_LT (top - mid, -30.0);
        }
        else
        {
            EXPECT_GT (top - mid, -3.0);
        }
    }
}

TEST (SineRandom1024, DistinctSeedsDistinctNoise)
{
    auto firstSamples = [] (uint32_t seed)
    {
        SineRandom1024State state;
        sineRandom1024Prepare (state, 48000.0, seed);
        return render (state, withBandwidth (5.0f), 64);
    };
    EXPECT_NE (firstSamples (1024u), firstSamples (1024u + 7919u));
    // Seeds 0 and 1 start the same sequence, so a caller that numbers its instances from 0 would
    // get the same noise twice.
    EXPECT_EQ (firstSamples (0u), firstSamples (1u));
}

TEST (SineRandom1024, BlockEqualsTicks)
{
    SineRandom1024State a, b;
    sineRandom1024Prepare (a, 48000.0, 5u);
    // Both states need the same rate and seed, or their noise would differ from the first sample.
    sineRandom1024Prepare (b, 48000.0, 5u);
    auto v = withBandwidth (3.0f);
    v[p::speed] = 2.0f;
    constexpr int n = 512;
    std::vector<float> note (n), fm (n), compr (n), out (n), env (n);
    // A plain array, since std::vector<bool> packs its bits and can't hand out a pointer to bool.
    bool reset[n];
    for (int i = 0; i < n; ++i)
    {
        note[(size_t) i] = 60.0f + (float) (i / 64);
        fm[(size_t) i] = 0.001f * (float) i;
        compr[(size_t) i] = 0.2f;
        // High for 5 samples at 0, 200 and 400: the block form must find the rising edge and then
        // ignore the held level, as the tick does.
        reset[i] = i % 200 < 5;
    }
    sineRandom1024ProcessBlock (b, note.data(), fm.data(), reset, compr.data(), true, v.data(), out.data(),
                                env.data(), n);
    for (int i = 0; i < n; ++i)
    {
        const auto o = sineRandom1024Tick (a, note[(size_t) i], fm[(size_t) i], reset[i], compr[(size_t) i],
                                           true, v.data());
        // Equality is exact, and ASSERT stops at the first difference because a state that has
        // diverged would make the later samples differ as well.
        ASSERT_EQ (o.out, out[(size_t) i]);
        ASSERT_EQ (o.envelope, env[(size_t) i]);
    }
}

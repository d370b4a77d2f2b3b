/*
 * Tests the noise generator by rendering it sample by sample and measuring the result. A state is
 * prepared with a sample rate and a seed, then `render` ticks it and collects the three outputs.
 * Noise levels and slopes are checked within tolerances, while muting, pass-through, seeding and
 * block processing are checked for exact equality. The state keeps its memory between renders, so
 * a test either prepares it again for a fresh start or builds on what the last render left.
 */
#include "SpectrumMeasure.h"
#include "catalogue/entries/TestEquipmentIndexes.h"
#include "dsp/NoiseGenerator1405.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

using namespace nodewharf;

namespace
{
namespace p = bk1405Module;
using Parameters = std::array<float, p::paramCount>;

// Everything not set here is zero, so the generator is not stopped and the servo speed is 0, which
// means no gain reduction. Tests that need either one set it afterwards.
Parameters withMode (float mode)
{
    Parameters v {};
    v[p::mode] = mode;
    v[p::reference] = -12.0f;
    v[p::level] = 0.7f;
    return v;
}

struct Rendered
{
    std::vector<float> out, generator, gainReduction;
};

/** `n` samples with EXT fed by `external` (sample index to value). */
template <typename External>
Rendered render (NoiseGenerator1405State& state, const Parameters& v, int n, External&& external,
                 bool stopGate = false)
{
    Rendered r;
    for (int i = 0; i < n; ++i)
    {
        // The fixed 0.0f and false stand for a COMPR input with nothing patched, so the servo
        // listens to the module's own OUT.
        const auto o = noiseGenerator1405Tick (state, external (i), 0.0f, false, stopGate, v.data());
        r.out.push_back (o.out);
        r.generator.push_back (o.generator);
        r.gainReduction.push_back (o.gainReduction);
    }
    return r;
}

Rendered render (NoiseGenerator1405State& state, const Parameters& v, int n)
{
    return render (state, v, n, [] (int) { return 0.0f; });
}

/** Slope in dB per octave of a noise spectrum between 200 and 6400 Hz (five octaves). */
double slopePerOctave (const std::vector<float>& x, double fs)
{
    // Both edges of the upper band are 32 times those of the lower one (5600 / 175 and 7200 /
    // 225), which is exactly five octaves. Pink noise thus drops about 15 dB between them, and
    // dividing by 5 gives -3.01.
    const auto power = test::averagedSpectrum (x, 4800, 13);
    return (test::bandLevelDb (power, fs, 5600.0, 7200.0) - test::bandLevelDb (power, fs, 175.0, 225.0))
           / 5.0;
}
} // namespace

TEST (NoiseGenerator1405, ModeLevelsAndSlopes)
{
    constexpr double fs = 48000.0;
    struct Case
    {
        const char* what;
        float mode;
        double rms, slopeDb;
    };
    // White noise is 0.18 per sample; the pink modes are unity at 656 Hz.
    const Case cases[] = {
        { "White wide", 0.0f, 0.18, 0.0 },
        { "White 20k", 1.0f, 0.18 * std::sqrt (20000.0 / 24000.0), 0.0 },
        { "Pink", 2.0f, 0.0, -3.01 },
        { "Pink -10 dB", 3.0f, 0.0, -3.01 },
    };
    double pinkRms = 0.0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        NoiseGenerator1405State state;
        noiseGenerator1405Prepare (state, fs, 7u);
        const auto r = render (state, withMode (c.mode), 4 * 48000);
        const double rms = test::rmsOf (r.generator, 4800, r.generator.size());
        if (c.rms > 0.0)
        {
            EXPECT_NEAR (rms, c.rms, 0.05 * c.rms);
        }
        // The pink case has to come before the -10 dB case in the table, as that one divides by
        // this level.
        if (c.mode == 2.0f)
            pinkRms = rms;
        if (c.mode == 3.0f)
        {
            EXPECT_NEAR (20.0 * std::log10 (rms / pinkRms), -10.0, 0.3);
        }
        EXPECT_NEAR (slopePerOctave (r.generator, fs), c.slopeDb, 0.4);
        // With no gain reduction, OUT is GEN times the level of 0.7.
        EXPECT_NEAR (test::rmsOf (r.out, 4800, r.out.size()), 0.7 * rms, 0.01 * rms);
    }
}

TEST (NoiseGenerator1405, ExternalModesPassEvenWhenStopped)
{
    constexpr double fs = 48000.0;
    GaussianNoise source;
    std::vector<float> ext (2 * 48000);
    for (auto& x : ext)
        x = (float) (0.1 * source.next());
    auto external = [&ext] (int i) { return ext[(size_t) i]; };

    for (const bool gate : { false, true })
    {
        SCOPED_TRACE (gate ? "STOP gate high" : "Generator Stop");
        NoiseGenerator1405State state;
        noiseGenerator1405Prepare (state, fs, 7u);
        auto v = withMode (5.0f);
        // Exactly one of the two ways to stop is active in each pass: the parameter when `gate` is
        // false, the gate input when it is true.
        v[p::stop] = gate ? 0.0f : 1.0f;
        const auto plain = render (state, v, (int) ext.size(), external, gate);
        // "Compr. only": GEN is EXT itself once the mode weights have settled.
        for (size_t i = 4800; i < ext.size(); i += 97)
            ASSERT_EQ (plain.generator[i], ext[i]) << i;

        // Preparing again removes what the first render left in the state, so the pink slope is
        // measured from a fresh start.
        noiseGenerator1405Prepare (state, fs, 7u);
        v[p::mode] = 4.0f;
        const auto pinked = render (state, v, (int) ext.size(), external, gate);
        EXPECT_NEAR (slopePerOctave (pinked.generator, fs), -3.01, 0.5);
    }
    // The boundary lies between 3.9 and 4.0: a mode value just short of 4 does not yet count as
    // external.
    EXPECT_TRUE (noiseGenerator1405PassesExternal (4.0f));
    EXPECT_FALSE (noiseGenerator1405PassesExternal (3.9f));
}

TEST (NoiseGenerator1405, StopMutesTheInternalNoise)
{
    for (const bool gate : { false, true })
    {
        NoiseGenerator1405State state;
        noiseGenerator1405Prepare (state, 48000.0, 7u);
        auto v = withMode (2.0f);
        v[p::stop] = gate ? 0.0f : 1.0f;
        const auto r = render (
            state, v, 48000, [] (int) { return 0.0f; }, gate);
        // The first half second is left out so that the mute can settle. After that the level must
        // be exactly zero, not merely low.
        EXPECT_EQ (test::rmsOf (r.generator, 24000, 48000), 0.0) << gate;
    }
}

TEST (NoiseGenerator1405, ServoSpeedsAndSidechain)
{
    constexpr double fs = 48000.0;
    NoiseGenerator1405State state;
    noiseGenerator1405Prepare (state, fs, 7u);
    // A loud EXT at 0 dBFS, its own OUT as sidechain, -12 dB at 3 dB/s: at most 3 dB in a second.
    auto v = withMode (5.0f);
    v[p::level] = 1.0f;
    v[p::speed] = 1.0f;
    // The signal is 12 dB above the reference, which would take about 4 seconds at 3 dB/s. After
    // one second the servo is still moving, so the result shows its speed and not its target.
    const auto loud = render (state, v, 48000, [] (int i) { return i % 2 == 0 ? 1.0f : -1.0f; });
    EXPECT_LE (state.gainReductionDb, 3.0);
    EXPECT_GT (state.gainReductionDb, 2.9);
    // The output scales 80 dB to 1, so 3 dB reads as 0.0375.
    EXPECT_FLOAT_EQ (loud.gainReduction.back(), (float) (state.gainReductionDb / 80.0));

    v[p::speed] = 0.0f;
    // One sample is enough: speed 0 drops the reduction from nearly 3 dB to zero at once instead
    // of gliding back.
    const auto off = render (state, v, 1, [] (int) { return 1.0f; });
    EXPECT_EQ (state.gainReductionDb, 0.0);
    EXPECT_EQ (off.gainReduction[0], 0.0f);

    // A patched COMPR input is the sidechain instead: silent there, so the servo has nothing to reduce.
    v[p::speed] = 6.0f;
    // EXT stays at full level, so a servo still listening to OUT would build up reduction within
    // these 4800 samples. The check relies on the step before having brought the reduction to
    // zero.
    for (int i = 0; i < 4800; ++i)
        noiseGenerator1405Tick (state, 1.0f, 0.0f, true, false, v.data());
    EXPECT_EQ (state.gainReductionDb, 0.0);
}

TEST (NoiseGenerator1405, SeedsAndRates)
{
    auto firstSamples = [] (double fs, uint32_t seed)
    {
        NoiseGenerator1405State state;
        noiseGenerator1405Prepare (state, fs, seed);
        return render (state, withMode (0.0f), 64).generator;
    };
    // Seed 0 gives the same noise as seed 1, so the two cannot be used to tell two generators
    // apart.
    EXPECT_EQ (firstSamples (48000.0, 0u), firstSamples (48000.0, 1u));
    EXPECT_NE (firstSamples (48000.0, 1405u), firstSamples (48000.0, 1405u + 7919u));
    EXPECT_EQ (firstSamples (48000.0, 3u), firstSamples (48000.0, 3u));

    for (const double fs : { 44100.0, 48000.0, 96000.0, 0.0 })
    {
        SCOPED_TRACE (fs);
        NoiseGenerator1405State state;
        noiseGenerator1405Prepare (state, fs, 7u);
        // A sample rate of 0 falls back to 44100 Hz, and the noise must then have the same slope
        // as at a real rate.
        const double rate = fs > 0.0 ? fs : 44100.0;
        EXPECT_EQ (state.sampleRate, rate);
        const auto r = render (state, withMode (2.0f), (int) (4 * rate));
        EXPECT_NEAR (slopePerOctave (r.generator, rate), -3.01, 0.4);
    }
}

TEST (NoiseGenerator1405, BlockEqualsTicks)
{
    // `a` is ticked and `b` processed as a block. The same rate and seed make them start equal, so
    // their outputs can be compared exactly.
    NoiseGenerator1405State a, b;
    noiseGenerator1405Prepare (a, 48000.0, 9u);
    noiseGenerator1405Prepare (b, 48000.0, 9u);
    auto v = withMode (4.0f);
    v[p::speed] = 3.0f;
    constexpr int n = 512;
    std::vector<float> ext (n), compr (n), out (n), gen (n), gr (n);
    // A plain array, because `std::vector<bool>` packs its elements and has no pointer to `bool`
    // to hand over.
    bool stop[n];
    for (int i = 0; i < n; ++i)
    {
        ext[(size_t) i] = std::sin (0.01f * (float) i);
        compr[(size_t) i] = 0.5f;
        // The stop gate goes high at sample 301, inside the block, so the block has to read it for
        // each sample and not just once.
        stop[i] = i > 300;
    }
    noiseGenerator1405ProcessBlock (b, ext.data(), compr.data(), false, stop, v.data(), out.data(),
                                    gen.data(), gr.data(), n);
    for (int i = 0; i < n; ++i)
    {
        const auto o =
            noiseGenerator1405Tick (a, ext[(size_t) i], compr[(size_t) i], false, stop[i], v.data());
        ASSERT_EQ (o.out, out[(size_t) i]);
        ASSERT_EQ (o.generator, gen[(size_t) i]);
        ASSERT_EQ (o.gainReduction, gr[(size_t) i]);
    }
}

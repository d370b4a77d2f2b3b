/*
 * Measures a tunable filter that can pass or reject its tuned frequency, together with its gains,
 * its meter and the input that shifts the tuning. Gain tests send a tone through a freshly
 * prepared state and compare levels in decibels; tuning tests read the frequency the state holds
 * after ticking. Parameters travel as one float array indexed by the module's constants, and a
 * state is prepared with a sample rate before its first tick.
 */
#include "SpectrumMeasure.h"
#include "catalogue/entries/TestEquipmentIndexes.h"
#include "dsp/Analyzer2107.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

using namespace nodewharf;

namespace
{
namespace p = bk2107Module;
using Parameters = std::array<float, p::paramCount>;

Parameters tunedTo (float hz, float selectivity = 2.0f, float function = 0.0f)
{
    // Entries not set here stay 0, which leaves the input and output gains at 0 dB.
    Parameters v {};
    v[p::frequency] = hz;
    v[p::selectivity] = selectivity;
    v[p::function] = function;
    return v;
}

double gainDb (const Parameters& v, double hz, double fs, float freq = 0.0f)
{
    Analyzer2107State state;
    analyzer2107Prepare (state, fs);
    return test::toneGainDb ([&] (float x) { return analyzer2107Tick (state, x, v.data(), freq); }, hz, fs,
                             (size_t) (0.2 * fs), (size_t) (0.2 * fs));
}
} // namespace

TEST (Analyzer2107, SelectivityOneOctaveOff)
{
    const double named[] = { 20.0, 25.0, 30.0, 35.0, 40.0, 45.0 };
    for (const double fs : { 44100.0, 48000.0, 96000.0 })
        for (int choice = 0; choice < 6; ++choice)
        {
            SCOPED_TRACE (fs);
            SCOPED_TRACE (choice);
            const auto v = tunedTo (1000.0f, (float) choice);
            const double centre = gainDb (v, 1000.0, fs);
            EXPECT_NEAR (centre, 0.0, 0.1);
            // Choice n stands for 20 + 5n dB, so choice 2 expects -30 dB at 500 and 2000 Hz.
            // Subtracting the centre gain leaves the slope alone.
            EXPECT_NEAR (gainDb (v, 2000.0, fs) - centre, -named[choice], 0.5);
            EXPECT_NEAR (gainDb (v, 500.0, fs) - centre, -named[choice], 0.5);
        }
}

TEST (Analyzer2107, RejectionNotchesTheTunedFrequency)
{
    constexpr double fs = 48000.0;
    const auto v = tunedTo (1000.0f, 2.0f, 1.0f);
    EXPECT_LT (gainDb (v, 1000.0, fs), -50.0);
    for (const double far : { 50.0, 20000.0 / 1.5 })
        EXPECT_NEAR (gainDb (v, far, fs), 0.0, 0.2) << far;
    // A function value out of range weights both paths 0: silence.
    EXPECT_LT (gainDb (tunedTo (1000.0f, 2.0f, 2.0f), 1000.0, fs), -200.0);
}

TEST (Analyzer2107, FreqInputMovesTheTuning)
{
    struct Case
    {
        const char* what;
        float tuning, freq;
        double expect;
    };
    // One unit of CV is four octaves, a factor of 16. From 20 Hz, -1 would give 1.25 Hz and +4
    // about 1.3 MHz, so those two cases reach the limits.
    const Case cases[] = {
        { "no CV", 1000.0f, 0.0f, 1000.0 },
        { "+0.25 an octave up", 1000.0f, 0.25f, 2000.0 },
        { "+1 four octaves up", 100.0f, 1.0f, 1600.0 },
        { "-1 four octaves down", 1000.0f, -1.0f, 62.5 },
        { "+4 sixteen octaves, held at 20 kHz", 20.0f, 4.0f, 20000.0 },
        { "-1 from 20 Hz held at the 2 Hz floor", 20.0f, -1.0f, 2.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Analyzer2107State state;
        analyzer2107Prepare (state, 48000.0);
        const auto v = tunedTo (c.tuning);
        for (int i = 0; i < 100; ++i)
            analyzer2107Tick (state, 0.0f, v.data(), c.freq);
        EXPECT_NEAR (state.frequency, c.expect, 1e-9 * c.expect);
    }
    // The CV clamps at +-16 octaves: +4 and +5 tune alike.
    Analyzer2107State a, b;
    analyzer2107Prepare (a, 48000.0);
    analyzer2107Prepare (b, 48000.0);
    // Sixteen octaves are a factor of 65536, so this tiny tuning becomes 4 Hz, within the 2 Hz to
    // 20 kHz limits that would otherwise hide the clamp; an unclamped 5 would give 64 Hz.
    const auto v = tunedTo (1.0f / 16384.0f);
    analyzer2107Tick (a, 0.0f, v.data(), 4.0f);
    analyzer2107Tick (b, 0.0f, v.data(), 5.0f);
    EXPECT_EQ (a.frequency, b.frequency);
    EXPECT_DOUBLE_EQ (a.frequency, 4.0);
}

TEST (Analyzer2107, GainsAndMeter)
{
    constexpr double fs = 48000.0;
    auto v = tunedTo (1000.0f);
    v[p::inputGain] = 12.0f;
    v[p::outputGain] = -6.0f;
    EXPECT_NEAR (gainDb (v, 1000.0, fs), 6.0, 0.1);

    Analyzer2107State state;
    analyzer2107Prepare (state, fs);
    v = tunedTo (1000.0f);
    // 20 dB turns the peak of 0.1 into 1, and a sine of peak 1 has an RMS of about 0.707.
    v[p::meterGain] = 20.0f;
    for (int i = 0; i < 48000; ++i)
        analyzer2107Tick (state, (float) (0.1 * std::sin (2.0 * test::measurePi * 1000.0 * i / fs)), v.data(),
                          0.0f);
    EXPECT_NEAR (analyzer2107MeterLevel (state), 1.0 / std::sqrt (2.0), 0.01);
}

TEST (Analyzer2107, InvalidRatesAreGuarded)
{
    // NaN compares false with any number, so a guard that tested just for rates at or below 0
    // would let it through.
    for (const double fs : { 0.0, -1.0, std::nan ("") })
    {
        Analyzer2107State state;
        analyzer2107Prepare (state, fs);
        EXPECT_EQ (state.sampleRate, 44100.0);
        const auto v = tunedTo (1000.0f);
        EXPECT_TRUE (std::isfinite (analyzer2107Tick (state, 0.5f, v.data(), 0.0f)));
    }
}

TEST (Analyzer2107, BlockEqualsTicks)
{
    Analyzer2107State a, b;
    analyzer2107Prepare (a, 48000.0);
    analyzer2107Prepare (b, 48000.0);
    const auto v = tunedTo (700.0f, 4.0f);
    constexpr int n = 256;
    std::vector<float> in (n), freq (n), out (n);
    for (int i = 0; i < n; ++i)
    {
        in[(size_t) i] = std::sin (0.1f * (float) i);
        // The CV is read per sample and climbs to 0.51, about two octaves, so the tuning moves
        // from 700 Hz to some 2.9 kHz within the block.
        freq[(size_t) i] = 0.002f * (float) i;
    }
    analyzer2107ProcessBlock (b, in.data(), v.data(), freq.data(), out.data(), n);
    for (int i = 0; i < n; ++i)
        ASSERT_EQ (analyzer2107Tick (a, in[(size_t) i], v.data(), freq[(size_t) i]), out[(size_t) i]) << i;
}

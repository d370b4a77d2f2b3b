/*
 * Runs the generator sample by sample and compares its frequency, level, phase and spectrum with
 * values worked out by hand. A test prepares a state for a sample rate, starts from shared
 * defaults, changes the parameters it is about and renders. The state lives on between renders, so
 * a parameter can be switched in the middle of a signal. The last test feeds two states the same
 * input and requires blocks and single ticks to give identical samples.
 */
#include "SpectrumMeasure.h"
#include "catalogue/entries/TestEquipmentIndexes.h"
#include "dsp/TrioGenerator.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

using namespace nodewharf;

namespace
{
namespace p = trioAg203Module;
using Parameters = std::array<float, p::paramCount>;

// Parameters not set here stay at 0, which means range 0, the sine wave and the attenuator's 0 dB
// step.
Parameters defaults()
{
    Parameters v {};
    v[p::dial] = 261.6255798f;
    v[p::amplitude] = 0.5f;
    return v;
}

// Continues from wherever the state stands and keeps the gate low, so the phase is not restarted.
// Note 60 with no FM leaves the dial frequency as it is.
std::vector<float> render (TrioGeneratorState& state, const Parameters& v, int n, float note = 60.0f,
                           float fm = 0.0f)
{
    std::vector<float> out ((size_t) n);
    for (auto& x : out)
        x = trioGeneratorTick (state, v.data(), note, fm, false);
    return out;
}
} // namespace

TEST (TrioGenerator, FrequencyFromDialRangeAndPitch)
{
    struct Case
    {
        const char* what;
        double fs;
        float dial, range, note, fm;
        double expect;
    };
    // Pitch multiplies the dial: range 7 is held at 3, so 100 Hz becomes 100 * 8 = 800 Hz, and
    // 0.25 of FM counts as a full octave. The upper limit is the lower of 20 kHz and 0.45 of the
    // rate, which at 44.1 kHz is 19845 Hz.
    const Case cases[] = {
        { "C4 unpatched", 48000.0, 261.6255798f, 0.0f, 60.0f, 0.0f, 261.6255798 },
        { "range +1", 48000.0, 261.6255798f, 1.0f, 60.0f, 0.0f, 523.2511596 },
        { "range beyond +3 held", 48000.0, 100.0f, 7.0f, 60.0f, 0.0f, 800.0 },
        { "note 72 an octave up", 48000.0, 440.0f, 0.0f, 72.0f, 0.0f, 880.0 },
        { "FM 0.25 an octave up", 48000.0, 440.0f, 0.0f, 60.0f, 0.25f, 880.0 },
        { "floor", 48000.0, 0.1f, 0.0f, -200.0f, 0.0f, 0.10000000149011612 },
        { "ceiling 20 kHz", 48000.0, 20000.0f, 3.0f, 127.0f, 1.0f, 20000.0 },
        { "ceiling 0.45 fs", 44100.0, 20000.0f, 3.0f, 60.0f, 0.0f, 19845.0 },
        { "invalid rate as 44.1 kHz", std::numeric_limits<double>::quiet_NaN(), 20000.0f, 0.0f, 60.0f, 0.0f,
          19845.0 },
        { "zero rate as 44.1 kHz", 0.0, 20000.0f, 0.0f, 60.0f, 0.0f, 19845.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TrioGeneratorState state;
        trioGeneratorPrepare (state, c.fs);
        auto v = defaults();
        v[p::dial] = c.dial;
        v[p::range] = c.range;
        render (state, v, 2000, c.note, c.fm);
        // The tolerance is one part in 1e9, finer than float rounding. Expected values must
        // therefore be those of the float, which is why the floor is written 0.10000000149011612
        // and not 0.1.
        EXPECT_NEAR (state.frequency, c.expect, c.expect * 1e-9);
    }
    EXPECT_DOUBLE_EQ (trioGeneratorDialFrequency (523.2511596, 1.0f), 261.6255798);
}

TEST (TrioGenerator, RendersItsFrequencyAndLevelAtEachRate)
{
    for (const double fs : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (fs);
        TrioGeneratorState state;
        trioGeneratorPrepare (state, fs);
        auto v = defaults();
        v[p::dial] = 1000.0f;
        const auto out = render (state, v, (int) fs);
        EXPECT_NEAR (test::componentAmplitude (out, 4800, 1000.0, fs), 0.5, 1e-3);
        // The total RMS matching a sine of amplitude 0.5, together with the component above,
        // leaves little room for other content.
        EXPECT_NEAR (test::rmsOf (out, 4800, out.size()), 0.5 / std::sqrt (2.0), 1e-3);
    }
}

TEST (TrioGenerator, AttenuatorSteps)
{
    const double steps[] = { 0.0, -10.0, -20.0, -30.0, -40.0, -50.0 };
    for (int step = 0; step < 6; ++step)
    {
        SCOPED_TRACE (step);
        TrioGeneratorState state;
        trioGeneratorPrepare (state, 48000.0);
        auto v = defaults();
        v[p::attenuator] = (float) step;
        const auto out = render (state, v, 48000);
        const double db = 20.0 * std::log10 (test::rmsOf (out, 2400, out.size()) / (0.5 / std::sqrt (2.0)));
        EXPECT_NEAR (db, steps[step], 0.05);
    }
}

TEST (TrioGenerator, RisingGateRestartsThePhase)
{
    TrioGeneratorState state;
    trioGeneratorPrepare (state, 48000.0);
    const auto v = defaults();
    // After 100 samples the phase is about 0.545 of a cycle, far enough from 0 for a restart to
    // show.
    for (int i = 0; i < 100; ++i)
        trioGeneratorTick (state, v.data(), 60.0f, 0.0f, false);
    EXPECT_GT (state.phase, 0.0);
    // The output is taken before the phase advances, so the sample on the rising edge is sin (0),
    // exactly 0.
    EXPECT_EQ (trioGeneratorTick (state, v.data(), 60.0f, 0.0f, true), 0.0f);
    const float held = trioGeneratorTick (state, v.data(), 60.0f, 0.0f, true);
    EXPECT_NE (held, 0.0f);
    // Two increments since the edge, about 0.0109, show that a gate staying high does not restart
    // the phase again.
    EXPECT_NEAR (state.phase, 2.0 * 261.6255798 / 48000.0, 1e-9);
}

TEST (TrioGenerator, SquareIsBandLimitedAndCrossfadesIn)
{
    constexpr double fs = 48000.0;
    TrioGeneratorState state;
    trioGeneratorPrepare (state, fs);
    auto v = defaults();
    v[p::dial] = 3000.0f;
    // Lets the sine run first, so that the switch to the square glides from a settled weight of 0.
    render (state, v, 4800);
    v[p::wave] = 1.0f;
    // 5 ms glide: after one time constant the square's weight is about 63 %.
    render (state, v, 240);
    EXPECT_NEAR (state.waveSmoother.current, 1.0 - std::exp (-1.0), 0.01);
    const auto out = render (state, v, 48000);
    const auto power = test::averagedSpectrum (out, 0, 12);
    const double fundamental = test::bandLevelDb (power, fs, 2950.0, 3050.0);
    // The third partial of a square has a third of the fundamental's amplitude: 20 * log10 (1 / 3)
    // is -9.54 dB.
    EXPECT_NEAR (test::bandLevelDb (power, fs, 8950.0, 9050.0) - fundamental, -9.54, 0.3);
    // Nothing folds back: 3 kHz has partials at 3, 9, 15 and 21 kHz only.
    EXPECT_LT (test::bandLevelDb (power, fs, 4000.0, 8000.0) - fundamental, -90.0);
    EXPECT_LT (test::bandLevelDb (power, fs, 16000.0, 20000.0) - fundamental, -90.0);
}

TEST (TrioGenerator, BlockEqualsTicks)
{
    TrioGeneratorState a, b;
    trioGeneratorPrepare (a, 48000.0);
    trioGeneratorPrepare (b, 48000.0);
    auto v = defaults();
    v[p::wave] = 1.0f;
    std::vector<float> note (512), fm (512), out (512);
    bool gate[512];
    for (int i = 0; i < 512; ++i)
    {
        note[(size_t) i] = 60.0f + (float) (i % 24);
        fm[(size_t) i] = 0.01f * (float) (i % 7);
        // High for samples 100 to 199, 300 to 399 and from 500 on, so three phase restarts fall
        // inside the block. A plain bool array is used because std::vector<bool> cannot hand out a
        // bool pointer.
        gate[i] = (i / 100) % 2 == 1;
    }
    trioGeneratorProcessBlock (b, v.data(), note.data(), fm.data(), gate, out.data(), 512);
    for (int i = 0; i < 512; ++i)
        ASSERT_EQ (trioGeneratorTick (a, v.data(), note[(size_t) i], fm[(size_t) i], gate[i]),
                   out[(size_t) i])
            << i;
}

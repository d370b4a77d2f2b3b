/*
 * Drives the granular effect one sample at a time through granularFxTick and checks the grains it
 * spawns, its recorded history, its output and its display values. Each tick may record the input,
 * start a grain at the density rate and mix the grains with the dry signal. Fixed seeds make the
 * random choices repeatable, so two instances given the same input can be compared exactly. Some
 * tests call spawnGrain directly and look at grains[0], which skips the scheduler.
 */
#include "dsp/GranularFx.h"

#include "GrainPitch.h"
#include "catalogue/entries/DelayIndexes.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace nodewharf
{
namespace
{
constexpr double rate = 48000.0;
constexpr double twoPi = 2.0 * M_PI;

TEST (GranularFx, GrainShapes)
{
    struct ShapeCase
    {
        const char* what;
        float size, spread, tune;
        int32_t length;
    };
    // The lengths are one less than size times rate: 5 ms is 240 samples and gives 239, 65 ms is
    // 3120 and gives 3119.
    const ShapeCase cases[] = {
        { "5 ms at 48 kHz is 239 samples", 5.0f, 0.0f, 0.0f, 239 },
        { "200 ms", 200.0f, 1.0f, 0.0f, 9599 },
        { "two octaves up", 65.0f, 0.5f, 24.0f, 3119 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        GranularFx fx (rate, 5, 1);
        FxGrainParameters p;
        p.size = c.size;
        p.spread = c.spread;
        p.tune = c.tune;
        fx.spawnGrain (p);
        const auto& grain = fx.grains[0];
        EXPECT_EQ (grain.length, c.length);
        // The window table is crossed once in the grain's lifetime, whatever its length: `length`
        // steps of 2048 / length add up to 2048.
        EXPECT_DOUBLE_EQ (grain.windowStep, 2048.0 / c.length);
        EXPECT_DOUBLE_EQ (grain.increment, std::exp2 (c.tune / 12.0));
        if (c.spread == 0.0f)
        {
            EXPECT_EQ (grain.gainLeft, 1.0f) << "spread 0 keeps both sides at 1";
            EXPECT_EQ (grain.gainRight, 1.0f);
        }
        else
            EXPECT_EQ (std::max (grain.gainLeft, grain.gainRight), 1.0f) << "only one side is turned down";
        // With the default 60 ms lookback the first case gives 2880 + 1 + 239 = 3120 frames. Two
        // octaves up the grain reads 4 frames per sample, so it needs 2880 + 1 + 4 * 3119 = 15357.
        EXPECT_NEAR (grain.delay, 0.06 * rate + 1.0 + c.length * grain.increment, 1e-9)
            << "the lookback plus the grain's span: it never reads past the newest frame";
    }
}

TEST (GranularFx, NoMoreThan48GrainsPlay)
{
    GranularFx fx (rate, 5, 0);
    FxGrainParameters p;
    p.size = 200.0f;
    int most = 0;
    for (int i = 0; i < 48000; ++i)
    {
        // At 100 grains a second, each 200 ms long, about 20 overlap. The lower bound of 18 shows
        // that the scheduler really reaches that density, and does not pass by playing too little.
        granularFxTick (fx, 0.1f, 0.1f, 100.0f, 0.0f, 1.0f, false, p);
        most = std::max (most, fx.grainCount);
    }
    EXPECT_LE (most, maxLiveGrains);
    EXPECT_GE (most, 18);
}

TEST (GranularFx, MixAndFreeze)
{
    GranularFx fx (rate, 5, 0);
    FxGrainParameters p;
    for (int i = 0; i < 4800; ++i)
    {
        const auto x = std::sin (0.01f * (float) i);
        const auto out = granularFxTick (fx, x, -x, 32.0f, 0.35f, 0.0f, false, p);
        // Compared exactly, because at mix 0 not even a rounding error from the wet path may reach
        // the output.
        ASSERT_EQ (out.left, x) << "mix 0 passes the input unchanged";
        ASSERT_EQ (out.right, -x);
    }
    EXPECT_EQ (fx.samplesWritten, 4800u);

    bool heard = false;
    for (int i = 0; i < 4800; ++i)
    {
        // The input is silent and the mix fully wet, so whatever is heard here must come from the
        // history recorded in the first loop.
        const auto out = granularFxTick (fx, 0.0f, 0.0f, 32.0f, 0.35f, 1.0f, true, p);
        heard = heard || std::abs (out.left) > 1e-4f;
    }
    EXPECT_EQ (fx.samplesWritten, 4800u) << "freeze stops the recording";
    EXPECT_TRUE (heard) << "while the grains keep reading the frozen history";
}

TEST (GranularFx, FrozenItKeepsSoundingAfterItsInputStopsAndOtherwiseFades)
{
    for (const bool frozen : { false, true })
    {
        SCOPED_TRACE (frozen ? "frozen" : "recording");
        GranularFx fx (rate, 5, 0);
        const auto p = granularFxParameters (60.0f, 65.0f, 0.0f, 0.18f, 0.55f, 0.0f, 0.0f, 0.0f);
        std::vector<float> late;
        for (int i = 0; i < 3 * 48000; ++i)
        {
            const bool playing = i < 24000;
            const auto x = playing ? (float) (0.5 * std::sin (twoPi * 441.0 * i / rate)) : 0.0f;
            // Freeze once the history holds half a second of the tone.
            const auto out = granularFxTick (fx, x, x, 32.0f, 0.35f, 1.0f, frozen && ! playing, p);
            // Measures the third second. While recording, a grain reaches back little more than
            // its lookback and span, far less than the time since the tone stopped, so the output
            // must be exactly 0.
            if (i >= 2 * 48000)
                late.push_back (out.left);
        }
        if (frozen)
            EXPECT_GT (test::rms (late), 0.1) << "two seconds after the input stopped";
        else
            EXPECT_EQ (test::rms (late), 0.0) << "the grains have read past the tone";
    }
}

// Tunes are in semitones, so 24 turns 441 Hz into 1764 Hz. The same ratio must hold at each engine
// rate.
TEST (GranularFx, TunedGrainsShiftThePitch)
{
    for (const double sampleRate : { 44100.0, 48000.0, 96000.0 })
        for (const float tune : { -12.0f, 0.0f, 7.0f, 24.0f })
        {
            SCOPED_TRACE (testing::Message() << sampleRate << " Hz, tune " << tune);
            GranularFx fx (sampleRate, 5, 0);
            const auto p = granularFxParameters (100.0f, 200.0f, tune, 0.18f, 0.55f, 0.0f, 0.0f, 0.0f);
            // At one grain per second the second grain plays alone, on a full history.
            std::vector<float> out;
            int second = -1;
            int32_t length = 0;
            // The analysis window covers 2^16 samples. At 44.1 kHz the second grain starts near
            // 44100, so the window runs from about 15741 to 81277: after the first grain's end
            // near 8820 and before the third grain's start near 88200. The extra 60000 samples
            // cover the window's tail at each rate.
            for (int i = 0; i < (int) sampleRate + 60000; ++i)
            {
                const auto x = (float) (0.5 * std::sin (2.0 * M_PI * 441.0 * i / sampleRate));
                const auto before = fx.grainCount;
                out.push_back (granularFxTick (fx, x, x, 1.0f, 0.0f, 1.0f, false, p).left);
                // The grain of sample 0 is left out because it starts before there is any history.
                // By the next start it has ended, so the new grain sits in grains[0], and its
                // length is read at once.
                if (i > 0 && fx.grainCount > before && second < 0)
                {
                    second = i;
                    length = fx.grains[0].length;
                }
            }
            ASSERT_GT (second, 0);
            const auto expected = 441.0 * std::exp2 (tune / 12.0);
            EXPECT_NEAR (test::grainPitch (out, second, length, sampleRate), expected, expected * 1e-4);
        }
}

TEST (GranularFx, ParametersFromKnobsAndInputs)
{
    struct ParameterCase
    {
        const char* what;
        float timeInput, sizeInput, tuneInput;
        float lookback, size, tune;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // TIME and SIZE scale the knob by 1 + input: 60 * (1 + 1) = 120, while 65 * (1 - 1) = 0 is
    // raised to 5. TUNE adds 12 semitones per unit: 3 - 0.25 * 12 = 0, while 3 + 5 * 12 = 63 is
    // held at 24. A NaN must not come through, as it would from a plain std::clamp.
    const ParameterCase cases[] = {
        { "unpatched", 0.0f, 0.0f, 0.0f, 60.0f, 65.0f, 3.0f },
        { "TIME doubles, SIZE to its floor, TUNE to its ceiling", 1.0f, -1.0f, 5.0f, 120.0f, 5.0f, 24.0f },
        { "TIME to its floor", -1.0f, 4.0f, -0.25f, 1.0f, 200.0f, 0.0f },
        { "NaN takes the lower limits", nan, nan, nan, 1.0f, 5.0f, -24.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto p =
            granularFxParameters (60.0f, 65.0f, 3.0f, 0.2f, 0.5f, c.timeInput, c.sizeInput, c.tuneInput);
        EXPECT_EQ (p.lookback, c.lookback);
        EXPECT_EQ (p.size, c.size);
        EXPECT_EQ (p.tune, c.tune);
        EXPECT_EQ (p.scatter, 0.2f);
        EXPECT_EQ (p.spread, 0.5f);
    }
}

TEST (GranularFx, DisplayWindowRoundsUpToItsSteps)
{
    struct WindowCase
    {
        const char* what;
        float lookback, size, tune, scatter;
        float span, window;
    };
    // The length to show is lookback + scatter + size + span, where span is size * 2^(tune / 12),
    // rounded up to 250, 500, 1000 or 2000 ms. An octave up, 300 + 0 + 100 + 200 = 600 ms needs
    // the 1000 ms window.
    const WindowCase cases[] = {
        { "60 + 45 + 65 + 65 = 235 ms", 60.0f, 65.0f, 0.0f, 45.0f, 65.0f, 250.0f },
        { "exactly 250 ms stays", 100.0f, 50.0f, 0.0f, 50.0f, 50.0f, 250.0f },
        { "just over 250 ms", 100.5f, 50.0f, 0.0f, 50.0f, 50.0f, 500.0f },
        { "an octave up doubles the span", 300.0f, 100.0f, 12.0f, 0.0f, 200.0f, 1000.0f },
        { "beyond 1000 ms", 600.0f, 200.0f, 12.0f, 0.0f, 400.0f, 2000.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto w = granularFxDisplayWindow (c.lookback, c.size, c.tune, c.scatter, true);
        EXPECT_FLOAT_EQ (w.span, c.span);
        EXPECT_EQ (w.window, c.window);
        EXPECT_EQ (w.lookback, c.lookback);
        EXPECT_TRUE (w.frozen);
    }
}

TEST (GranularFx, LevelBinsAndGrainInfo)
{
    GranularFx fx (rate, 5, 0);
    FxGrainParameters p;
    p.size = 200.0f;
    // At density 1 the next grain is a second away, so the 9599-sample grain from the first tick
    // is still the only one, about halfway through, when its info is read below.
    for (int i = 0; i < 4800; ++i) // 100 ms of a loud input, then 100 ms of a quiet one
        granularFxTick (fx, i < 2400 ? 0.9f : 0.1f, 0.0f, 1.0f, 0.0f, 0.0f, false, p);
    // The 2400 quiet frames fill 6.4 bins and the loud ones reach to 12.8 bins back. Bin 127 - 8
    // spans 3000 to 3375 frames back, well inside the loud part. The right side is silent, so a
    // bin is not the mean of both sides.
    const auto bins = fx.levelBins (1000.0f); // 375 frames per bin
    EXPECT_NEAR (bins[127], 0.1f, 1e-6f) << "the newest bin holds the quiet input";
    EXPECT_NEAR (bins[127 - 8], 0.9f, 1e-6f) << "bins 7 to 12 behind hold the loud part";
    EXPECT_EQ (bins[0], 0.0f) << "a bin with no data is 0";

    EXPECT_EQ (granularFxSamplesWritten (fx), 4800u);
    ASSERT_EQ (granularFxGrainCount (fx), 1);
    const auto& g = fx.grains[0];
    const auto info = fx.grainInfo (0);
    const auto ms = 1000.0 / rate;
    // Times are in milliseconds behind the newest frame. Start and end differ by length *
    // increment, here 9599 frames or just under 200 ms.
    EXPECT_FLOAT_EQ (info.current, (float) (g.delay * ms));
    EXPECT_FLOAT_EQ (info.start, (float) ((g.age * g.increment + g.delay) * ms));
    EXPECT_FLOAT_EQ (info.end, (float) ((g.delay - (g.length - g.age) * g.increment) * ms));
    EXPECT_FLOAT_EQ (info.envelope, hannWindowAt (fx.window, g.age * g.windowStep));
}

TEST (GranularFx, ANonFiniteInputIsSilenceAndPassesOn)
{
    GranularFx clean (rate, 5, 0), dirty (rate, 5, 0);
    FxGrainParameters p;
    for (int i = 0; i < 9600; ++i)
    {
        const auto x = (float) std::sin (0.02 * i);
        const auto bad = i % 1000 == 0 ? std::numeric_limits<float>::quiet_NaN() : x;
        // Both instances have the same seed, and `clean` gets a plain 0 where `dirty` gets the
        // NaN. At mix 0.5 the dry path and the recorded history are both checked. A NaN that
        // leaked out would fail, since NaN equals nothing.
        const auto a = granularFxTick (clean, i % 1000 == 0 ? 0.0f : x, x, 32.0f, 0.35f, 0.5f, false, p);
        const auto b = granularFxTick (dirty, bad, x, 32.0f, 0.35f, 0.5f, false, p);
        ASSERT_EQ (a.left, b.left) << i;
        ASSERT_EQ (a.right, b.right) << i;
    }
}

TEST (GranularFx, InvalidRatesCountAs44100)
{
    for (const double bad : { 0.0, -1.0, std::numeric_limits<double>::quiet_NaN() })
    {
        GranularFx fx (bad, 1, 0);
        EXPECT_EQ (fx.sampleRate, 44100.0);
        FxGrainParameters p;
        float loudest = 0.0f;
        // 20000 samples are about 0.45 s at 44.1 kHz, long enough for grains to reach recorded
        // input. With a constant 0.5 going in, overlapping grains may not add up to more than 0.5.
        for (int i = 0; i < 20000; ++i)
            loudest = std::max (
                loudest, std::abs (granularFxTick (fx, 0.5f, 0.5f, 32.0f, 0.35f, 1.0f, false, p).left));
        EXPECT_GT (loudest, 0.1f);
        EXPECT_LE (loudest, 0.5f);
    }
}

TEST (GranularFx, BlockEqualsTicks)
{
    using namespace granularFxModule;
    const std::array<float, paramCount> parameters { 60.0f, 65.0f, 32.0f, 3.0f, 0.0f,
                                                     0.35f, 0.18f, 0.55f, 0.5f };
    constexpr int n = 4096;
    std::vector<float> left (n), right (n), timeInput (n), sizeInput (n), tuneInput (n), density (n), mix (n);
    // An array of bool, because std::vector<bool> packs its bits and cannot give the bool pointer
    // that the block inputs take.
    std::unique_ptr<bool[]> frozen (new bool[n]);
    for (int i = 0; i < n; ++i)
    {
        left[(size_t) i] = std::sin (0.03f * (float) i);
        right[(size_t) i] = std::cos (0.05f * (float) i);
        timeInput[(size_t) i] = 0.2f * std::sin (0.001f * (float) i);
        // Changes with each sample, so a block that read its inputs a sample off, or once per
        // block, would give a grain another size.
        sizeInput[(size_t) i] = (float) (i % 5) * 0.1f;
        tuneInput[(size_t) i] = (float) (i / 1024) * 0.25f;
        density[(size_t) i] = 30.0f + (float) (i / 512);
        mix[(size_t) i] = 0.5f;
        // The freeze runs from sample 2501 to 2999. Neither edge falls on a multiple of 64, so the
        // switch happens inside a block.
        frozen[(size_t) i] = i > 2500 && i < 3000;
    }
    GranularFx ticked (rate, 9, 1), blocked (rate, 9, 1);
    std::vector<float> outL (n), outR (n);
    for (int i = 0; i < n; i += 64)
    {
        const GranularFxInputs in { left.data() + i,      right.data() + i,     timeInput.data() + i,
                                    sizeInput.data() + i, tuneInput.data() + i, density.data() + i,
                                    mix.data() + i,       frozen.get() + i,     parameters.data() };
        granularFxProcessBlock (blocked, in, outL.data() + i, outR.data() + i, 64);
    }
    for (int i = 0; i < n; ++i)
    {
        const auto frame = granularFxTick (
            ticked, left[(size_t) i], right[(size_t) i], density[(size_t) i], parameters[jitter],
            mix[(size_t) i], frozen[(size_t) i],
            granularFxParameters (parameters[lookback], parameters[size], parameters[tune],
                                  parameters[scatter], parameters[spread], timeInput[(size_t) i],
                                  sizeInput[(size_t) i], tuneInput[(size_t) i]));
        ASSERT_EQ (frame.left, outL[(size_t) i]) << i;
        ASSERT_EQ (frame.right, outR[(size_t) i]) << i;
    }
    // Equal output could hide a different write count; 499 of the 4096 samples are frozen, so both
    // should have recorded 3597.
    EXPECT_EQ (ticked.samplesWritten, blocked.samplesWritten);
}
} // namespace
} // namespace nodewharf

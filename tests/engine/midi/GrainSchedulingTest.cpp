/*
 * Checks when grains start and stop, how long they last, and what the effect records and shows.
 * The tests drive the oscillator and the effect mostly one sample at a time and read their public
 * state, such as grainCount, as well as their output. That state carries over between calls, so
 * order matters: the gate must rise before the oscillator starts grains, and the effect needs
 * input before freeze has anything to replay.
 */
#include "engine/midi/GrainScheduling.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nodewharf
{
namespace
{
constexpr double rate = 48000.0;

/** The samples at which the number of playing grains rose. */
template <typename Step>
std::vector<int> grainStarts (const GranularOscillator& voice, int samples, Step&& step)
{
    std::vector<int> starts;
    for (int i = 0; i < samples; ++i)
    {
        // The step advances the same voice that is watched here. One grain ending as another
        // starts leaves the count level and goes unseen, so grains must be shorter than the gap
        // between them.
        const auto before = voice.grainCount;
        step (i);
        if (voice.grainCount > before)
            starts.push_back (i);
    }
    return starts;
}

TEST (GrainScheduling, OscillatorStartsGrainsAtTheDensityRateFromTheGateOn)
{
    GranularOscillator voice (rate, 3, 0);
    OscillatorGrainParameters p;
    p.size = 5.0f;
    // Density 10 means one grain per 48000 / 10 = 4800 samples, so starts fall near 1000, 5800,
    // 10600, 15400 and 20200.
    const auto starts = grainStarts (voice, 24000,
                                     [&] (int i) { voice.process (10.0f, 0.0f, 1.0f, i >= 1000, false, p); });
    ASSERT_GE (starts.size(), 4u);
    EXPECT_EQ (starts[0], 1000) << "the first grain starts in the sample the gate rises";
    for (size_t n = 1; n < starts.size(); ++n)
        EXPECT_NEAR (starts[n] - starts[n - 1], 4800, 1) << n;
}

TEST (GrainScheduling, ANoteStartRestartsTheClockAndAGateOffStopsIt)
{
    GranularOscillator voice (rate, 3, 0);
    OscillatorGrainParameters p;
    p.size = 5.0f;
    for (int i = 0; i < 100; ++i)
        voice.process (10.0f, 0.0f, 1.0f, true, false, p);
    // The first grain lasts about 240 samples and the next is due after 4800, so at sample 100
    // only the note start can add one.
    const auto before = voice.grainCount;
    voice.process (10.0f, 0.0f, 1.0f, true, true, p);
    EXPECT_EQ (voice.grainCount, before + 1) << "a new note on the voice starts a grain at once";

    for (int i = 0; i < 2000; ++i)
        voice.process (10.0f, 0.0f, 1.0f, false, false, p);
    EXPECT_EQ (voice.grainCount, 0) << "with the gate low the last grains fade out and none start";
    EXPECT_EQ (voice.sourceKinds, 0);
    const auto silent = voice.process (10.0f, 0.0f, 1.0f, false, false, p);
    EXPECT_EQ (silent.left, 0.0f);
}

TEST (GrainScheduling, NoMoreThan48GrainsPlay)
{
    GranularFx fx (rate, 5, 0);
    FxGrainParameters p;
    p.size = 200.0f;
    for (int i = 0; i < 48000; ++i)
        fx.process (0.1f, 0.1f, 100.0f, 0.0f, 1.0f, false, p);
    EXPECT_LE (fx.grainCount, maxLiveGrains);

    GranularOscillator voice (rate, 3, 0);
    OscillatorGrainParameters q;
    q.size = 200.0f;
    // The peak over the run is kept, since the final count alone could miss a higher one.
    int most = 0;
    for (int i = 0; i < 48000; ++i)
    {
        voice.process (100.0f, 0.0f, 1.0f, true, false, q);
        most = std::max (most, voice.grainCount);
    }
    EXPECT_LE (most, maxLiveGrains);
    EXPECT_GE (most, 18) << "density 100 and size 200 ms overlap about 20 grains";
}

TEST (GrainScheduling, FxGrainShapes)
{
    struct ShapeCase
    {
        const char* what;
        float size, spread;
        int32_t length;
    };
    // Lengths are one sample under size x rate: 5 x 48 = 240 gives 239, and 200 x 48 = 9600 gives
    // 9599.
    const ShapeCase cases[] = {
        { "5 ms at 48 kHz is 239 samples", 5.0f, 0.0f, 239 },
        { "200 ms", 200.0f, 1.0f, 9599 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        GranularFx fx (rate, 5, 1);
        FxGrainParameters p;
        p.size = c.size;
        p.spread = c.spread;
        fx.spawnGrain (p);
        const auto& grain = fx.grains[0];
        EXPECT_EQ (grain.length, c.length);
        // The 2048 window steps are spread over the whole grain, about 8.57 per sample for 239
        // samples.
        EXPECT_DOUBLE_EQ (grain.windowStep, 2048.0 / c.length);
        if (c.spread == 0.0f)
        {
            EXPECT_EQ (grain.gainLeft, 1.0f) << "spread 0 keeps both sides at 1";
            EXPECT_EQ (grain.gainRight, 1.0f);
        }
        else
            EXPECT_EQ (std::max (grain.gainLeft, grain.gainRight), 1.0f) << "only one side is turned down";
        // At increment 1 a 239-sample grain moves 239 frames, so it must start at least 240
        // behind. That leaves room even when freeze stops new frames arriving.
        EXPECT_GE (grain.delay, 1.0 + c.length * grain.increment) << "it never reads past the newest frame";
    }
}

TEST (GrainScheduling, FxMixAndFreeze)
{
    GranularFx fx (rate, 5, 0);
    FxGrainParameters p;
    for (int i = 0; i < 4800; ++i)
    {
        const auto x = std::sin (0.01f * (float) i);
        const auto out = fx.process (x, -x, 32.0f, 0.35f, 0.0f, false, p);
        ASSERT_EQ (out.left, x) << "mix 0 passes the input unchanged";
        ASSERT_EQ (out.right, -x);
    }
    EXPECT_EQ (fx.samplesWritten, 4800u);

    bool heard = false;
    // The input is now silent and mix is 1, so sound above the threshold has to come from the
    // recorded history.
    for (int i = 0; i < 4800; ++i)
    {
        const auto out = fx.process (0.0f, 0.0f, 32.0f, 0.35f, 1.0f, true, p);
        heard = heard || std::abs (out.left) > 1e-4f;
    }
    EXPECT_EQ (fx.samplesWritten, 4800u) << "freeze stops the recording";
    EXPECT_TRUE (heard) << "while the grains keep reading the frozen history";
}

TEST (GrainScheduling, FxParametersFromKnobsAndInputs)
{
    // The inputs move the values away from the knobs: lookback from 60 to 120, size from 65 to 5.
    const auto p = granularFxParameters (60.0f, 65.0f, 3.0f, 0.2f, 0.5f, 1.0f, -1.0f, 5.0f);
    EXPECT_EQ (p.lookback, 120.0f);
    EXPECT_EQ (p.size, 5.0f);
    EXPECT_EQ (p.tune, 24.0f);
}
TEST (GrainScheduling, FxDisplayWindowAndLevels)
{
    // 60 ms lookback, 65 ms size, no tune and 0.18 x 250 ms of scatter need 235 ms: the 250 ms window.
    const auto w = granularFxDisplayWindow (60.0f, 65.0f, 0.0f, 45.0f, false);
    EXPECT_EQ (w.window, 250.0f);
    EXPECT_EQ (w.span, 65.0f);
    EXPECT_EQ (granularFxDisplayWindow (600.0f, 200.0f, 12.0f, 0.0f, true).window, 2000.0f);

    GranularFx fx (rate, 5, 0);
    FxGrainParameters p;
    for (int i = 0; i < 4800; ++i) // 100 ms of a loud input, then 100 ms of a quiet one
        fx.process (i < 2400 ? 0.9f : 0.1f, 0.0f, 1.0f, 0.0f, 0.0f, false, p);
    const auto bins = fx.levelBins (1000.0f); // 375 frames per bin
    EXPECT_NEAR (bins[127], 0.1f, 1e-6f) << "the newest bin holds the quiet input";
    // Bin 119 covers the frames 3000 to 3375 back, inside the loud stretch from 2400 to 4800 back.
    // Bin 0 lies nearly a second back, before the first recorded sample.
    EXPECT_NEAR (bins[127 - 8], 0.9f, 1e-6f) << "bins 7 to 12 behind hold the loud part";
    EXPECT_EQ (bins[0], 0.0f) << "a bin with no data is 0";
}
} // namespace
} // namespace nodewharf

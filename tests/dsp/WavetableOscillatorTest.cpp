/*
 * Runs a wavetable oscillator sample by sample and compares its pitch, level choice, frame blend,
 * sync, phase modulation and display values with figures worked out by hand or by formula. The
 * tables are synthesised from simple shapes, so the expected output is known in advance. Voice
 * holds the state that wavetableOscillatorPrepare fills and wavetableOscillatorTick carries from
 * one sample to the next; preparing comes first, and the tests alter the inputs between ticks. Two
 * tests call the increment and prepare functions directly, without a Voice.
 */
#include "dsp/WavetableOscillator.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <vector>

using namespace nodewharf;
namespace io = wavetableOscillatorModule;

namespace
{
constexpr double rate = 48000.0;
constexpr double twoPi = 6.283185307179586476925286766559;

// Equal temperament around note 69 at 440 Hz, so note 60 gives 440 × 2^(-9/12) = 261.63 Hz.
// Fractional notes are valid, which the fine tuning cases rely on.
double noteHz (double note)
{
    return 440.0 * std::exp2 ((note - 69.0) / 12.0);
}

/** A table whose frames are given as functions of the phase. */
template <typename... Shapes>
WavetablePtr makeTable (Shapes... shapes)
{
    std::vector<float> samples;
    // std::function gives plain functions and lambdas one common type, which the braced list
    // needs. Frames are laid end to end in argument order, and the phase stops short of 1, so the
    // wrap does not repeat the first sample.
    for (const auto& shape : { std::function<double (double)> (shapes)... })
        for (int i = 0; i < wavetableFrameSize; ++i)
            samples.push_back ((float) shape ((double) i / wavetableFrameSize));
    return std::make_shared<const Wavetable> ("test", std::move (samples));
}

double sine (double p)
{
    return std::sin (twoPi * p);
}

double negatedSine (double p)
{
    return -std::sin (twoPi * p);
}

// The jump at the wrap gives it many harmonics where the sine has one, so reading the wrong level
// changes the output.
double saw (double p)
{
    return 2.0 * p - 1.0;
}

/** One voice with the module's values, at 48 kHz. */
struct Voice
{
    explicit Voice (WavetablePtr t, float position = 0.0f, float tune = 0.0f, float fine = 0.0f,
                    bool trackPitch = true)
        : table (std::move (t))
    {
        // Prepare reads position, tune and fine in this order. The same values go into inputs
        // below, so a new voice starts with nothing moved since its prepare.
        const float parameters[] = { position, tune, fine };
        wavetableOscillatorPrepare (values, *table, rate, parameters, trackPitch);
        inputs.position = position;
        inputs.tune = tune;
        inputs.fine = fine;
    }

    // Advances phase by one sample. The modulator state and the sync level persist between calls
    // because both effects depend on the sample before.
    WavetableOscillatorFrame tick()
    {
        return wavetableOscillatorTick (values, *table, phase, phaseModulator, syncHigh, inputs, rate);
    }

    // Sets the input's bit in the mask as well as its value. After that a test can write
    // inputs.values directly; a value without its bit must not affect the sound.
    void patch (int input, float value)
    {
        inputs.patched |= 1u << input;
        inputs.values[(size_t) input] = value;
    }

    // Counts rising zero crossings, so the table needs exactly one per cycle. The count is whole:
    // over 48000 samples 261.63 Hz comes out as 261 or 262, hence the tolerance of 1.5 Hz in the
    // callers.
    double crossingsHz (int samples)
    {
        int crossings = 0;
        float previous = tick().out;
        for (int i = 1; i < samples; ++i)
        {
            const float v = tick().out;
            if (previous < 0.0f && v >= 0.0f)
                ++crossings;
            previous = v;
        }
        return crossings * rate / samples;
    }

    // The stretch has to cover a full cycle to meet the true peak. At note 60 a cycle is about 183
    // samples, so 400 samples hold two.
    float peak (int samples)
    {
        float largest = 0.0f;
        for (int i = 0; i < samples; ++i)
            largest = std::max (largest, std::abs (tick().out));
        return largest;
    }

    WavetablePtr table;
    WavetableOscillatorValues values;
    double phase = 0.0;
    PhaseModulatorState phaseModulator;
    bool syncHigh = false;
    WavetableOscillatorInputs inputs;
};
} // namespace

TEST (WavetableOscillator, IncrementAndLevelFollowTheNote)
{
    struct Case
    {
        const char* what;
        float note;
        double rate, expectIncrement;
        int expectLevel;
        float expectFraction;
    };
    // The level is log2 (increment × 4096). For 440 Hz at 48 kHz that is log2 (37.55) = 5.23,
    // level 5 with fraction 0.23; an octave up adds 1 and twice the rate takes 1 away.
    const double a48 = std::log2 (440.0 * 4096.0 / 48000.0);
    // The extreme rows reach the limits. Note 160 would be 84.4 kHz, 1.76 cycles a sample, and is
    // held at 0.45; note -60 at 384 kHz would be 6.7e-7 and is raised to 1.0e-6. Levels stay
    // between 0 and 10, with no fraction left at either end.
    const Case cases[] = {
        { "A 440 at 48 kHz", 69.0f, 48000.0, 440.0 / 48000.0, 5, (float) (a48 - 5.0) },
        { "an octave up is one level poorer", 81.0f, 48000.0, 880.0 / 48000.0, 6, (float) (a48 - 5.0) },
        { "from note 126.23 the poorest level", 126.3f, 48000.0, noteHz (126.3f) / 48000.0, 10, 0.0f },
        { "the top note", 160.0f, 48000.0, 0.45, 10, 0.0f },
        { "at note 6.23 or below the richest", 6.2f, 48000.0, noteHz (6.2f) / 48000.0, 0, 0.0f },
        { "at 96 kHz one level richer", 69.0f, 96000.0, 440.0 / 96000.0, 4, (float) (a48 - 5.0) },
        { "the bottom note at 384 kHz", -60.0f, 384000.0, 1.0e-6, 0, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        WavetableOscillatorValues values;
        // Filled in by hand with the formula that prepare uses. The call below returns the
        // increment and also writes levelPosition, so the level can be checked only after it.
        values.levelOffset = std::log2 (440.0 * 4096.0 / c.rate);
        EXPECT_NEAR (wavetableOscillatorIncrement (values, c.note, c.rate), c.expectIncrement,
                     c.expectIncrement * 1e-9);
        EXPECT_EQ (values.levelPosition.index, c.expectLevel);
        EXPECT_NEAR (values.levelPosition.fraction, c.expectFraction, 1e-5);
    }
    EXPECT_NEAR (a48, 5.23, 0.005);
}

TEST (WavetableOscillator, PrepareSetsTheCompiledNoteAndFrame)
{
    const auto table = makeTable (sine, saw, negatedSine);
    struct Case
    {
        const char* what;
        double rate;
        float position, tune, fine;
        float expectNote;
        int expectFrame;
        float expectFraction;
        double expectOffset;
    };
    // 1802240 is 440 × 4096. The note is 60 + tune + fine / 100, so 60 + 7 + 0.5 = 67.5. The
    // position spans the frames less one: with three frames 0.8 × 2 = 1.6, frame 1 with fraction
    // 0.6, while 1.7 is limited to 1 and lands on frame 2.
    const Case cases[] = {
        { "defaults", 48000.0, 0.0f, 0.0f, 0.0f, 60.0f, 0, 0.0f, std::log2 (1802240.0 / 48000.0) },
        { "tune, fine and the middle frame", 48000.0, 0.5f, 7.0f, 50.0f, 67.5f, 1, 0.0f,
          std::log2 (1802240.0 / 48000.0) },
        { "between frames", 44100.0, 0.8f, -24.0f, -100.0f, 35.0f, 1, 0.6f, std::log2 (1802240.0 / 44100.0) },
        { "a position beyond the end is limited", 48000.0, 1.7f, 0.0f, 0.0f, 60.0f, 2, 0.0f,
          std::log2 (1802240.0 / 48000.0) },
        { "an invalid rate counts as 44.1 kHz", 0.0, 0.0f, 0.0f, 0.0f, 60.0f, 0, 0.0f,
          std::log2 (1802240.0 / 44100.0) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        WavetableOscillatorValues values;
        const float parameters[] = { c.position, c.tune, c.fine };
        wavetableOscillatorPrepare (values, *table, c.rate, parameters, true);
        EXPECT_NEAR (values.levelOffset, c.expectOffset, 1e-12);
        EXPECT_TRUE (values.trackPitch);
        EXPECT_FLOAT_EQ (values.note, c.expectNote);
        // Mirrors the fallback expected of prepare; dividing by the row's rate of 0 would give
        // infinity.
        const double expectRate = c.rate > 0.0 ? c.rate : 44100.0;
        EXPECT_NEAR (values.increment, noteHz (c.expectNote) / expectRate, 1e-12);
        EXPECT_EQ (values.framePosition.index, c.expectFrame);
        EXPECT_NEAR (values.framePosition.fraction, c.expectFraction, 1e-6);
        // Holds the position as it was passed in, so the row with 1.7 expects 1.7 here although
        // its frame was limited.
        EXPECT_EQ (values.lastPosition, c.position);
    }
}

TEST (WavetableOscillator, PlaysThePitchOfItsInputsAndTuning)
{
    struct Case
    {
        const char* what;
        float pitch, tune, fine, fm;
        double expectHz;
    };
    // Everything is summed in semitones before the conversion to Hz: 60 + 12 - 0.5 = 71.5, an FM
    // of 1 lifts 57 to 69, and -2 lowers 69 to 45, which is 110 Hz.
    const Case cases[] = {
        { "middle C", 60.0f, 0.0f, 0.0f, 0.0f, noteHz (60) },
        { "A 440 from PITCH", 69.0f, 0.0f, 0.0f, 0.0f, 440.0 },
        { "tune and fine", 60.0f, 12.0f, -50.0f, 0.0f, noteHz (71.5) },
        { "FM adds an octave per unit", 57.0f, 0.0f, 0.0f, 1.0f, 440.0 },
        { "FM below", 69.0f, 0.0f, 0.0f, -2.0f, 110.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Voice voice (makeTable (sine), 0.0f, c.tune, c.fine);
        voice.patch (io::pitch, c.pitch);
        voice.patch (io::fm, c.fm);
        EXPECT_NEAR (voice.crossingsHz (48000), c.expectHz, 1.5);
    }
}

TEST (WavetableOscillator, CachedNoteStandsUnlessTrackingOrChanging)
{
    struct Case
    {
        const char* what;
        bool trackPitch, changing;
        double expectHz;
    };
    // PITCH stays unpatched, so the compiled note is 60. The tune moved below gives 72 only if the
    // note is worked out again, which takes either of the two flags.
    const Case cases[] = {
        { "neither: the compiled note", false, false, noteHz (60) },
        { "a parameter change in progress", false, true, noteHz (72) },
        { "tracking", true, false, noteHz (72) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Voice voice (makeTable (sine), 0.0f, 0.0f, 0.0f, c.trackPitch);
        voice.inputs.tune = 12.0f; // moved since the compile
        voice.inputs.parametersChanging = c.changing;
        EXPECT_NEAR (voice.crossingsHz (48000), c.expectHz, 1.5);
    }
}

TEST (WavetableOscillator, PositionAndPosInputMoveAcrossTheFrames)
{
    // A sine then its negation: the middle is silent and the far end plays inverted.
    struct Case
    {
        const char* what;
        float position;
        bool posPatched;
        float pos;
        float expectPeak, expectShown;
    };
    // At position p the two frames blend to (1 - 2p) × sine, and a full-scale sine peaks at 0.4. A
    // quarter of the way gives 0.5 × 0.4 = 0.2, and 0.2 + 0.3 from POS lands on the silent middle.
    const Case cases[] = {
        { "first frame", 0.0f, false, 0.0f, 0.4f, 0.0f },
        { "the middle cancels", 0.5f, false, 0.0f, 0.0f, 0.5f },
        { "a quarter of the way", 0.25f, false, 0.0f, 0.2f, 0.25f },
        { "POS adds", 0.2f, true, 0.3f, 0.0f, 0.5f },
        { "POS is limited", 0.8f, true, 0.7f, 0.4f, 1.0f },
        { "POS below the start", 0.3f, true, -2.0f, 0.4f, 0.0f },
        { "unpatched POS adds nothing", 0.5f, false, 0.4f, 0.0f, 0.5f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Voice voice (makeTable (sine, negatedSine));
        // The voice was prepared at position 0, so the rows further along also show that a tick
        // follows a position moved since.
        voice.inputs.position = c.position;
        // Written without the patched bit, so that the last row can prove the value is ignored.
        voice.inputs.values[io::positionCv] = c.pos;
        if (c.posPatched)
            voice.patch (io::positionCv, c.pos);
        EXPECT_NEAR (voice.peak (400), c.expectPeak, 2e-3);
        EXPECT_FLOAT_EQ (voice.tick().position, c.expectShown);
    }

    Voice ends (makeTable (sine, negatedSine));
    ends.tick();
    // The first sample is at phase 0, where a sine and its negation are both zero, so the second
    // one is compared.
    const float firstFrame = ends.tick().out;
    Voice far (makeTable (sine, negatedSine), 1.0f);
    far.tick();
    EXPECT_NEAR (far.tick().out, -firstFrame, 1e-4);
}

TEST (WavetableOscillator, SyncRestartsThePhaseAtOnce)
{
    Voice voice (makeTable (saw));
    // Patched low first, so that the 1 written later is a rising edge.
    voice.patch (io::sync, 0.0f);
    for (int i = 0; i < 123; ++i)
        voice.tick();

    voice.inputs.values[io::sync] = 1.0f;
    Voice fresh (makeTable (saw));
    EXPECT_EQ (voice.tick().out, fresh.tick().out);
    // One increment exactly: the restart came before the read, and the phase then advanced as
    // usual.
    EXPECT_EQ (voice.phase, voice.values.increment);

    // Held high, no further restart.
    voice.tick();
    // A restart on the held level would have left a single increment here again.
    EXPECT_EQ (voice.phase, 2.0 * voice.values.increment);
}

TEST (WavetableOscillator, FastPhaseModulationReadsABandLimitedLevel)
{
    // A saw at middle C normally reads a rich level; while PM throws the read position 0.4 cycles a sample
    // the read must come from the level for that speed, the poorest one.
    struct Case
    {
        const char* what;
        float swing;
        bool expectPoorest;
    };
    const Case cases[] = {
        { "PM held still follows the note", 0.0f, false },
        { "fast PM follows its motion", 0.8f, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Voice voice (makeTable (saw));
        voice.patch (io::pm, 0.3f);
        // Runs in step with the voice's own modulator and needs one call per sample with the same
        // values, made before the tick because the tick moves voice.phase.
        PhaseModulatorState replica;
        const auto noteLevel = voice.values.levelPosition;
        for (int i = 0; i < 200; ++i)
        {
            const float pm = 0.3f + (i % 2 == 0 ? 0.0f : c.swing);
            voice.inputs.values[io::pm] = pm;
            const auto read = phaseModulate (replica, voice.phase, voice.values.increment, pm, false);
            // The first sample has no earlier read position to measure a speed from, so it still
            // uses the note's level.
            const bool poorest = c.expectPoorest && i > 0;
            // 0.4 cycles a sample gives log2 (0.4 × 4096) = 10.7, beyond the last level, so index
            // 10 with no fraction.
            const auto level = poorest ? FractionalIndex { 10, 0.0f } : noteLevel;
            const auto frame = voice.values.framePosition;
            const float expect = 0.4f * readWavetableSample (*voice.table, read.phase, frame, level);
            ASSERT_FLOAT_EQ (voice.tick().out, expect) << "sample " << i;
        }
    }
}

TEST (WavetableOscillator, DisplayShowsTheNoteWithoutFine)
{
    Voice voice (makeTable (sine), 0.3f, 7.0f, 50.0f);
    voice.patch (io::pitch, 62.0f);
    const auto frame = voice.tick();
    // 62 from PITCH less 60, plus 7 of tune, is 9; the 50 cents of fine would have made it 9.5.
    EXPECT_FLOAT_EQ (frame.semitones, 9.0f);
    EXPECT_FLOAT_EQ (frame.position, 0.3f);
}

TEST (WavetableOscillator, SeededRandomInputsStayFiniteAndBoundedWithoutAllocating)
{
    // Built before the counter starts, since filling the table allocates. The voices are made
    // while it counts, so prepare must not allocate either.
    const auto table = makeTable (
        sine, saw, [] (double p) { return p < 0.5 ? 1.0 : -1.0; }, negatedSine);
    // A fixed seed repeats the same sequence, so a reported run and sample can be reproduced.
    std::mt19937 random (77);
    std::uniform_real_distribution<float> bipolar (-1.0f, 1.0f);
    test::AllocationCounter allocations;
    for (int run = 0; run < 30; ++run)
    {
        const float position = 0.5f + 0.5f * bipolar (random), tune = 24.0f * bipolar (random);
        Voice voice (table, position, tune, 100.0f * bipolar (random), run % 2 == 0);
        for (int input = 0; input < io::inputCount; ++input)
            if (random() % 2 == 0)
                voice.patch (input, 0.0f);
        for (int i = 0; i < 2000; ++i)
        {
            // Values are written to unpatched inputs too. With FM of up to 8 octaves either way
            // the note goes far past both limits of the increment.
            voice.inputs.values[io::pitch] = 60.0f + 60.0f * bipolar (random);
            voice.inputs.values[io::positionCv] = 2.0f * bipolar (random);
            voice.inputs.values[io::fm] = 8.0f * bipolar (random);
            // High for two samples in 61, so both a rising edge and a held level occur.
            voice.inputs.values[io::sync] = i % 61 < 2 ? 1.0f : 0.0f;
            voice.inputs.values[io::pm] = 5.0f * bipolar (random);
            voice.inputs.parametersChanging = i % 500 == 0;
            const float out = voice.tick().out;
            ASSERT_TRUE (std::isfinite (out)) << "run " << run << " sample " << i;
            // A full-scale frame gives 0.4; the rest is room for the overshoot of band-limited saw
            // and square edges.
            ASSERT_LE (std::abs (out), 0.6f) << "run " << run << " sample " << i;
            ASSERT_GE (voice.phase, 0.0);
            ASSERT_LT (voice.phase, 1.0);
        }
    }
    EXPECT_EQ (allocations.count(), 0u);
}

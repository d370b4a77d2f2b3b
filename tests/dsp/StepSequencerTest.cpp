/*
 * Runs the step sequencer sample by sample and compares its notes, gates, latched controls and
 * cycle pulses with worked results. A tick advances the voice and returns true when the held note
 * needs tuning; the caller then writes the tuned pitch before asking for the outputs. The helpers
 * play that caller's part with an identity tuning. The last test feeds the same signals to the
 * block version and to single ticks and expects equal outputs and equal random states.
 */
#include "dsp/StepSequencer.h"
#include "dsp/TriggerPulse.h"

#include <gtest/gtest.h>

#include <vector>

using namespace nodewharf;

namespace
{
constexpr double fs = 48000.0;
constexpr int samplesPerStep = 100;

StepSequencerSettings freeSettings (int steps)
{
    StepSequencerSettings s;
    s.sampleRate = fs;
    // 48000 / 100 gives 480 steps per second, so a step lasts 100 samples and a test can count
    // samples to find step borders.
    s.rateHz = fs / samplesPerStep;
    s.steps = steps;
    return s;
}

StepSequencerVoice voiceWithNotes (std::initializer_list<float> notes)
{
    StepSequencerVoice v;
    size_t i = 0;
    for (const auto n : notes)
        v.pattern.values[i++] = n;
    return v;
}

/** Plays `count` steps; the note and gate at the middle of each, with the arm's tuning as identity (the
    mapped flag from `mapped`). */
struct Played
{
    float note;
    bool gate;
};
std::vector<Played> play (StepSequencerVoice& v, const StepSequencerSettings& s, int count,
                          float transpose = 0.0f, bool mapped = true)
{
    uint32_t random = 1;
    std::vector<Played> played;
    for (int i = 0; i < count * samplesPerStep; ++i)
    {
        // The tuning must be stored between the tick and the outputs. Otherwise the first sample
        // of a new step would still carry the previous pitch.
        if (stepSequencerTick (v, random, s, {}))
        {
            v.tunedPitch = v.heldNote;
            v.mapped = mapped;
        }
        const auto out = stepSequencerOutputs (v, transpose);
        // One reading is taken per step, at sample 25 of its 100, clear of the step border and
        // while an open gate is still high.
        if (i % samplesPerStep == samplesPerStep / 4)
            played.push_back ({ out.note, out.gate });
    }
    return played;
}

std::vector<float> notesOf (const std::vector<Played>& played)
{
    std::vector<float> notes;
    for (const auto& p : played)
        notes.push_back (p.note);
    return notes;
}

std::vector<bool> gatesOf (const std::vector<Played>& played)
{
    std::vector<bool> gates;
    for (const auto& p : played)
        gates.push_back (p.gate);
    return gates;
}
} // namespace

TEST (StepSequencer, PlaysTheNotesOfItsStepsWithTheirGates)
{
    auto v = voiceWithNotes ({ 60.0f, 62.4f, 64.5f, 67.0f });
    auto s = freeSettings (4);
    // Bits 0, 1 and 3 are set, so step 2 is silent. Its note still comes out as 76, because
    // outside Euclidean mode a muted step changes the pitch and closes just the gate.
    s.stepMask = 0b1011;
    const auto played = play (v, s, 6, 12.0f);
    // 62.4 rounds to 62 and 64.5 to the even 64 before 12 is added, giving 74 and 76. Steps five
    // and six wrap round to the first two notes.
    EXPECT_EQ (notesOf (played), (std::vector<float> { 72, 74, 76, 79, 72, 74 }))
        << "whole notes, halves to even, plus the transpose";
    EXPECT_EQ (gatesOf (played), (std::vector<bool> { true, true, false, true, true, true }));

    auto unmapped = voiceWithNotes ({ 60.0f, 62.0f });
    const auto silent = play (unmapped, freeSettings (2), 3, 0.0f, false);
    EXPECT_EQ (notesOf (silent), (std::vector<float> { 60, 62, 60 })) << "an unmapped note keeps its step";
    EXPECT_EQ (gatesOf (silent), (std::vector<bool> { false, false, false }));
}

TEST (StepSequencer, EuclideanRestsHoldTheNoteAndCvMovesTheHits)
{
    auto v = voiceWithNotes ({ 60, 61, 62, 63, 64, 65, 66, 67 });
    auto s = freeSettings (8);
    s.euclidean = true;
    s.stepMask = 0;
    // The voice takes its hits from the mask here, since the hit controls are not patched. Three
    // hits over eight steps set bits 0, 3 and 6, and the rests between them repeat the note of the
    // last hit.
    for (int k = 0; k < 8; ++k)
        if (euclideanHit (k, 8, 3, 0))
            s.stepMask |= 1u << k;
    const auto played = play (v, s, 8);
    EXPECT_EQ (notesOf (played), (std::vector<float> { 60, 60, 60, 63, 63, 63, 66, 66 }));
    EXPECT_EQ (gatesOf (played), (std::vector<bool> { true, false, false, true, false, false, true, false }));

    // HITS at +1 adds 32 hits, limited to the steps; OFFSET +1 adds 31 positions. The controls are latched at
    // each step, so a change between steps waits for the next one.
    struct Case
    {
        const char* what;
        float hitsKnob, hitsCv, rotateKnob, rotateCv;
        int hits, rotation;
    };
    // 3 + 32 is 35 and is limited to the 8 steps; -0.05 * 32 is -1.6, which counts as two hits
    // fewer and leaves 1. For the offset, 2 + 31 is 33 and is limited to 31, while 0.1 * 31 is 3.1
    // and adds 3.
    const Case cases[] = {
        { "HITS +1 fills every step", 3.0f, 1.0f, 0.0f, 0.0f, 8, 0 },
        { "HITS -0.05 removes two hits", 3.0f, -0.05f, 0.0f, 0.0f, 1, 0 },
        { "OFFSET +1 adds 31 positions, limited", 3.0f, 0.0f, 2.0f, 1.0f, 3, 31 },
        { "OFFSET 0.1 adds three", 3.0f, 0.0f, 0.0f, 0.1f, 3, 3 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        StepSequencerVoice cv;
        auto settings = freeSettings (8);
        settings.euclidean = true;
        settings.hitsRotatePatched = true;
        settings.hitsKnob = c.hitsKnob;
        settings.rotateKnob = c.rotateKnob;
        uint32_t random = 1;
        StepSequencerInputs in;
        in.hitsCv = c.hitsCv;
        in.rotateCv = c.rotateCv;
        // The first tick on a new voice starts a step, so it latches the controls at once.
        stepSequencerTick (cv, random, settings, in);
        EXPECT_EQ (cv.hitsInUse, c.hits);
        EXPECT_EQ (cv.rotationInUse, c.rotation);

        // The CV drops to 0 in the middle of the step, and the next tick must still show the
        // latched values.
        in.hitsCv = 0.0f;
        in.rotateCv = 0.0f;
        stepSequencerTick (cv, random, settings, in);
        EXPECT_EQ (cv.hitsInUse, c.hits) << "held until the next step";
        // A hundred more ticks cross exactly one step border, where the voice latches the bare
        // knob values.
        for (int i = 0; i < samplesPerStep; ++i)
            stepSequencerTick (cv, random, settings, in);
        EXPECT_EQ (cv.hitsInUse, 3);
        EXPECT_EQ (cv.rotationInUse, (int) c.rotateKnob);
    }
}

TEST (StepSequencer, CycleOutputMarksEachPass)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        StepSequencerVoice v;
        auto s = freeSettings (4);
        s.sampleRate = rate;
        // A step lasts 200 samples at each rate, so a pass of four steps takes 800 and the starts
        // are the same for the three rates.
        s.rateHz = rate / 200.0;
        uint32_t random = 1;
        std::vector<int> cycleStarts;
        int highSamples = 0;
        for (int i = 0; i < 2000; ++i)
        {
            stepSequencerTick (v, random, s, {});
            const auto out = stepSequencerOutputs (v, 0.0f);
            // The pulse stays high for many samples. A high sample counts as a new start when it
            // lies more than 200 samples after the last one, which holds while the pulse is
            // shorter than a step.
            if (out.cycle && (cycleStarts.empty() || i > cycleStarts.back() + 200))
                cycleStarts.push_back (i);
            highSamples += out.cycle;
        }
        EXPECT_EQ (cycleStarts, (std::vector<int> { 0, 800, 1600 }));
        // The third pulse begins at 1600 and has 400 samples left to finish, so three whole pulses
        // are counted.
        EXPECT_EQ (highSamples, 3 * millisecondPulseSamples (rate));
    }
}

TEST (StepSequencer, NotesAreEvaluatedOnStepsFillsAndBlockStarts)
{
    auto v = voiceWithNotes ({ 60, 62 });
    auto s = freeSettings (2);
    s.randomPatched = true;
    uint32_t random = 5;
    EXPECT_TRUE (stepSequencerTick (v, random, s, {})) << "the first step";
    EXPECT_FALSE (stepSequencerTick (v, random, s, {}));
    // The flag asks for one more evaluation in the middle of a step. The tick clears it, so the
    // following tick returns false again.
    v.evaluateAgain = true;
    EXPECT_TRUE (stepSequencerTick (v, random, s, {})) << "a block start";
    EXPECT_FALSE (stepSequencerTick (v, random, s, {}));

    StepSequencerInputs fill;
    fill.randomHigh = true;
    EXPECT_TRUE (stepSequencerTick (v, random, s, fill)) << "a random fill";
    // The fill replaces the note of the step that is playing, and the held note follows on the
    // same sample instead of waiting for the next step.
    EXPECT_EQ (v.heldNote, v.pattern.values[0]);
    EXPECT_NE (v.heldNote, 60.0f);
    EXPECT_EQ (v.pattern.randomSerial, 1u);

    s.randomPatched = false;
    StepSequencerVoice unpatched;
    stepSequencerTick (unpatched, random, s, fill);
    EXPECT_EQ (unpatched.pattern.randomSerial, 0u) << "RANDOM without a cable fills nothing";
}

TEST (StepSequencer, BlockEqualsSamples)
{
    constexpr int n = 2500;
    std::vector<float> clock (n), reset (n), random (n), hits (n), rotate (n);
    std::vector<ClockPosition> positions;
    // The clock rises every 74 samples and the reset is one sample long. The random input rises
    // once, at 900, so a patched case fills once. The CV ramps reach almost 0.3 and 0.2, enough to
    // add about nine hits and six positions.
    for (int i = 0; i < n; ++i)
    {
        clock[(size_t) i] = (i / 37) % 2 ? 1.0f : 0.0f;
        reset[(size_t) i] = i == 1200 ? 1.0f : 0.0f;
        random[(size_t) i] = (i / 900) % 2 ? 1.0f : 0.0f;
        hits[(size_t) i] = (float) (i % 400) / 400.0f * 0.3f;
        rotate[(size_t) i] = (float) (i % 300) / 300.0f * 0.2f;
        positions.push_back (clockPositionAt (i * 0.013, 0.25, true, false));
    }

    struct Case
    {
        const char* what;
        bool euclidean, external, synced, random, controls;
        int direction;
    };
    const Case cases[] = {
        { "free, pendulum, random fills", false, false, false, true, false, playDirection::pendulum },
        { "external clock, reverse", false, true, false, false, false, playDirection::reverse },
        { "synced euclidean with its controls", true, false, true, false, true, playDirection::forward },
        { "free euclidean, random fills", true, false, false, true, false, playDirection::forward },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The step counts 7 and 13 do not divide the 2500 samples evenly, and the note list fills
        // just the first 7 steps, so a 13-step case also plays default values.
        auto settings = freeSettings (c.euclidean ? 13 : 7);
        settings.direction = c.direction;
        settings.external = c.external;
        settings.randomPatched = c.random;
        settings.stepMask = 0b1011011u;
        settings.euclidean = c.euclidean;
        settings.hitsRotatePatched = c.controls;
        settings.hitsKnob = 4.0f;
        auto block = voiceWithNotes ({ 60, 62, 64, 67, 69, 67, 64 });
        // The copy is made before either version runs, so both start from the same voice, and both
        // random states start at 77.
        auto single = block;
        uint32_t blockRandom = 77, singleRandom = 77;

        StepSequencerBlockInputs in;
        in.clock = clock.data();
        in.reset = reset.data();
        // A null pointer stands for an unconnected input. The single-sample side mirrors it below
        // with false, 0 or a null position.
        in.random = c.random ? random.data() : nullptr;
        in.hitsCv = c.controls ? hits.data() : nullptr;
        in.rotateCv = c.controls ? rotate.data() : nullptr;
        in.positions = c.synced ? positions.data() : nullptr;
        std::vector<float> held (n), gate (n), clockOut (n), cycle (n);
        stepSequencerProcessBlock (block, blockRandom, settings, in,
                                   { held.data(), gate.data(), clockOut.data(), cycle.data() }, n);

        for (int i = 0; i < n; ++i)
        {
            StepSequencerInputs sample;
            sample.clockHigh = clock[(size_t) i] > 0.5f;
            sample.resetHigh = reset[(size_t) i] > 0.5f;
            sample.randomHigh = c.random && random[(size_t) i] > 0.5f;
            sample.hitsCv = c.controls ? hits[(size_t) i] : 0.0f;
            sample.rotateCv = c.controls ? rotate[(size_t) i] : 0.0f;
            sample.position = c.synced ? &positions[(size_t) i] : nullptr;
            // The block version gets no tuning from the test, so the single voice must use the
            // held note unchanged to match it.
            if (stepSequencerTick (single, singleRandom, settings, sample))
                single.tunedPitch = single.heldNote;
            const auto o = stepSequencerOutputs (single, 0.0f);
            ASSERT_EQ (held[(size_t) i], o.note) << i;
            ASSERT_EQ (gate[(size_t) i] > 0.5f, o.gate) << i;
            ASSERT_EQ (clockOut[(size_t) i] > 0.5f, o.clock) << i;
            ASSERT_EQ (cycle[(size_t) i] > 0.5f, o.cycle) << i;
        }
        // Equal final states show that both versions made the same number of draws, which the
        // outputs alone might not reveal.
        EXPECT_EQ (blockRandom, singleRandom);
    }
}

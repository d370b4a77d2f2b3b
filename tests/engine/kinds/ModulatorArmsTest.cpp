/*
 * Runs envelopes, LFOs, a slew, a curve shaper, a random source and a pair of slopes sample by
 * sample in small patches, and compares what comes out with levels, rates or counts worked out
 * beforehand. Many tests walk through a table of cases: each case builds a fresh rig, writes knobs
 * into the patch, connects constants as control voltages, calls start(), then steps or records. An
 * edit of the patch after start() is followed by apply(), while the harness's MIDI input and
 * transport are written directly between steps. Some tests also read phases, stages and curve
 * tables from the engine's state.
 */
#include "catalogue/entries/ModulationIndexes.h"
#include "catalogue/entries/PadsMotionIndexes.h"
#include "catalogue/entries/SignalToolIndexes.h"
#include "engine/support/ArmRig.h"
#include "engine/support/SignalChecks.h"

#include "dsp/AdsrEnvelope.h"
#include "dsp/DahdEnvelope.h"
#include "dsp/Phase.h"

#include <algorithm>

namespace nodewharf
{
namespace
{
using test::ArmRig;

/** A rig with one envelope of `k` whose gate or trigger comes from a constant, at 48 kHz. */
struct EnvelopeRig : ArmRig
{
    // Module ids in the patch, not levels: in the tests `rig.envelope` is the module, while a
    // plain `envelope` from the module's namespace is the index of its output.
    int32_t gate = 0, envelope = 0;

    EnvelopeRig (Kind k, std::initializer_list<std::pair<int, float>> values)
    {
        // The constant starts at 0, so the gate stays closed until a test raises it.
        gate = addConstant (0.0f);
        envelope = patch.add (k);
        for (const auto& [index, value] : values)
            patch.module (envelope).values[(size_t) index] = value;
        // Both kinds are connected by adsrModule::gate below; the build stops if the DAHD's
        // trigger ever gets another index.
        static_assert ((int) dahdModule::trigger == adsrModule::gate);
        patch.connect (gate, signalMathModule::out, envelope, adsrModule::gate);
    }

    void setGate (float level)
    {
        patch.module (gate).values[signalMathModule::constant] = level;
        apply();
    }
};

TEST (ModulatorArms, AdsrPlaysItsStagesAndFallsSilentAfterRelease)
{
    // Attack 10 ms, decay 100 ms, sustain 0.5, release 50 ms: 480, 4800 and 2400 samples at 48 kHz.
    using namespace adsrModule;
    EnvelopeRig rig (kind::adsr,
                     { { attack, 0.01f }, { decay, 0.1f }, { sustain, 0.5f }, { release, 0.05f } });
    rig.start();
    rig.setGate (1.0f);
    const auto held = rig.output (rig.envelope, envelope, 8000);
    rig.setGate (0.0f);
    const auto released = rig.output (rig.envelope, envelope, 4000);

    struct Checkpoint
    {
        const char* what;
        const std::vector<float>& values;
        // An index into `values`, which starts anew when the gate falls. Half the decay is over at
        // 1 + 480 + 2400 = 2881, where the level has gone half way from 1 to 0.5, to 0.75. The
        // release falls from 0.5, so its middle at 1201 stands at 0.25.
        size_t sample;
        float expected;
    };
    // The new gate arrives one sample after it is set.
    const Checkpoint checkpoints[] = {
        { "half way up the attack", held, 241, 0.5f },
        { "top of the attack", held, 481, 1.0f },
        { "half way down the decay", held, 481 + 2400, 0.75f },
        { "sustain", held, 7999, 0.5f },
        { "half way through the release", released, 1201, 0.25f },
        { "silent after the release", released, 2405, 0.0f },
        { "still silent", released, 3999, 0.0f },
    };
    for (const auto& c : checkpoints)
    {
        SCOPED_TRACE (c.what);
        // The attack climbs 1/480 a sample, so 0.005 is worth about 2.4 samples: a stage that
        // starts several samples late fails.
        EXPECT_NEAR (c.values[c.sample], c.expected, 0.005f);
    }
    EXPECT_TRUE (std::is_sorted (held.begin(), held.begin() + 480)) << "the attack rises";
    EXPECT_TRUE (std::is_sorted (released.rbegin(), released.rend())) << "the release falls";
    // A level of 0 does not prove the end; the stage itself has to have gone back to idle.
    EXPECT_EQ (rig.state (rig.envelope).render.stageWord, adsrStages::idle);
}

TEST (ModulatorArms, AdsrAmountAndCurvesShapeTheEnvelope)
{
    struct AdsrCase
    {
        const char* what;
        // `amount` is the knob and `amountCv` the voltage added to it. 0.5 + 2 = 2.5 is limited to
        // 1, which leaves the half-way level at 0.5; 0.5 - 1 = -0.5 is limited to 0.
        float amount, amountCv, attackCurve;
        /** The level half way up a 20 ms attack: below, near or above `expected`. */
        float expected, tolerance;
    };
    const AdsrCase cases[] = {
        { "a straight attack", 1.0f, 0.0f, 0.0f, 0.5f, 0.01f },
        { "Amount scales ENV", 0.5f, 0.0f, 0.0f, 0.25f, 0.01f },
        { "AMOUNT CV adds to the knob, limited to 0..1", 0.5f, 2.0f, 0.0f, 0.5f, 0.01f },
        { "a negative sum mutes", 0.5f, -1.0f, 0.0f, 0.0f, 0.0f },
        { "curvature +1 stays low and rises late", 1.0f, 0.0f, 1.0f, 0.1f, 0.1f },
        { "curvature -1 rises early", 1.0f, 0.0f, -1.0f, 0.9f, 0.1f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        using namespace adsrModule;
        EnvelopeRig rig (kind::adsr,
                         { { attack, 0.02f }, { attackCurve, c.attackCurve }, { level, c.amount } });
        const auto cv = rig.addConstant (c.amountCv);
        rig.patch.connect (cv, signalMathModule::out, rig.envelope, amount);
        // High before start(), so the attack begins at once and about 480 of its 960 samples are
        // over at the end of the recording.
        rig.patch.module (rig.gate).values[signalMathModule::constant] = 1.0f;
        rig.start();
        const auto values = rig.output (rig.envelope, envelope, 481);
        // The curved cases take wide bands, 0 to 0.2 and 0.8 to 1: they fix the direction of the
        // bend, not its formula. The muted case has tolerance 0 and must give exactly 0.
        EXPECT_NEAR (values[480], c.expected, c.tolerance);
    }
}

TEST (ModulatorArms, DahdWaitsRisesHoldsAndDecaysOnceTriggered)
{
    // Delay 5 ms, attack 10 ms, hold 5 ms, decay 20 ms: 240, 480, 240 and 960 samples at 48 kHz.
    using namespace dahdModule;
    EnvelopeRig rig (kind::ahd, { { attack, 0.01f }, { hold, 0.005f }, { decay, 0.02f }, { delay, 0.005f } });
    rig.start();
    rig.setGate (1.0f);
    // One step with the trigger high is all that the envelope gets.
    rig.step();
    // A trigger shorter than the envelope still plays all of it.
    rig.setGate (0.0f);
    const auto values = rig.output (rig.envelope, envelope, 2400);

    struct Checkpoint
    {
        const char* what;
        // Counted from the end of the short trigger. The decay starts after 240 + 480 + 240 = 960
        // samples, is half way down at 1440 and ends at 1920; the last checkpoint leaves 5 samples
        // to spare.
        size_t sample;
        float expected;
    };
    const Checkpoint checkpoints[] = {
        { "silent through the delay", 200, 0.0f },
        { "half way up the attack", 240 + 240, 0.5f },
        { "holding at the top", 240 + 480 + 120, 1.0f },
        { "half way down the decay", 240 + 480 + 240 + 480, 0.5f },
        { "done", 240 + 480 + 240 + 960 + 5, 0.0f },
    };
    for (const auto& c : checkpoints)
    {
        SCOPED_TRACE (c.what);
        EXPECT_NEAR (values[c.sample], c.expected, 0.01f);
    }
    EXPECT_EQ (rig.state (rig.envelope).render.stageWord, dahdStages::idle);
}

TEST (ModulatorArms, CurveTablesStayWhileTheirParametersDo)
{
    using namespace adsrModule;
    EnvelopeRig rig (kind::adsr, { { attackCurve, 0.5f } });
    rig.start();
    rig.step();
    const auto* tables = rig.entry (rig.envelope).modulators.envelopeCurves.get();
    ASSERT_NE (tables, nullptr);
    EXPECT_EQ ((*tables)[0].curvature, 0.5f);

    rig.patch.module (rig.envelope).x += 100.0f;
    rig.patch.module (rig.envelope).values[release] = 2.0f;
    // Neither edit above touches a curvature, so the engine has to take in the new patch and still
    // keep the tables at the same address.
    rig.apply();
    rig.step();
    EXPECT_EQ (rig.entry (rig.envelope).modulators.envelopeCurves.get(), tables)
        << "other values leave the tables alone";

    // One changed curvature replaces the whole set: entry 0 keeps the attack's 0.5 and entry 1
    // gets the decay's -0.25. Both numbers are exact in binary, so they can be compared with
    // EXPECT_EQ.
    rig.patch.module (rig.envelope).values[decayCurve] = -0.25f;
    rig.apply();
    rig.step();
    const auto& rebuilt = *rig.entry (rig.envelope).modulators.envelopeCurves;
    // The old pointer is only compared here, not read, as its tables may be gone by now.
    EXPECT_NE (&rebuilt, tables);
    EXPECT_EQ (rebuilt[0].curvature, 0.5f);
    EXPECT_EQ (rebuilt[1].curvature, -0.25f);
}

TEST (ModulatorArms, AHighTriggerDoesNotRestartTheDahd)
{
    using namespace dahdModule;
    // Attack and decay last 48 + 96 = 144 samples, so the 1000 recorded below leave room for
    // several more runs if a high trigger did restart it. The hold of 0 is a stage without length.
    EnvelopeRig rig (kind::ahd, { { attack, 0.001f }, { hold, 0.0f }, { decay, 0.002f } });
    rig.start();
    rig.setGate (1.0f);
    const auto values = rig.output (rig.envelope, envelope, 1000);
    EXPECT_GT (*std::max_element (values.begin(), values.end()), 0.9f);
    EXPECT_EQ (values.back(), 0.0f) << "the envelope ran once and stopped though the trigger stayed high";
}

/** A two-voice rig whose envelope of `k` runs on every voice (poly voice mode), its gate held high. */
struct PolyEnvelopeRig : EnvelopeRig
{
    PolyEnvelopeRig (Kind k, std::initializer_list<std::pair<int, float>> values)
        : EnvelopeRig (k, values)
    {
        // Voice count and voice mode are written before start(). With the constant at 1 from the
        // beginning there is no later gate edge, so a new attack has to come from a note.
        patch.patch.voices = 2;
        patch.module (envelope).voiceMode = 2;
        patch.module (gate).values[signalMathModule::constant] = 1.0f;
    }

    void play (int note)
    {
        // The note on belongs to the first sample of a single step; the buffer is cleared before
        // and after, so that no other step plays it again.
        harness.midiIn.clear();
        harness.midiIn.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), 0);
        step();
        harness.midiIn.clear();
    }
};

TEST (ModulatorArms, ANewNoteRestartsAnEnvelopeFromWhereItStands)
{
    for (const Kind k : { kind::adsr, kind::ahd })
    {
        SCOPED_TRACE (k);
        // Slow segments, so that a restart from 0 and one from the present level look far apart.
        PolyEnvelopeRig rig (k, { { 0, 0.1f }, { 1, k == kind::adsr ? 0.5f : 0.0f }, { 2, 0.5f } });
        rig.start();
        rig.play (60);
        rig.run (2400);
        const auto before = rig.value (rig.envelope);
        // A precondition for the checks below: close to 0, a restart from 0 could not be told from
        // one at the present level.
        ASSERT_GT (before, 0.3f);

        rig.play (60); // the same key takes the same voice again
        // adsrModule::envelope serves as the output's index for both kinds. play() has already
        // made one step, so the first value here is the second sample after the note.
        const auto after = rig.output (rig.envelope, adsrModule::envelope, 480);
        EXPECT_GE (after.front(), before - 0.01f) << "no jump down to 0";
        EXPECT_GT (after.back(), after.front()) << "a new attack";
        // The constant gate is high all the time, yet voice 1 has had no note and must stay at
        // exactly 0.
        EXPECT_EQ (rig.value (rig.envelope, adsrModule::envelope, 1), 0.0f)
            << "the unused voice stays silent";
    }
}

TEST (ModulatorArms, BypassedEnvelopesPassTheirGate)
{
    // A gate input reads as open (1) above 0.1 and as closed (0) below.
    for (const Kind k : { kind::adsr, kind::ahd })
        for (const auto& [level, expected] : { std::pair { 0.7f, 1.0f }, std::pair { 0.05f, 0.0f } })
        {
            SCOPED_TRACE (juce::String (k) + " at " + juce::String (level));
            EnvelopeRig rig (k, {});
            rig.patch.module (rig.gate).values[signalMathModule::constant] = level;
            rig.patch.module (rig.envelope).bypassed = true;
            rig.start();
            rig.run (10);
            // What is passed on is the gate's reading, not its voltage: 0.7 comes out as 1 and
            // 0.05 as 0.
            EXPECT_EQ (rig.value (rig.envelope), expected);
        }
}

TEST (ModulatorArms, LfoRatesAndTheirLimits)
{
    struct RateCase
    {
        const char* what;
        double rate;
        // RATE CV works in octaves, four to a unit: +0.25 is one octave up, 100 to 200 Hz, and
        // -0.5 is two octaves down, 400 to 100 Hz.
        float knob, rateCv;
        // In the last case the knob asks for 20000 Hz but 0.45 x 44100 = 19845 Hz is the limit, so
        // the sample rate has to be set before the rig starts.
        double expectedHz;
    };
    const RateCase cases[] = {
        { "the knob", 48000.0, 100.0f, 0.0f, 100.0 },
        { "RATE CV +0.25 doubles it", 48000.0, 100.0f, 0.25f, 200.0 },
        { "RATE CV -0.5 quarters it", 48000.0, 400.0f, -0.5f, 100.0 },
        { "held at 0.45 of the rate", 44100.0, 20000.0f, 0.0f, 19845.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ArmRig rig;
        rig.rate = c.rate;
        const auto lfo = rig.addLfo (c.knob);
        const auto cv = rig.addConstant (c.rateCv);
        rig.patch.connect (cv, signalMathModule::out, lfo, lfoModule::rateCv);
        rig.start();
        rig.run (2);
        const auto phase = rig.state (lfo).modulators.lfo.phase;
        rig.step();
        // The phase runs from 0 to 1 and may wrap within the step: from 0.999 to 0.001 the
        // difference is -0.998, and adding 1 gives the true advance of 0.002. An advance per
        // sample times the sample rate is the frequency.
        const auto advance = wrapPhase (rig.state (lfo).modulators.lfo.phase - phase + 1.0, 1.0);
        EXPECT_NEAR (advance * c.rate, c.expectedHz, c.expectedHz * 1e-4);
    }

    ArmRig rig;
    const auto lfo = rig.addLfo (100.0f);
    rig.start();
    // The cases above read the phase from the engine's state; this one measures MIX itself, over
    // 4800 samples or ten cycles.
    EXPECT_NEAR (test::crossingFrequency (rig.output (lfo, lfoModule::mix, 4800), rig.rate), 100.0, 0.1)
        << "what comes out matches the phase";
}

TEST (ModulatorArms, LfoShapesAmountAndOffset)
{
    struct ShapeCase
    {
        const char* what;
        // The wave is scaled, shifted, then limited. Amount 1 with offset 0.5 would span -0.5 to
        // 1.5, and the top is held at 1; amount 0.5 with -0.5 at OFFSET CV spans -1 to 0.
        float amount, offset, offsetCv;
        float expectedMax, expectedMin;
    };
    const ShapeCase cases[] = {
        { "full swing", 1.0f, 0.0f, 0.0f, 1.0f, -1.0f },
        { "half the amount", 0.5f, 0.0f, 0.0f, 0.5f, -0.5f },
        { "an offset shifts it and the sum is held to -1..1", 1.0f, 0.5f, 0.0f, 1.0f, -0.5f },
        { "OFFSET CV adds to the knob", 0.5f, 0.0f, -0.5f, 0.0f, -1.0f },
        { "a negative amount inverts", -1.0f, 0.0f, 0.0f, 1.0f, -1.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ArmRig rig;
        const auto lfo = rig.addLfo (100.0f);
        rig.patch.module (lfo).values[lfoModule::depth] = c.amount;
        rig.patch.module (lfo).values[lfoModule::offset] = c.offset;
        const auto cv = rig.addConstant (c.offsetCv);
        rig.patch.connect (cv, signalMathModule::out, lfo, lfoModule::offsetCv);
        rig.start();
        // Both start outside the LFO's range, so the first sample replaces them. The 960 samples
        // below are two cycles of 100 Hz, enough to meet both peaks.
        float high = -2.0f, low = 2.0f;
        for (int i = 0; i < 960; ++i)
        {
            rig.step();
            const auto mix = rig.value (lfo, lfoModule::mix);
            high = std::max (high, mix);
            low = std::min (low, mix);
            // POS and NEG are the two halves of the same sample of MIX, hence the exact
            // comparison. ASSERT ends the test at the first bad sample instead of reporting
            // hundreds.
            ASSERT_EQ (rig.value (lfo, lfoModule::positive), std::max (0.0f, mix)) << "POS";
            ASSERT_EQ (rig.value (lfo, lfoModule::negative), std::min (0.0f, mix)) << "NEG";
        }
        EXPECT_NEAR (high, c.expectedMax, 0.01f);
        EXPECT_NEAR (low, c.expectedMin, 0.01f);
    }
}

TEST (ModulatorArms, ASyncedLfoFollowsTheHostPosition)
{
    // Division 8 is a quarter note: one cycle per beat. A triangle is -1 at the start of its cycle.
    ArmRig rig;
    const auto lfo = rig.addLfo (1.0f, 1.0f);
    rig.patch.module (lfo).values[lfoModule::sync] = 1.0f;
    rig.patch.module (lfo).values[lfoModule::division] = 8.0f;
    rig.start();
    rig.harness.transport.followHost = rig.harness.transport.ppqValid = true;
    rig.harness.transport.bpm = 120.0;

    struct PositionCase
    {
        double ppq;
        float expected;
    };
    for (const auto& c :
         { PositionCase { 4.0, -1.0f }, PositionCase { 4.5, 1.0f }, PositionCase { 7.25, 0.0f } })
    {
        SCOPED_TRACE (c.ppq);
        // The position jumps between cases and one step is enough, as the phase is taken from the
        // beat and not counted up. 7.25 is a quarter into its cycle, where the triangle crosses 0
        // on its way from -1 to 1.
        rig.harness.transport.ppqPosition = c.ppq;
        rig.step();
        EXPECT_NEAR (rig.value (lfo), c.expected, 0.01f);
    }
    EXPECT_DOUBLE_EQ (rig.entry (lfo).syncedRate, 2.0) << "a beat at 120 BPM lasts half a second";
}

TEST (ModulatorArms, AResetRestartsTheLfoAndAPolyLfoRestartsWithEveryNote)
{
    ArmRig rig;
    const auto lfo = rig.addLfo (7.0f, 2.0f); // a saw starts at -1
    const auto reset = rig.addConstant (0.0f);
    rig.patch.connect (reset, signalMathModule::out, lfo, lfoModule::reset);
    rig.start();
    rig.run (1000);
    // 1000 samples at 7 Hz bring the phase to 7000 / 48000 = 0.146, far enough from 0 for the
    // restart to show.
    ASSERT_GT (rig.state (lfo).modulators.lfo.phase, 0.1);
    rig.patch.module (reset).values[signalMathModule::constant] = 1.0f;
    rig.apply();
    rig.step();
    // The step that restarts the phase also advances it by one sample, hence 7 / 48000 and not 0.
    EXPECT_NEAR (rig.state (lfo).modulators.lfo.phase, 7.0 / 48000.0, 1e-9)
        << "the rising edge restarted the phase";
    rig.run (1000);
    EXPECT_GT (rig.state (lfo).modulators.lfo.phase, 0.1) << "a reset held high does not restart it again";

    // With more than one voice an unpatched RESET follows the voice's note: each note restarts the phase of
    // the voice it takes, the third one on voice 0 again.
    ArmRig poly;
    poly.patch.patch.voices = 2;
    const auto polyLfo = poly.addLfo (7.0f, 2.0f);
    poly.patch.module (polyLfo).voiceMode = 2;
    poly.start();
    for (const int note : { 60, 62, 64 })
    {
        SCOPED_TRACE (note);
        poly.harness.midiIn.clear();
        poly.harness.midiIn.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), 0);
        poly.step();
        EXPECT_NEAR (poly.state (polyLfo, poly.engine.newestVoice()).modulators.lfo.phase, 7.0 / 48000.0,
                     1e-9);
        // Cleared so that the run below does not get the note on again and restart the phase. The
        // run moves the phase away from 0 before a later note takes the voice, and the note off
        // lets the key go.
        poly.harness.midiIn.clear();
        poly.run (1000);
        poly.harness.midiIn.addEvent (juce::MidiMessage::noteOff (1, note), 0);
        poly.step();
    }
    EXPECT_EQ (poly.engine.newestVoice(), 0);
}

TEST (ModulatorArms, SlewMovesTwelveUnitsPerTime)
{
    // IN jumps from `from` to `to` after the slew has settled; 480 samples (10 ms) later OUT has moved
    // 12 x 0.01 / time, never past the target.
    struct SlewCase
    {
        const char* what;
        // Timing 0 links both directions to `time`; 1 uses `up` and `down` in its place. In the
        // plain linked and unlinked cases the knobs that must not count stand at 5, where the move
        // would be only 0.024, so a mix-up shows. With UP at +1 the move of 0.012 means a time of
        // 10 s; without it, 0.15 s would give 0.8.
        float time, up, down, timing, upCv, from, to;
        bool bypassed;
        float expected;
    };
    const SlewCase cases[] = {
        { "a linked rise", 1.0f, 5.0f, 5.0f, 0.0f, 0.0f, 0.0f, 1.0f, false, 0.12f },
        { "a linked fall", 2.0f, 5.0f, 5.0f, 0.0f, 0.0f, 1.0f, 0.0f, false, 0.94f },
        { "unlinked, Up sets the rise", 5.0f, 0.5f, 5.0f, 1.0f, 0.0f, 0.0f, 1.0f, false, 0.24f },
        { "unlinked, Down sets the fall", 5.0f, 5.0f, 0.25f, 1.0f, 0.0f, 1.0f, 0.0f, false, 0.52f },
        { "UP at +1 moves the rise to the top of its knob", 0.15f, 0.15f, 0.15f, 0.0f, 1.0f, 0.0f, 1.0f,
          false, 0.012f },
        { "the target stops the move", 0.01f, 5.0f, 5.0f, 0.0f, 0.0f, 0.0f, 0.5f, false, 0.5f },
        { "time 0 passes the input", 0.0f, 5.0f, 5.0f, 0.0f, 0.0f, 0.0f, 1.0f, false, 1.0f },
        { "bypassed passes the input", 1.0f, 5.0f, 5.0f, 0.0f, 0.0f, 0.0f, 1.0f, true, 1.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ArmRig rig;
        const auto in = rig.addConstant (c.from);
        const auto slew = rig.patch.add (kind::slew);
        auto& module = rig.patch.module (slew);
        module.bypassed = c.bypassed;
        module.values[slewModule::time] = c.time;
        module.values[slewModule::up] = c.up;
        module.values[slewModule::down] = c.down;
        module.values[slewModule::timing] = c.timing;
        rig.patch.connect (in, signalMathModule::out, slew, slewModule::input);
        if (c.upCv != 0.0f)
            rig.patch.connect (rig.addConstant (c.upCv), signalMathModule::out, slew, slewModule::upCv);
        rig.start();
        rig.run (4);
        // The slew starts on its input instead of ramping up from 0: at time 2 the way from 0 to 1
        // would take 8000 samples, not 4.
        ASSERT_FLOAT_EQ (rig.value (slew), c.from);

        rig.patch.module (in).values[signalMathModule::constant] = c.to;
        rig.apply();
        rig.run (480);
        // At time 1 a sample moves 12 / 48000 = 2.5e-4, more than the tolerance, so one sample too
        // many or too few fails.
        EXPECT_NEAR (rig.value (slew), c.expected, 1e-4f);
    }
}

TEST (ModulatorArms, CvShaperCurvesAndRanges)
{
    struct ShaperCase
    {
        const char* what;
        // With `range` 1 the input is mapped to 0..1, bent and mapped back. Ease in takes 0 to
        // 0.5, bends it to 0.25 and returns -0.5; invert takes 0.5 to 0.75, turns it into 0.25 and
        // returns -0.5.
        float preset, range, in;
        // Without `patched` IN stays open. Inverting a 0 would give 1, so the expected 0 shows
        // that an open input is not sent through the curve.
        bool patched, bypassed;
        float expected;
    };
    const ShaperCase cases[] = {
        { "linear limits to 0..1 above", 0.0f, 0.0f, 1.5f, true, false, 1.0f },
        { "linear limits to 0..1 below", 0.0f, 0.0f, -0.5f, true, false, 0.0f },
        { "linear bipolar keeps a negative value", 0.0f, 1.0f, -0.5f, true, false, -0.5f },
        { "ease in bends down", 1.0f, 0.0f, 0.5f, true, false, 0.25f },
        { "ease out bends up", 2.0f, 0.0f, 0.5f, true, false, 0.75f },
        { "invert", 4.0f, 0.0f, 0.25f, true, false, 0.75f },
        { "bipolar maps -1..1 onto the curve and back", 1.0f, 1.0f, 0.0f, true, false, -0.5f },
        { "bipolar invert", 4.0f, 1.0f, 0.5f, true, false, -0.5f },
        { "bypassed passes the input", 4.0f, 0.0f, 1.5f, true, true, 1.5f },
        { "IN open gives 0", 4.0f, 0.0f, 0.25f, false, false, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ArmRig rig;
        const auto shaper = rig.patch.add (kind::cvShaper);
        auto& module = rig.patch.module (shaper);
        module.bypassed = c.bypassed;
        module.values[cvShaperModule::preset] = c.preset;
        module.values[cvShaperModule::range] = c.range;
        if (c.patched)
            rig.patch.connect (rig.addConstant (c.in), signalMathModule::out, shaper, cvShaperModule::input);
        rig.start();
        rig.run (2);
        EXPECT_NEAR (rig.value (shaper), c.expected, 1e-6f);
    }
}

TEST (ModulatorArms, RandomStepsFreeClockedHeldAndSynced)
{
    // Steps counted as TRIG's rising edges over one second at 48 kHz, the first step on the first sample.
    struct RandomCase
    {
        const char* what;
        float rate;
        bool clocked, held, synced, bypassed;
        // At 10 Hz the steps fall every 4800 samples, from 0 to 43200, which makes ten; at 3 Hz
        // they fall at 0, 16000 and 32000.
        int steps;
    };
    const RandomCase cases[] = {
        { "free at 10 Hz", 10.0f, false, false, false, false, 10 },
        { "free at 3 Hz", 3.0f, false, false, false, false, 3 },
        { "a 25 Hz clock at CLK overrides the rate", 3.0f, true, false, false, false, 25 },
        { "HOLD freezes it", 10.0f, false, true, false, false, 0 },
        { "synced to quarter notes at 120 BPM", 10.0f, false, false, true, false, 2 },
        { "bypassed writes nothing", 10.0f, false, false, false, true, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ArmRig rig;
        const auto random = rig.patch.add (kind::random);
        auto& module = rig.patch.module (random);
        module.bypassed = c.bypassed;
        module.values[randomModule::rate] = c.rate;
        module.values[randomModule::sync] = c.synced ? 1.0f : 0.0f;
        module.values[randomModule::division] = 8.0f;
        if (c.clocked)
            rig.patch.connect (rig.addLfo (25.0f, 3.0f), lfoModule::mix, random, randomModule::clock);
        if (c.held)
            rig.patch.connect (rig.addConstant (1.0f), signalMathModule::out, random, randomModule::hold);
        rig.start();
        // Only the synced case follows the host; the others must keep to their own rate or clock
        // although the position below moves on for them too.
        rig.harness.transport.followHost = rig.harness.transport.ppqValid = c.synced;
        rig.harness.transport.bpm = 120.0;

        int steps = 0;
        // A `last` of 0 lets a trigger that is already high on the first sample count as a rise.
        float last = 0.0f, largest = 0.0f;
        for (int i = 0; i < 48000; ++i)
        {
            // 120 beats a minute are 2 a second, so the position runs from 0 to just under 2 and
            // meets two beats, at 0 and at 1.
            rig.harness.transport.ppqPosition = i * 2.0 / 48000.0;
            rig.step();
            const auto trigger = rig.value (random, randomModule::trigger);
            steps += trigger > 0.5f && last <= 0.5f ? 1 : 0;
            last = trigger;
            largest = std::max (largest, std::abs (rig.value (random, randomModule::step)));
        }
        EXPECT_EQ (steps, c.steps);
        EXPECT_LE (largest, 1.0f);
        if (c.bypassed || c.held)
        {
            EXPECT_EQ (largest, 0.0f);
        }
    }
}

TEST (ModulatorArms, AdvancedLfoRatesSyncDelayAndRange)
{
    using namespace advancedLfoModule;
    // The drawn curve is the default sine; cycles are counted as MIX's falls through 0 over one second at
    // 48 kHz (a sine from phase 0 falls through 0 in the middle of each cycle).
    struct AdvancedCase
    {
        const char* what;
        // `amount` scales the sine, then `shift` moves it: 0.75 + 0.5 = 1.25 is held at 1, and
        // -0.75 + 0.5 = -0.25. The result still passes through 0, which the counting of cycles
        // needs.
        float rate, amount, shift, delaySeconds, rateCv;
        bool synced, reset, bypassed;
        // In the delayed case 0.5 s of the second is left after the delay, which is two cycles at
        // 4 Hz.
        int cycles;
        float lowest, highest;
    };
    const AdvancedCase cases[] = {
        { "free at 4 Hz", 4.0f, 1.0f, 0.0f, 0.0f, 0.0f, false, false, false, 4, -1.0f, 1.0f },
        { "RATE at +0.25 doubles it", 4.0f, 1.0f, 0.0f, 0.0f, 0.25f, false, false, false, 8, -1.0f, 1.0f },
        { "the amount scales it", 4.0f, 0.5f, 0.0f, 0.0f, 0.0f, false, false, false, 4, -0.5f, 0.5f },
        { "the offset moves it, limited to +1", 4.0f, 0.75f, 0.5f, 0.0f, 0.0f, false, false, false, 4, -0.25f,
          1.0f },
        { "synced to quarter notes at 120 BPM", 4.0f, 1.0f, 0.0f, 0.0f, 0.0f, true, false, false, 2, -1.0f,
          1.0f },
        { "a RESET waits out the delay, then starts from phase 0", 4.0f, 1.0f, 0.0f, 0.5f, 0.0f, false, true,
          false, 2, -1.0f, 1.0f },
        { "bypassed puts out 0", 4.0f, 1.0f, 0.0f, 0.0f, 0.0f, false, false, true, 0, 0.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ArmRig rig;
        const auto lfo = rig.patch.add (kind::advancedLfo);
        auto& module = rig.patch.module (lfo);
        module.bypassed = c.bypassed;
        module.values[rate] = c.rate;
        module.values[amount] = c.amount;
        module.values[offset] = c.shift;
        module.values[delay] = c.delaySeconds;
        module.values[sync] = c.synced ? 1.0f : 0.0f;
        module.values[division] = 8.0f;
        if (c.rateCv != 0.0f)
            rig.patch.connect (rig.addConstant (c.rateCv), signalMathModule::out, lfo, rateCv);
        if (c.reset)
            rig.patch.connect (rig.addConstant (1.0f), signalMathModule::out, lfo, reset);
        rig.start();
        auto& transport = rig.harness.transport;
        transport.followHost = transport.ppqValid = c.synced;
        transport.bpm = 120.0;

        int cycles = 0, silentUntil = -1;
        // 0 lies within each expected range, so it is a fair start for both extremes, and the
        // bypassed case needs them to stay there.
        float last = 0.0f, lowest = 0.0f, highest = 0.0f;
        for (int i = 0; i < 48000; ++i)
        {
            transport.ppqPosition = i * 2.0 / 48000.0;
            rig.step();
            const auto x = rig.value (lfo, mix);
            cycles += last > 0.0f && x <= 0.0f ? 1 : 0;
            last = x;
            lowest = std::min (lowest, x);
            highest = std::max (highest, x);
            // Holds the last index of the unbroken run of zeros that begins at the first sample.
            // It moves on only from the sample just before, so a later zero in the sine cannot
            // extend it.
            silentUntil = x == 0.0f && silentUntil == i - 1 ? i : silentUntil;
            ASSERT_EQ (rig.value (lfo, positive), std::max (0.0f, x));
            ASSERT_EQ (rig.value (lfo, negative), std::min (0.0f, x));
        }
        EXPECT_EQ (cycles, c.cycles);
        EXPECT_NEAR (lowest, c.lowest, 0.01f);
        EXPECT_NEAR (highest, c.highest, 0.01f);
        if (c.delaySeconds > 0.0f)
        {
            // 0.5 s is 24000 samples; the 2 leave room for the sample on which RESET arrives and
            // for the sine's own first 0.
            EXPECT_NEAR (silentUntil, 24000, 2);
        }
    }
}

TEST (ModulatorArms, SlopePairCyclesTriggersHoldsAndSyncs)
{
    using namespace slopePairModule;
    // Rises of A and B from 0 and pulses at END B over one second at 48 kHz; B runs at half A's rate.
    struct SlopeCase
    {
        const char* what;
        float modeA, speedCv;
        bool triggered, held, synced, bypassed;
        // B runs at half of Rate A: 10 and 5 rises, doubled by SPEED to 20 and 10, and 2 and 1
        // with sync. In the triggered case A rises with the 5 Hz clock, while B makes its 5 by its
        // own rate.
        int risesA, risesB;
    };
    const SlopeCase cases[] = {
        { "A cycles at Rate A", 0.0f, 0.0f, false, false, false, false, 10, 5 },
        { "SPEED at +0.25 doubles the rate", 0.0f, 0.25f, false, false, false, false, 20, 10 },
        { "synced to quarter notes at 120 BPM", 0.0f, 0.0f, false, false, true, false, 2, 1 },
        { "TRIG A starts a triggered A", 1.0f, 0.0f, true, false, false, false, 5, 5 },
        { "HOLD keeps both still", 0.0f, 0.0f, false, true, false, false, 0, 0 },
        { "bypassed writes nothing", 0.0f, 0.0f, false, false, false, true, 0, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ArmRig rig;
        const auto slopes = rig.patch.add (kind::slopePair);
        auto& module = rig.patch.module (slopes);
        module.bypassed = c.bypassed;
        module.values[rate] = 10.0f;
        module.values[modeA] = c.modeA;
        module.values[sync] = c.synced ? 1.0f : 0.0f;
        module.values[division] = 8.0f;
        if (c.speedCv != 0.0f)
            rig.patch.connect (rig.addConstant (c.speedCv), signalMathModule::out, slopes, speed);
        if (c.triggered)
            rig.patch.connect (rig.addLfo (5.0f, 3.0f), lfoModule::mix, slopes, triggerA);
        if (c.held)
            rig.patch.connect (rig.addConstant (1.0f), signalMathModule::out, slopes, hold);
        rig.start();
        auto& transport = rig.harness.transport;
        transport.followHost = transport.ppqValid = c.synced;
        transport.bpm = 120.0;

        int risesA = 0, risesB = 0, ends = 0;
        float lastA = 0.0f, lastB = 0.0f, lastEnd = 0.0f;
        for (int i = 0; i < 48000; ++i)
        {
            transport.ppqPosition = i * 2.0 / 48000.0;
            rig.step();
            const auto x = rig.value (slopes, a), y = rig.value (slopes, b), end = rig.value (slopes, endB);
            // A rise counts only from exactly 0, so each cycle has to come down all the way before
            // the next one is seen.
            risesA += lastA == 0.0f && x > 0.0f ? 1 : 0;
            risesB += lastB == 0.0f && y > 0.0f ? 1 : 0;
            ends += lastEnd == 0.0f && end > 0.0f ? 1 : 0;
            lastA = x;
            lastB = y;
            lastEnd = end;
        }
        EXPECT_EQ (risesA, c.risesA);
        EXPECT_EQ (risesB, c.risesB);
        // One either way, because B's fifth cycle of 9600 samples ends at 48000, just as the loop
        // does, and its pulse may come too late to be counted.
        EXPECT_NEAR (ends, c.risesB, 1) << "END B pulses once after each fall of B";
    }
}
} // namespace
} // namespace nodewharf

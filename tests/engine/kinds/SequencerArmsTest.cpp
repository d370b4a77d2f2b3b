/*
 * Plays step sequencer, Euclidean and pattern builder modules in small patches and compares their
 * notes, gates, CV, cycle marks and step numbers with worked-out lists. A test adds its modules,
 * writes their knobs and connections, and calls start; a later knob change reaches the engine
 * through apply, and a request from the module's face through the engine's mailboxes. The
 * free-running tests share a 40 Hz rate, so a step lasts 1200 samples, and outputs are mostly read
 * a quarter into a step, away from its edges. Each case builds its own rig, so no playing position
 * carries over to the next.
 */
#include "catalogue/KindTraits.h"
#include "catalogue/entries/SequencerIndexes.h"
#include "engine/support/ArmRig.h"

#include <cmath>
#include <vector>

namespace nodewharf
{
namespace
{
using test::ArmRig;

/** Steps of 1200 samples at 48 kHz: a free rate of 40 Hz. */
constexpr float stepRate = 40.0f;
// This has to stay 48000 / stepRate, here 48000 / 40. Reading points and expected sample indexes
// are counted from it, so neither constant can change alone.
constexpr int stepSamples = 1200;
/** A module's voice mode "Poly": a voice for each of the patch's voices. */
constexpr int32_t polyVoiceMode = 2;

/** NOTE and GATE of a sequencer in the middle of the first half of each of `steps` steps (the gate is
    open for the first half of a step), and over the whole run the samples at which CYCLE rose. */
struct PlayedSteps
{
    // One entry for each step played, in order, so both lists have as many entries as steps were
    // asked for.
    std::vector<float> notes, gates;
    // These are sample indexes from the start of the run, not step numbers: the second pass of an
    // eight-step pattern starts at 8 * 1200 = 9600.
    std::vector<int> cycleStarts;
};

// Advances the rig by steps * stepSamples samples, so it has to be called straight after start for
// sample 0 to be the first of step 0. The arguments note, gate and cycle are output indexes of
// module id; a negative cycle turns the edge search off and leaves cycleStarts empty.
PlayedSteps playSteps (ArmRig& rig, int32_t id, int note, int gate, int cycle, int steps)
{
    PlayedSteps played;
    float lastCycle = 0.0f;
    for (int i = 0; i < steps * stepSamples; ++i)
    {
        rig.step();
        // Reads at samples 300, 1500, 2700 and so on. At a width of 0.5 the gate closes 600
        // samples into a step, so the reading lies 300 samples from either edge of the open gate.
        if (i % stepSamples == stepSamples / 4)
        {
            played.notes.push_back (rig.value (id, note));
            played.gates.push_back (rig.value (id, gate));
        }
        if (cycle >= 0)
        {
            const auto level = rig.value (id, cycle);
            // Looks for the crossing of 0.5 rather than the level, so a pulse lasting many samples
            // adds one entry. Because lastCycle begins at 0, an output that is already high on the
            // first sample counts as a start at 0.
            if (level > 0.5f && lastCycle <= 0.5f)
                played.cycleStarts.push_back (i);
            lastCycle = level;
        }
    }
    return played;
}

TEST (SequencerArms, StepSequencerPlaysItsStepsInEachDirection)
{
    using namespace stepSequencerModule;
    // The cases fill this by position, so a new or moved field shifts the meaning of the values in
    // every row.
    struct StepCase
    {
        const char* what;
        // 0 plays forward, 1 in reverse and 2 as a pendulum.
        float direction;
        // In order: close the gate of the second step, feed +1 to PITCH, step from a clock, turn
        // Run off, bypass the module.
        bool restSecond, pitchUp, clocked, stopped, bypassed;
        // The length of notes also sets how many steps are played, so gates needs the same length.
        // More entries than the four steps check the wrap: forward goes on with 60, 62 after 65.
        std::vector<float> notes, gates;
    };
    // Steps 60, 62, 64, 65 over four steps; the first step sounds on the first sample.
    const StepCase cases[] = {
        { "forward",
          0.0f,
          false,
          false,
          false,
          false,
          false,
          { 60, 62, 64, 65, 60, 62 },
          { 1, 1, 1, 1, 1, 1 } },
        { "reverse",
          1.0f,
          false,
          false,
          false,
          false,
          false,
          { 65, 64, 62, 60, 65, 64 },
          { 1, 1, 1, 1, 1, 1 } },
        { "pendulum turns on the end steps without playing them twice",
          2.0f,
          false,
          false,
          false,
          false,
          false,
          { 60, 62, 64, 65, 64, 62, 60, 62 },
          { 1, 1, 1, 1, 1, 1, 1, 1 } },
        { "a rested step keeps its note and closes the gate",
          0.0f,
          true,
          false,
          false,
          false,
          false,
          { 60, 62, 64, 65 },
          { 1, 0, 1, 1 } },
        { "PITCH at +1 raises the steps an octave",
          0.0f,
          false,
          true,
          false,
          false,
          false,
          { 72, 74, 76 },
          { 1, 1, 1 } },
        { "CLOCK steps it in place of the rate",
          0.0f,
          false,
          false,
          true,
          false,
          false,
          { 60, 62, 64 },
          { 1, 1, 1 } },
        { "Run off plays nothing", 0.0f, false, false, false, true, false, { 60, 60 }, { 0, 0 } },
        { "bypassed puts out nothing", 0.0f, false, false, false, false, true, { 0, 0 }, { 0, 0 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ArmRig rig;
        const auto sequencer = rig.patch.add (kind::stepSequencer);
        auto& module = rig.patch.module (sequencer);
        module.bypassed = c.bypassed;
        // This reference is used only before further modules are added to the patch; later writes
        // look the module up again.
        auto& v = module.values;
        v[rate] = stepRate;
        v[sync] = 0.0f;
        v[length] = 4.0f;
        v[direction] = c.direction;
        v[width] = 0.5f;
        v[run] = c.stopped ? 0.0f : 1.0f;
        const float notes[] = { 60.0f, 62.0f, 64.0f, 65.0f };
        for (int s = 0; s < 4; ++s)
            v[(size_t) noteParam (s)] = notes[s];
        // Index 1 is the second step. A rest shows in the gate alone: the expected notes still run
        // 60, 62, 64, 65.
        v[(size_t) gateParam (1)] = c.restSecond ? 0.0f : 1.0f;
        if (c.pitchUp)
            rig.patch.connect (rig.addConstant (1.0f), signalMathModule::out, sequencer, pitch);
        if (c.clocked)
        {
            // A square at the step rate, rising on the first sample, as the clock.
            const auto square = rig.addLfo (stepRate, 3.0f);
            rig.patch.module (square).values[lfoModule::depth] = 1.0f;
            rig.patch.connect (square, lfoModule::mix, sequencer, clock);
            // Puts the module's own rate far from the clock's, so the two can't be confused. At 7
            // Hz a step would last about 6857 samples, and the three readings, up to sample 2700,
            // would all give 60 instead of 60, 62, 64.
            rig.patch.module (sequencer).values[rate] = 7.0f;
        }
        rig.start();
        // The -1 skips the CYCLE search, which these cases have no expectation for.
        const auto played = playSteps (rig, sequencer, note, gate, -1, (int) c.notes.size());
        // Exact comparison works here because the expected notes and gates are whole numbers that
        // a float holds exactly.
        EXPECT_EQ (played.notes, c.notes);
        EXPECT_EQ (played.gates, c.gates);
    }
}

TEST (SequencerArms, EuclideanSpreadsItsHitsAndMarksEachPass)
{
    using namespace euclideanModule;
    // Filled by position like the step cases. The gates and notes describe the first pass of eight
    // steps, while cycleStarts covers the whole run of sixteen.
    struct EuclideanCase
    {
        const char* what;
        // The knob is a number of hits, the two others are input levels. At HITS, 1 stands for 32
        // hits, so 3 + 32 = 35 is limited to 8; at OFFSET, 1 / 31 is one step and moves the hits
        // from steps 0, 3, 6 to 1, 4, 7.
        float hitsKnob, hitsCv, rotateCv;
        bool bypassed;
        std::vector<float> gates, notes;
        std::vector<int> cycleStarts;
    };
    // The run is 16 * 1200 = 19200 samples, its last index 19199, so a third pass would begin just
    // after it and adds no entry.
    const std::vector<int> twoPasses { 0, 8 * stepSamples };
    // Eight steps with the notes 60 .. 67; a rest keeps the note of the hit before it.
    const EuclideanCase cases[] = {
        { "three hits in eight",
          3.0f,
          0.0f,
          0.0f,
          false,
          { 1, 0, 0, 1, 0, 0, 1, 0 },
          { 60, 60, 60, 63, 63, 63, 66, 66 },
          twoPasses },
        { "HITS at +1 adds 32 hits, limited to the steps",
          3.0f,
          1.0f,
          0.0f,
          false,
          { 1, 1, 1, 1, 1, 1, 1, 1 },
          { 60, 61, 62, 63, 64, 65, 66, 67 },
          twoPasses },
        { "OFFSET moves the hits one step later",
          3.0f,
          0.0f,
          1.0f / 31.0f,
          false,
          { 0, 1, 0, 0, 1, 0, 0, 1 },
          { 60, 61, 61, 61, 64, 64, 64, 67 },
          twoPasses },
        { "bypassed puts out nothing",
          3.0f,
          0.0f,
          0.0f,
          true,
          { 0, 0, 0, 0, 0, 0, 0, 0 },
          { 0, 0, 0, 0, 0, 0, 0, 0 },
          {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ArmRig rig;
        const auto sequencer = rig.patch.add (kind::euclidean);
        rig.patch.module (sequencer).bypassed = c.bypassed;
        auto& v = rig.patch.module (sequencer).values;
        v[rate] = stepRate;
        v[sync] = 0.0f;
        v[length] = 8.0f;
        v[hits] = c.hitsKnob;
        v[width] = 0.5f;
        for (int s = 0; s < 8; ++s)
            v[(size_t) noteParam (s)] = 60.0f + (float) s;
        // A level of 0 leaves the input unconnected, so those cases depend on the knob alone.
        if (c.hitsCv != 0.0f)
            rig.patch.connect (rig.addConstant (c.hitsCv), signalMathModule::out, sequencer, hitsCv);
        if (c.rotateCv != 0.0f)
            rig.patch.connect (rig.addConstant (c.rotateCv), signalMathModule::out, sequencer, rotateCv);
        rig.start();
        const auto played = playSteps (rig, sequencer, note, gate, cycle, 16);
        // Only the first pass is compared. The second need not repeat its notes: with the hits
        // moved one step later, step 0 is a rest, and in the second pass it follows the hit on
        // step 7, whose note is 67.
        const std::vector<float> firstPass (played.gates.begin(), played.gates.begin() + 8);
        const std::vector<float> firstNotes (played.notes.begin(), played.notes.begin() + 8);
        EXPECT_EQ (firstPass, c.gates);
        EXPECT_EQ (firstNotes, c.notes);
        EXPECT_EQ (played.cycleStarts, c.cycleStarts);
    }
}

// Holds RANDOM at 1 from the first sample and runs on for ten. The fill has to happen on the rise
// alone; filling on the level would push randomSerial past 1.
TEST (SequencerArms, ARandomFillRedrawsTheStepsOnceAndTheFaceShowsThem)
{
    ArmRig rig;
    // The exchange is attached before the engine runs, so that the report of the fill has
    // somewhere to arrive.
    auto& exchange = rig.harness.withExchange();
    const auto sequencer = rig.patch.add (kind::stepSequencer);
    auto& v = rig.patch.module (sequencer).values;
    v[stepSequencerModule::sync] = 0.0f;
    v[stepSequencerModule::rate] = stepRate;
    rig.patch.connect (rig.addConstant (1.0f), signalMathModule::out, sequencer, stepSequencerModule::random);
    rig.start();
    rig.run (10);
    // A reference into the engine's own state, read after the run, so the pattern compared is the
    // one being played.
    const auto& pattern = rig.state (sequencer).sequencers.stepSequencer.pattern;
    EXPECT_EQ (pattern.randomSerial, 1u) << "a steady RANDOM fills once, on its rising edge";
    const auto& report = exchange.valueReports[0];
    EXPECT_EQ (report.moduleId.load(), sequencer);
    EXPECT_EQ (report.patternVersion.load(), 1u);
    // Goes through all the values the pattern holds, not just the steps within the set length. The
    // report must match exactly, since it shows the same floats rather than newly drawn ones.
    for (size_t s = 0; s < pattern.values.size(); ++s)
    {
        EXPECT_GE (pattern.values[s], 24.0f);
        EXPECT_LE (pattern.values[s], 96.0f);
        EXPECT_EQ (report.values[s].load(), pattern.values[s]) << s;
    }
}

TEST (SequencerArms, PatternBuilderStepsGlidesAndOffsets)
{
    using namespace patternBuilderModule;
    // Filled by position. The length of cv sets how many steps are played; a fifth entry checks
    // the wrap from the last step to the first.
    struct PatternCase
    {
        const char* what;
        // The glide is in seconds: 0.0125 * 48000 = 600 samples. At sample 300 the second step is
        // halfway from -0.5 to 0, so -0.25, and the wrapped step halfway from 1 to -0.5, so 0.25.
        // The first step has nothing to glide from and reads -0.5 at once. With an offset of 0.25
        // the last step sums to 1.25 and is limited to 1.
        float glide, offset;
        bool bypassed;
        /** CV a quarter into each step. */
        std::vector<float> cv;
    };
    // Four steps -0.5, 0, 0.5, 1 of 1200 samples; a glide of 600 samples (12.5 ms) is half done at a
    // quarter.
    const PatternCase cases[] = {
        { "steps", 0.0f, 0.0f, false, { -0.5f, 0.0f, 0.5f, 1.0f, -0.5f } },
        { "the offset moves the steps and the sum is limited",
          0.0f,
          0.25f,
          false,
          { -0.25f, 0.25f, 0.75f, 1.0f } },
        { "a glide moves from step to step", 0.0125f, 0.0f, false, { -0.5f, -0.25f, 0.25f, 0.75f, 0.25f } },
        { "bypassed puts out nothing", 0.0f, 0.0f, true, { 0.0f, 0.0f } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ArmRig rig;
        const auto builder = rig.patch.add (kind::patternBuilder);
        auto& module = rig.patch.module (builder);
        module.bypassed = c.bypassed;
        auto& v = module.values;
        v[rate] = stepRate;
        v[sync] = 0.0f;
        v[length] = 4.0f;
        v[direction] = 0.0f;
        v[glide] = c.glide;
        v[offset] = c.offset;
        const float steps[] = { -0.5f, 0.0f, 0.5f, 1.0f };
        for (int s = 0; s < 4; ++s)
            v[(size_t) stepParam (s)] = steps[s];
        rig.start();
        std::vector<float> cv;
        for (int i = 0; i < (int) c.cv.size() * stepSamples; ++i)
        {
            rig.step();
            // The output index is written with its namespace because the local vector cv hides the
            // name.
            if (i % stepSamples == stepSamples / 4)
                cv.push_back (rig.value (builder, patternBuilderModule::cv));
        }
        ASSERT_EQ (cv.size(), c.cv.size());
        // The tolerance leaves room for the exact sample a glide starts on. The longest glide here
        // covers 1.5 in 600 samples, or 0.0025 a sample, so 0.01 is about four samples.
        for (size_t s = 0; s < cv.size(); ++s)
            EXPECT_NEAR (cv[s], c.cv[s], 0.01f) << "step " << s;
    }
}

// Sets the host's position before every sample and reads the step number from the clock's state.
// The sync control is not written here, unlike in the free-running tests, so the test depends on
// the value a new module starts with.
TEST (SequencerArms, SequencersFollowTheHostsTempoAndPosition)
{
    // 1/16 at 120 BPM: a step every eighth of a second, 6000 samples at 48 kHz, from the host's position;
    // the step in the middle of each of four sixteenths.
    struct HostCase
    {
        const char* what;
        double startBeats;
        bool playing;
        /** The host's position jumps to these beats at the third sixteenth; negative: it plays on. */
        double jumpTo;
        // The step is the count of sixteenths from the song's start, modulo the length of 4. Beat
        // 1.25 is 1.25 / 0.25 = 5, giving step 1; beat 3 is 12, giving step 0. A clock that has
        // not stepped yet reads -1.
        std::vector<int> steps;
    };
    const HostCase cases[] = {
        { "from the song's start", 0.0, true, -1.0, { 0, 1, 2, 3 } },
        { "from beat 1.25: the sixth sixteenth, step 1 of four", 1.25, true, -1.0, { 1, 2, 3, 0 } },
        { "a jump to beat 3 places the thirteenth sixteenth, step 0", 0.0, true, 3.0, { 0, 1, 0, 1 } },
        { "a stopped host holds the sequencer", 0.0, false, -1.0, { -1, -1, -1, -1 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ArmRig rig;
        const auto sequencer = rig.patch.add (kind::stepSequencer);
        auto& v = rig.patch.module (sequencer).values;
        v[stepSequencerModule::length] = 4.0f;
        v[stepSequencerModule::division] = 14.0f;
        rig.start();
        auto& transport = rig.harness.transport;
        transport.followHost = transport.ppqValid = true;
        transport.isPlaying = c.playing;
        transport.bpm = 120.0;
        std::vector<int> steps;
        for (int i = 0; i < 4 * 6000; ++i)
        {
            const bool jumped = c.jumpTo >= 0.0 && i >= 2 * 6000;
            // 120 BPM is 2 beats a second, so i samples are i * 2 / 48000 beats and 6000 samples
            // make 0.25. The position is worked out from i each time, so no rounding adds up;
            // after the jump it counts from sample 12000, and a stopped host stays at its start.
            const auto played = c.playing ? (jumped ? i - 2 * 6000 : i) * 2.0 / 48000.0 : 0.0;
            transport.ppqPosition = (jumped ? c.jumpTo : c.startBeats) + played;
            rig.step();
            if (i % 6000 == 3000)
                steps.push_back (rig.state (sequencer).sequencers.stepSequencer.clock.step);
        }
        EXPECT_EQ (steps, c.steps);
    }
}

TEST (SequencerArms, RESETAndTheFacesResetStartTheStepsAgain)
{
    // Four steps at 40 Hz, reset halfway through the third: the steps start again at step 0 at once.
    struct ResetCase
    {
        const char* what;
        Kind k;
        // True posts the reset through the engine's mailboxes; false raises the RESET input.
        bool byFace;
    };
    const ResetCase cases[] = {
        { "step sequencer, RESET", kind::stepSequencer, false },
        { "step sequencer, the face", kind::stepSequencer, true },
        { "euclidean, the face", kind::euclidean, true },
        { "pattern builder, RESET", kind::patternBuilder, false },
        { "pattern builder, the face", kind::patternBuilder, true },
    };
    // The loop below uses the step sequencer's indexes for all three kinds, which holds only while
    // these agree. If an entry is reordered, the build stops here instead of the test writing to
    // the wrong control or input.
    static_assert ((int) euclideanModule::reset == stepSequencerModule::reset
                   && (int) patternBuilderModule::reset == stepSequencerModule::reset);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ArmRig rig;
        const auto sequencer = rig.patch.add (c.k);
        // Starts at 0 so that setting it to 1 later gives RESET a rising edge. In the face cases
        // it stays at 0.
        const auto reset = rig.addConstant (0.0f);
        auto& v = rig.patch.module (sequencer).values;
        static_assert ((int) euclideanModule::rate == stepSequencerModule::rate
                       && (int) patternBuilderModule::rate == stepSequencerModule::rate
                       && (int) euclideanModule::length == stepSequencerModule::length
                       && (int) patternBuilderModule::length == stepSequencerModule::length);
        v[stepSequencerModule::rate] = stepRate;
        v[stepSequencerModule::length] = 4.0f;
        // The sync control is not among the indexes asserted equal, so its place is looked up for
        // each kind.
        v[(size_t) syncControlIndex (c.k)] = 0.0f;
        rig.patch.connect (reset, signalMathModule::out, sequencer, stepSequencerModule::reset);
        rig.start();
        // The pattern builder keeps a clock of its own, while the Euclidean sequencer's steps are
        // read from the step sequencer's state. The state is fetched anew on each call.
        const auto step = [&]
        {
            const auto& state = rig.state (sequencer).sequencers;
            return c.k == kind::patternBuilder ? state.patternBuilder.clock.step
                                               : state.stepSequencer.clock.step;
        };
        // 2 * 1200 + 600 = 3000 samples, the middle of step 2, so a return to step 0 can't be
        // mistaken for an ordinary step change.
        rig.run (2 * stepSamples + stepSamples / 2);
        ASSERT_EQ (step(), 2);
        if (c.byFace)
            rig.engine.mailboxes.postReset (sequencer, std::nullopt);
        else
        {
            rig.patch.module (reset).values[signalMathModule::constant] = 1.0f;
            rig.apply();
        }
        // One sample is enough for either kind of reset to arrive. That sample is the first of the
        // new step 0, so 1200 more end on the first sample of step 1.
        rig.step();
        EXPECT_EQ (step(), 0);
        rig.run (stepSamples);
        EXPECT_EQ (step(), 1) << "a step later";
    }
}

// Compares voices 0 and 1 at the same moments. Two held notes keep both voices in use; the
// readings fall about a quarter into step 0 and, 1200 samples on, into step 1.
TEST (SequencerArms, EveryVoiceOfAPatternBuilderPlaysTheFirstVoicesPattern)
{
    using namespace patternBuilderModule;
    ArmRig rig;
    rig.patch.patch.voices = 2;
    const auto builder = rig.patch.add (kind::patternBuilder);
    auto& module = rig.patch.module (builder);
    module.voiceMode = 2;
    module.values[rate] = stepRate;
    module.values[length] = 2.0f;
    module.values[(size_t) stepParam (0)] = 0.5f;
    module.values[(size_t) stepParam (1)] = -0.75f;
    rig.start();
    rig.harness.midiIn.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 0);
    rig.harness.midiIn.addEvent (juce::MidiMessage::noteOn (1, 62, 0.8f), 0);
    rig.step();
    // The MIDI buffer stays as it is between renders, so without this the two notes would start
    // again on every following sample.
    rig.harness.midiIn.clear();
    rig.run (stepSamples / 4);
    EXPECT_EQ (rig.value (builder, cv, 0), 0.5f);
    EXPECT_EQ (rig.value (builder, cv, 1), 0.5f);
    rig.run (stepSamples);
    EXPECT_EQ (rig.value (builder, cv, 0), -0.75f);
    EXPECT_EQ (rig.value (builder, cv, 1), -0.75f);
}

TEST (SequencerArms, AStepWhoseNoteTheTuningDoesNotMapKeepsItsGateShut)
{
    // A tuning source that maps every key in equal temperament but 62.
    const GraphEngine::TuningClientOps tuning { []() -> void* { return reinterpret_cast<void*> (1); },
                                                [] (void*) {}, [] (void*) { return true; },
                                                [] (void*, int note, int) { return note == 62; },
                                                [] (void*, int note, int)
                                                { return 440.0 * std::pow (2.0, (note - 69) / 12.0); } };
    // The tuning functions are handed over at construction, so this test sets up an engine,
    // harness and patch directly in place of an ArmRig.
    GraphEngine engine (tuning);
    test::RenderHarness harness;
    test::TestPatch patch;
    patch.patch.tuning.mtsEsp = true;
    const auto sequencer = patch.add (kind::stepSequencer);
    auto& v = patch.module (sequencer).values;
    v[stepSequencerModule::rate] = stepRate;
    v[stepSequencerModule::sync] = 0.0f;
    v[stepSequencerModule::length] = 3.0f;
    v[(size_t) stepSequencerModule::noteParam (0)] = 60.0f;
    v[(size_t) stepSequencerModule::noteParam (1)] = 62.0f;
    v[(size_t) stepSequencerModule::noteParam (2)] = 64.0f;
    engine.prepareLocked (48000.0, patch.patch);
    std::vector<float> gates;
    for (int i = 0; i < 3 * stepSamples; ++i)
    {
        harness.render (engine, 1);
        // The gate width is left as a new module has it, so this reading relies on that width
        // being more than a quarter of a step.
        if (i % stepSamples == stepSamples / 4)
            gates.push_back (test::findEntry (engine.getCurrentGraph(), sequencer)
                                 ->outputValue[stepSequencerModule::gate]);
    }
    EXPECT_EQ (gates, (std::vector<float> { 1, 0, 1 }));
}
TEST (SequencerArms, APolyphonicPatternBuilderPlaysAlikeInBlocksOfAnyLength)
{
    // Clocked about every 145 samples, RANDOM filling the first voice's pattern about every 253, mid-block: the
    // second voice plays the filled pattern from the same sample on, so the two held notes' voices summed come
    // out the same in blocks of 1 and of 256.
    using namespace patternBuilderModule;
    const test::TimedMidi twoNotes = { { 0, juce::MidiMessage::noteOn (1, 60, 0.8f) },
                                       { 0, juce::MidiMessage::noteOn (1, 64, 0.8f) } };
    // One render for each block length. At length 1 every clock and RANDOM edge falls on a block's
    // start, which makes that render the yardstick for the edges inside blocks of 256.
    std::vector<std::vector<float>> renders;
    for (const int block : { 1, 256 })
    {
        ArmRig rig;
        rig.patch.patch.voices = 2;
        const auto builder = rig.patch.add (kind::patternBuilder);
        rig.patch.module (builder).voiceMode = polyVoiceMode;
        auto& v = rig.patch.module (builder).values;
        v[sync] = 0.0f;
        v[length] = 16.0f;
        const auto fill = rig.addLfo (190.0f, 3.0f);
        rig.patch.module (fill).values[lfoModule::depth] = 1.0f;
        rig.patch.connect (fill, lfoModule::mix, builder, random);
        const auto steps = rig.addLfo (330.0f, 3.0f);
        rig.patch.module (steps).values[lfoModule::depth] = 1.0f;
        rig.patch.connect (steps, lfoModule::mix, builder, clock);
        const auto output = rig.patch.add (kind::output);
        rig.patch.connect (builder, cv, output, outputModule::left);
        rig.harness.io.noClip = true;
        rig.start();
        renders.push_back (rig.bus (0, 8192, twoNotes, block));
    }
    // Every sample has to be equal, with no tolerance. This also needs two freshly built rigs to
    // draw the same random fills; fills that differed from run to run would fail here whatever the
    // block length.
    EXPECT_EQ (renders[0], renders[1]);
}
} // namespace
} // namespace nodewharf

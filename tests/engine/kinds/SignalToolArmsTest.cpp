/*
 * Runs seven signal tool modules in a small patch, one fresh ArmRig for each table row, and
 * compares the outputs with worked values. A test adds the module, writes its values, cables
 * constant sources or other modules into its inputs and calls start() before it renders samples.
 * Later changes go into the patch first and reach the running engine through apply(), which
 * setConstant() joins into one call. State carries over from step to step within a rig, so the
 * order of the steps in a row matters, while the rows do not depend on each other.
 */
#include "catalogue/entries/ControllerIndexes.h"
#include "catalogue/entries/CountedIndexes.h"
#include "catalogue/entries/InputOutputIndexes.h"
#include "catalogue/entries/SignalToolIndexes.h"
#include "engine/support/ArmRig.h"
#include "engine/support/SignalChecks.h"

#include <algorithm>
#include <array>
#include <vector>

namespace nodewharf
{
namespace
{
using test::ArmRig;

TEST (SignalToolArms, SignalMathOperations)
{
    struct MathCase
    {
        // Goes to SCOPED_TRACE, so a failure names its row.
        const char* what;
        float operation, a, b, attenuator;
        bool bPatched;
        float expected;
    };
    // Two rows tell a cabled B from the constant. Patched, B is scaled first: 3 + 2 * -0.5 = 2,
    // where an unscaled B would give 5. Open, the constant is taken as it is: 3 * 2 = 6, where the
    // attenuator of 0.25 would give 1.5.
    const MathCase cases[] = {
        { "multiply", 0.0f, 3.0f, -0.5f, 1.0f, true, -1.5f },
        { "add", 1.0f, 3.0f, -0.5f, 1.0f, true, 2.5f },
        { "subtract", 2.0f, 3.0f, -0.5f, 1.0f, true, 3.5f },
        { "divide", 3.0f, 3.0f, -0.5f, 1.0f, true, -6.0f },
        { "divide by 0 gives 0", 3.0f, 3.0f, 0.0f, 1.0f, true, 0.0f },
        { "minimum", 4.0f, 3.0f, -0.5f, 1.0f, true, -0.5f },
        { "maximum", 5.0f, 3.0f, -0.5f, 1.0f, true, 3.0f },
        { "the attenuator scales and inverts a patched B", 1.0f, 3.0f, 2.0f, -0.5f, true, 2.0f },
        { "an open B is the constant, not attenuated", 0.0f, 3.0f, 2.0f, 0.25f, false, 6.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ArmRig rig;
        const auto math = rig.patch.add (kind::signalMath);
        // This reference is last used before addConstant() puts more modules into the patch, so
        // the test does not depend on whether an add moves the existing ones.
        auto& v = rig.patch.module (math).values;
        v[signalMathModule::operation] = c.operation;
        // The constant holds the same number as the cable in the patched rows, so only the
        // attenuator can show which of the two the module reads.
        v[signalMathModule::constant] = c.b;
        v[signalMathModule::attenuator] = c.attenuator;
        rig.patch.connect (rig.addConstant (c.a), signalMathModule::out, math, signalMathModule::a);
        if (c.bPatched)
            rig.patch.connect (rig.addConstant (c.b), signalMathModule::out, math, signalMathModule::b);
        rig.start();
        rig.run (2);
        EXPECT_FLOAT_EQ (rig.value (math), c.expected);
    }
}

// The last two modes are range maps: to unipolar is (x + 1) / 2, which takes -1 to 0, and to
// bipolar is 2x - 1, which takes 0 to -1 and 1 to 1. An input of -0.5 would land on -2 by that
// formula, but the row expects the result to stop at -1.
TEST (SignalToolArms, RectifierModes)
{
    struct RectifierCase
    {
        const char* what;
        float mode, in, expected;
    };
    const RectifierCase cases[] = {
        { "full wave", 0.0f, -0.6f, 0.6f },
        { "positive half drops the negative", 1.0f, -0.6f, 0.0f },
        { "positive half keeps the positive", 1.0f, 0.6f, 0.6f },
        { "negative half drops the positive", 2.0f, 0.6f, 0.0f },
        { "invert", 3.0f, 0.6f, -0.6f },
        { "to unipolar", 4.0f, -1.0f, 0.0f },
        { "to bipolar maps 0 to -1", 5.0f, 0.0f, -1.0f },
        { "to bipolar maps 1 to +1", 5.0f, 1.0f, 1.0f },
        { "to bipolar maps a negative input to -1", 5.0f, -0.5f, -1.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ArmRig rig;
        const auto rectifier = rig.patch.add (kind::rectifier);
        rig.patch.module (rectifier).values[rectifierModule::mode] = c.mode;
        rig.patch.connect (rig.addConstant (c.in), signalMathModule::out, rectifier, rectifierModule::input);
        rig.start();
        rig.run (2);
        EXPECT_FLOAT_EQ (rig.value (rectifier), c.expected);
    }

    // An open input has to give 0 in all six modes, which is not the same as feeding 0 in: to
    // bipolar would turn a cabled 0 into -1, and to unipolar would turn it into 0.5.
    for (int mode = 0; mode < 6; ++mode)
    {
        SCOPED_TRACE ("IN unpatched, mode " + juce::String (mode));
        ArmRig rig;
        const auto rectifier = rig.patch.add (kind::rectifier);
        rig.patch.module (rectifier).values[rectifierModule::mode] = (float) mode;
        rig.start();
        rig.run (2);
        EXPECT_EQ (rig.value (rectifier), 0.0f);
    }
}

/** Sets the constant source `id` of `rig` to `value`; the next sample plays it. */
void setConstant (ArmRig& rig, int32_t id, float value)
{
    rig.patch.module (id).values[signalMathModule::constant] = value;
    // Writing the patch alone does not reach the running engine; apply() hands the new value over.
    // Several inputs that must change together are therefore written first and applied once, as
    // the sample and hold test does, instead of calling this function for each.
    rig.apply();
}

TEST (SignalToolArms, LogicComparatorOperationsAndPulses)
{
    using namespace logicComparatorModule;
    struct LogicCase
    {
        // The rows place the logic threshold between 0.2, which reads as low, and 0.8, which reads
        // as high. The comparison looks at the levels themselves: 0.2 against 0.1 gives 1 although
        // both are logically low.
        const char* what;
        float operation, a, b;
        // One cable is enough for the module to work, with the open input read as low: NAND of 1
        // and an open B gives 1. With both inputs open everything is 0, even for NOT A, which
        // would otherwise turn the low A into 1.
        bool aPatched, bPatched, bypassed;
        float gateOut, compareOut;
    };
    const LogicCase cases[] = {
        { "and, both high", 0.0f, 1.0f, 0.8f, true, true, false, 1.0f, 1.0f },
        { "and, B low", 0.0f, 1.0f, 0.2f, true, true, false, 0.0f, 1.0f },
        { "or, B high", 1.0f, 0.0f, 0.8f, true, true, false, 1.0f, 0.0f },
        { "xor, both high", 2.0f, 1.0f, 0.8f, true, true, false, 0.0f, 1.0f },
        { "not A, B ignored", 3.0f, 0.0f, 1.0f, true, true, false, 1.0f, 0.0f },
        { "nand with B open", 4.0f, 1.0f, 0.0f, true, false, false, 1.0f, 1.0f },
        { "nor with A open", 5.0f, 0.0f, 0.0f, false, true, false, 1.0f, 0.0f },
        { "xnor, both low", 6.0f, 0.2f, 0.1f, true, true, false, 1.0f, 1.0f },
        { "both open: all 0", 3.0f, 0.0f, 0.0f, false, false, false, 0.0f, 0.0f },
        { "bypassed: all 0", 1.0f, 1.0f, 1.0f, true, true, true, 0.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ArmRig rig;
        const auto logic = rig.patch.add (kind::logicComparator);
        // The bare names operation, a, b, gate and the like are indexes from
        // logicComparatorModule, while the values of the row are reached through c.
        rig.patch.module (logic).values[operation] = c.operation;
        rig.patch.module (logic).bypassed = c.bypassed;
        if (c.aPatched)
            rig.patch.connect (rig.addConstant (c.a), signalMathModule::out, logic, a);
        if (c.bPatched)
            rig.patch.connect (rig.addConstant (c.b), signalMathModule::out, logic, b);
        rig.start();
        rig.run (2);
        EXPECT_EQ (rig.value (logic, gate), c.gateOut);
        EXPECT_EQ (rig.value (logic, comparison), c.compareOut);
    }

    // RISE and FALL are one-millisecond pulses on GATE's edges.
    ArmRig rig;
    const auto source = rig.addConstant (0.0f);
    const auto logic = rig.patch.add (kind::logicComparator);
    // Operation 1 is OR, so with B open GATE simply follows A and each change of the source gives
    // one edge.
    rig.patch.module (logic).values[operation] = 1.0f;
    rig.patch.connect (source, signalMathModule::out, logic, a);
    rig.start();
    // The module has to see A low first, so that the step to 1 is a rising edge.
    rig.run (2);
    setConstant (rig, source, 1.0f);
    const auto rising = rig.output (logic, rise, 60);
    // One millisecond at 48 kHz is 48 samples. The window of 60 is longer than that, so a pulse
    // that failed to end would be counted as up to 60.
    EXPECT_EQ (std::count (rising.begin(), rising.end(), 1.0f), 48);
    EXPECT_EQ (rig.value (logic, fall), 0.0f);
    // The 60 samples rendered above have outlasted the RISE pulse, so the falling edge starts with
    // both pulse outputs at rest.
    setConstant (rig, source, 0.0f);
    const auto falling = rig.output (logic, fall, 60);
    EXPECT_EQ (std::count (falling.begin(), falling.end(), 1.0f), 48);
    EXPECT_EQ (rig.value (logic, rise), 0.0f);
}

TEST (SignalToolArms, SampleHoldSamplesTracksAndResets)
{
    using namespace sampleHoldModule;
    struct Step
    {
        // The levels put on IN, CLOCK and RESET for one step, then the HOLD value expected after
        // it.
        float in, clock, reset, hold;
    };
    struct HoldCase
    {
        const char* what;
        float mode, edge;
        bool bypassed;
        std::vector<Step> steps;
    };
    // HOLD starts at Initial, -0.5. In the first row step 1 takes 0.3 on the rising edge; step 2
    // changes IN to 0.7 under a CLOCK that stays high, step 3 lets it fall, and both keep 0.3;
    // step 4 rises again and takes 0.9. In the RESET row CLOCK is high from the first step, and
    // that must already count as an edge. Its second step raises RESET while CLOCK stays high, so
    // no new sample competes with the reset.
    const HoldCase cases[] = {
        { "sample takes IN on a rising edge only",
          0.0f,
          0.0f,
          false,
          { { 0.3f, 0.0f, 0.0f, -0.5f },
            { 0.3f, 1.0f, 0.0f, 0.3f },
            { 0.7f, 1.0f, 0.0f, 0.3f },
            { 0.7f, 0.0f, 0.0f, 0.3f },
            { 0.9f, 1.0f, 0.0f, 0.9f } } },
        { "sample on the falling edge",
          0.0f,
          1.0f,
          false,
          { { 0.3f, 1.0f, 0.0f, -0.5f }, { 0.7f, 1.0f, 0.0f, -0.5f }, { 0.7f, 0.0f, 0.0f, 0.7f } } },
        { "track follows IN while CLOCK is high",
          1.0f,
          0.0f,
          false,
          { { 0.3f, 1.0f, 0.0f, 0.3f }, { 0.7f, 1.0f, 0.0f, 0.7f }, { 0.9f, 0.0f, 0.0f, 0.7f } } },
        { "RESET restores Initial",
          0.0f,
          0.0f,
          false,
          { { 0.3f, 1.0f, 0.0f, 0.3f }, { 0.3f, 1.0f, 1.0f, -0.5f } } },
        { "bypassed passes IN",
          0.0f,
          0.0f,
          true,
          { { 0.3f, 0.0f, 0.0f, 0.3f }, { 0.7f, 1.0f, 0.0f, 0.7f } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ArmRig rig;
        const auto in = rig.addConstant (0.0f);
        const auto clockSource = rig.addConstant (0.0f);
        const auto resetSource = rig.addConstant (0.0f);
        const auto sampler = rig.patch.add (kind::sampleHold);
        // Taken after the last add, so the reference stays good for all the writes below.
        auto& module = rig.patch.module (sampler);
        module.bypassed = c.bypassed;
        module.values[mode] = c.mode;
        module.values[edge] = c.edge;
        module.values[initial] = -0.5f;
        rig.patch.connect (in, signalMathModule::out, sampler, input);
        rig.patch.connect (clockSource, signalMathModule::out, sampler, clock);
        rig.patch.connect (resetSource, signalMathModule::out, sampler, reset);
        rig.start();
        for (size_t i = 0; i < c.steps.size(); ++i)
        {
            SCOPED_TRACE ("step " + juce::String ((int) i));
            const auto& s = c.steps[i];
            // All three sources are written before the single apply(), so the module meets IN,
            // CLOCK and RESET of a step at the same time. Applying them one by one could let a
            // clock edge meet the IN of another step.
            rig.patch.module (in).values[signalMathModule::constant] = s.in;
            rig.patch.module (clockSource).values[signalMathModule::constant] = s.clock;
            rig.patch.module (resetSource).values[signalMathModule::constant] = s.reset;
            rig.apply();
            rig.run (2);
            EXPECT_FLOAT_EQ (rig.value (sampler, hold), s.hold);
        }
    }
}

// Inputs A to D carry 1 to 4, so OUT names the input that is playing and a 0 would mean that none
// is. Forward needs one clock to begin on A, hence 1, 1, 2; reverse goes to D on its first clock.
// Pendulum plays each end once per turn: 3, 4, 3 and 2, 1, 2. A SELECT of 0.6 lands on the third
// of four steps, and the clocks do not move it from there.
TEST (SignalToolArms, SequentialSwitchStepsAndSelects)
{
    using namespace sequentialSwitchModule;
    struct SwitchCase
    {
        const char* what;
        float direction;
        bool bypassed;
        float select;
        bool selectPatched;
        /** OUT after each rising CLOCK edge, the first value before any edge. */
        std::vector<float> outs;
    };
    const SwitchCase cases[] = {
        { "forward: the first clock stays on A", 0.0f, false, 0.0f, false, { 1, 1, 2, 3, 4, 1 } },
        { "reverse starts on the last input", 1.0f, false, 0.0f, false, { 1, 4, 3, 2, 1, 4 } },
        { "pendulum turns at both ends", 2.0f, false, 0.0f, false, { 1, 1, 2, 3, 4, 3, 2, 1, 2 } },
        { "SELECT picks the step", 0.0f, false, 0.6f, true, { 3, 3, 3 } },
        { "bypassed passes A", 0.0f, true, 0.0f, false, { 1, 1, 1 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ArmRig rig;
        const auto switcher = rig.patch.add (kind::sequentialSwitch);
        // Four steps, matching the four inputs cabled below.
        rig.patch.module (switcher).values[steps] = 4.0f;
        rig.patch.module (switcher).values[direction] = c.direction;
        rig.patch.module (switcher).bypassed = c.bypassed;
        for (int i = 0; i < 4; ++i)
            rig.patch.connect (rig.addConstant ((float) (i + 1)), signalMathModule::out, switcher,
                               signalInput (i));
        const auto clockSource = rig.addConstant (0.0f);
        rig.patch.connect (clockSource, signalMathModule::out, switcher, clock);
        if (c.selectPatched)
            rig.patch.connect (rig.addConstant (c.select), signalMathModule::out, switcher, select);
        rig.start();
        rig.run (2);
        for (size_t i = 0; i < c.outs.size(); ++i)
        {
            SCOPED_TRACE ("edge " + juce::String ((int) i));
            // Pass 0 reads OUT before any clock, so a row of n values gives n - 1 edges.
            if (i > 0)
            {
                setConstant (rig, clockSource, 1.0f);
                rig.run (2);
                // CLOCK has to go low and be rendered low, or the next pass would bring no new
                // rising edge. OUT is read after this fall, so the step must also survive it.
                setConstant (rig, clockSource, 0.0f);
                rig.run (2);
            }
            EXPECT_EQ (rig.value (switcher, out), c.outs[i]);
        }
        if (c.bypassed)
        {
            EXPECT_EQ (rig.value (switcher, position), 0.0f);
        }
    }
}

TEST (SignalToolArms, SnapshotSwitchAsksForTheSnapshotsItsInputsChoose)
{
    // A held key at sample 100 raises MIDI In's gate at the trigger inputs named; SELECT takes a steady value.
    using namespace snapshotSwitchModule;
    struct SwitchCase
    {
        const char* what;
        // The slots whose trigger inputs get MIDI In's gate. The row with 3 and 1 lists the higher
        // slot first, so the answer 1 cannot come from the order of the cables.
        std::vector<int> triggeredSlots;
        // The sample of the note in the rendered block; below 0 no note is sent.
        int noteAt;
        float selectValue; // below 0: SELECT open
        // Bit n says that slot n holds a snapshot. In 0b10110 those are 1, 2 and 4: SELECT runs
        // over these three only, so 1 picks slot 4 and 0.5 picks slot 2, the middle entry.
        uint64_t available;
        bool allowed, twoCables, bypassed;
        // The expected request: -1 and 0 when nothing is asked, otherwise the slot with type 1 for
        // a trigger or type 2 for SELECT.
        int32_t snapshot, type;
    };
    const SwitchCase cases[] = {
        { "a trigger asks for its slot", { 2 }, 100, -1, 0b111, true, false, false, 2, 1 },
        { "a trigger past SELECT", { 5 }, 100, -1, 0b100000, true, false, false, 5, 1 },
        { "not for a slot that holds no snapshot", { 2 }, 100, -1, 0b011, true, false, false, -1, 0 },
        { "not while recalls are not allowed", { 2 }, 100, -1, 0b111, false, false, false, -1, 0 },
        { "a gate already high on the first sample does not count",
          { 2 },
          0,
          -1,
          0b111,
          true,
          false,
          false,
          -1,
          0 },
        { "two triggers on one sample: the lower slot", { 3, 1 }, 100, -1, 0b1111, true, false, false, 1, 1 },
        { "a trigger of two cables reads as the input does", { 2 }, 100, -1, 0b111, true, true, false, 2, 1 },
        { "SELECT at 1: the last stored snapshot", {}, -1, 1.0f, 0b10110, true, false, false, 4, 2 },
        { "SELECT at 0.5: the middle one", {}, -1, 0.5f, 0b10110, true, false, false, 2, 2 },
        { "a later trigger beats the selection", { 0 }, 100, 0.5f, 0b10111, true, false, false, 0, 1 },
        { "bypassed it asks nothing", { 2 }, 100, 1.0f, 0b111, true, false, true, -1, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ArmRig rig;
        const auto midi = rig.patch.add (kind::midi);
        const auto snapshots = rig.patch.add (kind::snapshotSwitch);
        rig.patch.module (snapshots).bypassed = c.bypassed;
        for (const auto slot : c.triggeredSlots)
        {
            rig.patch.connect (midi, midiInModule::gate, snapshots, triggerInput (slot));
            // The second cable adds a constant 0, so the sum at the input still rises with the
            // gate.
            if (c.twoCables)
                rig.patch.connect (rig.addConstant (0.0f), signalMathModule::out, snapshots,
                                   triggerInput (slot));
        }
        if (c.selectValue >= 0.0f)
            rig.patch.connect (rig.addConstant (c.selectValue), signalMathModule::out, snapshots, select);
        rig.start();
        // Set before the first sample is rendered, because SELECT may ask right at the start.
        rig.harness.snapshots.availableMask = c.available;
        rig.harness.snapshots.allowed = c.allowed;
        if (c.noteAt >= 0)
            rig.harness.midiIn.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), c.noteAt);
        // One block of 256 samples holds the start, where SELECT asks, and the note at sample 100.
        // In the row with both, the trigger's request is the later one and is what remains to be
        // read.
        rig.harness.render (rig.engine, 256);
        const auto& asked = rig.harness.snapshots;
        EXPECT_EQ (asked.requestedSnapshot, c.snapshot);
        EXPECT_EQ (asked.requestType, c.type);
        // The id and the token are compared only for a row that expects a request; together they
        // must name the module that asked.
        if (c.snapshot >= 0)
        {
            EXPECT_EQ (asked.requestingModuleId, snapshots);
            EXPECT_EQ (asked.requestingToken, rig.patch.module (snapshots).instanceToken);
        }
    }
}

TEST (SignalToolArms, SnapshotSwitchSelectionAsksOnlyWhenItMoves)
{
    // SELECT rises from 0 to 1 over a second across three stored snapshots: it asks at the start, then once
    // on each entry it moves onto past the 0.55 of hysteresis, never twice for one entry.
    using namespace snapshotSwitchModule;
    ArmRig rig;
    const auto ramp = rig.addLfo (0.5f, 2.0f);
    // Puts out the LFO plus 1: operation 1 adds, and with B open it adds the constant.
    const auto half = rig.patch.add (kind::signalMath);
    rig.patch.module (half).values[signalMathModule::operation] = 1.0f;
    rig.patch.module (half).values[signalMathModule::constant] = 1.0f;
    rig.patch.connect (ramp, lfoModule::mix, half, signalMathModule::a);
    const auto snapshots = rig.patch.add (kind::snapshotSwitch);
    rig.patch.connect (half, signalMathModule::out, snapshots, select);
    rig.start();
    rig.harness.snapshots.availableMask = 0b111;
    rig.harness.snapshots.allowed = true;
    std::vector<int32_t> asked;
    // 375 blocks of 256 samples, two seconds at 48 kHz.
    for (int block = 0; block < 48000 * 2 / 256; ++block)
    {
        rig.harness.render (rig.engine, 256);
        // Looks once per block. The list relies on the field going back below 0 in a block without
        // a request; one left standing would be collected again and fail the check for repeats
        // below.
        if (rig.harness.snapshots.requestedSnapshot >= 0)
            asked.push_back (rig.harness.snapshots.requestedSnapshot);
    }
    // An empty list would pass the loop below without comparing anything.
    ASSERT_FALSE (asked.empty());
    for (size_t i = 1; i < asked.size(); ++i)
        EXPECT_NE (asked[i], asked[i - 1]) << "the same entry twice in a row";
    EXPECT_GE (asked.size(), 3u);
    EXPECT_TRUE (std::find (asked.begin(), asked.end(), 2) != asked.end()) << "the top is reached";
}

TEST (SignalToolArms, ClockUtilityPulsesAtTheRatios)
{
    using namespace clockUtilityModule;
    struct ClockCase
    {
        const char* what;
        float ratio, chance;
        bool synced, clocked, stopped, bypassed;
        // The divided outputs pass the first pulse and then every second, fourth or eighth, so
        // their counts round up: 10 pulses give 5, 3 and 2. At /8 the rate is 1.25 Hz, with pulses
        // at 0 and 0.8 s. For the 25 Hz clock the first edge brings one pulse and the other 24
        // bring two each: 1 + 24 * 2 = 49.
        std::array<int, 4> pulses;
    };
    // Rising edges of OUT, /2, /4 and /8 over one second at 48 kHz from a 10 Hz rate, the first pulse on the
    // first sample; the ratios are /8, /4, /3, /2, x1, x2, x3, x4, x8.
    const ClockCase cases[] = {
        { "x1", 4.0f, 1.0f, false, false, false, false, { 10, 5, 3, 2 } },
        { "x3", 6.0f, 1.0f, false, false, false, false, { 30, 15, 8, 4 } },
        { "x8", 8.0f, 1.0f, false, false, false, false, { 80, 40, 20, 10 } },
        { "/2", 3.0f, 1.0f, false, false, false, false, { 5, 3, 2, 1 } },
        { "/8", 0.0f, 1.0f, false, false, false, false, { 2, 1, 1, 1 } },
        { "synced to quarter notes at 120 BPM", 4.0f, 1.0f, true, false, false, false, { 2, 1, 1, 1 } },
        // The clock's period is known from its second edge on, so the first edge brings one pulse.
        { "a 25 Hz clock at CLOCK doubled", 5.0f, 1.0f, false, true, false, false, { 49, 25, 13, 7 } },
        { "chance 0 lets no pulse through", 4.0f, 0.0f, false, false, false, false, { 0, 0, 0, 0 } },
        { "Playback off", 4.0f, 1.0f, false, false, true, false, { 0, 0, 0, 0 } },
        { "bypassed", 4.0f, 1.0f, false, false, false, true, { 0, 0, 0, 0 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ArmRig rig;
        const auto utility = rig.patch.add (kind::clockUtility);
        auto& module = rig.patch.module (utility);
        module.bypassed = c.bypassed;
        auto& v = module.values;
        // The same in all rows; the synced and the clocked row must ignore it, as their counts
        // show.
        v[rate] = 10.0f;
        v[ratio] = c.ratio;
        v[chance] = c.chance;
        v[sync] = c.synced ? 1.0f : 0.0f;
        // Matters to the synced row: a quarter note at 120 BPM lasts half a second, which gives 2
        // pulses in the second.
        v[division] = 8.0f;
        v[run] = c.stopped ? 0.0f : 1.0f;
        if (c.clocked)
            rig.patch.connect (rig.addLfo (25.0f, 3.0f), lfoModule::mix, utility, clock);
        rig.start();
        rig.harness.transport.bpm = 120.0;

        std::array<int, 4> pulses {};
        // Starting from 0 makes a pulse that is high on the very first sample count as an edge.
        std::array<float, 4> last {};
        for (int i = 0; i < 48000; ++i)
        {
            rig.step();
            for (int o = 0; o < 4; ++o)
            {
                const auto level = rig.value (utility, o);
                // The comparison binds tighter than the conditional, so this adds 1 only on the
                // sample where the level crosses 0.5 upwards, however long the pulse stays high.
                pulses[(size_t) o] += level > 0.5f && last[(size_t) o] <= 0.5f ? 1 : 0;
                last[(size_t) o] = level;
            }
        }
        EXPECT_EQ (pulses, c.pulses);
    }
}
} // namespace
} // namespace nodewharf

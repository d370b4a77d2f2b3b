/*
 * Checks the planning functions that decide which cables to add, split or bridge when a module is
 * joined to another, dropped on a cable, placed beside others or removed. The tests build a Patch
 * by hand, ask a planner for its cables and compare them with literal module ids and port indexes,
 * where -1 stands for no port. An empty plan means that the planner declines. Several tests also
 * apply the plan to a copy of the patch and require validatePatch to return an empty string. The
 * PortRules tests cover the small decisions about sides and signals, the later ones whole plans on
 * small patches, and the last one runs the planners over a complete instrument patch.
 */
#include "catalogue/ModuleCatalogue.h"
#include "catalogue/entries/EffectIndexes.h"
#include "catalogue/entries/InputOutputIndexes.h"
#include "catalogue/entries/ModulationIndexes.h"
#include "catalogue/entries/SequencerIndexes.h"
#include "catalogue/entries/SignalToolIndexes.h"
#include "catalogue/entries/SourceIndexes.h"
#include "catalogue/entries/ToneIndexes.h"
#include "document/AutoPatchPlanning.h"
#include "document/ModuleGeometry.h"
#include "document/PatchTestHelpers.h"
#include "document/PatchValidation.h"
#include "document/RecordHelpers.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
// The reference points into patch.modules, so the next call may leave it dangling when the vector
// grows. Tests therefore go by id or index, or copy the record once all modules are placed.
ModuleRecord& place (Patch& patch, Kind kind, int32_t id, float x, float y = 0.0f)
{
    patch.modules.push_back (makeModuleRecord (kind, id, { x, y }));
    return patch.modules.back();
}

// Builds the expected value for comparisons. The endpoint flag is true at the output end and false
// at the input end, so the order of the arguments sets the direction.
CableRecord cableOf (int32_t fromId, int32_t output, int32_t toId, int32_t input, bool feedback = false)
{
    return { { fromId, output, true }, { toId, input, false }, feedback };
}

// Positions in the neighbour tests are built from this scaled width, so a gap such as 64 or 384 is
// the distance between facing edges whatever the size of the module. The id 1 is arbitrary, since
// the record is dropped after measuring.
float widthOf (Kind kind)
{
    return getModuleScaledSize (makeModuleRecord (kind, 1, {})).width;
}

/** The plan applied to the patch with the module added passes validation. */
void expectPlanKeepsPatchValid (Patch patch, const ModuleRecord& module,
                                const std::vector<PlannedCable>& plan)
{
    // A plan holds cables but not the module itself, so a module that is new to the patch has to
    // be added before its cables can refer to it. One that is already there must not be added
    // twice. The patch is taken by value, which leaves the caller's patch as it was.
    if (findModuleById (patch, module.id) == nullptr)
        patch.modules.push_back (module);
    applyCablePlan (patch, module.id, plan);
    EXPECT_EQ (validatePatch (patch), juce::String());
}

TEST (PortRules, StereoSidesAndPartners)
{
    struct Case
    {
        const char* name;
        int32_t side;
    };
    // The side is read from a separate L or R at the end of the name, not from any name that ends
    // in that letter: "A L" is left, while "AL" and "LEVEL" have no side. An empty name gives 0 as
    // well.
    const Case sides[] = { { "L", 1 },     { "IN L", 1 }, { "A L", 1 }, { "R", 2 }, { "OUT R", 2 },
                           { "LEVEL", 0 }, { "AL", 0 },   { "CLK", 0 }, { "", 0 } };
    for (const auto& c : sides)
    {
        SCOPED_TRACE (c.name);
        PortSpec port;
        port.name = c.name;
        EXPECT_EQ (stereoSideOfPort (port), c.side);
    }

    const auto& vcaInputs = findModuleDescriptor (kind::vca)->inputs; // L, CV, R
    EXPECT_EQ (stereoPartnerPort (vcaInputs, 0), 2);
    EXPECT_EQ (stereoPartnerPort (vcaInputs, 2), 0);
    // CV has no side and so no partner. The indexes 3 and -1 lie outside the three inputs and must
    // give -1 too, not read past the list.
    EXPECT_EQ (stereoPartnerPort (vcaInputs, 1), -1);
    EXPECT_EQ (stereoPartnerPort (vcaInputs, 3), -1);
    EXPECT_EQ (stereoPartnerPort (vcaInputs, -1), -1);

    // The partner must carry the same signal kind.
    std::vector<PortSpec> mixed (2);
    // The names alone would pair these two ports. The first keeps the default signal and the
    // second is set to control, so the difference in signal is what rules the pair out.
    mixed[0].name = "L";
    mixed[1].name = "R";
    mixed[1].signal = Signal::control;
    EXPECT_EQ (stereoPartnerPort (mixed, 0), -1);
}

TEST (PortRules, ChainInputsAndAcceptedSignals)
{
    const auto input = [] (Kind k, int index) { return findModuleDescriptor (k)->inputs[(size_t) index]; };

    struct ChainCase
    {
        const char* what;
        Kind kind;
        int input;
        bool chain;
    };
    // A chain input carries the main signal through a module, as opposed to one that modulates it.
    // The name of the port does not settle this alone: A L of the stereo mixer counts and B L does
    // not, though both are left inputs, and NOTE counts on the MIDI transpose but not on the MIDI
    // Range.
    const ChainCase chains[] = {
        { "filter L", kind::filter, 0, true },
        { "filter FREQ modulates a parameter", kind::filter, 1, false },
        { "oscillator PITCH modulates a parameter", kind::oscillator, 0, false },
        { "VCA CV", kind::vca, 1, false },
        { "passive mixer input", kind::passiveMixer, 1, true },
        { "multi out pair 2", kind::multiOut, 2, true },
        { "stereo mixer A L", kind::stereoMixer, 0, true },
        { "stereo mixer B L", kind::stereoMixer, 2, false },
        { "MIDI transpose NOTE", kind::midiTranspose, 0, true },
        { "MIDI Range NOTE", kind::midiRange, 0, false },
    };
    for (const auto& c : chains)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (isChainInput (c.kind, input (c.kind, c.input)), c.chain);
    }

    struct SignalCase
    {
        const char* what;
        Kind kind;
        int input, inSignal, outSignal;
        bool accepts;
    };
    // The first four rows give the general rule: equal signals match, control may enter audio, but
    // audio may not enter control and a gate may not enter audio. The later rows are exceptions by
    // kind and input index. For example, inputs 6 and 7 of the switch are both tested as control,
    // yet only 7 takes a gate. The signals are passed in by the table, not read from the
    // descriptors.
    const SignalCase signals[] = {
        { "equal kinds", kind::filter, 1, Signal::control, Signal::control, true },
        { "control into audio", kind::filter, 0, Signal::audio, Signal::control, true },
        { "audio into control", kind::filter, 1, Signal::control, Signal::audio, false },
        { "gate into audio", kind::filter, 0, Signal::audio, Signal::gate, false },
        { "oscillator SYNC takes a gate", kind::oscillator, 3, Signal::control, Signal::gate, true },
        { "oscillator PWM does not", kind::oscillator, 2, Signal::control, Signal::gate, false },
        { "simple oscillator SYNC", kind::simpleOscillator, 1, Signal::audio, Signal::gate, true },
        { "complex oscillator SYNC", kind::complexOscillator, 7, Signal::audio, Signal::gate, true },
        { "comparator B", kind::logicComparator, 1, Signal::audio, Signal::gate, true },
        { "sample and hold IN", kind::sampleHold, 0, Signal::audio, Signal::gate, true },
        { "switch signal input", kind::sequentialSwitch, 7, Signal::control, Signal::gate, true },
        { "switch CLOCK", kind::sequentialSwitch, 4, Signal::gate, Signal::audio, false },
        { "switch SELECT", kind::sequentialSwitch, 6, Signal::control, Signal::gate, false },
    };
    for (const auto& c : signals)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (signalAccepts (c.kind, c.input, c.inSignal, c.outSignal), c.accepts);
    }
}

TEST (PortRules, FirstChainInputAndMainOutput)
{
    struct Case
    {
        const char* what;
        Kind kind;
        int32_t chainInput, mainOutput;
    };
    // The two results are independent: a source has a main output but no chain input, a sink the
    // reverse. The envelope gives -1 twice because control outputs do not count as a main output.
    const Case cases[] = {
        { "filter", kind::filter, 0, 0 },
        { "oscillator: a source", kind::oscillator, -1, 0 },
        { "envelope: control only", kind::adsr, -1, -1 },
        { "MIDI input", kind::midi, -1, -1 },
        { "audio output: a sink", kind::output, 0, -1 },
        { "mixer", kind::mixer, 0, 0 },
        { "external module", kind::externalModule, -1, -1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (firstChainInput (c.kind), c.chainInput);
        EXPECT_EQ (firstMainOutput (c.kind), c.mainOutput);
    }
}

TEST (DirectConnection, FeedsBothSidesWherePartnersAllow)
{
    Patch patch;
    place (patch, kind::oscillator, 1, 0);
    place (patch, kind::filter, 2, 400);
    place (patch, kind::vca, 3, 800);
    place (patch, kind::output, 4, 1200);
    // These are copies, taken after the last place call, so the pointers in the table below stay
    // valid and the later edits to the busy patch do not touch them.
    const auto osc = patch.modules[0], filter = patch.modules[1];
    const auto vca = patch.modules[2], out = patch.modules[3];

    struct Case
    {
        const char* what;
        const ModuleRecord *from, *to;
        std::vector<CableRecord> cables;
    };
    const Case cases[] = {
        { "mono source into the output: both sides",
          &osc,
          &out,
          { cableOf (1, 0, 4, 0), cableOf (1, 0, 4, 1) } },
        { "mono source into a stereo filter feeds its left", &osc, &filter, { cableOf (1, 0, 2, 0) } },
        { "stereo into stereo pairs the sides",
          &filter,
          &vca,
          { cableOf (2, 0, 3, 0), cableOf (2, 1, 3, 2) } },
        { "a sink has no output", &out, &filter, {} },
        { "a source has no chain input", &filter, &osc, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        std::vector<CableRecord> cables;
        // The last argument -1 leaves the choice of input to the planner. A value of 0 or more
        // names the input, as in the final check of this test.
        for (auto& planned : planDirectConnection (patch, *c.from, *c.to, -1))
        {
            // A direct connection passes through no inserted module, and -1 in insertInput marks
            // that.
            EXPECT_EQ (planned.insertInput, -1);
            cables.push_back (planned.cable);
        }
        EXPECT_EQ (cables, c.cables);
    }

    // The plan shrinks with the inputs that are still free. With the right input taken, the mono
    // source feeds just the left one. With the left taken too, nothing is left to plan.
    auto busy = patch;
    connect (busy, 3, vcaModule::leftOut, 4, outputModule::right);
    ASSERT_EQ (planDirectConnection (busy, osc, out, -1).size(), 1u) << "the partner input has a cable";
    connect (busy, 3, vcaModule::leftOut, 4, outputModule::left);
    EXPECT_TRUE (planDirectConnection (busy, osc, out, -1).empty()) << "the chosen input has a cable";
    EXPECT_EQ (planDirectConnection (patch, osc, vca, 2)[0].cable, cableOf (1, 0, 3, 2)) << "a given input";
}

// Fixture for dropping a new module on a cable. GoogleTest builds a fresh object for each test, so
// every test starts from an empty patch and places its own modules.
class InsertIntoCable : public ::testing::Test
{
protected:
    Patch patch;

    /** The plan for a new module of `kind`, checked to keep the patch valid. */
    std::vector<PlannedCable> insert (Kind kind, const CableRecord& cable, bool existing = true,
                                      int32_t id = 50)
    {
        // The module is not put into the member patch, so the planner sees it as a newcomer. The
        // default id 50 differs from the ids placed in these tests, and a test passes another id
        // to provoke a clash. With existing set to true the cable must already be in the patch;
        // false stands for a cable that is yet to be made.
        auto module = makeModuleRecord (kind, id, { 2000.0f, 2000.0f });
        auto plan = planInsertIntoCable (patch, module, cable, existing);
        // An empty plan is a refusal and has nothing to apply, so the caller checks for it.
        if (! plan.empty())
            expectPlanKeepsPatchValid (patch, module, plan);
        return plan;
    }
};

TEST_F (InsertIntoCable, SideComesFromTheSourceThenTheTargetElseLeft)
{
    place (patch, kind::oscillator, 1, 0);
    place (patch, kind::output, 2, 800);
    place (patch, kind::bk2107, 3, 800, 600);

    struct Case
    {
        const char* what;
        int32_t target, input, insertInput, insertOutput;
    };
    // The filter's left side is input 0 and output 0, its right side input 3 and output 1. In the
    // first row the oscillator has no side, so the R input of the target decides and the plan uses
    // 3 and 1.
    const Case cases[] = {
        { "mono source into R: the target's side", 2, 1, 3, 1 },
        { "mono source into L", 2, 0, 0, 0 },
        { "no side at either end counts as left", 3, 0, 0, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Replacing the whole list leaves one cable for each row. A cable kept from the row before
        // could occupy an input or be taken for the other half of a stereo pair.
        patch.cables = { cableOf (1, 0, c.target, c.input) };
        const auto plan = insert (kind::filter, patch.cables[0]);
        ASSERT_EQ (plan.size(), 1u);
        EXPECT_EQ (plan[0].insertInput, c.insertInput);
        EXPECT_EQ (plan[0].insertOutput, c.insertOutput);
        EXPECT_TRUE (plan[0].replaceOriginal);
    }
}

TEST_F (InsertIntoCable, StereoPairIsSplitInOneDrop)
{
    place (patch, kind::filter, 1, 0);
    place (patch, kind::output, 2, 800);
    connect (patch, 1, multimodeFilterModule::leftOut, 2, outputModule::left);
    connect (patch, 1, multimodeFilterModule::rightOut, 2, outputModule::right);

    // Only the left cable is handed over; the planner has to find the right one itself. Each entry
    // keeps the original cable and names the ports of the new module that go between its two ends.
    const auto plan = insert (kind::chorus, patch.cables[0]);
    ASSERT_EQ (plan.size(), 2u);
    EXPECT_EQ (plan[0].cable, patch.cables[0]);
    EXPECT_EQ (plan[1].cable, patch.cables[1]);
    for (int side = 0; side < 2; ++side)
    {
        EXPECT_EQ (plan[(size_t) side].insertInput, side);
        EXPECT_EQ (plan[(size_t) side].insertOutput, side);
        EXPECT_TRUE (plan[(size_t) side].replaceOriginal);
    }
}

TEST_F (InsertIntoCable, MidiRangeTakesTheNoteGateAndVelocityLines)
{
    place (patch, kind::midi, 1, 0);
    place (patch, kind::midiOut, 2, 800);
    for (int line = 0; line < 3; ++line)
        connect (patch, 1, line, 2, line); // NOTE, GATE, VEL -> PITCH, GATE, VEL

    const auto plan = insert (kind::midiRange, patch.cables[0]);
    ASSERT_EQ (plan.size(), 3u);
    for (int k = 0; k < 3; ++k)
    {
        SCOPED_TRACE (k);
        EXPECT_EQ (plan[(size_t) k].cable, patch.cables[(size_t) k]);
        EXPECT_EQ (plan[(size_t) k].insertInput, k);
        EXPECT_EQ (plan[(size_t) k].insertOutput, k);
        EXPECT_TRUE (plan[(size_t) k].replaceOriginal);
    }

    // A second cable from NOTE leaves the gate and velocity lines where they are.
    place (patch, kind::oscillator, 3, 400);
    // The patch now holds four cables, two of them from NOTE. Inserting into the first one must
    // then move that cable alone, so the plan drops from three entries to one.
    connect (patch, 1, midiInModule::note, 3, oscillatorModule::pitch);
    EXPECT_EQ (insert (kind::midiRange, patch.cables[0]).size(), 1u);
}

TEST_F (InsertIntoCable, OscillatorOnANoteCableContinuesOnlyIntoAudio)
{
    place (patch, kind::midi, 1, 0);
    place (patch, kind::vca, 2, 800);
    place (patch, kind::filter, 3, 800, 600);
    connect (patch, 1, midiInModule::note, 2, vcaModule::left);             // NOTE -> VCA L (audio)
    connect (patch, 1, midiInModule::note, 3, multimodeFilterModule::freq); // NOTE -> filter FREQ (control)

    // The oscillator takes the note at PITCH and sends audio from OUT. The VCA's L input accepts
    // that audio, but FREQ is a control input and audio may not enter control, so the second cable
    // gives no plan.
    const auto intoAudio = insert (kind::oscillator, patch.cables[0]);
    ASSERT_EQ (intoAudio.size(), 1u);
    EXPECT_EQ (intoAudio[0].insertInput, 0) << "PITCH";
    EXPECT_EQ (intoAudio[0].insertOutput, 0) << "OUT";
    EXPECT_TRUE (insert (kind::oscillator, patch.cables[1]).empty());
}

TEST_F (InsertIntoCable, GateCablePassesOnlyThroughAClockOutput)
{
    place (patch, kind::stepSequencer, 1, 0);
    place (patch, kind::adsr, 2, 800);
    connect (patch, 1, stepSequencerModule::clockOut, 2, adsrModule::gate); // CLOCK -> GATE

    EXPECT_TRUE (insert (kind::clockUtility, patch.cables[0]).empty()) << "its outputs are OUT, /2, /4, /8";
    // The arpeggiator also has a GATE output, but a clock line has to continue as a clock. The
    // plan must therefore pick output 3 by its role and not the first output that carries a gate.
    const auto plan = insert (kind::arpeggiator, patch.cables[0]);
    ASSERT_EQ (plan.size(), 1u);
    EXPECT_EQ (plan[0].insertInput, 0);
    EXPECT_EQ (plan[0].insertOutput, 3) << "CLOCK, not GATE";
}

TEST_F (InsertIntoCable, RefusalsGiveNoPlan)
{
    place (patch, kind::oscillator, 1, 0);
    place (patch, kind::output, 2, 800);
    connect (patch, 1, oscillatorModule::out, 2, outputModule::left);
    const auto cable = patch.cables[0];

    // The planner is called directly here because insert() builds its own module, which is not
    // bypassed.
    auto bypassed = makeModuleRecord (kind::filter, 50, {});
    bypassed.bypassed = true;
    EXPECT_TRUE (planInsertIntoCable (patch, bypassed, cable, true).empty()) << "bypassed";
    EXPECT_TRUE (insert (kind::externalModule, cable).empty()) << "external module";
    // Id 1 is the oscillator at the source end of the cable, so the module would be wired to
    // itself.
    EXPECT_TRUE (insert (kind::filter, cable, true, 1).empty()) << "the module is an end of the cable";
    // The same cable appears again in the last check with existing set to false and is then
    // accepted. As an existing cable it is refused, because the patch does not hold it.
    EXPECT_TRUE (insert (kind::filter, cableOf (1, 0, 2, 1)).empty()) << "not a cable of the patch";
    EXPECT_TRUE (insert (kind::filter, { cable.from, cable.to, true }).empty()) << "another feedback flag";
    EXPECT_TRUE (insert (kind::filter, cable, false).empty()) << "a new cable into an input that has one";
    EXPECT_TRUE (insert (kind::filter, cableOf (1, 0, 9, 0), false).empty()) << "a missing end";
    EXPECT_TRUE (insert (kind::filter, cableOf (1, 5, 2, 1), false).empty()) << "a missing port";
    EXPECT_FALSE (insert (kind::filter, cableOf (1, 0, 2, 1), false).empty())
        << "a new one into a free input";
}

TEST_F (InsertIntoCable, PlanThatWouldCloseALoopIsRefused)
{
    place (patch, kind::oscillator, 1, 0);
    place (patch, kind::filter, 2, 400);
    place (patch, kind::chorus, 3, 800);
    connect (patch, 1, oscillatorModule::out, 2, multimodeFilterModule::left); // the cable to split
    // filter R -> chorus R: the filter already feeds the chorus
    connect (patch, 2, multimodeFilterModule::rightOut, 3, chorusModule::right);
    // The starting patch has to be valid, so that the refusal below can come only from the cables
    // the plan would add.
    ASSERT_EQ (validatePatch (patch), juce::String());

    const auto& chorus = patch.modules[2];
    // Splitting the first cable would give oscillator to chorus to filter, and the filter already
    // feeds the chorus, which closes a loop. The planner is called directly because the chorus is
    // a module of the patch, while insert() would make a new one.
    EXPECT_TRUE (planInsertIntoCable (patch, chorus, patch.cables[0], true).empty());

    // With the loop delayed, the same insertion stands.
    patch.cables[1].feedback = true;
    EXPECT_EQ (planInsertIntoCable (patch, chorus, patch.cables[0], true).size(), 1u);
}

TEST (ConnectToNeighbours, SplitsTheCableBetweenALeftAndARightNeighbour)
{
    Patch patch;
    place (patch, kind::oscillator, 1, 0);
    // The filter stands 64 units from each neighbour, so both are within reach.
    const auto filterX = widthOf (kind::oscillator) + 64.0f;
    place (patch, kind::output, 2, filterX + widthOf (kind::filter) + 64.0f);

    const auto filter = makeModuleRecord (kind::filter, 3, { filterX, 0.0f });
    const auto plan = planConnectToNeighbours (patch, filter);
    ASSERT_EQ (plan.size(), 1u);
    // The patch holds no cable from the oscillator to the output. The plan names the one that
    // would join the neighbours and routes it through the filter, so there is no original to
    // replace and replaceOriginal stays false.
    EXPECT_EQ (plan[0].cable, cableOf (1, 0, 2, 0));
    EXPECT_EQ (plan[0].insertInput, 0);
    EXPECT_EQ (plan[0].insertOutput, 0);
    EXPECT_FALSE (plan[0].replaceOriginal);
    expectPlanKeepsPatchValid (patch, filter, plan);
}

TEST (ConnectToNeighbours, SingleNeighbourWithin384Units)
{
    struct Case
    {
        const char* what;
        float gap;
        bool connects;
    };
    // The limit is inclusive: a gap of exactly 384 connects and one a hundredth wider does not.
    // Touching edges count as a gap of 0.
    const Case cases[] = {
        { "exactly 384", 384.0f, true },
        { "384.01", 384.01f, false },
        { "touching", 0.0f, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Patch patch;
        place (patch, kind::oscillator, 1, 0);
        const auto filter = makeModuleRecord (kind::filter, 2, { widthOf (kind::oscillator) + c.gap, 0.0f });
        const auto plan = planConnectToNeighbours (patch, filter);
        EXPECT_EQ (plan.size(), c.connects ? 1u : 0u);
        if (c.connects)
        {
            EXPECT_EQ (plan[0].cable, cableOf (1, 0, 2, 0));
        }
    }
}

TEST (ConnectToNeighbours, SourcesConnectToTheRightProcessorsOnlyFromTheLeft)
{
    Patch patch;
    place (patch, kind::filter, 1, 1000);
    place (patch, kind::noise, 2, 3000);

    // Leaves a gap of 32 between the oscillator's right edge and the filter at x = 1000.
    const auto oscX = 1000.0f - widthOf (kind::oscillator) - 32.0f;
    const auto osc = makeModuleRecord (kind::oscillator, 3, { oscX, 0.0f });
    const auto oscPlan = planConnectToNeighbours (patch, osc);
    ASSERT_EQ (oscPlan.size(), 1u);
    EXPECT_EQ (oscPlan[0].cable, cableOf (3, 0, 1, 0));

    // A filter left of the noise source is not fed from its right.
    const auto filter =
        makeModuleRecord (kind::filter, 4, { 3000.0f - widthOf (kind::filter) - 32.0f, 0.0f });
    EXPECT_TRUE (planConnectToNeighbours (patch, filter).empty());

    // Bypass is tested at both ends in turn, first on the module being placed and then on the
    // neighbour. The geometry stays the same, so only the flag can empty the plan.
    auto bypassed = osc;
    bypassed.bypassed = true;
    EXPECT_TRUE (planConnectToNeighbours (patch, bypassed).empty());
    patch.modules[0].bypassed = true;
    EXPECT_TRUE (planConnectToNeighbours (patch, osc).empty()) << "a bypassed neighbour";
}

TEST (ConnectToNeighbours, VerticallyApartModulesAreNoNeighbours)
{
    Patch patch;
    place (patch, kind::oscillator, 1, 0, 0);
    const auto height = getModuleScaledSize (patch.modules[0]).height;
    // The horizontal gap of 16 is well within reach. The filter's top lies half an oscillator
    // height below the oscillator's bottom edge, so the vertical gap alone rules it out.
    const auto filter =
        makeModuleRecord (kind::filter, 2, { widthOf (kind::oscillator) + 16.0f, 1.5f * height });
    EXPECT_TRUE (planConnectToNeighbours (patch, filter).empty());
}

TEST (NeighbourCost, RightOfAndWithinReach)
{
    const juce::Rectangle<float> a { 0.0f, 0.0f, 100.0f, 100.0f };
    // The cost is the squared distance between centres, while the reach is measured between edges.
    // Here the centres are 484 apart and the edges 484 - 100 = 384, which is just allowed; at
    // 484.5 the gap is 384.5 and the cost becomes infinite.
    EXPECT_FLOAT_EQ (neighbourCost (a, { 484.0f, 0.0f, 100.0f, 100.0f }), 484.0f * 484.0f);
    EXPECT_TRUE (std::isinf (neighbourCost (a, { 484.5f, 0.0f, 100.0f, 100.0f })));
    // Vertically the rectangles may touch but not part: a top at y = 100 meets the bottom edge of
    // the first one and costs 40000 + 10000 = 50000, while 100.5 leaves a gap and is infinite.
    EXPECT_FLOAT_EQ (neighbourCost (a, { 200.0f, 100.0f, 100.0f, 100.0f }),
                     200.0f * 200.0f + 100.0f * 100.0f);
    EXPECT_TRUE (std::isinf (neighbourCost (a, { 200.0f, 100.5f, 100.0f, 100.0f })));
    EXPECT_TRUE (std::isinf (neighbourCost (a, { -200.0f, 0.0f, 100.0f, 100.0f }))) << "left of it";
    EXPECT_TRUE (std::isinf (neighbourCost (a, a))) << "the same centre";
}

class ReconnectAround : public ::testing::Test
{
protected:
    Patch patch;

    void SetUp() override
    {
        place (patch, kind::oscillator, 1, 0);
        place (patch, kind::filter, 2, 400);
        place (patch, kind::output, 3, 800);
        // The tests below address these cables by index, so the order matters: 0 enters the
        // filter, 1 leaves its left output and 2 its right output.
        connect (patch, 1, oscillatorModule::out, 2, multimodeFilterModule::left);
        connect (patch, 2, multimodeFilterModule::leftOut, 3, outputModule::left);
        connect (patch, 2, multimodeFilterModule::rightOut, 3, outputModule::right);
    }
};

TEST_F (ReconnectAround, MonoSourceFeedsBothTargets)
{
    // The filter has one main source and two targets. The source has no side, so it takes over
    // both targets, and the result keeps the order of the outgoing cables.
    EXPECT_EQ (planReconnectAroundModule (patch, 2),
               (std::vector<CableRecord> { cableOf (1, 0, 3, 0), cableOf (1, 0, 3, 1) }));
    EXPECT_TRUE (planReconnectAroundModule (patch, 3).empty()) << "the Audio Output has no outputs";
    EXPECT_TRUE (planReconnectAroundModule (patch, 9).empty()) << "no such module";
}

TEST_F (ReconnectAround, CarriesFeedbackAndSkipsWhatExists)
{
    // The flag sits on the cable from the filter's right output, so only the bridge to the
    // output's right input inherits it.
    patch.cables[2].feedback = true;
    EXPECT_EQ (planReconnectAroundModule (patch, 2),
               (std::vector<CableRecord> { cableOf (1, 0, 3, 0), cableOf (1, 0, 3, 1, true) }));

    // The bridge to the left input now exists already. Planning it again would duplicate the
    // cable, so just the right one remains.
    connect (patch, 1, oscillatorModule::out, 3, outputModule::left);
    EXPECT_EQ (planReconnectAroundModule (patch, 2),
               (std::vector<CableRecord> { cableOf (1, 0, 3, 1, true) }));
}

TEST_F (ReconnectAround, ControlInputsAndTargetsAreNotBridged)
{
    place (patch, kind::lfo, 4, 0, 600);
    // The LFO reaches the filter through a modulating input. Bridging it would send the modulation
    // to the audio output as if it were the main signal.
    connect (patch, 4, lfoModule::mix, 2, multimodeFilterModule::freq); // LFO -> FREQ: not a main input
    // filter L -> output LEVEL: a modulating input
    patch.cables[1].to = { 3, outputModule::levelCv, false };
    EXPECT_EQ (planReconnectAroundModule (patch, 2), (std::vector<CableRecord> { cableOf (1, 0, 3, 1) }));
}

TEST_F (ReconnectAround, GivesUpWholeAtTheCableLimit)
{
    // Cables elsewhere in the patch count against the limit; the planner never validates them.
    for (int i = 0; i < 254; ++i)
        connect (patch, 100, 0, 101, i);
    // The three cables at the filter go away with it and do not count, although the patch holds
    // 257 cables at this moment. What counts is the 254 that stay plus the new ones.
    EXPECT_EQ (planReconnectAroundModule (patch, 2).size(), 2u) << "254 remaining and 2 new make 256";

    connect (patch, 100, 0, 101, 254);
    // 255 + 2 = 257 exceeds the limit of 256. The plan is dropped whole, because a single bridge
    // would feed one side and leave the other silent.
    EXPECT_TRUE (planReconnectAroundModule (patch, 2).empty()) << "255 remaining: only one more fits";
}

TEST (AutoPatchPlans, AreStableAndValidOnFixturePatches)
{
    auto patch = makeDefaultInstrumentPatch();
    patch.macros = Patch().macros; // removal below leaves the modules' macros out of the question
    const auto reference = patch;

    for (auto kindToDrop : { kind::chorus, kind::filter, kind::phaser, kind::midiRange, kind::vca })
    {
        SCOPED_TRACE (kindToDrop);
        const auto module = makeModuleRecord (kindToDrop, 40, { 600.0f, 0.0f });
        // Each cable of the patch serves as a drop target. A refusal is acceptable here, but a
        // plan that is given must leave the patch valid.
        for (auto& cable : patch.cables)
        {
            const auto plan = planInsertIntoCable (patch, module, cable, true);
            if (! plan.empty())
                expectPlanKeepsPatchValid (patch, module, plan);
            // The same arguments must give the same plan again. The size is asserted first because
            // the loop indexes both vectors.
            const auto again = planInsertIntoCable (patch, module, cable, true);
            ASSERT_EQ (plan.size(), again.size());
            for (size_t i = 0; i < plan.size(); ++i)
                EXPECT_EQ (plan[i].cable, again[i].cable);
        }

        const auto neighbours = planConnectToNeighbours (patch, module);
        if (! neighbours.empty())
            expectPlanKeepsPatchValid (patch, module, neighbours);
    }

    for (auto& module : patch.modules)
    {
        auto removed = patch;
        const auto id = module.id;
        // Cables at either end of the module have to go along with it, or they would refer to a
        // module that is no longer there.
        removed.cables.erase (std::remove_if (removed.cables.begin(), removed.cables.end(),
                                              [id] (const CableRecord& c)
                                              { return c.from.moduleId == id || c.to.moduleId == id; }),
                              removed.cables.end());
        removed.modules.erase (std::remove_if (removed.modules.begin(), removed.modules.end(),
                                               [id] (const ModuleRecord& m) { return m.id == id; }),
                               removed.modules.end());
        // The bridge is planned from the full patch, not from the reduced copy, because the
        // planner needs the module's own cables to find its sources and targets.
        const auto bridge = planReconnectAroundModule (patch, id);
        removed.cables.insert (removed.cables.end(), bridge.begin(), bridge.end());
        EXPECT_EQ (validatePatch (removed), juce::String()) << "removing module " << id;
        EXPECT_EQ (bridge, planReconnectAroundModule (patch, id));
    }
    EXPECT_EQ (patch.cables, reference.cables) << "planning never changes the patch";
}
} // namespace
} // namespace nodewharf

/*
 * Checks the plain document records and the free functions that work on them, with no open
 * document involved. Each test builds its records locally, changes a few fields and compares what
 * the helpers return, so the tests share no state. Expected numbers are written out by hand: a
 * change to a default, a parameter index or a scale mask has to be made here as well.
 */
#include "document/RecordHelpers.h"

#include "catalogue/CountedDescriptors.h"
#include "catalogue/ExternalModuleTypes.h"
#include "catalogue/ModuleCatalogue.h"
#include "catalogue/entries/SequencerIndexes.h"
#include "document/DocumentState.h"
#include "hosting/HostedPlugin.h"

#include <gtest/gtest.h>

using namespace nodewharf;

TEST (RecordHelpers, NewRecordsHoldTheirDefaults)
{
    const ModuleRecord module;
    EXPECT_TRUE (module.filteredPlayback);
    EXPECT_EQ (module.buttons, 4);
    for (auto cc : module.midiCC)
        EXPECT_EQ (cc, -1);
    EXPECT_EQ (module.hostWidth, 832.0f);
    EXPECT_EQ (module.hostHeight, 680.0f);
    EXPECT_EQ (module.hostBufferSize, 64);
    EXPECT_EQ (module.textWidth, 384.0f);
    EXPECT_EQ (module.textHeight, 224.0f);
    EXPECT_EQ (module.shaperWidth, 400.0f);
    EXPECT_EQ (module.shaperHeight, 522.0f);
    EXPECT_EQ (module.padSize, 244.0f);
    EXPECT_EQ (module.notesFontSize, 18);
    for (auto& row : module.formants)
        EXPECT_EQ (row, (std::array<float, 3> { 800.0f, 3000.0f, 10000.0f }));
    // The default points hold one sine period with the last of the 128 points on its end: point i
    // is sin (2 pi i / 127). The last point needs a tolerance because the sine of a rounded 2 pi
    // is not exactly 0.
    EXPECT_EQ (module.lfoPoints.front(), 0.0f);
    EXPECT_NEAR (module.lfoPoints.back(), 0.0f, 1.0e-6f);
    EXPECT_NEAR (module.lfoPoints[32], std::sin (juce::MathConstants<float>::twoPi * 32.0f / 127.0f),
                 1.0e-6f);

    const Patch patch;
    for (int i = 0; i < macroSlotCount; ++i)
    {
        EXPECT_EQ (patch.macroOrder[(size_t) i], i);
        EXPECT_EQ (patch.macroMidiCC[(size_t) i], -1);
        EXPECT_FALSE (patch.macroPerformancePositions[(size_t) i].placed);
        EXPECT_EQ (patch.macroAppearances[(size_t) i].controlSize, 1);
        EXPECT_TRUE (patch.macroAppearances[(size_t) i].showLabel);
        EXPECT_TRUE (patch.macroAppearances[(size_t) i].showValue);
    }
    EXPECT_EQ (patch.bpm, 120.0f);
    EXPECT_EQ (patch.voices, 1);
    EXPECT_TRUE (patch.hostLatencyCompensation);

    const DocumentState state;
    EXPECT_EQ (state.currentSnapshot, -1);
    EXPECT_EQ (state.panX, 32.0f);
    EXPECT_EQ (state.panY, 24.0f);
    EXPECT_EQ (state.zoom, 1.0f);
}

TEST (RecordHelpers, CopiesShareAssetsAndPluginsButNotValues)
{
    ModuleRecord module;
    module.kind = kind::host;
    module.hostedPlugin = std::make_shared<HostedPlugin> (juce::PluginDescription {});
    module.hostCvAssignments["gain"] = { 2, true };

    auto copy = module;
    EXPECT_EQ (copy.hostedPlugin, module.hostedPlugin);
    copy.values[0] = 1.0f;
    copy.hostCvAssignments["gain"].input = 3;
    EXPECT_EQ (module.values[0], 0.0f);
    EXPECT_EQ (module.hostCvAssignments["gain"].input, 2);

    // Moving a shared_ptr empties its source, so the null pointer in copy shows that the record
    // was really moved; falling back to a copy would leave both records holding the plug-in.
    auto moved = std::move (copy);
    EXPECT_EQ (moved.hostedPlugin, module.hostedPlugin);
    EXPECT_EQ (copy.hostedPlugin, nullptr);
}

TEST (RecordHelpers, CountsAndDescriptorsFollowTheRecord)
{
    ModuleRecord module;
    module.kind = kind::sequentialSwitch;
    EXPECT_EQ (module.getInputCount(), 4);
    module.kind = kind::mixer;
    EXPECT_EQ (module.getInputCount(), 2);
    // Two inputs by default plus 3 extra make the count of 5 that the descriptor is looked up
    // with.
    module.extraInputs = 3;
    EXPECT_EQ (getModuleDescriptor (module)->inputs.size(),
               findModuleDescriptor (kind::mixer, 5)->inputs.size());

    module.kind = kind::gateButtons;
    module.buttons = 7;
    EXPECT_EQ (module.getPadCount(), 7);
    EXPECT_EQ (getModuleDescriptor (module), getGateButtonsDescriptor (7));

    module.kind = kind::pads8;
    EXPECT_EQ (module.getPadCount(), 8);
    module.kind = kind::oscillator;
    EXPECT_EQ (module.getPadCount(), 0);

    const auto* oscillator = findModuleDescriptor (kind::oscillator);
    // The last member of the port reference selects the outputs. An index equal to the port count,
    // or below 0, gives null instead of reading outside the list.
    EXPECT_EQ (module.getPortSpec ({ 1, 0, true }), &oscillator->outputs[0]);
    EXPECT_EQ (module.getPortSpec ({ 1, (int) oscillator->outputs.size(), true }), nullptr);
    EXPECT_EQ (module.getPortSpec ({ 1, -1, false }), nullptr);

    auto external = std::make_shared<ExternalModuleState>();
    external->descriptor.name = "Own";
    module.kind = kind::externalModule;
    // An external module brings its own descriptor, and the result points into the state that the
    // record shares, so it is valid only as long as that state lives.
    module.external = external;
    EXPECT_EQ (getModuleDescriptor (module), &external->descriptor);
}

TEST (RecordHelpers, SnapToGrid16)
{
    struct Case
    {
        float in, out;
    };
    // Halves round away from zero: 24 / 16 = 1.5 becomes 2 and gives 32. Results stop at 100000
    // either way, itself a multiple of 16.
    const Case cases[] = {
        { 7.9f, 0.0f },  { 8.0f, 16.0f },          { -8.0f, -16.0f },          { 24.0f, 32.0f },
        { -7.0f, 0.0f }, { 250000.0f, 100000.0f }, { -250000.0f, -100000.0f },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.in);
        EXPECT_EQ (snapToGrid16 ({ c.in, c.in }), juce::Point<float> (c.out, c.out));
    }
}

TEST (RecordHelpers, ScaleNoteMask)
{
    // Bit n stands for note n of the octave. Scale 8 returns the given mask cut to 12 bits, so
    // 0x1FFF becomes 0xFFF = 4095. Scale 1 sets bits 0, 2, 4, 5, 7, 9 and 11, the major scale, and
    // an index below 0 gives all twelve notes.
    EXPECT_EQ (scaleNoteMask (8, 0x1FFF), 4095u);
    EXPECT_EQ (scaleNoteMask (8, 0x5), 5u);
    EXPECT_EQ (scaleNoteMask (12, 0), 1193u);
    EXPECT_EQ (scaleNoteMask (-3, 0), 4095u);
    EXPECT_EQ (scaleNoteMask (1, 0), 2741u);
}

TEST (RecordHelpers, SequencerStepsComeFromTheirParameters)
{
    ModuleRecord module;
    // Each value equals its own index, so a captured step tells which parameter it was read from:
    // 23 in step 9 means parameter 23.
    for (size_t i = 0; i < module.values.size(); ++i)
        module.values[i] = (float) i;
    module.locked[stepSequencerModule::noteParam (0)] = true;
    module.locked[stepSequencerModule::noteParam (8)] = true;
    module.stepRevision = { 7, 0 };

    module.kind = kind::stepSequencer;
    auto steps = captureSequencerSteps (module);
    EXPECT_EQ (steps.stepRevision, module.stepRevision);
    EXPECT_EQ (steps.steps[0], 5.0f);
    EXPECT_EQ (steps.steps[7], 12.0f);
    EXPECT_EQ (steps.steps[8], 23.0f) << "steps 9 to 32 follow the sequencer's other controls";
    EXPECT_EQ (steps.steps[31], 46.0f);
    EXPECT_TRUE (steps.stepLocks[0]);
    EXPECT_TRUE (steps.stepLocks[8]);

    module.kind = kind::euclidean;
    steps = captureSequencerSteps (module);
    EXPECT_EQ (steps.steps[0], 8.0f);
    EXPECT_EQ (steps.steps[31], 39.0f);

    module.kind = kind::patternBuilder;
    steps = captureSequencerSteps (module);
    EXPECT_EQ (steps.steps[15], 22.0f);
    EXPECT_EQ (steps.steps[16], 0.0f) << "16 steps, the rest zero";

    module.kind = kind::oscillator;
    steps = captureSequencerSteps (module);
    EXPECT_EQ (steps.steps[0], 0.0f);
}

TEST (RecordHelpers, MacroSlotsInUse)
{
    Patch patch;
    EXPECT_EQ (findFirstEmptyMacroSlot (patch), 0);

    // Targets, a name, a controller or a placed position each mark a slot as used. Controller 0
    // counts, because only -1 means none.
    patch.macros[0].targets.push_back ({});
    patch.macros[1].name = "Drive";
    patch.macroMidiCC[2] = 0;
    patch.macroPerformancePositions[3].placed = true;
    EXPECT_EQ (findFirstEmptyMacroSlot (patch), 4);

    for (int slot = 0; slot < macroSlotCount; ++slot)
        patch.macroMidiCC[(size_t) slot] = 1;
    EXPECT_EQ (findFirstEmptyMacroSlot (patch), -1);
}

TEST (RecordHelpers, SmallTextAndLevelHelpers)
{
    EXPECT_EQ (defaultSnapshotName (0), "Snapshot 1");
    EXPECT_EQ (defaultSnapshotName (63), "Snapshot 64");
    EXPECT_FLOAT_EQ (gainAboveFloor (-6.0f, -60.0f), 0.5011872f);
    // At the floor the gain is exactly 0, not the 0.001 that 10^(-60 / 20) would give.
    EXPECT_EQ (gainAboveFloor (-60.0f, -60.0f), 0.0f);
}

/*
 * Checks the edits that change how many inputs, pads or buttons a module has, and those that
 * switch a mixer between mono and stereo. A test builds a patch around one such module, runs the
 * edit and compares what is left of its cables, parameter values, MIDI numbers, locks, macro
 * targets and meters. Sockets and parameters are plain indexes, so a change of count or form can
 * renumber them, and whatever refers to them has to move along or be dropped. Edits that would
 * lose a cable or a meter's source return false unless forced. Lost values, locks and macro
 * targets do not need force.
 */
#include "document/EditChecks.h"

#include "catalogue/KindTraits.h"
#include "catalogue/entries/CountedIndexes.h"
#include "catalogue/entries/PadsMotionIndexes.h"
#include "catalogue/entries/SourceIndexes.h"
#include "document/ModuleGeometry.h"

using namespace nodewharf;

namespace
{
// The counted module is added first, so the tests can also reach it as modules[0].
constexpr int32_t counted = 1, source = 2, other = 3;

/** A counted module with `inputs` inputs, an oscillator to feed it and one more oscillator. */
Patch countedModule (Kind kind, int inputs)
{
    Patch patch;
    auto& module = addModule (patch, kind, counted);
    module.extraInputs = inputs - baseInputCount (kind);
    module.x = 800.0f;
    addModule (patch, kind::oscillator, source);
    addModule (patch, kind::oscillator, other);
    return patch;
}

// Gives one entry per cable in the patch's cable order, without sorting. The expected lists
// therefore also check that surviving cables keep their order.
std::vector<int> inputsFeeding (const std::vector<CableRecord>& cables, int32_t moduleId)
{
    std::vector<int> ports;
    for (auto& cable : cables)
        if (cable.to.moduleId == moduleId)
            ports.push_back (cable.to.port);
    return ports;
}

// An output that feeds two cables appears twice, which is how { 0, 0 } can be the right answer for
// a mixer with one output.
std::vector<int> outputsLeaving (const std::vector<CableRecord>& cables, int32_t moduleId)
{
    std::vector<int> ports;
    for (auto& cable : cables)
        if (cable.from.moduleId == moduleId)
            ports.push_back (cable.from.port);
    return ports;
}

class InputCountEdits : public EditTest
{
};
} // namespace

// A new channel may add sockets and parameters, and its parameters must start at the kind's
// defaults. They do not always follow directly on the old channels: on a quad mixer raised from
// two to three they are 5 and 6, because the master sits at 4.
TEST_F (InputCountEdits, RaisingACountAddsChannelsAtTheirDefaults)
{
    struct RaiseCase
    {
        const char* what;
        Kind kind;
        int from, to;
        // Counts all input sockets, not only channels. A mixer has two per channel, so four give
        // 8; a quad mixer has three, so three give 9; the switch adds three control inputs to its
        // sixteen, giving 19.
        size_t inputSockets;
        // Pairs of parameter index and expected default; empty where raising the count adds no
        // parameter to check.
        std::vector<std::pair<size_t, float>> newValues;
        // Calls expected for one change. It is multiplied by three below, as undo and redo notify
        // as well.
        int listenerCalls;
    };
    const RaiseCase cases[] = {
        { "mixer levels", kind::mixer, 2, 4, 8, { { 2, 0.75f }, { 3, 0.75f } }, 1 },
        { "quad mixer level and pan", kind::quadMixer, 2, 3, 9, { { 5, 1.0f }, { 6, 0.0f } }, 1 },
        { "stereo quad mixer level and balance",
          kind::stereoQuadMixer,
          2,
          3,
          12,
          { { 5, 0.5f }, { 6, 0.25f } },
          1 },
        { "cv mixer amount after offset and master", kind::cvMixer, 2, 3, 3, { { 4, 1.0f } }, 1 },
        { "sequential switch", kind::sequentialSwitch, 4, 16, 19, {}, 1 },
        { "passive mixer inputs are layout only", kind::passiveMixer, 2, 16, 16, {}, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        load (countedModule (c.kind, c.from));
        // Listening starts after the load, so that only the edit and its undo and redo are
        // counted.
        listen();

        expectOneUndoStep ([&] { EXPECT_TRUE (document.setModuleInputCount (counted, c.to, false)); });

        const auto raised = module (counted);
        EXPECT_EQ (raised.getInputCount(), c.to);
        EXPECT_EQ (getModuleDescriptor (raised)->inputs.size(), c.inputSockets);
        for (auto& [index, value] : c.newValues)
            EXPECT_EQ (raised.values[index], value) << "parameter " << index;
        // The edit, its undo and its redo.
        EXPECT_EQ (listenerCalls, 3 * c.listenerCalls);
    }
}

TEST_F (InputCountEdits, CountsOutsideTheKindsRangeAreRefused)
{
    struct RefusalCase
    {
        const char* what;
        Kind kind;
        // Separate from the loaded module's id, so that one case can ask for id 99 while a mixer
        // is present.
        int32_t moduleId;
        int count;
    };
    const RefusalCase cases[] = {
        { "a kind without counted inputs", kind::oscillator, counted, 3 },
        { "a mixer below two", kind::mixer, counted, 1 },
        { "a mixer above eight", kind::mixer, counted, 9 },
        { "a cv mixer above eight", kind::cvMixer, counted, 9 },
        { "a switch below four", kind::sequentialSwitch, counted, 3 },
        { "a switch above sixteen", kind::sequentialSwitch, counted, 17 },
        { "a passive mixer above sixteen", kind::passiveMixer, counted, 17 },
        { "a missing module", kind::mixer, 99, 4 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        load (countedModule (c.kind, baseInputCount (c.kind)));
        // Force is set, which shows that it overrides lost cables but not the range of the kind.
        expectNoEdit ([&] { EXPECT_FALSE (document.setModuleInputCount (c.moduleId, c.count, true)); });
    }
}

TEST_F (InputCountEdits, TheCurrentCountIsAcceptedWithoutAnEdit)
{
    load (countedModule (kind::quadMixer, 5));
    // The result tells whether the module has the requested count, not whether anything changed,
    // so callers must not take true as a sign of an edit.
    expectNoEdit ([&] { EXPECT_TRUE (document.setModuleInputCount (counted, 5, false)); });
}

TEST_F (InputCountEdits, CablesOnRemovedInputsNeedForce)
{
    // Mixer channel k of eight: audio input 2k, level input 2k + 1.
    auto patch = countedModule (kind::mixer, 8);
    // The three cables land on inputs 0, 12 and 15. Only 15 belongs to the last channel, so going
    // from eight to seven loses one cable.
    connect (patch, source, oscillatorModule::out, counted, mixerModule::channelInput (0));
    connect (patch, source, oscillatorModule::out, counted, mixerModule::channelInput (6));
    connect (patch, other, oscillatorModule::out, counted, mixerModule::levelCv (7));
    load (patch);
    const auto token = module (counted).instanceToken;

    // Lowering the count and removing the last input are two ways to the same result, and both
    // stop at the cable on input 15.
    expectNoEdit ([&] { EXPECT_FALSE (document.setModuleInputCount (counted, 7, false)); });
    expectNoEdit ([&] { document.removeModuleInput (counted, 7, false); });

    expectOneUndoStep ([&] { document.removeModuleInput (counted, 7, true); });
    EXPECT_EQ (inputsFeeding (cables(), counted), (std::vector<int> { 0, 12 }));
    EXPECT_EQ (module (counted).getInputCount(), 7);
    // Removing an input gives the module a new token, so a request that still carries the old one
    // no longer matches.
    EXPECT_NE (module (counted).instanceToken, token);
}

// Everything tied to channel 3 has to follow it into the place of channel 2, while everything tied
// to channel 2 goes.
TEST_F (InputCountEdits, RemovingAMiddleChannelMovesTheLaterOnesDown)
{
    // Quad mixer of four: channel 2 owns inputs 6..8 and parameters 5 (level) and 6 (pan), channel 3 inputs
    // 9..11 and parameters 7 and 8.
    auto patch = countedModule (kind::quadMixer, 4);
    auto& mixer = patch.modules[0];
    mixer.values[quadMixerModule::levelParam (3)] = 0.7f;
    mixer.values[quadMixerModule::panParam (3)] = -0.8f;
    mixer.midiCC[quadMixerModule::levelParam (3)] = 17;
    mixer.locked[quadMixerModule::panParam (3)] = true;
    // The cables start on inputs 7, 9 and 11. The first belongs to the removed channel and is
    // dropped; the others move down by the three sockets of a channel, to 6 and 8.
    connect (patch, source, oscillatorModule::out, counted, quadMixerModule::levelCv (2));
    connect (patch, source, oscillatorModule::out, counted, quadMixerModule::channelInput (3));
    connect (patch, other, oscillatorModule::out, counted, quadMixerModule::panCv (3));
    patch.macros[0].targets = { macroTarget (counted, quadMixerModule::levelParam (3)) };
    // One target on the removed channel and one elsewhere: the macro must lose the first and keep
    // the second.
    patch.macros[1].targets = { macroTarget (counted, quadMixerModule::levelParam (2)),
                                macroTarget (source, oscillatorModule::tune) };
    // Chosen apart from the tune's own position, so that the check at the end can see the macro
    // value being replaced.
    patch.macros[1].value = 0.9f;
    load (patch);

    expectOneUndoStep ([&] { document.removeModuleInput (counted, 2, true); });

    const auto state = document.copyState();
    const auto& reduced = *findModuleById (state.patch, counted);
    EXPECT_EQ (inputsFeeding (state.patch.cables, counted), (std::vector<int> { 6, 8 }));
    EXPECT_EQ (reduced.values[5], 0.7f);
    EXPECT_EQ (reduced.values[6], -0.8f);
    EXPECT_EQ (reduced.midiCC[5], 17);
    EXPECT_TRUE (reduced.locked[6]);
    // The last channel's old slots must be reset to 0, no MIDI number (-1) and unlocked. Otherwise
    // its values would exist twice, and a channel added later could pick them up.
    for (size_t freed : { 7u, 8u })
    {
        EXPECT_EQ (reduced.values[freed], 0.0f);
        EXPECT_EQ (reduced.midiCC[freed], -1);
        EXPECT_FALSE (reduced.locked[freed]);
    }

    // The level of channel 3 was parameter 7 and is now 5, so the macro target is renumbered and
    // not dropped.
    EXPECT_EQ (state.patch.macros[0].targets, (std::vector<MacroTarget> { macroTarget (counted, 5) }));
    // The macro kept one target and follows it: the oscillator's tune.
    ASSERT_EQ (state.patch.macros[1].targets, (std::vector<MacroTarget> { macroTarget (source, 1) }));
    const auto& oscillator = *findModuleById (state.patch, source);
    const auto& tune = getModuleDescriptor (oscillator)->parameters[oscillatorModule::tune];
    // Macro values run from 0 to 1, so the tune is converted from its own range before the
    // comparison.
    EXPECT_FLOAT_EQ (state.patch.macros[1].value,
                     tune.convertTo0to1 (oscillator.values[oscillatorModule::tune]));
}

TEST_F (InputCountEdits, LoweringAQuadMixerDropsTheChannelsLevelAndPan)
{
    auto patch = countedModule (kind::quadMixer, 4);
    // Parameters 5 to 8 are level and pan of channels 2 and 3, the two that go when four channels
    // become two.
    for (size_t i = 5; i <= 8; ++i)
    {
        patch.modules[0].values[i] = 0.5f;
        patch.modules[0].midiCC[i] = (int) i;
        patch.modules[0].locked[i] = true;
    }
    // Targets parameter 8, which disappears. A macro left without targets falls back to 0, hence
    // the 0.75 to start from.
    patch.macros[0].targets = { macroTarget (counted, quadMixerModule::panParam (3)) };
    patch.macros[0].value = 0.75f;
    // The master is parameter 4, ahead of the dropped ones, so its target keeps its index.
    patch.macros[1].targets = { macroTarget (counted, quadMixerModule::master) };
    load (patch);

    // Accepted without force: no cable is attached, and values, MIDI numbers, locks and macro
    // targets do not cause a refusal.
    expectOneUndoStep ([&] { EXPECT_TRUE (document.setModuleInputCount (counted, 2, false)); });

    const auto state = document.copyState();
    const auto& mixer = state.patch.modules[0];
    EXPECT_EQ (mixer.getInputCount(), 2);
    for (size_t i = 5; i <= 8; ++i)
    {
        EXPECT_EQ (mixer.values[i], 0.0f);
        EXPECT_EQ (mixer.midiCC[i], -1);
        EXPECT_FALSE (mixer.locked[i]);
    }
    EXPECT_TRUE (state.patch.macros[0].targets.empty());
    EXPECT_EQ (state.patch.macros[0].value, 0.0f);
    EXPECT_EQ (state.patch.macros[1].targets, (std::vector<MacroTarget> { macroTarget (counted, 4) }));
}

// The steps follow the input count when all inputs were in use (8 of 8 becomes 12 of 12) or when
// the new count is too small for them (7 becomes 6). Otherwise they stay: 5 remains 5 with twelve
// or six inputs.
TEST_F (InputCountEdits, TheSwitchKeepsSteppingThroughAllItsInputs)
{
    struct StepsCase
    {
        const char* what;
        int steps, to, expectedSteps;
        // Changes only together with the steps. With 5 steps it stays at 4/7 although the number
        // of inputs differs; where the steps are moved to the new count, it ends at 1.
        float expectedMacro;
    };
    const StepsCase cases[] = {
        { "raised with every input stepped", 8, 12, 12, 1.0f },
        { "raised with fewer steps", 5, 12, 5, 4.0f / 7.0f },
        { "lowered below its steps", 8, 6, 6, 1.0f },
        { "lowered below seven steps", 7, 6, 6, 1.0f },
        { "lowered above its steps", 5, 6, 5, 4.0f / 7.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto patch = countedModule (kind::sequentialSwitch, 8);
        patch.modules[0].values[sequentialSwitchModule::steps] = (float) c.steps;
        patch.macros[0].targets = { macroTarget (counted, sequentialSwitchModule::steps) };
        // Places the macro where the switch with eight inputs has its steps: 8 steps give 7/7 and
        // 5 steps give 4/7.
        patch.macros[0].value = (float) (c.steps - 1) / 7.0f;
        load (patch);

        expectOneUndoStep ([&] { EXPECT_TRUE (document.setModuleInputCount (counted, c.to, true)); });
        EXPECT_EQ (module (counted).values[sequentialSwitchModule::steps], (float) c.expectedSteps);
        EXPECT_FLOAT_EQ (document.copyState().patch.macros[0].value, c.expectedMacro);
    }
}

TEST_F (InputCountEdits, SwitchInputsAboveTheFourthSitAfterItsControls)
{
    // Inputs 4..6 are CLOCK, RESET and SELECT; input E (the fifth) is socket 7.
    auto patch = countedModule (kind::sequentialSwitch, 6);
    // The cables start on socket 4 (CLOCK) and socket 8 (the sixth signal input).
    connect (patch, source, oscillatorModule::out, counted, sequentialSwitchModule::clock);
    connect (patch, source, oscillatorModule::out, counted, sequentialSwitchModule::signalInput (5));
    load (patch);

    // Input 5 carries a cable, so it cannot go without force. Input 4 has none and can.
    expectNoEdit ([&] { document.removeModuleInput (counted, 5, false); });
    document.removeModuleInput (counted, 4, false);
    // The sixth input becomes the fifth and moves from socket 8 to 7. The clock stays on 4,
    // because the controls sit before the inputs that move.
    EXPECT_EQ (inputsFeeding (cables(), counted), (std::vector<int> { 4, 7 }));
    EXPECT_EQ (module (counted).getInputCount(), 5);
}

TEST_F (InputCountEdits, StaleOrOutOfRangeRemovalsAreIgnored)
{
    load (countedModule (kind::cvMixer, 4));
    const auto token = module (counted).instanceToken;
    // A copy taken before the calls; reduceModuleInputs is given this record instead of an id.
    const auto record = module (counted);

    // Index 3 is removable, as the last call shows, so only the wrong token can cause this
    // refusal.
    expectNoEdit ([&] { document.removeModuleInput (counted, 3, true, token + 1); });
    expectNoEdit ([&] { document.removeModuleInput (counted, 1, true); });
    // Four inputs have indexes 0 to 3, so 4 is one past the end.
    expectNoEdit ([&] { document.removeModuleInput (counted, 4, true); });
    expectNoEdit ([&] { EXPECT_FALSE (document.reduceModuleInputs (record, 3, 5, true)); });
    expectNoEdit ([&] { EXPECT_FALSE (document.reduceModuleInputs (record, 3, 3, true)); });

    // The current token matches and the input has no cable, so the removal needs no force.
    expectOneUndoStep ([&] { document.removeModuleInput (counted, 3, false, token); });
    EXPECT_EQ (module (counted).getInputCount(), 3);
}

TEST_F (InputCountEdits, AGroupGrowsWithItsModule)
{
    auto patch = countedModule (kind::mixer, 2);
    auto& mixer = patch.modules[0];
    mixer.x = 100.0f;
    mixer.y = 100.0f;
    // A mixer with two channels is 156 + 2 * 96 = 348 wide, and the group leaves 24 on each side.
    // With eight channels the module is 924 wide and the group must reach 972.
    addGroup (patch, 1, { counted }, { 76.0f, 76.0f, 348.0f + 48.0f, 600.0f });
    load (patch);

    document.setModuleInputCount (counted, 8, false);
    // Eight channels of 96 beside the mixer's 156.
    EXPECT_EQ (document.copyState().patch.groups[0].width, 156.0f + 8 * 96.0f + 48.0f);
    // A wider group alone is not enough; the module must also still lie within it.
    EXPECT_FALSE (document.copyState().patch.hasModuleOutsideGroup());
}

// Left and right of a channel share one mono input. One cable of the pair can move there without
// loss, but two compete for it, so the edit needs force and then keeps the left.
TEST_F (InputCountEdits, StereoToMonoKeepsWhatTheMonoFormCanHold)
{
    // Stereo mixer channel 1: left input 2, right input 3, level input 5. Mono mixer channel 1: input 1,
    // level input 3.
    struct SwitchCase
    {
        const char* what;
        std::vector<int> inputs;
        bool force, accepted;
        // For the refused case this repeats the starting inputs, since a refusal must leave the
        // cables alone.
        std::vector<int> inputsAfter;
    };
    const SwitchCase cases[] = {
        { "a right input alone moves to the mono input", { 3 }, false, true, { 1 } },
        { "both sides refuse without force", { 2, 3 }, false, false, { 2, 3 } },
        { "both sides keep the left with force", { 2, 3 }, true, true, { 1 } },
        { "level inputs follow their channel", { 4, 5 }, false, true, { 2, 3 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto patch = countedModule (kind::stereoMixer, 2);
        for (auto input : c.inputs)
            connect (patch, source, oscillatorModule::out, counted, input);
        load (patch);

        if (c.accepted)
            expectOneUndoStep ([&] { EXPECT_TRUE (document.setMixerStereo (counted, false, c.force)); });
        else
            expectNoEdit ([&] { EXPECT_FALSE (document.setMixerStereo (counted, false, c.force)); });

        EXPECT_EQ (module (counted).kind, c.accepted ? kind::mixer : kind::stereoMixer);
        EXPECT_EQ (inputsFeeding (cables(), counted), c.inputsAfter);
    }
}

TEST_F (InputCountEdits, TheMonoMixerHasOneOutput)
{
    auto patch = countedModule (kind::stereoMixer, 2);
    // After the switch both outputs become output 0, so the first two cables would join the same
    // pair of sockets and are merged. The third goes to another input and survives, which leaves
    // two cables.
    connect (patch, counted, stereoMixerModule::leftOut, other, oscillatorModule::pitch);
    connect (patch, counted, stereoMixerModule::rightOut, other, oscillatorModule::pitch);
    connect (patch, counted, stereoMixerModule::rightOut, other, oscillatorModule::fm);
    PerformanceElement meter;
    meter.id = 1;
    meter.sourceModule = counted;
    meter.sourcePort = stereoMixerModule::leftOut;
    // The meter reads both outputs. In mono its main source stays on output 0, and the right one
    // has no counterpart and becomes -1.
    meter.sourceRightPort = stereoMixerModule::rightOut;
    patch.performanceElements = { meter };
    load (patch);

    // Refused without force although each cable could be moved to the remaining output, because
    // the right output itself goes away.
    expectNoEdit ([&] { EXPECT_FALSE (document.setMixerStereo (counted, false, false)); });
    expectOneUndoStep ([&] { EXPECT_TRUE (document.setMixerStereo (counted, false, true)); });

    // The two cables into the oscillator's input 0 became one.
    const auto state = document.copyState();
    EXPECT_EQ (outputsLeaving (state.patch.cables, counted), (std::vector<int> { 0, 0 }));
    EXPECT_EQ (state.patch.cables[0].to.port, 0);
    EXPECT_EQ (state.patch.cables[1].to.port, 1);
    EXPECT_EQ (state.patch.performanceElements[0].sourcePort, 0);
    EXPECT_EQ (state.patch.performanceElements[0].sourceRightPort, -1);
}

// The mono form of this mixer also has two outputs, so a cable on output 1 stays there and force
// is not needed.
TEST_F (InputCountEdits, TheStereoAdvancedMixerKeepsBothOutputsInMono)
{
    auto patch = countedModule (kind::stereoQuadMixer, 2);
    connect (patch, counted, stereoQuadMixerModule::rightOut, other, oscillatorModule::pitch);
    load (patch);

    expectOneUndoStep ([&] { EXPECT_TRUE (document.setMixerStereo (counted, false, false)); });
    EXPECT_EQ (module (counted).kind, kind::quadMixer);
    EXPECT_EQ (outputsLeaving (cables(), counted), (std::vector<int> { 1 }));
}

TEST_F (InputCountEdits, MonoToStereoNeverRefusesAndKeepsTheCentre)
{
    // Mono mixer: inputs A 0, B 1, CV A 2, CV B 3; stereo: A L 0, B L 2, CV A 4, CV B 5.
    auto patch = countedModule (kind::mixer, 2);
    // Fills all four inputs, so the result shows where each one goes: 0, 1, 2 and 3 become 0, 2, 4
    // and 5, and the right inputs stay free.
    for (int input = 0; input < 4; ++input)
        connect (patch, source, oscillatorModule::out, counted, input);
    load (patch);

    expectOneUndoStep ([&] { EXPECT_TRUE (document.setMixerStereo (counted, true, false)); });
    // The module becomes 88 wider, so its left edge moves back by half of that, from 800 to 756,
    // and the centre stays in place.
    const auto stereo = module (counted);
    EXPECT_EQ (stereo.kind, kind::stereoMixer);
    EXPECT_EQ (inputsFeeding (cables(), counted), (std::vector<int> { 0, 2, 4, 5 }));
    // 348 wide in mono, 436 in stereo.
    EXPECT_EQ (stereo.x, 800.0f - 44.0f);
}

TEST_F (InputCountEdits, OnlyMixersHaveAStereoForm)
{
    load (countedModule (kind::cvMixer, 2));
    // Force does not help a kind that has no stereo form.
    expectNoEdit ([&] { EXPECT_FALSE (document.setMixerStereo (counted, true, true)); });

    load (countedModule (kind::stereoQuadMixer, 2));
    // Already stereo, so the request is met without an edit and returns true.
    expectNoEdit ([&] { EXPECT_TRUE (document.setMixerStereo (counted, true, false)); });
}

TEST_F (InputCountEdits, FewerPadsKeepTheirOutputsAndDropTheRest)
{
    // Sixteen pads: block one at 3..18, block two at 19..34. Four pads: 3..6 and 7..10.
    auto patch = countedModule (kind::pads, 2);
    // Pad 10 gets a note, a MIDI number and a lock, so that the reset of the dropped pads has
    // something to clear.
    patch.modules[0].values[padsModule::noteParam (10)] = 50.0f;
    patch.modules[0].midiCC[padsModule::noteParam (10)] = 3;
    patch.modules[0].locked[padsModule::noteParam (10)] = true;
    // The cables leave outputs 5, 21 and 12. With four pads the note of pad 2 stays on 5, and its
    // trigger moves from 3 + 16 + 2 = 21 to 3 + 4 + 2 = 9. Pad 9 no longer exists and its cable
    // goes.
    connect (patch, counted, padsModule::padNoteOutput (2), other, oscillatorModule::pitch);
    connect (patch, counted, padsModule::padTriggerOutput (2, padsModule::padCount), other,
             oscillatorModule::fm);
    connect (patch, counted, padsModule::padNoteOutput (9), other, oscillatorModule::pwm);
    patch.macros[0].targets = { macroTarget (counted, padsModule::noteParam (10)) };
    patch.macros[0].value = 0.4f;
    patch.macros[1].targets = { macroTarget (counted, padsModule::noteParam (2)) };
    load (patch);
    const auto token = module (counted).instanceToken;

    // The cable on pad 9 would be lost, so the first attempt is refused.
    expectNoEdit ([&] { EXPECT_FALSE (document.setPadCount (counted, 4, false)); });
    expectOneUndoStep ([&] { EXPECT_TRUE (document.setPadCount (counted, 4, true)); });

    const auto state = document.copyState();
    const auto& pads = state.patch.modules[0];
    EXPECT_EQ (pads.kind, kind::pads4);
    EXPECT_EQ (outputsLeaving (state.patch.cables, counted), (std::vector<int> { 5, 9 }));
    // Starts at 4 because the first four pads keep their parameters.
    for (size_t i = 4; i < 16; ++i)
    {
        EXPECT_EQ (pads.values[i], 0.0f);
        EXPECT_EQ (pads.midiCC[i], -1);
        EXPECT_FALSE (pads.locked[i]);
    }
    EXPECT_TRUE (state.patch.macros[0].targets.empty());
    EXPECT_EQ (state.patch.macros[0].value, 0.0f);
    EXPECT_EQ (state.patch.macros[1].targets.size(), 1u);
    EXPECT_NE (pads.instanceToken, token);
    // A late request for the old pads is ignored.
    expectNoEdit ([&] { document.setModuleLabel (counted, "Drums", document.getGeneration(), token); });
}

TEST_F (InputCountEdits, MorePadsStartAtTheirDefaultNotes)
{
    auto patch = countedModule (kind::pads4, 2);
    // The trigger of the second pad is output 3 + 4 + 1 = 8 here and 3 + 16 + 1 = 20 once there
    // are sixteen pads.
    connect (patch, counted, pads4Module::padTriggerOutput (1, pads4Module::padCount), other,
             oscillatorModule::pitch);
    load (patch);

    // Growing the grid drops nothing, so it needs no force even with a cable that has to be
    // renumbered.
    expectOneUndoStep ([&] { EXPECT_TRUE (document.setPadCount (counted, 16, false)); });
    const auto pads = module (counted);
    EXPECT_EQ (pads.kind, kind::pads);
    // Pad k (from 1) plays note 35 + k.
    for (size_t i = 4; i < 16; ++i)
        EXPECT_EQ (pads.values[i], 36.0f + (float) i);
    // Pad 2's trigger moves from the end of four pads to the end of sixteen.
    EXPECT_EQ (outputsLeaving (cables(), counted), (std::vector<int> { 20 }));
}

// A meter may read two outputs. If only the right one is lost, the meter goes on with the main
// one; if only the main one is lost, the right one takes its place; if both are lost, it has no
// source.
TEST_F (InputCountEdits, MetersOfDroppedPadsFallBackOrGo)
{
    struct MeterCase
    {
        const char* what;
        int port, rightPort;
        int expectedModule, expectedPort, expectedRight;
    };
    // Eight pads to four: block one 3..10 becomes 3..6, block two 11..18 becomes 7..10.
    const MeterCase cases[] = {
        { "both kept", 4, 12, counted, 4, 8 },
        { "right dropped", 4, 18, counted, 4, -1 },
        { "main dropped, right kept", 9, 11, counted, 7, -1 },
        { "both dropped", 9, 17, -1, -1, -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto patch = countedModule (kind::pads8, 2);
        PerformanceElement meter;
        meter.id = 1;
        meter.sourceModule = counted;
        meter.sourcePort = c.port;
        meter.sourceRightPort = c.rightPort;
        patch.performanceElements = { meter };
        load (patch);

        document.setPadCount (counted, 4, true);
        // The element itself stays in the list even when both outputs are gone; only its source
        // fields turn to -1.
        const auto after = document.copyState().patch.performanceElements[0];
        EXPECT_EQ (after.sourceModule, c.expectedModule);
        EXPECT_EQ (after.sourcePort, c.expectedPort);
        EXPECT_EQ (after.sourceRightPort, c.expectedRight);
    }
}

TEST_F (InputCountEdits, GateButtonsCountOneToEight)
{
    struct ButtonCase
    {
        const char* what;
        Kind kind;
        int count;
        bool accepted;
    };
    // The accepted counts are the two ends of the range for buttons. Pad grids accept neither 12
    // nor a button count such as 2, and a kind without pads is refused whatever the number.
    const ButtonCase cases[] = {
        { "no buttons", kind::gateButtons, 0, false },
        { "nine buttons", kind::gateButtons, 9, false },
        { "one button", kind::gateButtons, 1, true },
        { "eight buttons", kind::gateButtons, 8, true },
        { "pads in another grid", kind::pads, 12, false },
        { "pads of a button count", kind::pads8, 2, false },
        { "a kind without pads", kind::oscillator, 4, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        load (countedModule (c.kind, 2));
        if (c.accepted)
            expectOneUndoStep ([&] { EXPECT_TRUE (document.setPadCount (counted, c.count, false)); });
        else
            expectNoEdit ([&] { EXPECT_FALSE (document.setPadCount (counted, c.count, false)); });
    }

    load (countedModule (kind::pads8, 2));
    // Asking for the present number of pads succeeds without an edit, as with input counts.
    expectNoEdit ([&] { EXPECT_TRUE (document.setPadCount (counted, 8, false)); });
}

TEST_F (InputCountEdits, FewerButtonsDropTheirOutputsAndModes)
{
    auto patch = countedModule (kind::gateButtons, 2);
    // Button 3 gets a mode other than 0, so the check after the edit can tell a reset from a value
    // that was never set.
    patch.modules[0].values[gateButtonsModule::modeParam (3)] = 2.0f;
    connect (patch, counted, gateButtonsModule::buttonOutput (1), other, oscillatorModule::pitch);
    connect (patch, counted, gateButtonsModule::buttonOutput (3), other, oscillatorModule::fm);
    load (patch);
    const auto token = module (counted).instanceToken;

    // Going down to two buttons would drop the cable on button 3, hence the refusal without force.
    expectNoEdit ([&] { EXPECT_FALSE (document.setPadCount (counted, 2, false)); });
    expectOneUndoStep ([&] { EXPECT_TRUE (document.setPadCount (counted, 2, true)); });

    const auto buttons = module (counted);
    EXPECT_EQ (buttons.buttons, 2);
    // The descriptor follows the button count, with one output for each button.
    EXPECT_EQ (getModuleDescriptor (buttons)->outputs.size(), 2u);
    EXPECT_EQ (buttons.values[gateButtonsModule::modeParam (3)], 0.0f);
    // Button 1 is below the new count, so its cable stays on output 1 without being renumbered.
    EXPECT_EQ (outputsLeaving (cables(), counted), (std::vector<int> { 1 }));
    // Buttons keep their instance; only a new pad grid starts a new one.
    EXPECT_EQ (buttons.instanceToken, token);
}

/*
 * Checks the document's edits to parameter values, locks and MIDI controllers, and its randomising
 * of parameters. Each test starts from a loaded patch, makes edits through the document and reads
 * the result back from the document's state. Edits that should count mostly run inside
 * expectOneUndoStep and refused ones inside expectNoEdit, so the tests cover the history as well
 * as the values. The fixture loads a patch with nine kinds of module before each test; tests that
 * need groups, macros or stored controllers build their own and load it instead.
 */
#include "document/EditChecks.h"

#include "catalogue/ModuleCatalogue.h"
#include "catalogue/entries/ControllerIndexes.h"
#include "catalogue/entries/DelayIndexes.h"
#include "catalogue/entries/EffectIndexes.h"
#include "catalogue/entries/ModulationIndexes.h"
#include "catalogue/entries/NoteUtilityIndexes.h"
#include "catalogue/entries/SourceIndexes.h"
#include "catalogue/entries/TestEquipmentIndexes.h"
#include "catalogue/entries/ToneIndexes.h"
#include "document/PatchValidation.h"

#include <limits>

using namespace nodewharf;

namespace
{
// Unscoped over int32_t, so the names pass directly as module ids. They run from 1 to 9; the tests
// use 99 for a module that does not exist, so that number must stay free.
enum Id : int32_t
{
    delayId = 1,
    sampleId,
    lfoId,
    switchId,
    slewId,
    quantizerId,
    shifterId,
    filterId,
    trioId
};

constexpr int delayTime = feedbackDelayModule::time, delaySamples = feedbackDelayModule::timeSamples;
constexpr int sampleStart = samplePlayerModule::start, sampleEnd = samplePlayerModule::end;
constexpr int lfoDepth = lfoModule::depth, lfoWave = lfoModule::wave;
constexpr int slewTime = slewModule::time, slewUp = slewModule::up, slewDown = slewModule::down,
              slewTiming = slewModule::timing;
constexpr int quantizerScale = quantizerModule::scale, quantizerFirstNote = quantizerModule::firstNote;
constexpr int shifterTranspose = pitchShifterModule::transpose, shifterMode = pitchShifterModule::mode;
constexpr int filterCutoff = multimodeFilterModule::cutoff;
constexpr int filterResonance = multimodeFilterModule::resonance;

// Follows the descriptor pointer and the index without a check, so the kind must be in the
// catalogue and the index within its parameters.
const ParameterSpec& parameterSpec (Kind k, int index)
{
    return findModuleDescriptor (k)->parameters[(size_t) index];
}

Patch parameterPatch()
{
    Patch patch;
    addModule (patch, kind::feedbackDelay, delayId);
    addModule (patch, kind::samplePlayer, sampleId);
    addModule (patch, kind::lfo, lfoId);
    addModule (patch, kind::snapshotSwitch, switchId);
    auto& slew = addModule (patch, kind::slew, slewId);
    // Three different times, so the slew link test can tell a copied time from one left as it was:
    // after linking, 3 and 4 must both have become 2.
    slew.values[slewTime] = 2.0f;
    slew.values[slewUp] = 3.0f;
    slew.values[slewDown] = 4.0f;
    addModule (patch, kind::quantizer, quantizerId);
    addModule (patch, kind::pitchShifter, shifterId);
    // The no-change cases measure from this 0.25.
    addModule (patch, kind::filter, filterId).values[filterResonance] = 0.25f;
    addModule (patch, kind::trioAg203, trioId);
    return patch;
}

class ParameterEditsTest : public EditTest
{
protected:
    void SetUp() override { load (parameterPatch()); }

    float value (int32_t id, int index) const { return module (id).values[(size_t) index]; }
};
} // namespace

// The patch is loaded anew for each row, so a value stored by one row cannot become the starting
// point of the next. A row's result must also differ from the module's starting value, or there
// would be no undo step to count.
TEST_F (ParameterEditsTest, ValuesAreKeptToWhatTheirControlShows)
{
    struct Case
    {
        const char* what;
        int32_t moduleId;
        int index;
        float value, expect;
        // A negative value marks a row without another bound, which works because the bounds used
        // here are not negative.
        float startOrEnd = -1.0f; // when set, the other sample bound first
    };
    // 1000.5 becomes 1001, where rounding half to even would give 1000. 2.0e7 stops at 16777216,
    // up to which a float holds each whole number exactly. A start of 0.8 against an end of 0.5 is
    // stored as 0.499999: the bound being edited gives way, not the other one.
    const Case cases[] = {
        { "a sample count rounds half away from zero", delayId, delaySamples, 1000.5f, 1001.0f },
        { "a sample count beyond 2^24 stops there", delayId, delaySamples, 2.0e7f, 16777216.0f },
        { "a delay time beyond its range stops at 2 s", delayId, delayTime, 5.0f, 2.0f },
        { "a choice snaps to the nearest", lfoId, lfoWave, 1.4f, 1.0f },
        { "a stepped value snaps", shifterId, shifterTranspose, 3.6f, 4.0f },
        { "an LFO depth is only clamped", lfoId, lfoDepth, -5.0f, -1.0f },
        { "an LFO depth inside its range stays as typed", lfoId, lfoDepth, -0.3f, -0.3f },
        { "a morph time is only clamped", switchId, snapshotSwitchModule::morphTime, 1234.567f, 1234.567f },
        { "a dial frequency is only clamped", trioId, trioAg203Module::dial, 440.123f, 440.123f },
        { "a start above the end stays just below it", sampleId, sampleStart, 0.8f, 0.5f - 0.000001f, 0.5f },
        { "an end below the start stays just above it", sampleId, sampleEnd, 0.2f, 0.3f + 0.000001f, 0.3f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        load (parameterPatch());
        // A row for the start first moves the end, and the other way round. This happens before
        // the counted edit, because inside it the extra call could add a step of its own.
        if (c.startOrEnd >= 0.0f)
            document.setParameterValue (sampleId, c.index == sampleStart ? sampleEnd : sampleStart,
                                        c.startOrEnd);

        expectOneUndoStep ([&] { document.setParameterValue (c.moduleId, c.index, c.value); }, 1);
        // The comparison allows 4 units in the last place, about 0.00000012 just below 0.5. That
        // is finer than the 0.000001 gap, so a start stored equal to the end would still fail.
        EXPECT_FLOAT_EQ (value (c.moduleId, c.index), c.expect);
    }
}

TEST_F (ParameterEditsTest, ValuesThatChangeNothing)
{
    const auto token = *document.getModuleToken (filterId);
    // The first index past the filter's parameters, taken from the catalogue so that the row stays
    // on the edge when parameters are added.
    const auto count = (int) findModuleDescriptor (kind::filter)->parameters.size();
    struct Case
    {
        const char* what;
        int32_t moduleId;
        int index;
        float value;
        std::optional<uint64_t> token;
    };
    // The rows share one loaded patch, since none may alter it. 0.2500005 is 0.0000005 away from
    // the stored 0.25, under the threshold. The unchanged value comes with the current token, so
    // the token cannot be the ground for refusing it; the stale token comes with 0.5, which would
    // otherwise be stored.
    const Case cases[] = {
        { "a change below 0.000001", filterId, filterResonance, 0.2500005f, std::nullopt },
        { "the value it has", filterId, filterResonance, 0.25f, token },
        { "a stale token", filterId, filterResonance, 0.5f, token + 1 },
        { "a missing module", 99, 0, 0.5f, std::nullopt },
        { "a NaN", filterId, filterResonance, std::numeric_limits<float>::quiet_NaN(), std::nullopt },
        { "infinity", filterId, filterResonance, std::numeric_limits<float>::infinity(), std::nullopt },
        { "an index past the parameters", filterId, count, 0.5f, std::nullopt },
        { "a negative index", filterId, -1, 0.5f, std::nullopt },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        expectNoEdit ([&] { document.setParameterValue (c.moduleId, c.index, c.value, c.token); });
    }
}

// Ordered comparisons with NaN are false, so a check that asks whether the new value differs by at
// least 0.000001 would take 0.5 for no change and leave the NaN stuck in the patch.
TEST_F (ParameterEditsTest, AStoredNaNCanBeReplaced)
{
    auto patch = parameterPatch();
    findModuleById (patch, filterId)->values[filterResonance] = std::numeric_limits<float>::quiet_NaN();
    load (std::move (patch));

    expectOneUndoStep ([&] { document.setParameterValue (filterId, filterResonance, 0.5f); }, 1);
    EXPECT_EQ (value (filterId, filterResonance), 0.5f);
}

TEST_F (ParameterEditsTest, SingleTargetMacrosFollowTheValue)
{
    auto patch = parameterPatch();
    MacroTarget onResonance;
    onResonance.moduleId = filterId;
    onResonance.parameterIndex = filterResonance;
    patch.macros[0].targets = { onResonance };
    // Matches the stored resonance of 0.25, so macro and parameter agree before the edit and 0.75
    // can only come from following it.
    patch.macros[0].value = 0.25f;
    load (std::move (patch));

    document.setParameterValue (filterId, filterResonance, 0.75f);
    EXPECT_FLOAT_EQ (document.copyState().patch.macros[0].value, 0.75f);
}

// Switching the timing to 1 copies the common time into both up and down; switching it back to 0
// copies up into the common time. The copies belong to the same undo step as the switch, so one
// undo has to cover all of them.
TEST_F (ParameterEditsTest, SlewLinkCarriesTheTimesAcross)
{
    expectOneUndoStep ([&] { document.setParameterValue (slewId, slewTiming, 1.0f); }, 1);
    EXPECT_EQ (value (slewId, slewUp), 2.0f);
    EXPECT_EQ (value (slewId, slewDown), 2.0f);

    document.setParameterValue (slewId, slewUp, 5.0f);
    document.setParameterValue (slewId, slewTiming, 0.0f);
    EXPECT_EQ (value (slewId, slewTime), value (slewId, slewUp));
    // The common time must equal the stored up time exactly, while that stored time may itself lie
    // slightly off the 5 that was asked for.
    EXPECT_NEAR (value (slewId, slewTime), 5.0f, 1e-5f);
}

// Editing one of the twelve note switches while a preset scale is chosen first writes the preset's
// notes into the switches, then applies the edit and sets the scale to 8. For C# on major, switch
// 1 turns on and the other eleven take the major pattern, although all twelve were on before.
TEST_F (ParameterEditsTest, ANoteSwitchOnAPresetScaleStartsACustomScale)
{
    // Major: C D E F G A B.
    const std::vector<float> major { 1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 0, 1 };
    struct Case
    {
        const char* what;
        int note;
        float value;
        std::vector<float> expect;
    };
    auto withSharp = major;
    withSharp[1] = 1.0f;
    auto withoutRoot = major;
    withoutRoot[0] = 0.0f;
    // Keep the row that turns on C last: the check after the loop uses the patch it leaves, with
    // the scale at 8 and C on. After the row that removes the root, the same write would be a real
    // change.
    const Case cases[] = {
        { "adding C#", 1, 1.0f, withSharp },
        { "taking the root away", 0, 0.0f, withoutRoot },
        // Every switch of a new quantizer is on, so this writes the value it has: still an edit.
        { "turning on C, which is on", 0, 1.0f, major },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        load (parameterPatch());
        // The rows mean nothing unless a new quantizer starts on the major preset, so the test
        // stops here if that default changes.
        ASSERT_EQ (value (quantizerId, quantizerScale), 1.0f);

        expectOneUndoStep (
            [&] { document.setParameterValue (quantizerId, quantizerFirstNote + c.note, c.value); }, 1);
        EXPECT_EQ (value (quantizerId, quantizerScale), 8.0f);
        for (int n = 0; n < 12; ++n)
            EXPECT_EQ (value (quantizerId, quantizerFirstNote + n), c.expect[(size_t) n]) << "note " << n;
    }

    // Once custom, a switch written with its own value is no change.
    expectNoEdit ([&] { document.setParameterValue (quantizerId, quantizerFirstNote, 1.0f); });
}

TEST_F (ParameterEditsTest, Locks)
{
    const auto token = *document.getModuleToken (filterId);
    expectOneUndoStep ([&] { document.setParameterLocked (filterId, filterCutoff, true, token); }, 1);
    EXPECT_TRUE (module (filterId).locked[filterCutoff]);

    expectNoEdit ([&] { document.setParameterLocked (filterId, filterCutoff, true); });
    // Resonance is still unlocked, so the wrong token is the one thing that can stop this lock.
    expectNoEdit ([&] { document.setParameterLocked (filterId, filterResonance, true, token + 1); });
    expectNoEdit ([&] { document.setParameterLocked (filterId, 60, true); });
    expectNoEdit ([&] { document.setParameterLocked (99, 0, true); });

    expectOneUndoStep ([&] { document.setAllParametersLocked (true); }, 1);
    // Looks at the whole lock array of each module, not just the slots that have a parameter.
    for (auto& m : document.copyState().patch.modules)
        EXPECT_TRUE (std::all_of (m.locked.begin(), m.locked.end(), [] (bool l) { return l; }));
}

TEST_F (ParameterEditsTest, GroupLocks)
{
    auto patch = parameterPatch();
    ModuleGroup group;
    group.id = 7;
    group.members = { lfoId, filterId };
    patch.groups.push_back (group);
    load (std::move (patch));

    expectNoEdit ([&] { document.setGroupParametersLocked (8, true); });

    expectOneUndoStep ([&] { document.setGroupParametersLocked (7, true); }, 1);
    for (auto id : { lfoId, filterId })
    {
        // Copied once, so that begin and end come from the same array whatever module() returns.
        const auto locks = module (id).locked;
        EXPECT_TRUE (std::all_of (locks.begin(), locks.end(), [] (bool l) { return l; }));
    }
    EXPECT_FALSE (module (delayId).locked[delayTime]);

    // Asked again, it is an edit that changes nothing, as asked.
    const auto revision = document.getStateRevision();
    // Differs from setParameterLocked, which makes no edit when the lock is already as asked: here
    // the revision still rises by one.
    document.setGroupParametersLocked (7, true);
    EXPECT_EQ (document.getStateRevision(), revision + 1);
}

// A controller number belongs to one parameter or macro at a time. Giving it to another takes it
// from every earlier holder in the same undo step, whether a parameter or a macro. The steps build
// on each other, so their order matters: 20 goes to the LFO depth, 30 goes from the shifter mode
// to the cutoff, and finally from there to macro 2.
TEST_F (ParameterEditsTest, OneControllerDrivesOneThing)
{
    auto patch = parameterPatch();
    findModuleById (patch, filterId)->midiCC[filterCutoff] = 20;
    auto& shifter = *findModuleById (patch, shifterId);
    shifter.midiCC[shifterMode] = 30;
    shifter.binaryModeCC = true;
    // Macro 2 needs a target, because a macro without one is refused a new controller and the last
    // step assigns 30 to it.
    patch.macros[2].targets = { MacroTarget {} };
    patch.macros[2].targets[0].moduleId = filterId;
    patch.macroMidiCC[2] = 20;
    patch.macroMidiCC[5] = 22; // a controller on a macro without targets, as old patches may hold
    load (std::move (patch));

    expectOneUndoStep ([&] { document.setParameterMidiCC (lfoId, lfoDepth, 20); }, 1);
    auto p = document.copyState().patch;
    EXPECT_EQ (findModuleById (p, lfoId)->midiCC[lfoDepth], 20);
    EXPECT_EQ (findModuleById (p, filterId)->midiCC[filterCutoff], -1);
    EXPECT_EQ (p.macroMidiCC[2], -1);

    // Taking the pitch shifter's mode controller away also ends its binary mode.
    document.setParameterMidiCC (filterId, filterCutoff, 30);
    EXPECT_EQ (module (shifterId).midiCC[shifterMode], -1);
    EXPECT_FALSE (module (shifterId).binaryModeCC);

    // -1 removes only this assignment.
    expectOneUndoStep ([&] { document.setParameterMidiCC (lfoId, lfoDepth, -1); }, 1);
    // The LFO depth gives up 20 while the cutoff keeps the 30 it took from the shifter, so
    // clearing does not reach other assignments.
    EXPECT_EQ (module (lfoId).midiCC[lfoDepth], -1);
    EXPECT_EQ (module (filterId).midiCC[filterCutoff], 30);

    struct Refusal
    {
        const char* what;
        int32_t moduleId;
        int index, controller;
    };
    // Valid numbers run from -1, meaning none, to 127, and two rows sit just outside. In the last
    // row, 20 is free again after the removal above, so only the index can be at fault.
    const Refusal refusals[] = {
        { "controller 128", lfoId, lfoDepth, 128 },
        { "controller -2", lfoId, lfoDepth, -2 },
        { "the controller it has", filterId, filterCutoff, 30 },
        { "an index past the parameters", lfoId, 60, 20 },
    };
    for (const auto& c : refusals)
    {
        SCOPED_TRACE (c.what);
        expectNoEdit ([&] { document.setParameterMidiCC (c.moduleId, c.index, c.controller); });
    }

    // Macro 6 has no targets, so it cannot gain a controller. Macro 5 has none either, yet its
    // stored 22 can be cleared, which lets such a patch be tidied.
    expectNoEdit ([&] { document.setMacroMidiCC (6, 21); });
    expectOneUndoStep ([&] { document.setMacroMidiCC (5, -1); }, 1);
    expectOneUndoStep ([&] { document.setMacroMidiCC (2, 30); }, 1);
    EXPECT_EQ (module (filterId).midiCC[filterCutoff], -1);
    EXPECT_EQ (document.copyState().patch.macroMidiCC[2], 30);
}

// Clearing differs from reassigning: when another parameter takes the mode's controller, binary
// mode ends, but here the flag stays set although the controller is gone. Macro controllers are
// cleared in the same step, even on a macro without targets.
TEST_F (ParameterEditsTest, ClearingEveryControllerKeepsBinaryMode)
{
    auto patch = parameterPatch();
    auto& shifter = *findModuleById (patch, shifterId);
    shifter.midiCC[shifterMode] = 30;
    shifter.binaryModeCC = true;
    patch.macroMidiCC[9] = 40;
    load (std::move (patch));

    expectOneUndoStep ([&] { document.clearAllMidiCC(); }, 1);
    const auto p = document.copyState().patch;
    EXPECT_EQ (findModuleById (p, shifterId)->midiCC[shifterMode], -1);
    EXPECT_TRUE (findModuleById (p, shifterId)->binaryModeCC);
    EXPECT_EQ (p.macroMidiCC[9], -1);
}

TEST_F (ParameterEditsTest, RandomisingStaysInsideTheControlsAndTheLocks)
{
    // The first four modules must stay in these places, because the loop below finds them by
    // position and not by id.
    Patch patch;
    addModule (patch, kind::midi, 1);
    addModule (patch, kind::output, 2);
    addModule (patch, kind::multiOut, 3);
    addModule (patch, kind::cvMixer, 4);
    addModule (patch, kind::samplePlayer, 5);
    auto& filter = addModule (patch, kind::filter, 6);
    filter.locked[filterResonance] = true;
    // Lies outside the 0.1 to 0.9 that draws keep to, so a lock that was ignored would show at
    // once.
    filter.values[filterResonance] = 0.97f;
    auto& startLocked = addModule (patch, kind::samplePlayer, 7);
    // Above what a draw reaches, so the end always has to be pushed past the locked start, to
    // 0.950001. The module after this mirrors it: a locked end of 0.05 forces the start down to
    // 0.049999.
    startLocked.values[sampleStart] = 0.95f;
    startLocked.locked[sampleStart] = true;
    auto& endLocked = addModule (patch, kind::samplePlayer, 8);
    endLocked.values[sampleEnd] = 0.05f;
    endLocked.locked[sampleEnd] = true;
    // The parameter index keeps its default, which has to be the cutoff: the macro is compared
    // with the cutoff's position further down.
    MacroTarget onCutoff;
    onCutoff.moduleId = 6;
    patch.macros[0].targets = { onCutoff };
    // Passed as a copy and not moved, since the rounds below compare against the original values.
    load (patch);

    expectOneUndoStep ([&] { document.randomizeParameters(); }, 1);

    // Draws are random: repeat so that the orderings of the sample bounds all come up.
    for (int round = 0; round < 40; ++round)
    {
        document.randomizeParameters();
        const auto p = document.copyState().patch;
        ASSERT_EQ (validatePatch (p), "");
        for (size_t i = 0; i < 4; ++i)
        {
            const auto& m = p.modules[i];
            // In the CV mixer only values 2 and 3 must stay as they were; in the other three
            // modules the whole array must. Comparing with the first patch, not the previous
            // round, also catches a slow drift.
            const auto untouchedUpTo = m.kind == kind::cvMixer ? 4 : maxParameterValues;
            for (int k = m.kind == kind::cvMixer ? 2 : 0; k < untouchedUpTo; ++k)
                ASSERT_EQ (m.values[(size_t) k], patch.modules[i].values[(size_t) k])
                    << "module " << i << " " << k;
        }

        const auto& f = *findModuleById (p, 6);
        EXPECT_EQ (f.values[filterResonance], 0.97f);
        // The 0.1 to 0.9 limits hold for the position on the control, not for the cutoff value
        // itself, so the value is converted back first. The small tolerance covers rounding on the
        // way there and back.
        const auto position =
            parameterSpec (kind::filter, filterCutoff).convertTo0to1 (f.values[filterCutoff]);
        EXPECT_GE (position, 0.1f - 1e-4f);
        EXPECT_LE (position, 0.9f + 1e-4f);
        EXPECT_FLOAT_EQ (p.macros[0].value, position);

        const auto& free = *findModuleById (p, 5);
        EXPECT_GT (free.values[sampleEnd], free.values[sampleStart]);
        EXPECT_FLOAT_EQ (findModuleById (p, 7)->values[sampleEnd], 0.95f + 0.000001f);
        EXPECT_FLOAT_EQ (findModuleById (p, 8)->values[sampleStart], 0.05f - 0.000001f);
        EXPECT_EQ (findModuleById (p, 8)->values[sampleEnd], 0.05f);
    }
}

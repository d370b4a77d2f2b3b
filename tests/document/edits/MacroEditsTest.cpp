/*
 * Exercises macro edits through the document: moving a position, setting, assigning, inverting and
 * removing targets, value lists, order, names and clearing. The fixture loads the patch from
 * macroPatch before each test; many tests then load a variant with one slot or module value
 * changed. Requests go to the document, and results are read back from a new copy of its state.
 * expectOneUndoStep leaves the edit applied, so assertions after it see the edited patch. Requests
 * that must have no effect go through expectNoEdit, which is why a whole table of them can share
 * one loaded patch.
 */
#include "document/EditChecks.h"

#include "catalogue/ModuleCatalogue.h"
#include "catalogue/entries/ModulationIndexes.h"
#include "catalogue/entries/SourceIndexes.h"
#include "catalogue/entries/ToneIndexes.h"

#include <cmath>
#include <limits>

using namespace nodewharf;

namespace
{
constexpr int32_t lfoId = 1, filterId = 2, slewId = 3, sampleId = 4;

constexpr int lfoRate = lfoModule::rate, lfoDepth = lfoModule::depth, lfoWave = lfoModule::wave,
              lfoSync = lfoModule::sync, lfoDivision = lfoModule::division;
using multimodeFilterModule::cutoff;
using multimodeFilterModule::resonance;
constexpr int slewTime = slewModule::time, slewUp = slewModule::up, slewDown = slewModule::down,
              slewTiming = slewModule::timing;
constexpr int sampleStart = samplePlayerModule::start, sampleEnd = samplePlayerModule::end;

// Only the targets are set, so position and name keep the Macro defaults and the move made by the
// test decides the outcome.
Macro macroOf (std::vector<MacroTarget> targets)
{
    Macro m;
    m.targets = std::move (targets);
    return m;
}

// Ranges are half open: { 1, 3 } stands for the values 1 and 2. The mode has to be set as well,
// because a default MacroValueList is what a target without a list carries.
MacroValueList rangeList (std::vector<MacroValueRange> ranges)
{
    MacroValueList list;
    list.mode = MacroValueList::listInUse;
    list.ranges = std::move (ranges);
    return list;
}

// The lookup result is used directly, so the kind must be in the catalogue and the index must be
// one of its parameters.
const ParameterSpec& parameterSpec (Kind k, int index)
{
    return findModuleDescriptor (k)->parameters[(size_t) index];
}

// An LFO, a filter with resonance 0.25, a slew and a sample player; macro 0 drives the resonance from 0.25.
Patch macroPatch()
{
    Patch patch;
    addModule (patch, kind::lfo, lfoId);
    addModule (patch, kind::filter, filterId).values[resonance] = 0.25f;
    addModule (patch, kind::slew, slewId);
    addModule (patch, kind::samplePlayer, sampleId);
    patch.macros[0].targets = { macroTarget (filterId, resonance) };
    // Position and resonance agree at 0.25. A move to 0.25 is therefore a true no-op, and tests
    // that replace only the targets of slot 0 still start from this position.
    patch.macros[0].value = 0.25f;
    // Slot 1 is marked as the initial empty one; the tests for new target lists and for clearing
    // check that the mark drops to -1.
    patch.initialEmptyMacro = 1;
    return patch;
}

class MacroEditsTest : public EditTest
{
protected:
    void SetUp() override { load (macroPatch()); }

    // The whole slot is replaced, targets, position and name together. With a slot other than 0,
    // macro 0 keeps driving the resonance.
    void loadWithMacro (int slot, Macro macro)
    {
        auto patch = macroPatch();
        patch.macros[(size_t) slot] = std::move (macro);
        load (std::move (patch));
    }

    // Returns a copy taken from the state at the time of the call, so it has to be called again
    // after an edit to see the change.
    Macro macro (int slot) const { return document.copyState().patch.macros[(size_t) slot]; }
};
} // namespace

TEST_F (MacroEditsTest, MovesThatChangeNothing)
{
    struct Case
    {
        const char* what;
        int slot;
        float position;
    };
    // Slots 64 and -1 are outside the accepted slots, while slot 5 is valid but drives nothing.
    // The last row is an ordinary move whose position and resulting resonance are both stored
    // already.
    const Case cases[] = {
        { "a NaN position", 0, std::numeric_limits<float>::quiet_NaN() },
        { "an infinite position", 0, std::numeric_limits<float>::infinity() },
        { "a macro without targets", 5, 0.5f },
        { "slot 64", 64, 0.5f },
        { "slot -1", -1, 0.5f },
        { "the current position with the values as they are", 0, 0.25f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        expectNoEdit ([&] { document.setMacroValue (c.slot, c.position); });
    }
}

TEST_F (MacroEditsTest, MovingWritesTheTargetValues)
{
    struct Case
    {
        const char* what;
        Macro macro;
        float position;
        int32_t moduleId;
        int parameter;
        float expectValue, expectPosition;
    };
    // The normalized position of wave 1. A move to 0.4 selects wave 1, and the macro is then
    // expected at this position rather than at 0.4.
    const auto waveOne = parameterSpec (kind::lfo, lfoWave).convertTo0to1 (1.0f);
    // The second target starts and ends at 0.5, so it writes 0.5 at whatever position. At position
    // 0 the first target alone would give 0, which makes the winner visible.
    Macro twoOnOneParameter;
    twoOnOneParameter.targets = { macroTarget (filterId, resonance),
                                  macroTarget (filterId, resonance, 0.5f, 0.5f) };
    // Half way through 0.2..0.6 is 0.2 + 0.5 * 0.4 = 0.4. The position stays 0.5, since for a part
    // range the parameter value is not the position.
    Macro partRange;
    partRange.targets = { macroTarget (filterId, resonance, 0.2f, 0.6f) };
    const Case cases[] = {
        { "1.5 is applied as 1", {}, 1.5f, filterId, resonance, 1.0f, 1.0f },
        { "a full-range stepped target snaps the position", macroOf ({ macroTarget (lfoId, lfoWave) }), 0.4f,
          lfoId, lfoWave, 1.0f, waveOne },
        { "the later of two targets on one parameter wins", twoOnOneParameter, 0.0f, filterId, resonance,
          0.5f, 0.0f },
        { "a part range keeps the position as moved", partRange, 0.5f, filterId, resonance, 0.4f, 0.5f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // An empty macro in the table means the case uses the macro 0 that macroPatch already has.
        // Every case loads again, because the one before it changed values.
        if (c.macro.targets.empty())
            load (macroPatch());
        else
            loadWithMacro (0, c.macro);

        expectOneUndoStep ([&] { document.setMacroValue (0, c.position); }, 1);
        EXPECT_FLOAT_EQ (module (c.moduleId).values[(size_t) c.parameter], c.expectValue);
        EXPECT_FLOAT_EQ (macro (0).value, c.expectPosition);
    }
}

TEST_F (MacroEditsTest, ARateResolvesAgainstTheSyncSwitchMovedWithIt)
{
    Macro both;
    // The rate stands before the sync switch on purpose. At position 1 the switch turns on in the
    // same move, so the rate target must already act on the synced division even though it is
    // listed first.
    both.targets = { macroTarget (lfoId, lfoRate), macroTarget (lfoId, lfoSync) };
    loadWithMacro (3, both);
    const auto freeRate = module (lfoId).values[lfoRate];

    expectOneUndoStep ([&] { document.setMacroValue (3, 1.0f); }, 1);

    const auto values = module (lfoId).values;
    EXPECT_EQ (values[lfoSync], 1.0f);
    // Position 1 lands on the top division, and the free rate keeps the value read before the
    // move.
    EXPECT_EQ (values[lfoDivision], parameterSpec (kind::lfo, lfoDivision).max);
    EXPECT_EQ (values[lfoRate], freeRate);
}

TEST_F (MacroEditsTest, ALaterTargetKeepsItsValueAgainstAnotherTargetsSideEffects)
{
    // Switching the slew to unlinked copies its time into up and down; the macro's own up target still wins.
    auto patch = macroPatch();
    findModuleById (patch, slewId)->values[slewTime] = 2.0f;
    // The up target comes first and is fixed at 0.5. If the targets were simply written in order,
    // switching the timing afterwards would replace up with the copied time of 2.
    patch.macros[2].targets = { macroTarget (slewId, slewUp, 0.5f, 0.5f), macroTarget (slewId, slewTiming) };
    load (std::move (patch));

    document.setMacroValue (2, 1.0f);

    const auto values = module (slewId).values;
    EXPECT_EQ (values[slewTiming], 1.0f);
    EXPECT_FLOAT_EQ (values[slewUp], parameterSpec (kind::slew, slewUp).convertFrom0to1 (0.5f));
    // No target drives down, so it shows that the copy did take place.
    EXPECT_EQ (values[slewDown], 2.0f);
}

TEST_F (MacroEditsTest, ASampleStartMovedPastTheEndStaysBelowIt)
{
    auto patch = macroPatch();
    findModuleById (patch, sampleId)->values[sampleEnd] = 0.5f;
    patch.macros[4].targets = { macroTarget (sampleId, sampleStart) };
    load (std::move (patch));

    document.setMacroValue (4, 1.0f);
    // The macro asks for a start of 1 while the end is at 0.5. The start is stored 0.000001 under
    // the end, so the two never meet.
    EXPECT_FLOAT_EQ (module (sampleId).values[sampleStart], 0.5f - 0.000001f);
}

TEST_F (MacroEditsTest, HostMovesKeepTheHistoryAndSkipTheChangeCallback)
{
    // A move followed by its undo leaves nothing to undo and one step to redo. A move from the
    // host must neither add an undo step nor discard that redo.
    document.setMacroValue (0, 0.5f);
    document.undo();
    ASSERT_TRUE (document.canRedo());
    // The counters are read after the preparation, as the checks below compare differences and not
    // totals.
    const auto callbacks = callbackCalls;
    const auto calls = listenerCalls;

    document.setMacroValueFromHost (0, 0.75f);

    EXPECT_FLOAT_EQ (module (filterId).values[resonance], 0.75f);
    EXPECT_FALSE (document.canUndo());
    EXPECT_TRUE (document.canRedo());
    EXPECT_EQ (callbackCalls, callbacks);
    EXPECT_EQ (listenerCalls, calls + 1);

    // The suppression ends with the call.
    document.setMacroValue (0, 0.5f);
    EXPECT_TRUE (document.canUndo());
    EXPECT_EQ (callbackCalls, callbacks + 1);
}

TEST_F (MacroEditsTest, SettingTargets)
{
    // The copy keeps the stored target list. Only the name is taken over, with its line break
    // turned into a space; the 0.9 is ignored because a position follows a change of targets only.
    Macro renamed = macro (0);
    renamed.name = "Bright\nness";
    renamed.value = 0.9f;

    expectOneUndoStep ([&] { EXPECT_TRUE (document.setMacroTargets (0, renamed)); }, 0);
    EXPECT_EQ (macro (0).name, "Bright ness");
    EXPECT_EQ (macro (0).value, 0.25f) << "an unchanged list keeps the position";

    Macro missing;
    missing.targets = { macroTarget (99, 0) };
    // The different name makes this a real change, so the slot number is the only reason left for
    // the refusal.
    Macro badSlot = macro (0);
    badSlot.name = "Other";
    struct Refusal
    {
        const char* what;
        int slot;
        Macro macro;
    };
    // The first row reads macro 0 after the rename above, so it repeats exactly what is stored.
    const Refusal refusals[] = {
        { "the same list and name", 0, macro (0) },
        { "a target on a missing module", 1, missing },
        { "slot 64", 64, badSlot },
    };
    for (const auto& c : refusals)
    {
        SCOPED_TRACE (c.what);
        expectNoEdit ([&] { EXPECT_FALSE (document.setMacroTargets (c.slot, c.macro)); });
    }
}

TEST_F (MacroEditsTest, ANewListTakesItsPositionFromTheParameter)
{
    Macro onCutoff;
    onCutoff.targets = { macroTarget (filterId, cutoff) };
    // A position that must not survive: with a new target list the macro shows where the cutoff
    // already stands, so that assigning it makes no jump.
    onCutoff.value = 0.9f;

    expectOneUndoStep ([&] { EXPECT_TRUE (document.setMacroTargets (1, onCutoff)); }, 0);
    const auto& spec = parameterSpec (kind::filter, cutoff);
    EXPECT_FLOAT_EQ (macro (1).value, spec.convertTo0to1 (module (filterId).values[cutoff]));
    EXPECT_EQ (document.copyState().patch.initialEmptyMacro, -1) << "the initial empty slot is given up";
}

TEST_F (MacroEditsTest, RemovingTheLastTargetSetsThePositionToZero)
{
    // With no target left there is no parameter to show, so the position falls from 0.25 to 0. The
    // second removal finds no such target and is no edit.
    expectOneUndoStep ([&] { document.removeMacroTarget (0, filterId, resonance); }, 0);
    EXPECT_TRUE (macro (0).targets.empty());
    EXPECT_EQ (macro (0).value, 0.0f);

    expectNoEdit ([&] { document.removeMacroTarget (0, filterId, resonance); });
}

TEST_F (MacroEditsTest, AssigningAParameter)
{
    Macro onRate;
    onRate.targets = { macroTarget (lfoId, lfoRate) };
    const auto& rateSpec = parameterSpec (kind::lfo, lfoRate);
    // The position is derived from the rate's default so that the macro and the parameter it
    // drives agree before anything is assigned.
    onRate.value = rateSpec.convertTo0to1 (rateSpec.defaultValue);
    loadWithMacro (6, onRate);
    // Taken after the load, because it has to belong to the LFO instance now in the document.
    const auto token = *document.getModuleToken (lfoId);

    struct Refusal
    {
        const char* what;
        int slot;
        int32_t moduleId;
        int parameter;
        std::optional<uint64_t> token;
    };
    // Rate and division count as one parameter here, so a macro driving the rate refuses the
    // division too. Rows aimed at slot 7 use an empty slot, which leaves the token, the module or
    // the parameter as the reason.
    const Refusal refusals[] = {
        { "the synced twin of a target", 6, lfoId, lfoDivision, std::nullopt },
        { "a parameter already driven", 6, lfoId, lfoRate, std::nullopt },
        { "a stale token", 7, lfoId, lfoDepth, token + 100 },
        { "a token for a missing module", 7, 99, 0, token },
        { "a missing module", 7, 99, 0, std::nullopt },
        { "a parameter the module lacks", 7, lfoId, 40, std::nullopt },
        { "slot 64", 64, lfoId, lfoDepth, std::nullopt },
    };
    for (const auto& c : refusals)
    {
        SCOPED_TRACE (c.what);
        expectNoEdit (
            [&]
            { EXPECT_FALSE (document.assignParameterToMacro (c.slot, c.moduleId, c.parameter, c.token)); });
    }

    // The new target is appended behind the rate with the default range, and the matching token
    // lets the request through.
    expectOneUndoStep ([&] { EXPECT_TRUE (document.assignParameterToMacro (6, lfoId, lfoDepth, token)); }, 0);
    ASSERT_EQ (macro (6).targets.size(), 2u);
    EXPECT_EQ (macro (6).targets[1], macroTarget (lfoId, lfoDepth));
}

TEST_F (MacroEditsTest, InvertingATarget)
{
    Macro plain;
    plain.targets = { macroTarget (filterId, resonance, 0.2f, 0.8f) };
    // Position 0.3 in the range 0.2..0.8 would stand for 0.2 + 0.3 * 0.6 = 0.38, not for the
    // stored 0.25. Inverting flips the flag and leaves both numbers alone, even when they disagree
    // like this.
    plain.value = 0.3f;
    loadWithMacro (0, plain);
    expectOneUndoStep ([&] { document.toggleMacroTargetInverted (0, filterId, resonance); }, 0);
    EXPECT_TRUE (macro (0).targets[0].inverted);
    EXPECT_EQ (module (filterId).values[resonance], 0.25f) << "a range target moves no value";
    EXPECT_EQ (macro (0).value, 0.3f);

    // Reversed, the range becomes 0..1 once inverted: the position then shows the parameter.
    Macro reversed;
    // Only a full range from 0 to 1 lets the position be read from the parameter, so here 0.9
    // gives way to the resonance of 0.25.
    reversed.targets = { macroTarget (filterId, resonance, 1.0f, 0.0f) };
    reversed.value = 0.9f;
    loadWithMacro (0, reversed);
    document.toggleMacroTargetInverted (0, filterId, resonance);
    EXPECT_FLOAT_EQ (macro (0).value, 0.25f);

    // A value list decides the parameter: inverting walks it backwards at the same position.
    Macro listed;
    listed.targets = { macroTarget (lfoId, lfoWave) };
    listed.targets[0].values = rangeList ({ { 1, 3 } });
    listed.value = 0.25f;
    loadWithMacro (0, listed);
    expectOneUndoStep ([&] { document.toggleMacroTargetInverted (0, lfoId, lfoWave); }, 1);
    // The list holds 1 and 2. Position 0.25 falls in the first half, which is 1 going forwards and
    // 2 going backwards.
    EXPECT_EQ (module (lfoId).values[lfoWave], 2.0f);
    EXPECT_EQ (macro (0).value, 0.25f);

    // Macro 0 drives only the wave at this point, so there is no cutoff target to invert.
    expectNoEdit ([&] { document.toggleMacroTargetInverted (0, filterId, cutoff); });
}

TEST_F (MacroEditsTest, TargetRanges)
{
    Macro listed;
    listed.targets = { macroTarget (lfoId, lfoWave), macroTarget (filterId, resonance) };
    // A target with a list in use takes its values from that list, so the range request for the
    // wave below is refused. The resonance target has no list and accepts one.
    listed.targets[0].values = rangeList ({ { 1, 3 } });
    loadWithMacro (0, listed);

    struct Refusal
    {
        const char* what;
        int32_t moduleId;
        int parameter;
        float start, end;
    };
    // A start above 1 is refused as a whole and not limited to 1, unlike a macro position, where
    // 1.5 is applied as 1.
    const Refusal refusals[] = {
        { "a target stepping through a list", lfoId, lfoWave, 0.2f, 0.4f },
        { "a start above 1", filterId, resonance, 1.5f, 0.4f },
        { "a NaN end", filterId, resonance, 0.2f, std::numeric_limits<float>::quiet_NaN() },
        { "no such target", filterId, cutoff, 0.2f, 0.4f },
    };
    for (const auto& c : refusals)
    {
        SCOPED_TRACE (c.what);
        expectNoEdit ([&] { document.setMacroTargetRange (0, c.moduleId, c.parameter, c.start, c.end); });
    }

    // Only the resonance target is addressed; it keeps its place as the second entry.
    expectOneUndoStep ([&] { document.setMacroTargetRange (0, filterId, resonance, 0.2f, 0.4f); }, 0);
    EXPECT_EQ (macro (0).targets[1], macroTarget (filterId, resonance, 0.2f, 0.4f));
}

TEST_F (MacroEditsTest, TargetValueLists)
{
    Macro onWave;
    onWave.targets = { macroTarget (lfoId, lfoWave) };
    onWave.value = 0.25f;
    loadWithMacro (0, onWave);
    const auto token = *document.getModuleToken (lfoId);

    MacroValueList continuous;
    continuous.mode = MacroValueList::listInUse;
    // Single entries do not suit the wave, which is a choice parameter and accepts ranges of whole
    // choices.
    continuous.entries = { { 0.5f, true } };
    struct Refusal
    {
        const char* what;
        MacroValueList list;
        std::optional<uint64_t> token;
    };
    // The last row passes a default list, equal to the one the target has after loading, so there
    // is nothing to store. The range { 2, 6 } reaches choice 5, which the wave does not have.
    const Refusal refusals[] = {
        { "a stale token", rangeList ({ { 1, 3 } }), token + 1 },
        { "entries for a choice parameter", continuous, std::nullopt },
        { "a range past the last choice", rangeList ({ { 2, 6 } }), std::nullopt },
        { "the list it has", MacroValueList {}, std::nullopt },
    };
    for (const auto& c : refusals)
    {
        SCOPED_TRACE (c.what);
        expectNoEdit ([&] { document.setMacroTargetValueList (0, lfoId, lfoWave, c.list, c.token); });
    }

    // Values 1 and 2 share the travel; position 0.25 selects the first.
    expectOneUndoStep (
        [&] {
            document.setMacroTargetValueList (0, lfoId, lfoWave, rangeList ({ { 1, 3 } }), token);
        },
        1);
    EXPECT_EQ (macro (0).targets[0].values, rangeList ({ { 1, 3 } }));
    EXPECT_EQ (module (lfoId).values[lfoWave], 1.0f);
    EXPECT_EQ (macro (0).value, 0.25f);
}

TEST_F (MacroEditsTest, AListForTheSyncedRateIsKeptAsTheAlternate)
{
    auto patch = macroPatch();
    findModuleById (patch, lfoId)->values[lfoSync] = 1.0f;
    // Only the targets are replaced; the position of 0.25 from macroPatch is the one that selects
    // the division below.
    patch.macros[0].targets = { macroTarget (lfoId, lfoRate) };
    load (std::move (patch));

    document.setMacroTargetValueList (0, lfoId, lfoRate, rangeList ({ { 8, 12 } }));

    const auto stored = macro (0).targets[0];
    // With sync on, the rate target works on the division, so the list goes to the alternate
    // values and the list for the free rate stays empty.
    EXPECT_TRUE (stored.values.isEmpty());
    EXPECT_EQ (stored.alternateRateValues, rangeList ({ { 8, 12 } }));
    // Position 0.25 of the four values 8..11 selects the second.
    EXPECT_EQ (module (lfoId).values[lfoDivision], 9.0f);
}

TEST_F (MacroEditsTest, ClearingASlot)
{
    // Slot 1 is empty but is the patch's initial empty slot: clearing gives that up.
    expectOneUndoStep ([&] { document.clearMacro (1); }, 0);
    EXPECT_EQ (document.copyState().patch.initialEmptyMacro, -1);
    // The mark was given up by the first call, and an empty slot without it has nothing left to
    // clear.
    expectNoEdit ([&] { document.clearMacro (1); });
    expectNoEdit ([&] { document.clearMacro (64); });

    // Slot 0 gets a controller, a placed position, a style and a name in addition to its target,
    // so that the clearing below has something to reset in each of them.
    document.setMacroMidiCC (0, 20);
    document.setMacroPerformancePosition (0, 10.0f, 20.0f);
    PerformanceAppearance styled;
    styled.knobStyle = 3;
    document.setMacroAppearance (0, styled);
    document.renameMacro (0, "Tone", document.getGeneration());

    expectOneUndoStep ([&] { document.clearMacro (0); }, 0);
    const auto patch = document.copyState().patch;
    EXPECT_TRUE (patch.macros[0].targets.empty());
    EXPECT_EQ (patch.macros[0].value, 0.0f);
    EXPECT_EQ (patch.macros[0].name, "");
    EXPECT_EQ (patch.macroMidiCC[0], -1);
    EXPECT_FALSE (patch.macroPerformancePositions[0].placed);
    EXPECT_EQ (patch.macroAppearances[0], PerformanceAppearance {});
}

TEST_F (MacroEditsTest, Reordering)
{
    // Read once for the table and the move after it: refused requests do not change the
    // generation.
    const auto generation = document.getGeneration();
    struct Refusal
    {
        const char* what;
        int moved, reference;
        bool after;
        int64_t generation;
    };
    // The first two rows describe the order as it already is: 3 stands directly before 4, and 4
    // directly after 3.
    const Refusal refusals[] = {
        { "already just before", 3, 4, false, generation },
        { "already just after", 4, 3, true, generation },
        { "the same slot", 3, 3, false, generation },
        { "an old generation", 3, 10, false, generation - 1 },
        { "a slot outside the order", 64, 3, false, generation },
    };
    for (const auto& c : refusals)
    {
        SCOPED_TRACE (c.what);
        expectNoEdit ([&]
                      { EXPECT_FALSE (document.moveMacro (c.moved, c.reference, c.after, c.generation)); });
    }

    expectOneUndoStep ([&] { EXPECT_TRUE (document.moveMacro (5, 1, true, generation)); }, 0);
    const auto order = document.copyState().patch.macroOrder;
    // The order lists slot numbers, so moving 5 behind 1 shifts 2, 3 and 4 one place along while
    // the macros stay in their slots.
    const std::vector<int32_t> expected { 0, 1, 5, 2, 3, 4, 6 };
    EXPECT_EQ (std::vector<int32_t> (order.begin(), order.begin() + 7), expected);
}

TEST_F (MacroEditsTest, Renaming)
{
    // Undo and redo start new generations, so each request reads the current one.
    const auto rename = [&] (const juce::String& name)
    { return document.renameMacro (0, name, document.getGeneration()); };
    // The return and the line feed each become a space, which gives two between the words. Spaces
    // and the tab at the ends are dropped.
    expectOneUndoStep ([&] { EXPECT_TRUE (rename ("  Cutoff\r\nsweep\t")); }, 0);
    EXPECT_EQ (macro (0).name, "Cutoff  sweep");

    // A name that is too long is cut to 128 characters and still accepted.
    expectOneUndoStep ([&] { rename (juce::String::repeatedString ("x", 200)); }, 0);
    EXPECT_EQ (macro (0).name.length(), 128);

    const auto generation = document.getGeneration();
    expectNoEdit ([&] { EXPECT_FALSE (document.renameMacro (0, macro (0).name, generation)); });
    expectNoEdit ([&] { EXPECT_FALSE (document.renameMacro (0, "Other", generation - 1)); });
    expectNoEdit ([&] { EXPECT_FALSE (document.renameMacro (64, "Other", generation)); });
}

/*
 * Exercises storing, renaming, deleting and recalling snapshots through the document, and the
 * functions that capture parameters and infer macro positions. The fixture leaves snapshot 0 with
 * the default values while the live ones have moved on, so recalling slot 0 makes a visible
 * change. Values change through setValue or document.edit, and results are read from copies of the
 * state, from published values or from the morph that the listener received. Requests carrying an
 * outdated generation are refused, so the tests fetch it again right before a call.
 */
#include "DocumentTestHelpers.h"

#include "catalogue/ModuleCatalogue.h"
#include "catalogue/entries/ControllerIndexes.h"
#include "catalogue/entries/NoteUtilityIndexes.h"
#include "catalogue/entries/SourceIndexes.h"

using namespace nodewharf;

namespace
{
constexpr int32_t oscillatorId = 1, playerId = 2, switchId = 3, rangeId = 4;
// Oscillator: a choice, then two continuous parameters.
using oscillatorModule::fine;
using oscillatorModule::tune;
using oscillatorModule::wave;
// Sample player: start and end.
using samplePlayerModule::end;
using samplePlayerModule::start;
// MIDI range: "noteMin", stepped in notes.
using midiRangeModule::noteMin;

constexpr float morphTime = 250.0f;

// The oscillator has to stay first, because the capture test reaches it as modules[0].
Patch scene()
{
    Patch patch;
    addModule (patch, kind::oscillator, oscillatorId);
    addModule (patch, kind::samplePlayer, playerId);
    addModule (patch, kind::snapshotSwitch, switchId).values[snapshotSwitchModule::morphTime] = morphTime;
    addModule (patch, kind::midiRange, rangeId);
    return patch;
}

/** A scene with its values moved away from the ones snapshot 0 holds. */
class SnapshotTest : public DocumentTest
{
protected:
    // The order matters: the snapshot is stored while tune is 0, wave is 2 and noteMin is 0, and
    // only then do they move to 12, 3 and 40. Storing also makes slot 0 the current one, which
    // later recalls report as fromSlot.
    void SetUp() override
    {
        load (scene());
        document.storeSnapshot (0, "A");
        setValue (oscillatorId, tune, 12.0f);
        setValue (oscillatorId, wave, 3.0f);
        setValue (rangeId, noteMin, 40.0f);
    }

    // Dereferences the result, so the module must exist in the loaded patch.
    uint64_t tokenOf (int32_t id) const { return *document.getModuleToken (id); }
    int64_t generation() const { return document.getGeneration(); }
};
} // namespace

TEST_F (SnapshotTest, StoringCapturesValuesAndPublishesTheSlot)
{
    document.storeSnapshot (5, "B");
    const auto state = document.copyState();
    ASSERT_TRUE (isSnapshotSlotFilled (state, 5));
    EXPECT_EQ (state.snapshotNames[5], "B");
    EXPECT_EQ (state.currentSnapshot, 5);
    // One bit per filled slot: 1 for slot 0 from SetUp plus 32 for slot 5.
    EXPECT_EQ (document.getPublishedSlotMask(), (1u << 0) | (1u << 5));
    EXPECT_EQ (document.getPublishedCurrentSnapshot(), 5);

    const auto& oscillator = *findModuleById (state.patch, oscillatorId);
    const auto& stored = state.snapshots[5]->moduleParameters.at (oscillator.snapshotKey);
    EXPECT_EQ (stored.at ("tune"), 12.0f);
    EXPECT_EQ (stored.at ("wave"), 3.0f);
}

TEST_F (SnapshotTest, StoringOutsideTheSlotsChangesNothing)
{
    // Slots run from 0 to 63, so 64 is the first past the end. The mask stays 1 for the slot that
    // SetUp filled.
    for (int slot : { -1, 64, 1 << 20 })
    {
        SCOPED_TRACE (slot);
        const auto revision = document.getStateRevision();
        document.storeSnapshot (slot, "X");
        EXPECT_EQ (document.getStateRevision(), revision);
        EXPECT_EQ (document.getPublishedSlotMask(), 1u);
    }
}

TEST_F (SnapshotTest, CaptureKeysModulesAndSkipsSwitches)
{
    DocumentState state;
    state.patch = scene();
    // The twin gets another tune value under the same key, so the captured number tells which
    // record supplied it: 0 from the first, -5 from the twin.
    auto twin = state.patch.modules[0];
    twin.id = 9;
    twin.values[tune] = -5.0f;
    state.patch.modules[0].snapshotKey = { 7 };
    twin.snapshotKey = { 7 };
    state.patch.modules[0].locked[tune] = true;
    state.patch.modules.push_back (twin);

    const auto captured = captureSnapshotParameters (state);

    // The first of two modules that share a key supplies the values; locked values are captured too.
    EXPECT_EQ (captured.moduleParameters.at ({ 7 }).at ("tune"), 0.0f);
    const auto& player = *findModuleById (state.patch, playerId);
    EXPECT_NE (player.snapshotKey, SnapshotKey {});
    EXPECT_EQ (captured.moduleParameters.count (player.snapshotKey), 1u);
    EXPECT_EQ (findModuleById (state.patch, switchId)->snapshotKey, SnapshotKey {});
    // Five modules give three entries: the oscillators share one, the player and the range have
    // one each and the switch has none.
    EXPECT_EQ (captured.moduleParameters.size(), 3u);
}

TEST_F (SnapshotTest, StoringInAFreeSlot)
{
    struct NameCase
    {
        const char* what;
        juce::String name;
        bool stored;
        juce::String expected;
    };
    // The cut comes before the trim: 60 letters, 4 spaces and 6 letters make 70 characters, the
    // first 64 end in the spaces, and trimming leaves the 60 letters.
    const NameCase cases[] = {
        { "a name is trimmed", "  Verse  ", true, "Verse" },
        { "a long name keeps its first 64 characters, trimmed",
          juce::String::repeatedString ("a", 60) + "    " + "bcdefg", true,
          juce::String::repeatedString ("a", 60) },
        { "a name of spaces is refused", "   ", false, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Makes slot 1 the first free slot again, slot 0 being filled by SetUp. On the first pass
        // there is nothing to delete, and the result is ignored.
        document.deleteSnapshot (1, generation());
        EXPECT_EQ (document.storeSnapshotInFreeSlot (c.name, generation()), c.stored);
        EXPECT_EQ (isSnapshotSlotFilled (document.copyState(), 1), c.stored);
        if (c.stored)
        {
            EXPECT_EQ (document.copyState().snapshotNames[1], c.expected);
        }
    }

    // The refused blank name left slot 1 empty, so this refusal comes from the outdated generation
    // and not from a lack of slots.
    EXPECT_FALSE (document.storeSnapshotInFreeSlot ("Late", generation() - 1));

    for (int slot = 0; slot < snapshotSlotCount; ++slot)
        document.storeSnapshot (slot, {});
    EXPECT_FALSE (document.storeSnapshotInFreeSlot ("Full", generation()));
}

TEST_F (SnapshotTest, RenamingComparesWithTheShownName)
{
    document.storeSnapshot (2, {});
    const auto revision = document.getStateRevision();

    // Slot 2 shows "Snapshot 3": renaming it to that changes nothing but succeeds.
    EXPECT_TRUE (document.renameSnapshot (2, " Snapshot 3 ", generation()));
    EXPECT_EQ (document.getStateRevision(), revision);
    EXPECT_EQ (document.copyState().snapshotNames[2], "");

    EXPECT_TRUE (document.renameSnapshot (2, "Chorus", generation()));
    EXPECT_EQ (document.copyState().snapshotNames[2], "Chorus");

    // Refused in turn: a name that trims to nothing, a slot that holds no snapshot, a slot past
    // the last and an outdated generation.
    EXPECT_FALSE (document.renameSnapshot (2, "   ", generation()));
    EXPECT_FALSE (document.renameSnapshot (3, "Empty", generation()));
    EXPECT_FALSE (document.renameSnapshot (64, "Past", generation()));
    EXPECT_FALSE (document.renameSnapshot (2, "Late", generation() - 1));
    EXPECT_EQ (document.copyState().snapshotNames[2], "Chorus");
}

TEST_F (SnapshotTest, OverwritingKeepsTheStoredName)
{
    document.storeSnapshot (2, {});
    setValue (oscillatorId, tune, -3.0f);

    EXPECT_TRUE (document.overwriteSnapshot (2, generation()));
    const auto state = document.copyState();
    EXPECT_EQ (state.snapshotNames[2], "");
    const auto& key = findModuleById (state.patch, oscillatorId)->snapshotKey;
    EXPECT_EQ (state.snapshots[2]->moduleParameters.at (key).at ("tune"), -3.0f);

    // Unlike storeSnapshot, overwriting needs a slot that is already filled.
    EXPECT_FALSE (document.overwriteSnapshot (4, generation()));
    EXPECT_FALSE (document.overwriteSnapshot (2, generation() - 1));
}

TEST_F (SnapshotTest, DeletingTheCurrentSnapshotClearsTheSelection)
{
    document.storeSnapshot (1, "B");
    EXPECT_TRUE (document.deleteSnapshot (0, generation()));
    // Storing slot 1 made it current, so removing slot 0 leaves the selection alone; removing slot
    // 1 itself sets it to -1.
    EXPECT_EQ (document.copyState().currentSnapshot, 1);

    EXPECT_TRUE (document.deleteSnapshot (1, generation()));
    const auto state = document.copyState();
    EXPECT_EQ (state.currentSnapshot, -1);
    EXPECT_EQ (state.snapshotNames[1], "");
    EXPECT_EQ (document.getPublishedSlotMask(), 0u);

    EXPECT_FALSE (document.deleteSnapshot (1, generation()));
}

TEST_F (SnapshotTest, SummariesListTheFilledSlots)
{
    document.storeSnapshot (4, {});
    const auto summaries = document.getSnapshotSummaries();

    // A filled slot without a stored name is listed under its default name, counted from 1, while
    // an empty slot has no value at all.
    EXPECT_EQ (summaries.names[0], juce::String ("A"));
    EXPECT_EQ (summaries.names[4], juce::String ("Snapshot 5"));
    EXPECT_FALSE (summaries.names[1].has_value());
    EXPECT_EQ (summaries.currentSnapshot, 4);
    EXPECT_EQ (summaries.generation, generation());
}

TEST_F (SnapshotTest, RecallWritesTheValuesAndHandsTheGlideToTheEngine)
{
    listen();
    const auto before = generation();
    ASSERT_TRUE (
        document.recallSnapshot (0, before, SnapshotSwitchSource { switchId, tokenOf (switchId), 0 }));

    EXPECT_EQ (generation(), before + 1);
    const auto oscillator = module (oscillatorId);
    // The records take the stored values at once. The glide exists only in the morph passed to the
    // listener, whose masks say which parameters move gradually.
    EXPECT_EQ (oscillator.values[tune], 0.0f);
    EXPECT_EQ (oscillator.values[wave], 2.0f);
    EXPECT_EQ (module (rangeId).values[noteMin], 0.0f);
    EXPECT_EQ (document.copyState().currentSnapshot, 0);

    ASSERT_EQ (listenerCalls, 1);
    ASSERT_TRUE (lastMorph.has_value());
    EXPECT_EQ (lastMorph->morphTimeMs, morphTime);
    EXPECT_EQ (lastMorph->switchModuleId, switchId);
    EXPECT_EQ (lastMorph->switchToken, tokenOf (switchId));
    EXPECT_EQ (lastMorph->serial, before + 1);
    EXPECT_EQ (lastMorph->fromSlot, 0);
    EXPECT_EQ (lastMorph->toSlot, 0);

    // Continuous parameters glide; choices and stepped notes jump.
    const auto& mask = lastMorph->morphMasks.at (oscillatorId);
    EXPECT_TRUE (mask.test (tune));
    // fine has not moved since the snapshot was stored, yet its bit is set: the mask goes by the
    // kind of parameter, not by a difference in value.
    EXPECT_TRUE (mask.test (fine));
    EXPECT_FALSE (mask.test (wave));
    EXPECT_EQ (lastMorph->morphMasks.count (rangeId), 0u);
    EXPECT_EQ (lastMorph->morphMasks.count (switchId), 0u);

    // The morph goes with one notification only.
    setValue (oscillatorId, tune, 1.0f);
    EXPECT_FALSE (lastMorph.has_value());
}

TEST_F (SnapshotTest, RecallWithoutAnActiveSwitchJumps)
{
    // With the switch bypassed there is no morph time to use. The listener still gets a morph,
    // with time 0, switch id 0 and no masks, whereas an ordinary edit brings none.
    document.edit ([] (DocumentState& s) { findModuleById (s.patch, switchId)->bypassed = true; }, 1, 0);
    listen();

    ASSERT_TRUE (document.recallSnapshot (0));
    EXPECT_EQ (module (oscillatorId).values[tune], 0.0f);
    ASSERT_TRUE (lastMorph.has_value());
    EXPECT_EQ (lastMorph->morphTimeMs, 0.0f);
    EXPECT_EQ (lastMorph->switchModuleId, 0);
    EXPECT_TRUE (lastMorph->morphMasks.empty());
}

TEST_F (SnapshotTest, RecallRefusesStaleOrForeignRequests)
{
    struct RefusalCase
    {
        const char* what;
        std::function<bool()> recall;
    };
    // A tokenOffset of 1 gives a token that no longer matches the module; 0 gives the right one.
    const auto fromSwitch = [this] (int32_t id, uint64_t tokenOffset, int32_t skipIfCurrent) {
        return SnapshotSwitchSource { id, tokenOf (id) + tokenOffset, skipIfCurrent };
    };
    // The calls are wrapped in functions so that generation and token are read when a case runs,
    // after the loop has called SetUp again, and not while the table is built.
    const RefusalCase cases[] = {
        { "a generation from before a load", [&] { return document.recallSnapshot (0, generation() - 1); } },
        { "an empty slot", [&] { return document.recallSnapshot (7); } },
        { "a slot past the last", [&] { return document.recallSnapshot (64); } },
        { "a negative slot", [&] { return document.recallSnapshot (-1); } },
        { "a switch whose token changed",
          [&] { return document.recallSnapshot (0, {}, fromSwitch (switchId, 1, 0)); } },
        { "a module that is no switch",
          [&] { return document.recallSnapshot (0, {}, fromSwitch (oscillatorId, 0, 0)); } },
        { "a switch that skips the current slot",
          [&] { return document.recallSnapshot (0, {}, fromSwitch (switchId, 0, 1)); } },
        { "a bypassed switch",
          [&]
          {
              document.edit ([] (DocumentState& s) { findModuleById (s.patch, switchId)->bypassed = true; },
                             1, 0);
              return document.recallSnapshot (0, {}, fromSwitch (switchId, 0, 0));
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Gives each case a newly loaded scene with slot 0 current. Finding tune at 12 afterwards
        // shows that the refused recall wrote nothing.
        SetUp();
        const auto before = generation();
        EXPECT_FALSE (c.recall());
        EXPECT_EQ (generation(), before);
        EXPECT_EQ (module (oscillatorId).values[tune], 12.0f);
    }
}

TEST_F (SnapshotTest, RecallingWhatIsAlreadyThereIsNoEdit)
{
    ASSERT_TRUE (document.recallSnapshot (0));
    const auto before = generation();
    const auto revision = document.getStateRevision();

    // The values and the current slot already match, so the recall reports success without a new
    // generation or revision.
    EXPECT_TRUE (document.recallSnapshot (0));
    EXPECT_EQ (generation(), before);
    EXPECT_EQ (document.getStateRevision(), revision);
}

TEST_F (SnapshotTest, RecallKeepsLockedParameters)
{
    document.edit ([] (DocumentState& s) { findModuleById (s.patch, oscillatorId)->locked[tune] = true; }, 1,
                   0);

    ASSERT_TRUE (document.recallSnapshot (0));
    // The snapshot holds 0 for tune, but the lock keeps 12; wave is not locked and returns to 2.
    EXPECT_EQ (module (oscillatorId).values[tune], 12.0f);
    EXPECT_EQ (module (oscillatorId).values[wave], 2.0f);
}

TEST_F (SnapshotTest, RecallKeepsTheSampleStartBeforeItsEnd)
{
    struct BoundsCase
    {
        const char* what;
        bool lockStart, lockEnd;
        float liveStart, liveEnd;
        float expectedStart, expectedEnd;
    };
    // Snapshot B holds start 0.5, end 0.6.
    const BoundsCase cases[] = {
        { "a locked end pulls the start below it", false, true, 0.1f, 0.3f, 0.3f - 0.000001f, 0.3f },
        { "a locked start pushes the end past it", true, false, 0.8f, 0.9f, 0.8f, 0.8f + 0.000001f },
        { "both locked: nothing moves", true, true, 0.8f, 0.3f, 0.8f, 0.3f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        setValue (playerId, start, 0.5f);
        setValue (playerId, end, 0.6f);
        document.storeSnapshot (1, "B");
        document.edit (
            [&c] (DocumentState& s)
            {
                auto* player = findModuleById (s.patch, playerId);
                player->values[start] = c.liveStart;
                player->values[end] = c.liveEnd;
                player->locked[start] = c.lockStart;
                player->locked[end] = c.lockEnd;
            },
            1, 0);

        ASSERT_TRUE (document.recallSnapshot (1));
        EXPECT_FLOAT_EQ (module (playerId).values[start], c.expectedStart);
        EXPECT_FLOAT_EQ (module (playerId).values[end], c.expectedEnd);
    }
}

TEST_F (SnapshotTest, RecallMovesMacrosToTheStoredPositions)
{
    document.edit (
        [] (DocumentState& s)
        {
            auto& macro = s.patch.macros[0];
            // Tune runs from -24 to 24, so this target covers -12 to 12: position 0.5 gives 0, and
            // the later 0.1 gives -12 + 0.1 * 24 = -9.6. Each edit writes macro and parameter
            // together so that they agree.
            macro.targets = { macroTarget (oscillatorId, tune, 0.25f, 0.75f) };
            macro.value = 0.5f;
            findModuleById (s.patch, oscillatorId)->values[tune] = 0.0f;
        },
        1, 0);
    document.storeSnapshot (1, "B");
    document.edit (
        [] (DocumentState& s)
        {
            s.patch.macros[0].value = 0.1f;
            findModuleById (s.patch, oscillatorId)->values[tune] = -9.6f;
        },
        1, 0);

    ASSERT_TRUE (document.recallSnapshot (1));
    EXPECT_EQ (module (oscillatorId).values[tune], 0.0f);
    EXPECT_EQ (document.copyState().patch.macros[0].value, 0.5f);
}

TEST_F (SnapshotTest, TheRecallNoticeLastsWhileTheSlotIsCurrent)
{
    now = 4321.0;
    // No switch is named as the source, yet the notice carries 250 ms: the active switch in the
    // patch supplies the time.
    ASSERT_TRUE (document.recallSnapshot (0));
    auto notice = document.getSnapshotRecallNotice();
    EXPECT_EQ (notice.serial, generation());
    EXPECT_EQ (notice.fromSlot, 0);
    EXPECT_EQ (notice.toSlot, 0);
    EXPECT_EQ (notice.startTimeMs, 4321.0);
    EXPECT_EQ (notice.morphTimeMs, morphTime);

    setValue (oscillatorId, tune, 5.0f);
    EXPECT_EQ (document.getSnapshotRecallNotice().serial, notice.serial);

    document.storeSnapshot (1, "B");
    notice = document.getSnapshotRecallNotice();
    // Storing slot 1 made it current, which ended the notice; the parameter change before that had
    // left it in place. Serial 0 and toSlot -1 stand for no notice.
    EXPECT_EQ (notice.serial, 0);
    EXPECT_EQ (notice.toSlot, -1);
}

TEST_F (SnapshotTest, RecallsInsideAHoldHandOverTheLastMorph)
{
    document.storeSnapshot (1, "B");
    // Slot 1 holds tune 12 and slot 0 holds 0, so from -20 both recalls change a value and neither
    // passes as no edit.
    setValue (oscillatorId, tune, -20.0f);
    listen();
    {
        const PatchDocument::NotificationHold hold (document);
        ASSERT_TRUE (document.recallSnapshot (0));
        ASSERT_TRUE (document.recallSnapshot (1));
        EXPECT_EQ (listenerCalls, 0);
    }
    ASSERT_EQ (listenerCalls, 1);
    ASSERT_TRUE (lastMorph.has_value());
    // The first recall went from slot 1 to 0 and the second from 0 to 1; the single call after the
    // hold ends carries only the second.
    EXPECT_EQ (lastMorph->fromSlot, 0);
    EXPECT_EQ (lastMorph->toSlot, 1);
    EXPECT_EQ (document.getPublishedGeneration(), generation());
}

TEST_F (SnapshotTest, MacrosWorthKeepingInASnapshot)
{
    struct EffectiveCase
    {
        const char* what;
        std::vector<MacroTarget> targets;
        bool effective;
    };
    // One target over the full range does not count, since it only repeats the parameter's own
    // travel; a narrower range or a second target does. With its module missing, as with id 77,
    // even a narrowed target does not count.
    const EffectiveCase cases[] = {
        { "no targets", {}, false },
        { "one full-range target", { macroTarget (oscillatorId, tune) }, false },
        { "one target over part of the range", { macroTarget (oscillatorId, tune, 0.2f, 0.8f) }, true },
        { "one target on a missing module", { macroTarget (77, tune, 0.2f, 0.8f) }, false },
        { "two targets", { macroTarget (oscillatorId, tune), macroTarget (oscillatorId, fine) }, true },
    };

    const auto state = document.copyState();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Macro macro;
        macro.targets = c.targets;
        EXPECT_EQ (macro.isEffective (state), c.effective);
    }
}

TEST_F (SnapshotTest, MacroPositionsAreInferredFromTheValuesTheyReproduce)
{
    struct PositionCase
    {
        const char* what;
        MacroTarget target;
        float moduleValue;
        float storedPosition;
        bool keepsStored;
        std::optional<float> expected;
    };
    // Tune spans -24..24, so this target reaches -12..12: 0 at position 0.5, 6 at 0.75.
    const auto half = macroTarget (oscillatorId, tune, 0.25f, 0.75f);
    // Wave is a choice 0..3: positions jump from one whole value to the next; 2 from 0.5 to 11/12.
    const auto waves = macroTarget (oscillatorId, wave, 0.1f, 0.9f);
    // Wave follows 0.3 + 2.4 * position, rounded. It becomes 2 at 1.5, position 0.5, and leaves it
    // at 2.5, position 11/12, so the middle is 17/24. The stored 0.6 lies in that window and is
    // kept, while 0.3 gives 1.02, rounds to 1 and is replaced. Rounding cannot give 1.5, and 20
    // lies above the 12 that the tune target reaches.
    const PositionCase cases[] = {
        { "the stored position when it reproduces the value", half, 0.0f, 0.5f, true, {} },
        { "a value within the tolerance of the stored position", half, 6.000001f, 0.75f, true, {} },
        { "the stored position inside a discrete value's window", waves, 2.0f, 0.6f, true, {} },
        { "the middle of the window otherwise", half, 0.0f, 0.9f, false, 0.5f },
        { "with a value of 0 only an exact match counts", half, 0.0f, 0.5000001f, false, 0.5f },
        { "the middle of a discrete value's window", waves, 2.0f, 0.3f, false, 17.0f / 24.0f },
        { "none when the value is out of reach", half, 20.0f, 0.5f, false, std::nullopt },
        { "none when a discrete value is jumped over", waves, 1.5f, 0.5f, false, std::nullopt },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        DocumentState state;
        state.patch = scene();
        state.patch.macros[0].targets = { c.target };
        auto snapshot = captureSnapshotParameters (state);
        snapshot.macroPositions[0] = c.storedPosition;
        // Set after the capture, so the snapshot still holds the default. The position has to
        // follow the value in the record: with tune at 20 the result is none, although the
        // captured 0 would be within reach.
        findModuleById (state.patch, oscillatorId)->values[(size_t) c.target.parameterIndex] = c.moduleValue;

        const auto position = macroPositionFromSnapshot (state, snapshot, 0);
        ASSERT_EQ (position.has_value(), c.keepsStored || c.expected.has_value());
        if (c.keepsStored)
        {
            EXPECT_EQ (*position, c.storedPosition);
        }
        else if (c.expected)
        {
            // The stored 0.5000001 is itself within 1e-5 of the expected 0.5, so without this
            // check that case could pass by returning the stored position.
            EXPECT_NE (*position, c.storedPosition);
            EXPECT_NEAR (*position, *c.expected, 1.0e-5f);
        }
    }
}

TEST_F (SnapshotTest, NoPositionForAMacroTheSnapshotDoesNotCover)
{
    DocumentState state;
    state.patch = scene();
    state.patch.macros[0].targets = { macroTarget (oscillatorId, tune, 0.25f, 0.75f) };
    const SnapshotParameters empty;
    // Macro 0 has a target, but the empty snapshot holds neither its module nor a position; macro
    // 1 has no targets either.
    EXPECT_FALSE (macroPositionFromSnapshot (state, empty, 0).has_value());
    EXPECT_FALSE (macroPositionFromSnapshot (state, empty, 1).has_value());
}

/*
 * Drives a PatchDocument through edits, undo and redo, transactions and whole-state replacements,
 * and checks the state, history, tokens and notifications that result. An edit hands over a
 * function that changes the state, change flags and a merge key: flag 1 marks a graph change and 0
 * a layout change, and equal nonzero keys close in time share one undo step. Loading a patch
 * empties the history, and listen() starts counting calls to the patch listener and the change
 * callback. Where merging matters, the tests set the clock, now, by hand.
 */
#include "DocumentTestHelpers.h"

#include "catalogue/ModuleCatalogue.h"
#include "catalogue/entries/SourceIndexes.h"
#include "catalogue/entries/ToneIndexes.h"
#include "document/ModuleGeometry.h"
#include "plugin/Edition.h"

using namespace nodewharf;

namespace
{
constexpr int32_t oscillatorId = 1, filterId = 2;
using oscillatorModule::tune;

// The oscillator is modules[0] and the filter comes last; tests below rely on this order when they
// use pop_back() or back() to reach the filter.
Patch twoModules()
{
    Patch patch;
    addModule (patch, kind::oscillator, oscillatorId).x = 16.0f;
    addModule (patch, kind::filter, filterId);
    connect (patch, oscillatorId, oscillatorModule::out, filterId, multimodeFilterModule::left);
    return patch;
}

// Makes a graph change. The default key of 0 keeps each call a separate undo step.
void setBpm (PatchDocument& document, float bpm, int mergeKey = 0)
{
    document.edit ([bpm] (DocumentState& s) { s.patch.bpm = bpm; }, 1, mergeKey);
}

// Counts the broadcaster's messages, which arrive only when the message queue runs, so a test has
// to call pumpMessages() before it reads the count.
struct CountingChangeListener : juce::ChangeListener
{
    int messages = 0;
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++messages; }
};
} // namespace

TEST_F (DocumentTest, StartsWithTheEditionsDefaultPatch)
{
    const auto state = document.copyState();
    const auto expected = isEffectEdition ? makeDefaultEffectPatch() : makeDefaultInstrumentPatch();

    ASSERT_EQ (state.patch.modules.size(), expected.modules.size());
    for (size_t i = 0; i < state.patch.modules.size(); ++i)
    {
        EXPECT_EQ (state.patch.modules[i].kind, expected.modules[i].kind);
        // Tokens are handed out in module order starting from 1, which leaves 0 free to mean that
        // none was given.
        EXPECT_EQ (state.patch.modules[i].instanceToken, i + 1);
    }
    EXPECT_EQ (state.zoom, 0.6f);
    EXPECT_FALSE (document.canUndo());
    EXPECT_FALSE (document.canRedo());
    EXPECT_EQ (document.getGeneration(), 0);
    // A value of -1 means that no snapshot is current.
    EXPECT_EQ (document.getPublishedCurrentSnapshot(), -1);
}

TEST_F (DocumentTest, RepeatedMergeKeysWithinTheWindowAreOneUndoStep)
{
    struct TimedEdit
    {
        double timeMs;
        int mergeKey;
    };
    struct MergeCase
    {
        const char* what;
        std::vector<TimedEdit> edits;
        int expectedSteps;
    };
    // The time limit lies between 600 and 800 ms and is measured from the latest merged edit, not
    // the first. That is why four edits 600 ms apart form one step although they span 1800 ms.
    const MergeCase cases[] = {
        { "500 ms apart merge", { { 0, 7 }, { 500, 7 } }, 1 },
        { "800 ms apart do not", { { 0, 7 }, { 800, 7 } }, 2 },
        { "a third edit 500 ms after the second merges into it", { { 0, 7 }, { 800, 7 }, { 1300, 7 } }, 2 },
        { "a gesture that keeps coming stays one step",
          { { 0, 7 }, { 600, 7 }, { 1200, 7 }, { 1800, 7 } },
          1 },
        { "key 0 never merges", { { 0, 0 }, { 0, 0 } }, 2 },
        { "different keys do not merge", { { 0, 7 }, { 100, 8 } }, 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Loading anew for each case clears the history, so no entry from the previous case can
        // take part in a merge.
        load (twoModules());
        float bpm = 100.0f;
        for (auto& e : c.edits)
        {
            now = 5000.0 + e.timeMs;
            setBpm (document, bpm++, e.mergeKey);
        }

        EXPECT_EQ (undoAll(), c.expectedSteps);
        // 120 is the tempo of the loaded patch. Reaching it shows that a merged step keeps the
        // state from before its first edit.
        EXPECT_EQ (document.copyState().patch.bpm, 120.0f);
    }
}

TEST_F (DocumentTest, HistoryKeepsTheNewest80Entries)
{
    load (twoModules());
    // The edits set 21 to 101 without merging, so 81 entries compete for 80 places.
    for (int i = 1; i <= 81; ++i)
        setBpm (document, 20.0f + (float) i);

    EXPECT_EQ (undoAll(), 80);
    // The entry of the loaded state went first: undo stops at the state after the first edit.
    EXPECT_EQ (document.copyState().patch.bpm, 21.0f);
}

TEST_F (DocumentTest, EveryRecordedEditClearsRedo)
{
    struct RedoCase
    {
        const char* what;
        std::function<void (PatchDocument&)> edit;
        bool redoStays;
    };
    // The suppressed edit is the exception: it records no entry, so the states ahead stay
    // reachable.
    const RedoCase cases[] = {
        { "a plain edit", [] (PatchDocument& d) { setBpm (d, 90.0f); }, false },
        { "an edit that merges", [] (PatchDocument& d) { setBpm (d, 90.0f, 7); }, false },
        { "an edit inside a transaction",
          [] (PatchDocument& d)
          {
              d.beginTransaction();
              setBpm (d, 90.0f);
          },
          false },
        { "a layout-only edit",
          [] (PatchDocument& d) { d.edit ([] (DocumentState& s) { s.panX = 5; }, 0, 0); }, false },
        { "an edit with history suppressed",
          [] (PatchDocument& d)
          {
              // The object needs a name: an unnamed temporary would be destroyed at the end of its
              // own statement, before the edit runs.
              const PatchDocument::HistorySuppression suppressed (d);
              setBpm (d, 90.0f);
          },
          true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        load (twoModules());
        now = 0.0;
        setBpm (document, 100.0f, 7);
        now = 100.0;
        setBpm (document, 110.0f, 8);
        document.undo(); // the newest entry now has key 7, 100 ms old
        ASSERT_TRUE (document.canRedo());

        now = 200.0;
        // The key 7 edit now meets an entry with the same key 200 ms after it was made, so it
        // merges and adds no entry, yet it must still clear redo.
        c.edit (document);
        EXPECT_EQ (document.canRedo(), c.redoStays);
        // Closes the transaction that one case leaves open; in the other cases none is open.
        document.endTransaction();
    }
}

TEST_F (DocumentTest, SuppressedHistoryRecordsNothingAndSkipsTheChangeCallback)
{
    load (twoModules());
    listen();
    {
        // Suppression lasts as long as this object, so the inner block decides where history
        // resumes.
        const PatchDocument::HistorySuppression suppressed (document);
        setValue (oscillatorId, tune, 3.0f);
    }
    EXPECT_FALSE (document.canUndo());
    EXPECT_EQ (callbackCalls, 0);
    // The engine still has to hear of the new value; only the history and the change callback are
    // left out.
    EXPECT_EQ (listenerCalls, 1);
    EXPECT_EQ (module (oscillatorId).values[tune], 3.0f);

    setValue (oscillatorId, tune, 4.0f);
    EXPECT_EQ (callbackCalls, 1);
}

TEST_F (DocumentTest, TransactionsRecordOneEntryWithTheFlagsOfAllItsEdits)
{
    load (twoModules());
    listen();

    // Two begins and a single end still give one entry. Layout edits surround the graph change, so
    // neither the first nor the last edit's flags alone would be enough.
    document.beginTransaction();
    document.beginTransaction();
    document.edit ([] (DocumentState& s) { s.panX = 1.0f; }, 0, 0);
    setBpm (document, 99.0f);
    document.edit ([] (DocumentState& s) { s.panY = 2.0f; }, 0, 0);
    // The entry can already be undone while the transaction is open.
    EXPECT_TRUE (document.canUndo());
    document.endTransaction();

    listenerCalls = 0;
    EXPECT_EQ (undoAll(), 1);
    const auto state = document.copyState();
    EXPECT_EQ (state.patch.bpm, 120.0f);
    // 32 is where panX starts, so undo went back to before the first of the three edits.
    EXPECT_EQ (state.panX, 32.0f);
    // The entry carries the OR of the flags: undoing it is a graph change that the engine hears of.
    EXPECT_EQ (listenerCalls, 1);
}

TEST_F (DocumentTest, UndoClosesAnOpenTransactionFirst)
{
    load (twoModules());
    setBpm (document, 90.0f);
    document.beginTransaction();
    setBpm (document, 80.0f);
    setBpm (document, 70.0f);

    // The open transaction becomes one entry before the step is taken, so undo goes from 70
    // straight to 90, and redo returns to 70 without stopping at 80.
    document.undo();
    EXPECT_EQ (document.copyState().patch.bpm, 90.0f);
    document.redo();
    EXPECT_EQ (document.copyState().patch.bpm, 70.0f);
}

TEST_F (DocumentTest, AnEmptyTransactionRecordsNothingButStillPostsAChangeMessage)
{
    load (twoModules());
    CountingChangeListener changes;
    document.addChangeListener (&changes);
    // Delivers the message that loading may have left waiting, so that it isn't counted below.
    pumpMessages();
    changes.messages = 0;

    document.beginTransaction();
    document.endTransaction();
    EXPECT_FALSE (document.canUndo());
    // Ending the transaction only posts the message; it is delivered when the queue is pumped.
    EXPECT_EQ (changes.messages, 0);
    pumpMessages();
    EXPECT_EQ (changes.messages, 1);

    // The broadcaster keeps a plain pointer to the listener, which is a local and must be removed
    // before it goes out of scope.
    document.removeChangeListener (&changes);
}

TEST_F (DocumentTest, ChangeMessagesArriveLaterAndCoalesce)
{
    load (twoModules());
    CountingChangeListener changes;
    document.addChangeListener (&changes);
    pumpMessages();
    changes.messages = 0;

    // Graph and layout edits share the same broadcast, so the three changes arrive as a single
    // message.
    setBpm (document, 90.0f);
    document.edit ([] (DocumentState& s) { s.panX = 1.0f; }, 0, 0);
    setBpm (document, 80.0f);
    EXPECT_EQ (changes.messages, 0);

    pumpMessages();
    EXPECT_EQ (changes.messages, 1);
    document.removeChangeListener (&changes);
}

TEST_F (DocumentTest, UndoingALayoutStepKeepsLiveValuesFlagsAndMacros)
{
    auto patch = twoModules();
    // The macro drives the tune over part of its range. Its targets stay the same throughout, so
    // undo has no reason to derive its value again.
    MacroTarget target;
    target.moduleId = oscillatorId;
    target.parameterIndex = (int32_t) tune;
    target.start = 0.25f;
    target.end = 0.75f;
    patch.macros[0].targets = { target };
    patch.macros[0].value = 0.5f;
    load (patch);

    document.edit ([] (DocumentState& s) { findModuleById (s.patch, oscillatorId)->x = 160.0f; }, 0, 0);
    {
        // Values the host sets leave no history.
        const PatchDocument::HistorySuppression suppressed (document);
        document.edit (
            [] (DocumentState& s)
            {
                auto* m = findModuleById (s.patch, oscillatorId);
                m->values[tune] = 7.0f;
                m->bypassed = true;
                s.patch.macros[0].value = 0.9f;
            },
            1, 0);
    }

    // The entry belongs to a layout step, so only the position goes back, from 160 to 16. Values,
    // the bypass flag and the macro, all changed since without history, stay as they are;
    // otherwise undoing a move would also reset what the host had set.
    document.undo();
    const auto state = document.copyState();
    const auto& oscillator = *findModuleById (state.patch, oscillatorId);
    EXPECT_EQ (oscillator.x, 16.0f);
    EXPECT_EQ (oscillator.values[tune], 7.0f);
    EXPECT_TRUE (oscillator.bypassed);
    EXPECT_EQ (state.patch.macros[0].value, 0.9f);
}

TEST_F (DocumentTest, UndoingALayoutStepRederivesAMacroWhoseTargetsChanged)
{
    auto patch = twoModules();
    MacroTarget target;
    target.moduleId = filterId;
    target.parameterIndex = multimodeFilterModule::cutoff;
    patch.macros[0].targets = { target };
    load (patch);

    // A layout step that also changed the macro's targets, undone after the cutoff moved without history.
    document.edit ([] (DocumentState& s) { s.patch.macros[0].targets.clear(); }, 0, 0);
    {
        const PatchDocument::HistorySuppression suppressed (document);
        setValue (filterId, multimodeFilterModule::cutoff, 20000.0f);
    }
    // Undo brings the target back, and the macro's stored value no longer fits the live cutoff.
    // The macro takes its value from that cutoff instead, and 20000 corresponds to 1.
    document.undo();
    EXPECT_EQ (document.copyState().patch.macros[0].value, 1.0f);
}

TEST_F (DocumentTest, AModuleRestoredByUndoIsANewInstance)
{
    load (twoModules());
    const auto oscillatorToken = document.getModuleToken (oscillatorId);
    const auto filterToken = document.getModuleToken (filterId);
    ASSERT_TRUE (filterToken.has_value());

    // Removes the filter together with the cable that leads to it, so no cable is left pointing at
    // a missing module.
    document.edit (
        [] (DocumentState& s)
        {
            s.patch.modules.pop_back();
            s.patch.cables.clear();
        },
        1, 0);
    EXPECT_FALSE (document.getModuleToken (filterId).has_value());

    document.undo();
    const auto restored = document.getModuleToken (filterId);
    ASSERT_TRUE (restored.has_value());
    EXPECT_NE (*restored, 0u);
    // The id returns but the token does not: anything that remembered the old token can tell that
    // this is another instance. The oscillator was there all along and keeps its token.
    EXPECT_NE (*restored, *filterToken);
    EXPECT_EQ (document.getModuleToken (oscillatorId), oscillatorToken);

    // Replaced by another module of the same id, then undone: a third instance.
    document.edit ([] (DocumentState& s)
                   { s.patch.modules.back() = makeModuleRecord (kind::noise, filterId, {}); },
                   1, 0);
    // Id 2 stays in use throughout, so here the change of instance shows only in the token.
    const auto replacement = *document.getModuleToken (filterId);
    document.undo();
    const auto third = *document.getModuleToken (filterId);
    EXPECT_EQ (module (filterId).kind, kind::filter);
    EXPECT_NE (third, *restored);
    EXPECT_NE (third, replacement);
}

TEST_F (DocumentTest, UndoAndRedoRaiseTheGeneration)
{
    load (twoModules());
    const auto loaded = document.getGeneration();
    setBpm (document, 90.0f);
    // Ordinary edits leave the generation alone; undo, redo and replacing the state raise it by
    // one each.
    EXPECT_EQ (document.getGeneration(), loaded);

    document.undo();
    EXPECT_EQ (document.getGeneration(), loaded + 1);
    document.redo();
    EXPECT_EQ (document.getGeneration(), loaded + 2);
    EXPECT_EQ (document.copyState().patch.bpm, 90.0f);

    // Nothing to step to: nothing happens.
    document.redo();
    EXPECT_EQ (document.getGeneration(), loaded + 2);
}

TEST_F (DocumentTest, ReplacingTheStateConvertsAudioInputsInTheInstrumentEdition)
{
    Patch patch;
    addModule (patch, kind::audioInput, 1);
    load (patch);

    // The effect edition keeps the audio input, while the instrument edition turns it into a
    // sidechain input during the load.
    EXPECT_EQ (module (1).kind, isEffectEdition ? kind::audioInput : kind::sidechainInput);
}

TEST_F (DocumentTest, ReplacingTheStateGivesNewTokensAndABaseline)
{
    auto patch = twoModules();
    // A token that arrives with a patch has no meaning in this document and must be replaced.
    patch.modules[0].instanceToken = 999;
    const auto before = document.getGeneration();
    load (patch);

    EXPECT_EQ (document.getGeneration(), before + 1);
    EXPECT_NE (module (oscillatorId).instanceToken, 999u);
    EXPECT_NE (module (oscillatorId).instanceToken, 0u);
    ASSERT_NE (document.copyState().wiringBaseline, nullptr);

    // A value change keeps the patch the loaded one; a move does not.
    setValue (oscillatorId, tune, 2.0f);
    // The baseline survives changes of value and is dropped once the layout differs from the
    // loaded patch.
    EXPECT_NE (document.copyState().wiringBaseline, nullptr);
    document.edit ([] (DocumentState& s) { s.patch.modules[0].x = 500.0f; }, 0, 0);
    EXPECT_EQ (document.copyState().wiringBaseline, nullptr);
}

TEST_F (DocumentTest, AResetReplacementEmptiesHistoryAndSkipsTheChangeCallback)
{
    load (twoModules());
    setBpm (document, 90.0f);
    setBpm (document, 80.0f);
    // Leaves one entry to undo and one to redo, so that the load has both directions to clear.
    document.undo();
    listen();

    load (twoModules());
    EXPECT_FALSE (document.canUndo());
    EXPECT_FALSE (document.canRedo());
    EXPECT_EQ (listenerCalls, 1);
    EXPECT_EQ (callbackCalls, 0);
}

TEST_F (DocumentTest, AnUndoableReplacementIsOneStepAfterAnOpenTransaction)
{
    load (twoModules());
    listen();
    document.beginTransaction();
    setBpm (document, 90.0f);

    DocumentState incoming;
    incoming.patch.bpm = 60.0f;
    // Passing false keeps the history. The open transaction is closed first, which gives two
    // entries: one holding 120 from before the edit, and one holding 90 from before the
    // replacement.
    document.replaceState (incoming, false);
    EXPECT_EQ (document.copyState().patch.modules.size(), 0u);
    // One call for the tempo edit and one for the replacement; a replacement that resets the
    // history makes none.
    EXPECT_EQ (callbackCalls, 2);

    document.undo();
    EXPECT_EQ (document.copyState().patch.bpm, 90.0f);
    document.undo();
    EXPECT_EQ (document.copyState().patch.bpm, 120.0f);
    EXPECT_FALSE (document.canUndo());
}

// Whether the patch is as its preset file holds it goes with each state of the history: a redone load is as
// unchanged as the load was, an edit undone back to a loaded or saved state is unchanged again, and a save
// makes the other states of that file differ from it.
TEST_F (DocumentTest, ThePresetFileMarkGoesWithEachStateOfTheHistory)
{
    const auto loadPreset = [this] (const juce::String& path, float bpm)
    {
        DocumentState loaded;
        loaded.patch.bpm = bpm;
        loaded.presetPath = path;
        loaded.matchesPresetFile = true;
        document.replaceState (std::move (loaded), false);
    };
    // Shows the path, followed by a star when the patch differs from its file.
    const auto live = [this]
    { return document.getPresetPath() + (document.matchesPresetFile() ? "" : " *"); };

    document.setSavedPresetPath ("(Init)");
    struct Step
    {
        const char* what;
        std::function<void()> action;
        const char* shows;
    };
    // The steps build on each other, so their order matters: each one starts from the state and
    // history that the one before left behind.
    const Step steps[] = {
        { "the start", [] {}, "(Init)" },
        { "a load", [&] { loadPreset ("Bass.qsp", 100.0f); }, "Bass.qsp" },
        { "its undo", [&] { document.undo(); }, "(Init)" },
        { "its redo", [&] { document.redo(); }, "Bass.qsp" },
        { "an edit", [&] { setBpm (document, 90.0f); }, "Bass.qsp *" },
        { "the edit undone", [&] { document.undo(); }, "Bass.qsp" },
        { "redone", [&] { document.redo(); }, "Bass.qsp *" },
        { "a layout edit in a transaction",
          [&]
          {
              // Goes back to the unedited patch first, so that the star can only come from the
              // layout edit.
              document.undo();
              document.beginTransaction();
              document.edit ([] (DocumentState& s) { s.panX = 3.0f; }, 0, 0);
              document.endTransaction();
          },
          "Bass.qsp *" },
        { "a value set without history",
          [&]
          {
              document.undo();
              // A change made without history leaves the mark alone, so the path still shows no
              // star.
              const PatchDocument::HistorySuppression suppressed (document);
              setBpm (document, 95.0f);
          },
          "Bass.qsp" },
        { "saved over the loaded file",
          [&]
          {
              setBpm (document, 80.0f);
              // From here the file holds the saved patch. The entry for the patch first loaded
              // from the same path therefore no longer matches it, as the next step shows.
              document.setSavedPresetPath ("Bass.qsp");
          },
          "Bass.qsp" },
        { "back to the patch loaded from it", [&] { document.undo(); }, "Bass.qsp *" },
        { "back to the saved patch", [&] { document.redo(); }, "Bass.qsp" },
        { "a pasted patch", [&] { document.replaceState (DocumentState {}, false); }, " *" },
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        step.action();
        EXPECT_EQ (live(), step.shows);
    }
}

TEST_F (DocumentTest, AnUndoableReplacementCarriesLockedParameters)
{
    const auto& cutoff = findModuleDescriptor (kind::filter)->parameters[multimodeFilterModule::cutoff];

    struct CarryCase
    {
        const char* what;
        Kind liveKind, incomingKind;
        bool locked;
        float liveValue;
        float expected;
        bool expectLocked;
    };
    // The cases compare parameter 0 of module 5 before and after. 2400 is what a newly made filter
    // holds there, so it shows that the incoming value won. A locked value carries its lock along,
    // is clamped to the incoming parameter's maximum, and crosses kinds only where they are
    // related, such as mono to stereo mixer.
    const CarryCase cases[] = {
        { "a locked value carries", kind::filter, kind::filter, true, 500.0f, 500.0f, true },
        { "clamped to the incoming maximum", kind::filter, kind::filter, true, 90000.0f, cutoff.max, true },
        { "an unlocked value does not", kind::filter, kind::filter, false, 500.0f, 2400.0f, false },
        { "a mono mixer's lock carries into its stereo form", kind::mixer, kind::stereoMixer, true, 0.25f,
          0.25f, true },
        { "between pads kinds", kind::pads4, kind::pads, true, 60.0f, 60.0f, true },
        { "not into another kind", kind::oscillator, kind::filter, true, 3.0f, 2400.0f, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Patch live;
        auto& liveModule = addModule (live, c.liveKind, 5);
        liveModule.values[0] = c.liveValue;
        // Only this flag separates the first case from the third, which use the same value and
        // kinds.
        liveModule.locked[0] = c.locked;
        load (live);

        DocumentState incoming;
        addModule (incoming.patch, c.incomingKind, 5);
        document.replaceState (incoming, false);

        EXPECT_EQ (module (5).values[0], c.expected);
        EXPECT_EQ (module (5).locked[0], c.expectLocked);
    }
}

TEST_F (DocumentTest, AnUndoableReplacementKeepsSampleBoundsOrdered)
{
    using samplePlayerModule::end;
    using samplePlayerModule::start;
    struct BoundsCase
    {
        const char* what;
        bool startLocked;
        float expectedStart, expectedEnd;
    };
    // The incoming start of 0.6 lies past the end of 0.4. Normally the start gives way, but a
    // locked one must not move, so the end does. The gap of 0.000001 is about 34 float steps near
    // 0.4 and 17 near 0.6, while the comparison allows 4, so equal bounds would fail.
    const BoundsCase cases[] = {
        { "the start moves below the end", false, 0.4f - 0.000001f, 0.4f },
        { "a locked start pushes the end", true, 0.6f, 0.6f + 0.000001f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Patch live;
        auto& player = addModule (live, kind::samplePlayer, 3);
        player.values[start] = 0.6f;
        player.locked[start] = c.startLocked;
        load (live);

        DocumentState incoming;
        auto& next = addModule (incoming.patch, kind::samplePlayer, 3);
        next.values[start] = 0.6f;
        next.values[end] = 0.4f;
        document.replaceState (incoming, false);

        EXPECT_FLOAT_EQ (module (3).values[start], c.expectedStart);
        EXPECT_FLOAT_EQ (module (3).values[end], c.expectedEnd);
    }
}

TEST_F (DocumentTest, AnUndoableReplacementFollowsSingleTargetMacrosAndTheLockedTuning)
{
    Patch live;
    live.tuning.mtsEsp = true;
    live.tuning.scaleName = "live";
    load (live);

    DocumentState incoming;
    // The only target of macro 3 is on this filter, so the macro follows the incoming cutoff, and
    // 20000 puts it at 1 whatever value the macro came with.
    auto& filter = addModule (incoming.patch, kind::filter, 2);
    filter.values[multimodeFilterModule::cutoff] = 20000.0f;
    MacroTarget target;
    target.moduleId = 2;
    incoming.patch.macros[3].targets = { target };
    incoming.patch.tuning.scaleName = "incoming";

    document.replaceState (incoming, false);
    EXPECT_EQ (document.copyState().patch.macros[3].value, 1.0f);
    EXPECT_EQ (document.copyState().patch.tuning.scaleName, "incoming");

    // The first replacement has already put the incoming tuning in place, so the live one must be
    // loaded again before the lock is tried.
    load (live);
    document.setMtsEspLocked (true);
    document.replaceState (incoming, false);
    EXPECT_EQ (document.copyState().patch.tuning.scaleName, "live");
    EXPECT_TRUE (document.copyState().patch.tuning.mtsEsp);
}

TEST_F (DocumentTest, ThePatchListenerHearsOfGraphChangesOnly)
{
    load (twoModules());
    int calls = 0;
    size_t modulesSeen = 0;
    document.setPatchListener (
        [&] (const Patch& p, const std::optional<SnapshotMorph>& morph)
        {
            ++calls;
            modulesSeen = p.modules.size();
            EXPECT_FALSE (morph.has_value());
        });
    // Installing a listener calls it at once with the current patch, so it needs no separate first
    // update.
    EXPECT_EQ (calls, 1);
    EXPECT_EQ (modulesSeen, 2u);

    document.edit ([] (DocumentState& s) { s.panX = 3.0f; }, 0, 0);
    EXPECT_EQ (calls, 1);
    setBpm (document, 90.0f);
    EXPECT_EQ (calls, 2);

    // An empty function removes the listener. The lambda holds references to this test's locals,
    // while the document belongs to the fixture and outlives them.
    document.setPatchListener ({});
    setBpm (document, 80.0f);
    EXPECT_EQ (calls, 2);
}

TEST_F (DocumentTest, TheChangeCallbackFollowsEveryEditButIsNotCalledWhenInstalled)
{
    load (twoModules());
    listen();
    EXPECT_EQ (callbackCalls, 0);

    document.edit ([] (DocumentState& s) { s.panX = 3.0f; }, 0, 0);
    setBpm (document, 90.0f);
    document.undo();
    // Layout edit, graph edit and undo count once each; unlike the patch listener, this callback
    // also hears of layout changes.
    EXPECT_EQ (callbackCalls, 3);
}

TEST_F (DocumentTest, AHoldTellsTheListenerOnceWhenTheOutermostHoldEnds)
{
    load (twoModules());
    listen();
    const auto published = document.getPublishedGeneration();
    {
        const PatchDocument::NotificationHold outer (document);
        {
            const PatchDocument::NotificationHold inner (document);
            setBpm (document, 90.0f);
            // Raises the generation during the hold, which is what makes the published one lag
            // behind.
            load (twoModules());
        }
        setBpm (document, 80.0f);
        EXPECT_EQ (listenerCalls, 0);
        // Only the two tempo edits count, as a load skips this callback. A hold delays the patch
        // listener but not the change callback.
        EXPECT_EQ (callbackCalls, 2);
        // The audio thread keeps seeing the generation the engine has.
        EXPECT_EQ (document.getPublishedGeneration(), published);
    }
    EXPECT_EQ (listenerCalls, 1);
    EXPECT_EQ (document.getPublishedGeneration(), document.getGeneration());

    {
        const PatchDocument::NotificationHold layoutOnly (document);
        document.edit ([] (DocumentState& s) { s.panX = 3.0f; }, 0, 0);
    }
    // The hold saw no graph change, so its end brings no further call.
    EXPECT_EQ (listenerCalls, 1);
}

TEST_F (DocumentTest, ASnapshotSwitchGrowsWithItsSlotsAndItsGroupWithIt)
{
    struct GroupCase
    {
        const char* what;
        juce::String title;
    };
    const GroupCase cases[] = { { "without a title", "" }, { "with a title", "Scenes" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const float contentTop = c.title.isEmpty() ? 24.0f : 48.0f;
        Patch patch;
        auto& snapshotSwitch = addModule (patch, kind::snapshotSwitch, 9);
        snapshotSwitch.y = contentTop;
        ModuleGroup group;
        group.id = 1;
        group.members = { 9 };
        group.title = c.title;
        group.width = 500.0f;
        // The group encloses the empty switch exactly, with a bottom margin of 24, so any growth
        // of the module has to enlarge the group as well.
        group.height = contentTop + getModuleStoredSize (snapshotSwitch).height + 24.0f;
        patch.groups = { group };
        load (patch);

        for (int slot = 0; slot < 5; ++slot)
            document.storeSnapshot (slot, {});

        const auto state = document.copyState();
        const auto& grown = *findModuleById (state.patch, 9);
        // Slots 0 to 4 set the five lowest bits, which is 0x1f.
        EXPECT_EQ (grown.snapshotSlotMask, 0x1fu);
        EXPECT_EQ (grown.snapshotSlotCount, 5);
        const auto bottom = grown.y + getModuleStoredSize (grown).height;
        // 268 is the height of an empty snapshot switch, so this rules out a module that kept its
        // size.
        EXPECT_GT (bottom, contentTop + 268.0f);
        EXPECT_FLOAT_EQ (state.patch.groups[0].getContentArea().getBottom(), bottom);
    }
}

TEST_F (DocumentTest, StepRevisionsRenewWhenStepsChange)
{
    struct StepCase
    {
        const char* what;
        Kind kind;
        size_t parameter;
        bool lock;
        int changeFlags;
        bool renews;
    };
    // A revision renews when the value or lock of a step changes in an edit flagged as a graph
    // change. Parameter 0 of the step sequencer is no step, and flag 0 leaves the revision alone
    // even though the step's value did change.
    const StepCase cases[] = {
        { "first step of a step sequencer", kind::stepSequencer, 5, false, 1, true },
        { "ninth step of a step sequencer", kind::stepSequencer, 23, false, 1, true },
        { "a step's lock", kind::stepSequencer, 5, true, 1, true },
        { "another parameter of a step sequencer", kind::stepSequencer, 0, false, 1, false },
        { "a step changed as layout", kind::stepSequencer, 5, false, 0, false },
        { "a euclidean step", kind::euclidean, 8, false, 1, true },
        { "a pattern builder step", kind::patternBuilder, 7, false, 1, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Patch patch;
        addModule (patch, c.kind, 4);
        load (patch);
        const auto before = module (4).stepRevision;
        ASSERT_NE (before[0], 0u);

        document.edit (
            [&c] (DocumentState& s)
            {
                auto* m = findModuleById (s.patch, 4);
                if (c.lock)
                    m->locked[c.parameter] = true;
                else
                    m->values[c.parameter] += 1.0f;
            },
            c.changeFlags, 0);

        const auto after = module (4).stepRevision;
        EXPECT_EQ (after != before, c.renews);
        // The second element stays 0 in all these cases, so a renewal shows in the first one
        // alone.
        EXPECT_EQ (after[1], 0u);
    }
}

TEST_F (DocumentTest, TokensAreNeverReused)
{
    load (twoModules());
    const auto first = *document.getModuleToken (oscillatorId);
    document.edit ([] (DocumentState& s) { addModule (s.patch, kind::noise, 3); }, 1, 0);
    const auto added = *document.getModuleToken (3);
    EXPECT_GT (added, first);

    load (twoModules());
    // The counter continues across a load, so the same module id gets a higher token than any seen
    // before.
    EXPECT_GT (*document.getModuleToken (oscillatorId), added);
    EXPECT_FALSE (document.getModuleToken (77).has_value());
}

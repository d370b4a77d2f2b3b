/*
 * Keeps one live document state and makes every change to it undoable and visible to its
 * listeners. An edit saves a copy of the whole state, runs the caller's function on the live one
 * and ends in stateChanged, which refreshes the derived values before it tells the patch listener,
 * the change callback and the broadcaster. Undo, redo and whole-state loads end there too. Change
 * flags of 0 mark a layout change, which the patch listener doesn't hear about. Three counters
 * tell old from new: the generation for the whole state, instance tokens for modules and step
 * revisions for sequencer patterns. They stay outside the state, so undo can't wind them back.
 */
#include "document/PatchDocument.h"

#include "catalogue/KindTraits.h"
#include "catalogue/entries/SourceIndexes.h"
#include "document/DefaultPatches.h"
#include "document/MacroSync.h"
#include "document/ModuleGeometry.h"
#include "document/WiringBaseline.h"
#include "plugin/LinkedEdition.h"

#include <algorithm>

namespace nodewharf
{
namespace
{
constexpr float zoomOfNewDocument = 0.6f;

bool stepBlocksEqual (const StepBlock& a, const StepBlock& b)
{
    // Exact comparison on purpose: a NaN step is never equal, so it always renews the revision.
    for (size_t i = 0; i < a.steps.size(); ++i)
        if (! (a.steps[i] == b.steps[i]))
            return false;
    // The revision counts as content: a block with the same steps but another revision is still a
    // different pattern.
    return a.stepLocks == b.stepLocks && a.stepRevision == b.stepRevision;
}

// Locks carry between equal kinds, between the pads kinds, and between a mixer's mono and stereo forms.
bool carriesLocksBetween (Kind live, Kind incoming)
{
    // For example, locks carry from 4 pads to 16 pads, but not from a plain mixer to an advanced
    // one.
    return live == incoming || (isPadsKind (live) && isPadsKind (incoming))
           || (isMixerKind (live) && isMixerKind (incoming)
               && isAdvancedMixerKind (live) == isAdvancedMixerKind (incoming));
}

uint64_t filledSlotMask (const DocumentState& state)
{
    // Bit i stands for slot i, so slots 0 and 3 filled give 9. The shifted 1 is 64 bits wide
    // because slots go up to 63.
    uint64_t mask = 0;
    for (int slot = 0; slot < snapshotSlotCount; ++slot)
        if (state.snapshots[(size_t) slot] != nullptr)
            mask |= uint64_t { 1 } << slot;
    return mask;
}
} // namespace

PatchDocument::PatchDocument (Clock c)
    : clock (c ? std::move (c) : Clock ([] { return juce::Time::getMillisecondCounterHiRes(); }))
    , effectEdition (isEffectEditionLinked())
{
    state.patch = effectEdition ? makeDefaultEffectPatch() : makeDefaultInstrumentPatch();
    // Called directly instead of through stateChanged, so construction notifies nobody. The step
    // cache stays empty, and the next graph change therefore renews the revision of each pattern
    // sequencer.
    assignInstanceTokens();
    state.zoom = zoomOfNewDocument;
}

PatchDocument::~PatchDocument()
{
    // Waits for a callback that is still running on another thread before both are dropped.
    const juce::ScopedLock sl (lock);
    patchListener = nullptr;
    changeCallback = nullptr;
}

void PatchDocument::edit (EditFunction fn, int changeFlags, int mergeKey)
{
    const juce::ScopedLock sl (lock);

    if (! historySuppressed)
    {
        // The state from before the transaction is already kept in transactionStart, so an edit
        // inside it only leaves marks. One graph edit is enough to make the whole entry a graph
        // step.
        if (transactionOpen)
        {
            transactionChanged = true;
            transactionFlags |= (uint8_t) (changeFlags != 0 ? 1 : 0);
        }
        else
        {
            // The merge window slides: edits with one key at 0, 500 and 1000 ms form one step, as
            // each gap is below 750 ms. The entry keeps the state and flags from the first of
            // them, so undo goes back to before the gesture.
            const double now = mergeKey != 0 ? clock() : 0.0;
            auto* newest = undoList.empty() ? nullptr : &undoList.back();
            if (mergeKey != 0 && newest != nullptr && newest->mergeKey == mergeKey
                && now - newest->timeMs < mergeWindowMs)
                newest->timeMs = now;
            else
                pushUndoEntry ({ state, changeFlags, mergeKey, now });
        }
        redoList.clear();
        // The patch leaves its preset file behind; a state that replaces it (a preset load) brings its own mark.
        state.matchesPresetFile = false;
    }

    fn (state);

    // Checked after the edit, against its result. The entry recorded before the edit still holds
    // the baseline, so undo brings it back.
    if (state.wiringBaseline != nullptr && ! matchesWiringBaseline (state.patch, *state.wiringBaseline))
        state.wiringBaseline = nullptr;

    stateChanged (! historySuppressed, changeFlags);
}

void PatchDocument::pushUndoEntry (UndoEntry entry)
{
    undoList.push_back (std::move (entry));
    if (undoList.size() > maxUndoEntries)
        undoList.erase (undoList.begin());
}

void PatchDocument::beginTransaction()
{
    const juce::ScopedLock sl (lock);
    // An inner begin is ignored, so the first endTransaction closes the outer transaction as well.
    if (transactionOpen)
        return;

    transactionStart = state;
    transactionOpen = true;
    transactionChanged = false;
    transactionFlags = 0;
}

void PatchDocument::endTransaction()
{
    const juce::ScopedLock sl (lock);

    // A transaction without edits leaves no entry. Merge key 0 keeps a later gesture from merging
    // into this one.
    if (transactionOpen && transactionChanged)
        pushUndoEntry ({ std::move (*transactionStart), transactionFlags, 0, 0.0 });

    transactionOpen = false;
    transactionStart.reset();
    transactionChanged = false;
    transactionFlags = 0;
    sendChangeMessage();
}

bool PatchDocument::canUndo() const
{
    const juce::ScopedLock sl (lock);
    // A changed transaction counts because undo closes it first, which turns it into an entry.
    return ! undoList.empty() || (transactionOpen && transactionChanged);
}

bool PatchDocument::canRedo() const
{
    const juce::ScopedLock sl (lock);
    return ! redoList.empty();
}

void PatchDocument::undo()
{
    stepHistory (undoList, redoList);
}

void PatchDocument::redo()
{
    stepHistory (redoList, undoList);
}

void PatchDocument::stepHistory (std::vector<UndoEntry>& from, std::vector<UndoEntry>& to)
{
    const juce::ScopedLock sl (lock);
    // Must come before the empty check: closing may add the very entry that undo takes back. For
    // redo, a changed transaction has already emptied the redo list, so nothing is left to step
    // to.
    endTransaction();
    if (from.empty())
        return;

    auto entry = std::move (from.back());
    from.pop_back();
    // The opposite list receives the current state with the same flags, so the way back is applied
    // as the same sort of step.
    to.push_back ({ state, entry.changeFlags, 0, 0.0 });
    applyHistoryEntry (std::move (entry));
}

void PatchDocument::applyHistoryEntry (UndoEntry entry)
{
    auto& restored = entry.state;

    if (entry.changeFlags == 0)
    {
        // A layout step restores layout only: the live values, flags and assets stay, including values
        // changed since without history (macro values set by the host).
        for (auto& module : restored.patch.modules)
        {
            // A module that is gone or has another kind by now has no live values to keep, so it
            // returns as recorded.
            const auto* live = findModuleById (state.patch, module.id);
            if (live == nullptr || live->kind != module.kind)
                continue;

            // The recorded module is set aside, replaced whole by the live one, and then given
            // back its layout fields. A new layout field must be added to this list, or undoing a
            // layout step will leave it at its live value.
            auto layout = std::move (module);
            module = *live;
            module.customLabel = layout.customLabel;
            module.x = layout.x;
            module.y = layout.y;
            module.minimized = layout.minimized;
            module.visualizerGraphOnly = layout.visualizerGraphOnly;
            module.padNotesLocked = layout.padNotesLocked;
            module.extraInputs = layout.extraInputs;
            module.hostWidth = layout.hostWidth;
            module.hostHeight = layout.hostHeight;
            module.textWidth = layout.textWidth;
            module.textHeight = layout.textHeight;
            module.shaperWidth = layout.shaperWidth;
            module.shaperHeight = layout.shaperHeight;
            module.padSize = layout.padSize;
            module.notes = layout.notes;
            module.notesFontSize = layout.notesFontSize;
            module.eqSliders = layout.eqSliders;
        }

        // Runs after the modules are merged, since a macro with changed targets is synced from
        // their values. With equal targets the live position wins: if the host moved it from 0.2
        // to 0.7 after the layout edit, undo keeps 0.7.
        for (size_t slot = 0; slot < restored.patch.macros.size(); ++slot)
        {
            auto& macro = restored.patch.macros[slot];
            const auto& live = state.patch.macros[slot];
            if (macro.targets == live.targets)
                macro.value = live.value;
            else
                syncMacroOfSingleTarget (macro, restored.patch.modules);
        }
    }
    else
    {
        // A module that was removed or replaced meanwhile comes back as a new instance, so requests made
        // against the old one are refused.
        for (auto& module : restored.patch.modules)
        {
            // Token 0 asks assignInstanceTokens for a new one. Its counter only rises, so a token
            // held from before the removal can't match again.
            const auto* live = findModuleById (state.patch, module.id);
            if (live == nullptr || live->instanceToken != module.instanceToken)
                module.instanceToken = 0;
        }
    }

    // Raised before stateChanged, which publishes it.
    ++generation;
    state = std::move (restored);
    // With no cached steps to compare, each pattern sequencer gets a new revision, even where the
    // restored steps equal the live ones.
    if (entry.changeFlags != 0)
        stepCache.clear();
    stateChanged (true, entry.changeFlags);
}

void PatchDocument::replaceState (DocumentState newState, bool resetHistory)
{
    const juce::ScopedLock sl (lock);
    ++generation;

    for (auto& module : newState.patch.modules)
    {
        // Tokens that came with the incoming state mean nothing here; 0 makes each module a new
        // instance.
        module.instanceToken = 0;
        if (! effectEdition && module.kind == kind::audioInput)
            module.kind = kind::sidechainInput;
    }
    // Made after the kinds are converted, because edit compares the converted patch with it.
    newState.wiringBaseline = makeWiringSuggestionBaseline (newState);

    // The open transaction is dropped unrecorded, as its start belongs to the history being
    // emptied. The patch listener still hears of the new patch.
    if (resetHistory)
    {
        state = std::move (newState);
        stepCache.clear();
        undoList.clear();
        redoList.clear();
        transactionOpen = false;
        transactionStart.reset();
        transactionChanged = false;
        transactionFlags = 0;
        stateChanged (false, 1);
        return;
    }

    // Otherwise the replacement would disappear into the open transaction instead of being an undo
    // step of its own.
    endTransaction();
    // Needs the old patch, so it runs while the live state is still in place.
    carryLockedParameters (state.patch, newState.patch);
    // The shared pointer spares a copy of the state whenever the function object is copied. The
    // function moves the state out, so it can run only once.
    auto incoming = std::make_shared<DocumentState> (std::move (newState));
    edit ([incoming] (DocumentState& live) { live = std::move (*incoming); }, 1, 0);
}

void PatchDocument::carryLockedParameters (const Patch& livePatch, Patch& incoming) const
{
    if (mtsEspLocked.load() && livePatch.tuning.mtsEsp)
        incoming.tuning = livePatch.tuning;

    for (auto& live : livePatch.modules)
    {
        // Modules are matched by id and compatible kind alone, whatever patch the incoming one
        // comes from.
        auto* module = findModuleById (incoming, live.id);
        if (module == nullptr || ! carriesLocksBetween (live.kind, module->kind))
            continue;

        const auto& parameters = getModuleDescriptor (*module)->parameters;
        // Kinds that share locks can differ in parameter count, so only the indexes both have are
        // carried.
        const auto count = std::min ({ parameters.size(), getModuleDescriptor (live)->parameters.size(),
                                       (size_t) maxParameterValues });
        for (size_t i = 0; i < count; ++i)
        {
            if (! live.locked[i])
                continue;
            // Capped at the incoming parameter's maximum: a live 10 becomes 8 where the new
            // maximum is 8.
            module->values[i] = std::min (live.values[i], parameters[i].max);
            module->locked[i] = true;
        }
    }

    for (auto& module : incoming.modules)
    {
        if (module.kind != kind::samplePlayer)
            continue;

        // A locked bound next to an incoming one can cross it. With start locked at 0.8 and an
        // incoming end of 0.5, end moves to 0.8 plus the gap, at most 1; with start unlocked,
        // start moves below end instead.
        auto& start = module.values[samplePlayerModule::start];
        auto& end = module.values[samplePlayerModule::end];
        if (start < end)
            continue;
        if (module.locked[samplePlayerModule::start])
            end = std::min (start + sampleBoundsGap, 1.0f);
        else
            start = std::max (end - sampleBoundsGap, 0.0f);
    }

    // Last, because the carried values and moved sample bounds may have changed what a single
    // target reads.
    for (auto& macro : incoming.macros)
        syncMacroOfSingleTarget (macro, incoming.modules);
}

DocumentState PatchDocument::copyState() const
{
    const juce::ScopedLock sl (lock);
    return state;
}

std::optional<uint64_t> PatchDocument::getModuleToken (int32_t moduleId) const
{
    const juce::ScopedLock sl (lock);
    if (const auto* module = findModuleById (state.patch, moduleId))
        return module->instanceToken;
    return std::nullopt;
}

void PatchDocument::setPatchListener (PatchListener listener)
{
    const juce::ScopedLock sl (lock);
    patchListener = std::move (listener);
    if (patchListener)
        patchListener (state.patch, std::nullopt);
}

void PatchDocument::setChangeCallback (std::function<void()> callback)
{
    const juce::ScopedLock sl (lock);
    changeCallback = std::move (callback);
}

void PatchDocument::stateChanged (bool notify, int changeFlags)
{
    const auto slotMask = filledSlotMask (state);
    // Before the listener call, so that the delivered patch has the current slots. Runs for layout
    // changes too, since storing a snapshot is one.
    updateSnapshotSwitches (slotMask);

    if (changeFlags != 0)
    {
        // Before the revisions are renewed: a new instance drops its cached steps here, which then
        // forces a new revision.
        assignInstanceTokens();
        renewStepRevisions();

        if (holdDepth < 1)
        {
            // Emptied before the call, so one glide is delivered once.
            const auto morph = std::exchange (pendingMorph, std::nullopt);
            if (patchListener)
                patchListener (state.patch, morph);
        }
        else
        {
            // The morph stays pending as well, for the end of the outermost hold.
            notificationPending = true;
        }
    }

    if (state.currentSnapshot != recallNotice.toSlot)
        recallNotice = {};

    publishedSlotMask.store (slotMask);
    publishedCurrentSnapshot.store (state.currentSnapshot);
    // While a notification waits, the audio thread keeps seeing the generation that the listener
    // last received.
    if (! notificationPending)
        publishedGeneration.store (generation.load());
    ++stateRevision;

    if (notify && changeCallback)
        changeCallback();

    sendChangeMessage();
}

void PatchDocument::updateSnapshotSwitches (uint64_t slotMask)
{
    const int slotCount = juce::countNumberOfBits ((juce::uint64) slotMask);

    for (auto& module : state.patch.modules)
    {
        if (module.kind != kind::snapshotSwitch
            || (module.snapshotSlotMask == slotMask && module.snapshotSlotCount == slotCount))
            continue;

        module.snapshotSlotMask = slotMask;
        module.snapshotSlotCount = slotCount;

        // The switch grows with its slots; its group grows with it so that it stays inside the frame.
        auto* group = findGroupContaining (state.patch, module.id);
        if (group == nullptr)
            continue;

        // Measured after the new slot count is stored. With a content bottom of 300 and a switch
        // bottom of 340 the group gains 40; it is not shrunk here when slots are emptied.
        const float bottom =
            module.y + moduleScaleForKind (module.kind) * getModuleStoredSize (module).height;
        const float overflow = bottom - group->getContentArea().getBottom();
        if (overflow > 0.0f)
            group->height += overflow;
    }
}

void PatchDocument::renewStepRevisions()
{
    // Built afresh, so entries of removed modules fall away.
    std::map<int32_t, StepBlock> cache;

    for (auto& module : state.patch.modules)
    {
        if (! isPatternSequencerKind (module.kind))
            continue;

        auto steps = captureSequencerSteps (module);
        // When suppressed, the reported steps still enter the cache, so the next graph change is
        // compared with them.
        if (! suppressStepRevision)
        {
            const auto old = stepCache.find (module.id);
            if (old == stepCache.end() || ! stepBlocksEqual (old->second, steps))
            {
                module.stepRevision = { ++stepRevisionCounter, 0 };
                // Captured again to include the new revision; with the old one in the cache, the
                // next comparison would differ and renew it needlessly.
                steps = captureSequencerSteps (module);
            }
        }
        cache.emplace (module.id, steps);
    }
    stepCache = std::move (cache);
}

void PatchDocument::assignInstanceTokens()
{
    for (auto& module : state.patch.modules)
    {
        if (module.instanceToken != 0)
            continue;

        module.instanceToken = ++tokenCounter;
        // A new instance starts a new step pattern.
        if (isPatternSequencerKind (module.kind))
            stepCache.erase (module.id);
    }
}

PatchDocument::NotificationHold::NotificationHold (PatchDocument& d)
    : document (d)
{
    // The lock belongs to the thread that enters it, so the scope must end on the same thread.
    document.lock.enter();
    ++document.holdDepth;
}

PatchDocument::NotificationHold::~NotificationHold()
{
    // Inner holds only count down. A hold that saw nothing but layout changes ends without a call.
    if (--document.holdDepth == 0 && document.notificationPending)
    {
        document.notificationPending = false;
        const auto morph = std::exchange (document.pendingMorph, std::nullopt);
        if (document.patchListener)
            document.patchListener (document.state.patch, morph);
        // Published after the listener has the patch, so the audio thread does not see the new
        // generation first.
        document.publishedGeneration.store (document.generation.load());
    }
    document.lock.exit();
}

PatchDocument::HistorySuppression::HistorySuppression (PatchDocument& d)
    : document (d)
{
    document.lock.enter();
    // Nested scopes work because each puts back what it found: an inner one restores true, and the
    // outermost restores false.
    wasSuppressed = document.historySuppressed;
    document.historySuppressed = true;
}

PatchDocument::HistorySuppression::~HistorySuppression()
{
    document.historySuppressed = wasSuppressed;
    document.lock.exit();
}
} // namespace nodewharf

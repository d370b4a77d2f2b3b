#pragma once

#include "catalogue/ExternalModuleTypes.h"
#include "document/RecordHelpers.h"
#include "document/Snapshots.h"
#include "document/SubgraphInsertResult.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <optional>

namespace nodewharf
{
/** The one owner of a processor's live `DocumentState`. Every change goes through `edit` (or an operation
    built on it), which keeps the previous state for undo, refreshes the values the document derives (snapshot
    switch slots, instance tokens, step revisions), tells the patch listener, calls the change callback and
    posts an asynchronous change message.

    Threads: the message thread, and the thread that constructs or restores the processor. Every operation
    takes the document's re-entrant lock for its whole run, including the calls of the patch listener and
    the change callback, which therefore must not wait for a thread that takes it. The audio thread reads
    only the three published values, without the lock. */
class PatchDocument : public juce::ChangeBroadcaster
{
public:
    /** Receives the live patch after every change of the graph or its values, with the glide of a snapshot
        recall when one caused it. Called with the document lock held. */
    using PatchListener = std::function<void (const Patch&, const std::optional<SnapshotMorph>&)>;
    /** A change of the live state, run under the document lock. */
    using EditFunction = std::function<void (DocumentState&)>;
    /** A monotonic clock in milliseconds, for the undo merge window and the recall notice. */
    using Clock = std::function<double()>;

    /** A repeat of the same non-zero merge key less than this many milliseconds after the newest undo entry
        renews that entry instead of making a new one. */
    static constexpr double mergeWindowMs = 750.0;
    /** Undo entries kept; the oldest is dropped beyond this. */
    static constexpr size_t maxUndoEntries = 80;

    /** Any thread. Holds the edition's default patch with tokens 1 upward, zoom 0.6, empty histories; sends
        no notification. `clock` replaces the high-resolution millisecond counter (tests inject one). */
    explicit PatchDocument (Clock clock = {});
    ~PatchDocument() override;

    /** Records the state before the change for undo (unless history is suppressed; inside a transaction
        only the transaction is marked), runs `fn` on the live state and notifies. `changeFlags`: 0 for a
        layout-only change, anything else when the engine must see it. `mergeKey`: 0, or a key that makes a
        continuous gesture one undo step. `fn` is destroyed after the lock is released. */
    void edit (EditFunction fn, int changeFlags, int mergeKey);

    /** Opens a transaction (its edits become one undo entry) unless one is open; transactions do not nest. */
    void beginTransaction();
    /** Closes the open transaction, recording one entry when it changed anything; always posts a change
        message. */
    void endTransaction();

    /** An undo entry exists, or the open transaction has changed something. */
    bool canUndo() const;
    bool canRedo() const;
    /** Closes an open transaction, then steps back one entry; nothing when there is none. */
    void undo();
    /** Closes an open transaction, then steps forward one entry; nothing when there is none. */
    void redo();

    /** Loads a whole state (preset, restored processor state, pasted patch): a new generation, new instance
        tokens, a new wiring baseline, audio inputs turned into sidechain inputs in the instrument edition.
        With `resetHistory` both histories are emptied and the change callback is not called; otherwise the
        replacement is one undo step that keeps the live values of locked parameters. */
    void replaceState (DocumentState newState, bool resetHistory);

    /** A copy of the live state. */
    DocumentState copyState() const;

    /** The instance token of the module with this id, empty when there is none. */
    std::optional<uint64_t> getModuleToken (int32_t moduleId) const;

    /** Replaces the patch listener; a non-empty one is called at once with the live patch and no morph. */
    void setPatchListener (PatchListener listener);
    /** Replaces the change callback, run after every change unless history is suppressed; not called at once.
     */
    void setChangeCallback (std::function<void()> callback);

    /** Stores the current module parameters and macro positions in a slot (0..63; any other slot changes
        nothing) under a name, and makes it the current snapshot. Closes an open transaction first; one
        layout-only undo step. */
    void storeSnapshot (int slot, const juce::String& name);
    /** `storeSnapshot` into the lowest empty slot, with the name cut to 64 characters and trimmed. False
        when the generation is not the document's, the name is empty or every slot is filled. */
    bool storeSnapshotInFreeSlot (const juce::String& name, int64_t generation);
    /** `storeSnapshot` into a filled slot, keeping its stored name. False when the generation is old or the
        slot is not filled. */
    bool overwriteSnapshot (int slot, int64_t generation);
    /** Names a filled slot (the name cut to 64 characters and trimmed, not empty). True also when the name
        already shows; false when the generation is old, the slot is not filled or the name is empty. */
    bool renameSnapshot (int slot, const juce::String& name, int64_t generation);
    /** Empties a filled slot and its name; the current snapshot becomes -1 when it was this slot. False when
        the generation is old or the slot is not filled. */
    bool deleteSnapshot (int slot, int64_t generation);
    /** The names of the filled slots, the current snapshot and the generation, read together. */
    SnapshotSummaries getSnapshotSummaries() const;
    /** The last recall, until the current snapshot moves away from its slot. */
    SnapshotRecallNotice getSnapshotRecallNotice() const;
    /** Writes a filled slot's values into the modules (locked parameters excepted) and its inferred macro
        positions into the macros, and makes it the current snapshot; the engine receives the glide with the
        next notification. False, changing nothing, when the generation is given and old, the slot is not
        filled, or a `source` names no active Snapshot Switch with its token (or the slot is current and the
        source asks to skip it). True without a change when the recall would change nothing. */
    bool recallSnapshot (int slot, std::optional<int64_t> generation = std::nullopt,
                         std::optional<SnapshotSwitchSource> source = std::nullopt);

    // Macro edits, parameter values and locks, performance layout, assets and settings.

    // Input and pad counts, curves and steps, host modules, cable removal, panel settings.

    // Starter patch, wiring and connection suggestions, connections, module placement and order.

    // Group arrangement, subgraphs, groups, rearranged layout.

    /** Packs a group's members into a compact block, fits the frame around it and places the frame at the
        nearest free place, the members moving with it. With `minimize`, every member is minimized (true) or
        expanded (false) first. Nothing when the group's members are no longer `expectedMembers` (in order)
        or nothing would change. Closes an open transaction; one layout-only undo step. */
    void arrangeGroup (int32_t groupId, const std::vector<int32_t>& expectedMembers,
                       std::optional<bool> minimize);

    /** `Patch::extractSubgraph` of the live patch. */
    Patch extractSubgraph (const std::vector<int32_t>& moduleIds, bool withMacros) const;
    /** Inserts a subgraph (paste, saved group) with the lowest free module and group ids, moved by `offset`;
        with `withMacros`, its macros go into the lowest free macro slots. Pasted Host modules get their own
        plug-in instances; in the instrument edition audio inputs arrive as sidechain inputs. Refused, changing
        nothing, for an empty or invalid subgraph, a result over the module or cable limit or invalid, or
        too few free macro slots. One undo step. */
    SubgraphInsertResult insertSubgraph (const Patch& subgraph, juce::Point<float> offset, bool withMacros);
    /** `insertSubgraph` without macros; the new ids, empty when refused. */
    std::vector<int32_t> insertSubgraphModules (const Patch& subgraph, juce::Point<float> offset);
    /** Copies the modules with the cables between them and their whole groups, 32 units right and down;
        the new ids, empty when refused. One undo step. */
    std::vector<int32_t> duplicateModules (const std::vector<int32_t>& moduleIds);
    /** Removes the modules with their cables, group memberships (emptied groups go), macro targets and
        meter sources. With `autoPatch` and one module, reconnects its sources to its destinations where
        the patch stays valid. Nothing when no id names a module. Closes an open transaction; one undo step. */
    void removeModules (const std::vector<int32_t>& moduleIds, bool autoPatch);
    /** Removing this module with `autoPatch` would add at least one cable. */
    bool hasAutoPatchCables (int32_t moduleId) const;

    /** Makes one group of the modules and every member of the groups that hold any of them, replacing
        those groups; its frame keeps 24 units around the members. The id of the group, the existing one
        when it already holds exactly these modules; 0 when no id names a module. */
    int32_t groupModules (const std::vector<int32_t>& moduleIds);
    /** Deletes every group that holds any of the modules, whole. */
    void ungroupModules (const std::vector<int32_t>& moduleIds);
    /** Sets the title as one line of at most 128 characters; a first title grows the frame upward to keep
        the title band clear of the members. */
    void setGroupTitle (int32_t groupId, const juce::String& title);
    /** Colour 0..7; anything else changes nothing. */
    void setGroupColour (int32_t groupId, int32_t colour);
    /** Resizes a frame as its edges are dragged: never smaller than its members with their margins and
        title band, never over 400000 wide or tall, never left of or above -200000. The accepted frame is
        written back into `frame`. One layout-only undo step when it changes. */
    void setGroupBounds (int32_t groupId, juce::Rectangle<float>& frame);
    /** A drag of a group: the frame and members move by `delta` from where the drag began, as far as the
        members stay within -100000..100000 and the frame within -200000..200000. Nothing when the frame
        no longer has the size of `startFrame` or a member lies outside its content area there. One
        layout-only undo step. */
    void moveGroup (int32_t groupId, juce::Rectangle<float> startFrame,
                    const std::map<int32_t, juce::Point<float>>& startPositions, juce::Point<float> delta);

    /** Packs the modules into a compact arrangement and places it at the nearest spot that keeps clear of
        everything else: wholly selected groups move as blocks, two or more selected members of another
        group are packed inside its frame. Nothing for fewer than two modules or when nothing would move.
        Closes an open transaction; one layout-only undo step. */
    void rearrangeModules (const std::vector<int32_t>& moduleIds);
    /** `rearrangeModules` of every module. */
    void rearrangeAllModules();
    /** The patch holds at least two modules. */
    bool canRearrangeAll() const;

    /** The document's re-entrant lock: hold it around a generation check and the edit that depends on it. */
    const juce::CriticalSection& getLock() const { return lock; }

    /** Any thread, without the lock. Raised by every whole-state replacement, undo and redo step, and
       snapshot recall that changes anything; requests made against an older value are refused. */
    int64_t getGeneration() const { return generation.load(); }
    /** Audio thread, without the lock. The generation as last delivered to the patch listener. */
    int64_t getPublishedGeneration() const { return publishedGeneration.load(); }
    /** Audio thread, without the lock. Bit i set while snapshot slot i is filled. */
    uint64_t getPublishedSlotMask() const { return publishedSlotMask.load(); }
    /** Audio thread, without the lock. The current snapshot, -1 for none. */
    int32_t getPublishedCurrentSnapshot() const { return publishedCurrentSnapshot.load(); }
    /** Any thread. Raised by every change of the state; views refresh only when it moved. */
    int64_t getStateRevision() const { return stateRevision.load(); }

    /** Any thread. While set, a replacement keeps the live tuning when that uses MTS-ESP. */
    void setMtsEspLocked (bool isLocked) { mtsEspLocked.store (isLocked); }
    bool isMtsEspLocked() const { return mtsEspLocked.load(); }

    /** The external module types this document knows; it has a mutex of its own. */
    ExternalModuleRegistry& getExternalModuleRegistry() { return externalModules; }

    /** A scope over which the patch listener is told once, when the outermost hold ends, of every change
        made inside it. Holds the document lock for its whole life. The change callback and the change
        message are not deferred. */
    class NotificationHold
    {
    public:
        explicit NotificationHold (PatchDocument& document);
        ~NotificationHold();

    private:
        PatchDocument& document;
        JUCE_DECLARE_NON_COPYABLE (NotificationHold)
    };

    /** A scope over which edits record no history, leave redo alone and skip the change callback (macro
        values set by the host). Holds the document lock; restores the previous setting when it ends. */
    class HistorySuppression
    {
    public:
        explicit HistorySuppression (PatchDocument& document);
        ~HistorySuppression();

    private:
        PatchDocument& document;
        bool wasSuppressed = false;
        JUCE_DECLARE_NON_COPYABLE (HistorySuppression)
    };

private:
    void pushUndoEntry (UndoEntry entry);
    void applyHistoryEntry (UndoEntry entry);
    void stateChanged (bool notify, int changeFlags);
    void updateSnapshotSwitches (uint64_t slotMask);
    void renewStepRevisions();
    void assignInstanceTokens();
    void carryLockedParameters (const Patch& livePatch, Patch& incoming) const;

    const Clock clock;

    std::atomic<int64_t> generation { 0 };
    std::atomic<bool> mtsEspLocked { false };
    const bool effectEdition;
    SnapshotRecallNotice recallNotice;
    std::atomic<int64_t> publishedGeneration { 0 };
    std::atomic<uint64_t> publishedSlotMask { 0 };
    std::atomic<int32_t> publishedCurrentSnapshot { -1 };

    juce::CriticalSection lock;
    ExternalModuleRegistry externalModules;
    DocumentState state;
    std::vector<UndoEntry> undoList, redoList;
    std::optional<DocumentState> transactionStart;
    bool transactionOpen = false, transactionChanged = false;
    uint8_t transactionFlags = 0;
    bool historySuppressed = false;
    /** Set by the engine's step reports, whose own announcement must not renew a sequencer's revision. */
    bool suppressStepRevision = false;
    uint64_t tokenCounter = 0;
    uint64_t stepRevisionCounter = 0;
    /** Module id to its steps as of the last graph change. */
    std::map<int32_t, StepBlock> stepCache;
    int32_t holdDepth = 0;
    bool notificationPending = false;
    std::optional<SnapshotMorph> pendingMorph;
    std::atomic<int64_t> stateRevision { 0 };
    PatchListener patchListener;
    std::function<void()> changeCallback;

    JUCE_DECLARE_NON_COPYABLE (PatchDocument)
};
} // namespace nodewharf

#pragma once

#include "catalogue/ExternalModuleTypes.h"
#include "document/Connections.h"
#include "document/CvShaperPoints.h"
#include "document/RecordHelpers.h"
#include "document/Snapshots.h"
#include "document/SubgraphInsertResult.h"
#include "document/Suggestions.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <optional>

namespace nodewharf
{
struct ModuleSizeLimits;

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

    /** Moves macro `slot` (0..63) to `position` (clamped to 0..1) and writes each target's value into its
        module with the side effects of a typed value, the later of two targets on one parameter winning; a
        single full-range target snaps the position to what its parameter became. One graph edit; nothing
        when the position is not finite, the macro has no targets or nothing would change. */
    void setMacroValue (int32_t slot, float position);
    /** `setMacroValue` for host automation of the macro parameters: no undo entry, the redo list stays and
        the change callback is not called. */
    void setMacroValueFromHost (int32_t slot, float position);
    /** Replaces the targets and the name (made one line) of macro `slot`; a layout edit. A changed list sets
        the position to 0 when empty, or from the parameter of a single target; an unchanged list keeps it.
        False, changing nothing, for a bad slot, targets that do not fit the patch, or nothing new. */
    bool setMacroTargets (int32_t slot, Macro macro);
    /** Adds the full-range target (module, parameter) to macro `slot`. False when the token is given and
        not the module's, the macro already drives that parameter or its free or synced twin, or
        `setMacroTargets` refuses. */
    bool assignParameterToMacro (int32_t slot, int32_t moduleId, int32_t parameterIndex,
                                 std::optional<uint64_t> instanceToken = std::nullopt);
    /** Removes the target (module, parameter) from macro `slot` through `setMacroTargets`. */
    void removeMacroTarget (int32_t slot, int32_t moduleId, int32_t parameterIndex);
    /** Sets the normalised range (each 0..1) of a target through `setMacroTargets`; refused while the target
        steps through a value list with a selection. */
    void setMacroTargetRange (int32_t slot, int32_t moduleId, int32_t parameterIndex, float start, float end);
    /** Gives a target the value list of the parameter it drives now (its free or synced rate) and moves the
        parameter to the list's value at the macro's position. Nothing when the module is missing, the token
        is stale, the list is unchanged or does not fit the parameter. */
    void setMacroTargetValueList (int32_t slot, int32_t moduleId, int32_t parameterIndex, MacroValueList list,
                                  std::optional<uint64_t> instanceToken = std::nullopt);
    /** Inverts a target. A target with a value list also moves its parameter; a range target changes no
        value and only a single full-range target moves the macro's position. */
    void toggleMacroTargetInverted (int32_t slot, int32_t moduleId, int32_t parameterIndex);
    /** Empties macro `slot`: no targets, position 0, no name, no MIDI controller, off the performance view,
        default appearance; the slot stops being the patch's initial empty macro. Layout edit; nothing when
        it is empty already. */
    void clearMacro (int32_t slot);
    /** Moves `movedSlot` to just before `referenceSlot` in the shown macro order (just after it with
        `after`). False without an edit for equal slots, an old generation, or when it is there already. */
    bool moveMacro (int32_t movedSlot, int32_t referenceSlot, bool after, int64_t generation);
    /** Renames macro `slot` (line breaks and tabs become spaces, trimmed, at most 128 characters). True only
        when the name changed; false for a bad slot or an old generation. */
    bool renameMacro (int32_t slot, const juce::String& name, int64_t generation);

    /** The one entry for a typed, dragged or reported value: clamped and snapped the way the parameter's
        control shows it (a Feedback Delay's sample count rounded), a Sample Player's start kept below its
        end, written with the kind's side effects; single-target macros on the module follow. Nothing for
        a missing module, a stale token, a value that is not finite, a bad index or a change below
        0.000001. */
    void setParameterValue (int32_t moduleId, int32_t parameterIndex, float value,
                            std::optional<uint64_t> instanceToken = std::nullopt);
    /** Locks or unlocks one parameter against patch replacement and randomisation. */
    void setParameterLocked (int32_t moduleId, int32_t parameterIndex, bool locked,
                             std::optional<uint64_t> instanceToken = std::nullopt);
    /** Locks or unlocks every parameter of every member of the group; an edit even when nothing changes. */
    void setGroupParametersLocked (int32_t groupId, bool locked);
    /** Locks or unlocks every parameter of the patch; always an edit. */
    void setAllParametersLocked (bool locked);
    /** Assigns MIDI controller 0..127 to a parameter, taking it from every other parameter and macro, or -1
        to remove this parameter's assignment. */
    void setParameterMidiCC (int32_t moduleId, int32_t parameterIndex, int32_t controller,
                             std::optional<uint64_t> instanceToken = std::nullopt);
    /** Assigns MIDI controller 0..127 to macro `slot` (which must have a target), taking it from everything
        else, or -1 to remove it. */
    void setMacroMidiCC (int32_t slot, int32_t controller);
    /** Removes every MIDI controller assignment of parameters and macros; always an edit. */
    void clearAllMidiCC();
    /** Sets every unlocked parameter to a random point between 10% and 90% of its control's travel (MIDI
        In, outputs and the CV Mixer's parameters 2 and 3 excepted), keeps every Sample Player's end above
        its start, and moves single-target macros to follow; always an edit. */
    void randomizeParameters();

    /** Appends a performance element of `kind` at `position` with the kind's default size; the new id is the
        smallest one free from 1. Returns it, or 0 when 128 elements exist or the element would be invalid. */
    int32_t addPerformanceElement (PerformanceElementKind kind, juce::Point<float> position);
    /** Removes every element with this id; the others keep their order. */
    void removePerformanceElement (int32_t elementId);
    /** Moves and sizes an element; refused when the bounds are not finite, too far out, below the kind's
        minimum size or above 2048. */
    void setPerformanceElementBounds (int32_t elementId, juce::Rectangle<float> bounds);
    /** Sets a label's text, at most 256 characters (a longer one is refused whole). */
    void setPerformanceElementText (int32_t elementId, const juce::String& text);
    /** Points a meter or lamp at a module output (module, port, right port or -1), or at nothing (module 0
        or -1, both ports -1). With a token the source module must carry it. */
    void setPerformanceElementSource (int32_t elementId, int32_t sourceModule, int32_t sourcePort,
                                      int32_t sourceRightPort,
                                      std::optional<uint64_t> instanceToken = std::nullopt);
    /** Restyles an element; refused when a style is out of its range. */
    void setPerformanceElementAppearance (int32_t elementId, const PerformanceAppearance& appearance);
    /** Restyles the performance control of macro `slot`; refused when a style is out of its range. */
    void setMacroAppearance (int32_t slot, const PerformanceAppearance& appearance);
    /** Places the control of macro `slot` on the performance view at (x, y), each finite and of magnitude at
        most 20000. */
    void setMacroPerformancePosition (int32_t slot, float x, float y);
    /** Takes the control of macro `slot` off the performance view; its position is kept for later. */
    void removeMacroFromPerformance (int32_t slot);

    /** Gives a wavetable module (with this token) a loaded table, with "position" back at 0.5 when
        `resetPosition` is set. True whenever the module takes the table, also when it has it already; false
        when the module is gone, replaced, of another kind, or the table is null. */
    bool setModuleWavetable (int32_t moduleId, WavetablePtr table, uint64_t instanceToken,
                             bool resetPosition);
    /** Message thread; reads the stream without the document lock. Loads a wavetable file into a wavetable
        module. Returns "" or the user-facing message, changing nothing then. */
    juce::String importWavetableIntoModule (int32_t moduleId, juce::InputStream& stream,
                                            const juce::String& name,
                                            std::optional<uint64_t> instanceToken = std::nullopt);
    /** Selects built-in wavetable 0..17 and drops a loaded table. */
    void setBuiltinWavetable (int32_t moduleId, int32_t index);
    /** Unloads the sample of a Sample Player or Granular Oscillator; the module becomes a new instance. */
    void clearModuleSample (int32_t moduleId);
    /** Message thread; decodes the file without the document lock. Loads a sample into a Sample Player or
        Granular Oscillator, referred to by library name or full path; the module becomes a new instance.
        Returns "" or the user-facing message, changing nothing then (also when the module was removed or
        replaced while the file was read). */
    juce::String loadSampleIntoModule (int32_t moduleId, const juce::File& file,
                                       std::optional<uint64_t> instanceToken = std::nullopt);
    /** The locked step of `loadSampleIntoModule`: gives every module with this id the decoded sample of
        `file`, when the first of them is a Sample Player or Granular Oscillator that still carries
        `instanceToken`; the module becomes a new instance. False, changing nothing, otherwise or for a null
        sample. */
    bool setModuleSample (int32_t moduleId, const juce::File& file, SampleDataPtr sample,
                          uint64_t instanceToken);

    /** Sets the voice mode 0 Auto, 1 Mono or 2 Poly of a module; Poly is refused for the modules that exist
        once per patch (outputs, inputs, motion controls, Bounce Pad, Snapshot Switch). */
    void setModuleVoiceMode (int32_t moduleId, int32_t mode);
    /** Sets the patch's voice count, 1..16. */
    void setVoices (int32_t voices);
    /** Stores the patch's tuning when it builds a usable tuning table. Returns "" or the tuning message, the
        patch keeping its tuning then. */
    juce::String setTuning (TuningSettings settings);
    /** Starts every clocked module when none runs, else stops every one; nothing without clocked modules. */
    void toggleClockedModulesRunning();
    /** Switches a Feedback Delay between unit 0 (ms) and 1 (samples), converting its delay at `sampleRate`
        (Hz, finite and above 0) into the new unit's parameter, at most two seconds. */
    void setFeedbackDelayUnit (int32_t moduleId, int32_t unit, double sampleRate, uint64_t instanceToken);
    /** Sets a CV Shaper's curve (2..9 finite points, kept within 0..1) and its preset to Custom; refused
        while the module is bypassed or its preset is locked. Points past the count keep their values. */
    void setCvShaperCurve (int32_t moduleId, uint64_t instanceToken, const CvShaperPoints& points);
    /** Draws a straight line of Pattern step values (-1..1) from one step (0..15) to another; refused while
        the module is bypassed or minimized. */
    void drawPatternSteps (int32_t moduleId, uint64_t instanceToken, int32_t firstStep, float firstValue,
                           int32_t secondStep, float secondValue);
    /** Sets formant `formant` (0..2) of row `row` (0..1) of a Multimode Filter, in Hz clamped to
        20..20000. */
    void setFilterFormant (int32_t moduleId, int32_t row, int32_t formant, float frequency);
    /** Stores the canvas view (finite values) without an undo entry or a patch notification; posts a change
        message, and calls the change callback when `notify` is set. */
    void setView (float panX, float panY, float zoom, bool notify);
    /** The preset path of the live state. */
    juce::String getPresetPath() const;
    /** Names the preset the live state now is (after a delete), without an undo entry, a notification or a
        change of revision: the patch is the same. */
    void setPresetPath (const juce::String& path);
    /** Names the preset file the live state was just saved as (or, for "(Init)", the edition's own patch),
        as `setPresetPath` does: the live state matches the file, and the states of the history that name it
        no longer do, as the file holds another patch now. */
    void setSavedPresetPath (const juce::String& path);
    /** Whether the live state is as its preset file holds it (`DocumentState::matchesPresetFile`). */
    bool matchesPresetFile() const;
    /** The number of view changes `setView` has stored. */
    int64_t getViewChangeCount() const;
    /** The view changes plus the state changes that the live patch's hosted plug-ins reported: moves whenever
        either does. */
    uint64_t getViewAndPluginChangeCount() const;

    // Input and pad counts, curves and steps, host modules, cable removal, panel settings.

    /** Message thread. Sets the input count of a mixer, CV mixer, sequential switch or passive mixer to
        base..maximum (Kind 52: 4..16, Kind 87: 2..16, the others 2..8). Raising adds inputs and parameters at
        their defaults and grows the module's group; lowering removes the last inputs through
        `reduceModuleInputs`. True when the count is now as asked (also when it already was); false for
        other kinds, counts out of range, a missing module, or cables on removed inputs without `force`. */
    bool setModuleInputCount (int32_t moduleId, int count, bool force);

    /** Message thread. Removes one channel (base..input count - 1) of a counted module through
        `reduceModuleInputs`; nothing when the token is given and no longer the module's. */
    void removeModuleInput (int32_t moduleId, int channel, bool force,
                            std::optional<uint64_t> instanceToken = std::nullopt);

    /** Message thread. Removes channels [lo, hi) of the counted module with the record's id: their inputs and
        cables (later cables move down), a mixer's level and pan parameters with their macro targets; the
        module gets a new instance token. False without a change when cables end at the removed inputs and
        `force` is off, or when the range is not within base..input count. */
    bool reduceModuleInputs (const ModuleRecord& module, int lo, int hi, bool force);

    /** Message thread. Turns a mixer or advanced mixer into its stereo or mono form, keeping its centre, its
        values and, where the new form has the socket, its cables. Without `force`, refuses (false) when a
        cable would be lost, or when the plain mono mixer would merge cables from both outputs. False for
        other kinds; true otherwise, also when the module has the asked form already. */
    bool setMixerStereo (int32_t moduleId, bool stereo, bool force);

    /** Message thread. A pads module's pad count (4, 8 or 16, which changes its kind) or the gate buttons'
        count (1..8). Pad outputs, meters and parameters follow the pads they belong to; those of dropped
        pads go, with their macro targets. Without `force`, refuses (false) when a cable leaves a dropped
        output. False for other kinds and other counts; true otherwise. */
    bool setPadCount (int32_t moduleId, int count, bool force);

    /** Message thread. An advanced LFO takes preset waveform 0..6 with the loop over all 128 points. */
    void setAdvancedLfoPreset (int32_t moduleId, int preset);
    /** Message thread. An advanced LFO's loop points: start limited to 0..126, end to start + 1..127. */
    void setAdvancedLfoLoop (int32_t moduleId, int start, int end);
    /** Message thread. Draws a straight line into an advanced LFO's curve between two points (0..127), the
        values limited to -1..1; through `setAdvancedLfoCurve`. Nothing when a value is not finite. */
    void drawAdvancedLfoLine (int32_t moduleId, int index1, float value1, int index2, float value2);
    /** Message thread. Replaces an advanced LFO's curve, which then counts as drawn (preset -1). Nothing
        unless every point is finite and within -1..1. */
    void setAdvancedLfoCurve (int32_t moduleId, const std::array<float, lfoPointCount>& points);

    /** Message thread. Stores the steps that the engine played for a step sequencer, euclidean sequencer
        or pattern builder, when the report is for the module's pattern id and newer than the last one:
        unlocked steps only, limited to their range and (but for the pattern builder) rounded. Records no
        undo entry and keeps redo; the pattern id is not renewed. */
    void applyEngineStepValues (int32_t moduleId, const StepBlock& report);

    /** Message thread. Gives every unlocked step of a step or euclidean sequencer a random whole number
        within its range. One undo entry, even when every step is locked. */
    void randomizeSequencerSteps (int32_t moduleId);

    /** Message thread. Random levels for a tap echo's active taps (at least one on, each on tap 0.1..0.9)
        or random values for a pattern builder's active steps, the locked ones kept. False, changing
        nothing, when the token is not the module's, the module is minimized or bypassed, every active
        step is locked or no value changed. */
    bool randomizeSteps (int32_t moduleId, uint64_t instanceToken);

    /** Message thread. Attaches a hosted plug-in (or none) to a Host module; its CV assignments stay only
        when the new plug-in is another instance of the same one. Nothing when the token is given and no
        longer the module's, or the module already holds this pointer. */
    void setHostedPlugin (int32_t moduleId, std::shared_ptr<HostedPlugin> plugin,
                          std::optional<uint64_t> instanceToken = std::nullopt);

    /** Message thread. Assigns CV input 0..7 of a Host module to a hosted parameter (or clears the
        parameter's assignment when none is given). `plugin` must be the module's own plug-in, and an
        assigned parameter must be listed by its loaded instance; the parameter id is 1..1024 characters.
        Takes the plug-in's mutex, after the document lock, only for that look-up. */
    void setHostCvAssignment (int32_t moduleId, HostedPlugin* plugin, const juce::String& parameterId,
                              std::optional<HostCvAssignment> assignment);

    /** Message thread. The block length fed to a Host module's plug-in: 16, 32 or 64 samples. */
    void setHostBufferSize (int32_t moduleId, int size);

    /** Message thread (the processor's timer), under the document lock. Takes every hosted plug-in's request
        to tell the host that its state changed; true when any was raised. */
    bool takeHostedPluginStateChanges();

    /** Message thread. A Host module's editor area, limited to 704..1600 x 250..1200; grows its group. */
    void resizeHostModule (int32_t moduleId, float width, float height);

    /** Message thread. Removes the first cable equal to this one in all its fields; nothing when none is. */
    void removeCable (const CableRecord& cable);
    /** Message thread. Removes every cable of one socket in one step; nothing when it has none. */
    void disconnectSocket (const SocketRef& socket);
    /** Message thread. Removes the cable at this position of the list; nothing for any other index. */
    void removeCableAt (int index);

    /** Message thread. Minimizes or expands a module (the visualizer shows its graph alone instead, a
        layout-only change); an expanded module stays inside its group, which lengthens to hold it. */
    void setModuleMinimized (int32_t moduleId, bool minimized);
    /** Message thread. Bypasses every module with the id. */
    void setModuleBypassed (int32_t moduleId, bool bypassed);
    /** Message thread. A module's custom label as one line of at most 128 characters; nothing when the
        generation or the instance token is no longer current. */
    void setModuleLabel (int32_t moduleId, const juce::String& label, int64_t generation,
                         uint64_t instanceToken);
    /** Message thread. A Text module's notes, at most 8192 characters. Edits of one module less than 750 ms
        apart are one undo step. Nothing when the generation, or the token when given, is no longer
        current. */
    void setTextModuleNotes (int32_t moduleId, const juce::String& notes, int64_t generation,
                             std::optional<uint64_t> instanceToken = std::nullopt);
    /** Message thread. A Text module's font size, limited to 10..48. */
    void setNotesFontSize (int32_t moduleId, int size);
    /** Message thread. An expanded Text module's size, limited to 192..1600 x 112..1200; grows its group. */
    void resizeTextModule (int32_t moduleId, float width, float height);
    /** Message thread. An expanded CV Shaper's size, limited to 320..1024 x 400..1024; grows its group. */
    void resizeCvShaper (int32_t moduleId, float width, float height);
    /** Message thread. An expanded Bounce Pad's pad size, limited to 196..772; grows its group. */
    void setBouncePadSize (int32_t moduleId, float size);
    /** Message thread. A sample player's filtered downsampling. */
    void setFilteredPlayback (int32_t moduleId, bool on);
    /** Message thread. A pads module's note lock (layout only). */
    void setPadNotesLocked (int32_t moduleId, bool locked);
    /** Message thread. Whether a graphic EQ shows its sliders (layout only). */
    void setGraphicEqSliders (int32_t moduleId, bool shown);
    /** Message thread. The patch's host latency compensation. */
    void setHostLatencyCompensation (bool on);

    // Starter patch, wiring and connection suggestions, connections, module placement and order.

    /** The edition's starter patch: the effect edition's default patch, or a five-module voice. */
    void makeStarterPatch (Patch& out) const;
    /** Puts the starter patch into the empty live patch and sets the view, in one step. "" on success, else
        "The patch changed. Preview the starter patch again." when the patch has modules, the generation is
        not the document's or a view value is not finite. */
    juce::String applyStarterPatch (CanvasView view, int64_t generation);
    /** Adds the previewed wiring suggestion in one step when `suggestWiring` still proposes exactly it on
        the live patch of that generation: "", "The patch changed. Preview the wiring again." or the
        validation message. */
    juce::String applyWiringSuggestion (const std::vector<CableRecord>& previewed, int64_t generation);
    /** Plans a help-panel suggestion on a copy of the live patch and fills `plan` with it: "" or the
        refusal text, in which case `plan` is left empty. Changes nothing. */
    juce::String previewConnectionSuggestion (const SuggestionChoice& request, WiringPlan& plan);
    /** Plans the previewed request again and, when the new plan equals the preview, applies it in one step
        (none when it adds no cable): "", the planner's text, or "The patch changed. Select the connection
        again." */
    juce::String applyConnectionSuggestion (const WiringPlan& previewed);
    /** The patch with a help-panel suggestion carried out (`planned`) and what it changes (`plan`): the
        missing modules made, the cables added and validated. "" or the refusal text. Changes nothing. */
    juce::String planConnectionSuggestion (const SuggestionChoice& request, Patch& planned, WiringPlan& plan);

    /** Joins two sockets (given in either order; swapped in place so that `a` is the output), or moves the
        end of `movedCable` there. "" when the cable stands or nothing had to change, else the message that
        refused it; "This feedback loop needs a sample delay." also fills `request` (when given) for
        `connectWithFeedbackDelay`. */
    juce::String connect (SocketRef& a, SocketRef& b, const std::optional<CableRecord>& movedCable,
                          FeedbackConnectRequest* request);
    /** Completes a cable refused for closing a loop, with a Feedback Delay inserted into it or as a feedback
        cable, when nothing the request rests on has changed. "" or the message. */
    juce::String connectWithFeedbackDelay (const FeedbackConnectRequest& request,
                                           FeedbackDelayPlacement placement);

    /** Adds a module of a kind at `position` snapped to the grid, wired into `cableUnder` or to its
        neighbours when asked, and into group `groupId` (growing its frame) when that exists. The new id, or
        0 for an External Module, a kind the catalogue does not know, a non-finite position or a full
        patch. */
    int32_t addModule (Kind kind, juce::Point<float> position, const std::optional<CableRecord>& cableUnder,
                       int32_t groupId, bool connectToNeighbours);
    /** One step of a drag: moves the modules to their start positions plus `delta`, limited as one so that
        every module stays within +-100000 and its group frame within its limits; the groups grow around
        members dragged past their edge, measured from their frames when the drag began. */
    void moveModules (const std::map<int32_t, juce::Point<float>>& startPositions, juce::Point<float> delta);
    /** Draws the given modules last (`toFront`) or first, each part keeping its order. */
    void reorderModules (const std::vector<int32_t>& ids, bool toFront);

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
    /** Undo or redo: ends an open transaction, then moves the last step of `from` to `to` and applies it. */
    void stepHistory (std::vector<UndoEntry>& from, std::vector<UndoEntry>& to);
    void applyHistoryEntry (UndoEntry entry);
    /** Sets the panel size that `widthField` and `heightField` hold, clamped to `limits`, as a layout step
        that grows the module's group to fit; nothing when the clamped size is the current one. */
    void resizePanel (const ModuleRecord& module, const ModuleSizeLimits& limits,
                      float ModuleRecord::*widthField, float ModuleRecord::*heightField, float width,
                      float height);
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
    int64_t viewChangeCounter = 0;
    PatchListener patchListener;
    std::function<void()> changeCallback;

    JUCE_DECLARE_NON_COPYABLE (PatchDocument)
};
} // namespace nodewharf

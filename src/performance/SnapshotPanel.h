#pragma once

#include "document/Snapshots.h"
#include "engine/processor/EditorPort.h"
#include "kit/model/SnapshotMorphView.h"
#include "kit/painting/EditorPalette.h"
#include "kit/painting/MenuIcons.h"
#include "kit/widgets/FennickButton.h"
#include "kit/widgets/SidebarRowActionButton.h"
#include "performance/TextEntryDialog.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace nodewharf
{
/** The side-bar list of the patch's 64 parameter snapshots: store, recall (with the recall's morph shown on
    the rows), rename, overwrite and delete. It keeps no reference into the document: it copies the slot
    summaries and writes only through document operations, each refused when the document generation moved
    since the action began (a preset load, a state restore or a recall). Message thread. */
class SnapshotPanel : public juce::Component, public juce::ChangeListener, public juce::Timer
{
public:
    /** A row's recall button: the snapshot's name over a background lit by the morph level. */
    class RecallButton : public juce::TextButton
    {
    public:
        RecallButton();

        /** 0..1: the square root of the slot's weight in the shown morph. */
        float morphLevel = 0.0f;

    protected:
        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted,
                          bool shouldDrawButtonAsDown) override;
    };

    /** The three buttons of one slot. */
    struct SlotRow
    {
        RecallButton recall;
        ui::SidebarRowActionButton rename { "Rename snapshot", ui::rename, ui::palette::brightText,
                                            juce::Colours::transparentBlack };
        ui::SidebarRowActionButton remove { "Delete snapshot", ui::remove, ui::palette::brightText,
                                            juce::Colours::transparentBlack };
    };

    /** What `confirmDeleteOrOverwrite` asks for. */
    enum class SlotAction
    {
        remove = 1,
        overwrite
    };

    static constexpr int rowHeight = 36;
    static constexpr int morphTimerMilliseconds = 33;
    static constexpr int maximumNameLength = 64;

    /** Registers with the document's change broadcaster and reads it. */
    explicit SnapshotPanel (EditorPort& port);
    ~SnapshotPanel() override;

    /** Re-reads the slot summaries; with `force`, or when names or the current slot changed, updates every
        button's state, texts and tooltips. */
    void refresh (bool force);

    /** Opens the name prompt for a new snapshot in the first empty slot; nothing while editing is off, every
        slot is filled, there is no dialog host or a prompt is open. */
    void saveNewSnapshot();
    /** Stores the current parameters under `name` in the first empty slot, when the document is still at
        `generation`; flushes what MIDI, the host and the engine left pending first. */
    void storeNamedSnapshot (const juce::String& name, int64_t generation);
    /** Recalls slot `slot` (0..63) for the generation the panel shows; the engine morphs to it. */
    void recallSnapshot (int slot);
    /** Opens the rename prompt for a filled slot. */
    void renameSnapshot (int slot);
    /** Renames `slot` when the document is still at `generation` (the document trims and limits the name). */
    void applySnapshotRename (int slot, const juce::String& name, int64_t generation);
    /** Asks, over the dialog host, whether to delete or overwrite a filled slot. */
    void confirmDeleteOrOverwrite (int slot, SlotAction action);
    /** The confirmed delete (undoable; a deleted current snapshot leaves none selected) or overwrite (with
        the pending values flushed first), when the document is still at `generation`. */
    void applyDeleteOrOverwrite (int slot, int64_t generation, SlotAction action);
    /** Opens the one name prompt over the dialog host; `onName` gets the text when the user saves. Nothing
        (and `onName` dropped) without a host or while a prompt is open. */
    void promptForName (const juce::String& title, const juce::String& initialText,
                        std::function<void (const juce::String&)> onName);

    /** Where prompts and confirmations open; set by the window to itself. */
    juce::Component::SafePointer<juce::Component> dialogHost;
    /** While false, Save New, Save, rename and delete are disabled and do nothing; recall stays. The window
        calls `refresh (true)` after changing it. */
    bool editingEnabled = true;

    /** The open name prompt, or null. */
    ui::TextEntryDialog* getOpenDialog() const noexcept { return openDialog.get(); }
    ui::FennickButton& getSaveNewButton() noexcept { return saveNewButton; }
    ui::FennickButton& getSaveButton() noexcept { return saveButton; }
    const juce::Label& getEmptyLabel() const noexcept { return emptyLabel; }
    SlotRow& getRow (int slot) noexcept { return rows[(size_t) slot]; }
    juce::Viewport& getViewport() noexcept { return viewport; }
    int getCurrentSlot() const noexcept { return currentSlot; }

    void visibilityChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void timerCallback() override;

private:
    bool isFilled (int slot) const;
    void updateButtons();
    void updateMorphLevels();

    EditorPort& port;
    std::unique_ptr<ui::TextEntryDialog> openDialog;
    ui::FennickButton saveNewButton { "Save New" };
    ui::FennickButton saveButton { "Save" };
    juce::Label emptyLabel;
    std::array<SlotRow, snapshotSlotCount> rows;
    juce::Component content;
    juce::Viewport viewport;
    std::array<std::optional<juce::String>, snapshotSlotCount> names;
    int currentSlot = -1;
    int64_t generation = 0;
    SnapshotMorphView morphView;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SnapshotPanel)
};
} // namespace nodewharf

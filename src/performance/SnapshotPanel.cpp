/*
 * Shows the patch's snapshots as rows and turns clicks into requests to the document or the port.
 * The panel works from its own copy of the names, current slot and generation, which refresh
 * brings up to date; buttons and layout follow when something they show has changed. Actions that
 * open a box remember the generation from before it and pass it on, so a change made in between
 * can be noticed. While the panel is visible a timer moves the morph levels, and names arrive
 * through the change listener.
 */
#include "performance/SnapshotPanel.h"

#include "document/RecordHelpers.h"
#include "kit/MessageBoxes.h"
#include "kit/painting/MenuIcons.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
constexpr int margin = 12;
constexpr int top = 10;
constexpr int buttonHeight = 30;
constexpr int buttonGap = 6;
constexpr int listGap = 9;
constexpr int scrollBarThickness = 8;
constexpr int actionButtonWidth = 26;
// The dialog result that passes the entered name on; with any other the dialog just closes.
constexpr int resultSave = 1;

bool isSlot (int slot)
{
    return slot >= 0 && slot < snapshotSlotCount;
}

juce::String quoted (const juce::String& name)
{
    return "\"" + name + "\"";
}
} // namespace

SnapshotPanel::SnapshotPanel (EditorPort& editorPort)
    : port (editorPort)
{
    setComponentID ("snapshotPanel");
    setTitle ("Patch snapshots");
    morphView.progress = 1.0f;

    saveNewButton.icon = ui::makeIconPath (ui::plus);
    saveNewButton.setComponentID ("saveNewSnapshot");
    saveNewButton.setTitle ("Save New Snapshot");
    saveNewButton.onClick = [this] { saveNewSnapshot(); };
    saveButton.icon = ui::makeIconPath (ui::save);
    saveButton.setComponentID ("saveSnapshot");
    saveButton.setTitle ("Save Selected Snapshot");
    saveButton.onClick = [this] { confirmDeleteOrOverwrite (currentSlot, SlotAction::overwrite); };
    addAndMakeVisible (saveNewButton);
    addAndMakeVisible (saveButton);

    emptyLabel.setText ("No snapshots yet", juce::dontSendNotification);
    emptyLabel.setJustificationType (juce::Justification::centred);
    emptyLabel.setColour (juce::Label::textColourId, ui::palette::dimText);
    content.addAndMakeVisible (emptyLabel);

    for (int slot = 0; slot < snapshotSlotCount; ++slot)
    {
        auto& row = rows[(size_t) slot];
        const auto number = juce::String (slot + 1);
        row.recall.setComponentID ("recallSnapshot" + number);
        row.recall.onClick = [this, slot] { recallSnapshot (slot); };
        row.rename.setComponentID ("renameSnapshot" + number);
        row.rename.onClick = [this, slot] { renameSnapshot (slot); };
        row.remove.setComponentID ("deleteSnapshot" + number);
        row.remove.onClick = [this, slot] { confirmDeleteOrOverwrite (slot, SlotAction::remove); };
        // Rows start hidden; updateButtons shows those whose slot has a name.
        content.addChildComponent (row.recall);
        content.addChildComponent (row.rename);
        content.addChildComponent (row.remove);
    }

    viewport.setViewedComponent (&content, false);
    viewport.setScrollBarsShown (true, false);
    viewport.setScrollBarThickness (scrollBarThickness);
    viewport.setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::nonHover);
    addAndMakeVisible (viewport);

    port.getDocument().addChangeListener (this);
    // Forced, because an empty document can match what the new panel already holds, and the
    // buttons would then keep their unset state.
    refresh (true);
}

// The timer and the listener are stopped first so that neither can call into a panel being
// destroyed; a dialog still open is deleted with it.
SnapshotPanel::~SnapshotPanel()
{
    stopTimer();
    port.getDocument().removeChangeListener (this);
    openDialog.reset();
}

// The range test comes first, so a slot outside the rows, such as -1, reads as not filled instead
// of indexing outside the array.
bool SnapshotPanel::isFilled (int slot) const
{
    return isSlot (slot) && names[(size_t) slot].has_value();
}

// Compares the document's summary with the panel's copy before replacing the copy, as the
// differences could not be found afterwards. The generation is stored without a comparison,
// because later actions need the newest value even if no name changed.
void SnapshotPanel::refresh (bool force)
{
    const auto summaries = port.getDocument().getSnapshotSummaries();
    const bool namesChanged = summaries.names != names;
    const bool currentChanged = summaries.currentSnapshot != currentSlot;
    names = summaries.names;
    currentSlot = summaries.currentSnapshot;
    generation = summaries.generation;

    // Has to follow the assignments above, as it uses the new generation and current slot.
    updateMorphLevels();

    if (force || namesChanged || currentChanged)
    {
        updateButtons();
        // Rows are packed without gaps, so a name that appears or goes moves the rows below it.
        if (namesChanged)
            resized();
    }
}

void SnapshotPanel::updateButtons()
{
    const bool allFull =
        std::all_of (names.begin(), names.end(), [] (const auto& name) { return name.has_value(); });
    saveNewButton.setTooltip (allFull ? "Delete a snapshot to free a slot"
                                      : "Save current module parameters as a new snapshot");
    saveNewButton.setEnabled (editingEnabled && ! allFull);

    if (isFilled (currentSlot))
    {
        saveButton.setTooltip ("Save current module parameters over " + *names[(size_t) currentSlot]);
        saveButton.setEnabled (editingEnabled);
    }
    else
    {
        saveButton.setTooltip ("Select a snapshot to overwrite");
        saveButton.setEnabled (false);
    }

    bool anyFilled = false;
    for (int slot = 0; slot < snapshotSlotCount; ++slot)
    {
        auto& row = rows[(size_t) slot];
        const bool filled = isFilled (slot), current = slot == currentSlot;
        anyFilled = anyFilled || filled;
        row.recall.setVisible (filled);
        row.rename.setVisible (filled);
        row.remove.setVisible (filled);
        // No notification, since sending one would count as a click and recall the snapshot.
        row.recall.setToggleState (current, juce::dontSendNotification);
        for (auto* action : { &row.rename, &row.remove })
        {
            action->setEnabled (editingEnabled);
            if (action->isActive != current)
            {
                action->isActive = current;
                action->repaint();
            }
        }
        // The titles and tooltip are set together with the text, so comparing the text is enough
        // to tell whether they are out of date.
        if (filled && *names[(size_t) slot] != row.recall.getButtonText())
        {
            const auto& name = *names[(size_t) slot];
            row.recall.setButtonText (name);
            row.recall.setTitle ("Recall " + name);
            row.recall.setTooltip ("Recall " + name);
            row.rename.setTitle ("Rename " + name);
            row.remove.setTitle ("Delete " + name);
        }
    }
    emptyLabel.setVisible (! anyFilled);
}

void SnapshotPanel::updateMorphLevels()
{
    auto& document = port.getDocument();
    // The processor's document runs on the high-resolution millisecond counter.
    if (! updateSnapshotMorphView (morphView, document, port.getDisplayExchange(), generation, currentSlot,
                                   juce::Time::getMillisecondCounterHiRes()))
        return;

    for (int slot = 0; slot < snapshotSlotCount; ++slot)
    {
        auto& recall = rows[(size_t) slot].recall;
        // The square root lifts small shares so they stay visible: a weight of 0.25 gives 0.5, and
        // 0.01 gives 0.1. Clamping first keeps a negative weight from becoming NaN, which would
        // never compare equal below and would repaint on each update.
        const auto level = std::sqrt (std::clamp (morphView.shownWeights[(size_t) slot], 0.0f, 1.0f));
        if (level != recall.morphLevel)
        {
            recall.morphLevel = level;
            recall.repaint();
        }
    }
}

void SnapshotPanel::recallSnapshot (int slot)
{
    // Module id 0 names no Snapshot Switch: the recall takes the patch's own morph time.
    port.applySnapshotRequest (slot, generation, SnapshotSwitchSource {});
    // Reads the document straight away instead of waiting for a change message.
    refresh (false);
}

void SnapshotPanel::saveNewSnapshot()
{
    if (! editingEnabled)
        return;
    // Refreshing first makes the free slot and the generation current before the dialog opens.
    refresh (false);
    const auto free = std::find_if (names.begin(), names.end(), [] (const auto& name) { return ! name; });
    if (free == names.end())
        return;

    // The slot found here supplies the suggested name; with slots 0 and 1 filled it is 2. The
    // number is not passed on, and the document picks the free slot when it stores.
    const auto slot = (int) std::distance (names.begin(), free);
    const auto asked = generation;
    // The panel may be deleted while the dialog is open; the pointer then reads as null and the
    // answer is dropped.
    juce::Component::SafePointer<SnapshotPanel> panel (this);
    promptForName ("Save Snapshot", defaultSnapshotName (slot),
                   [panel, asked] (const juce::String& name)
                   {
                       if (panel != nullptr)
                           panel->storeNamedSnapshot (name, asked);
                   });
}

void SnapshotPanel::storeNamedSnapshot (const juce::String& name, int64_t asked)
{
    auto& document = port.getDocument();
    // Editing may have been switched off, or the document changed, while the dialog was open, so
    // both are tested again. A different generation drops the name without a message.
    if (! editingEnabled || document.getGeneration() != asked)
        return;
    // The flush comes before the store so that values still pending in the port are part of the
    // snapshot.
    port.flushPendingValues();
    document.storeSnapshotInFreeSlot (name, asked);
    refresh (false);
}

void SnapshotPanel::renameSnapshot (int slot)
{
    // With a different generation the rows show an older state and the slot could now hold
    // something else, so the click is ignored.
    if (! editingEnabled || ! isFilled (slot) || generation != port.getDocument().getGeneration())
        return;

    const auto asked = generation;
    juce::Component::SafePointer<SnapshotPanel> panel (this);
    promptForName ("Rename Snapshot", *names[(size_t) slot],
                   [panel, slot, asked] (const juce::String& name)
                   {
                       if (panel != nullptr)
                           panel->applySnapshotRename (slot, name, asked);
                   });
}

void SnapshotPanel::applySnapshotRename (int slot, const juce::String& name, int64_t asked)
{
    if (! editingEnabled)
        return;
    port.getDocument().renameSnapshot (slot, name, asked);
    refresh (false);
}

void SnapshotPanel::confirmDeleteOrOverwrite (int slot, SlotAction action)
{
    if (! isFilled (slot) || dialogHost == nullptr || ! editingEnabled
        || generation != port.getDocument().getGeneration())
        return;

    const auto& name = *names[(size_t) slot];
    const bool remove = action == SlotAction::remove;
    const auto title = remove ? "Delete Snapshot" : "Overwrite Snapshot";
    const auto message = remove ? "Delete " + quoted (name) + "?"
                                : "Overwrite " + quoted (name) + " with the current module parameters?";
    const auto asked = generation;
    juce::Component::SafePointer<SnapshotPanel> panel (this);
    ui::showOkCancelBoxAsync (dialogHost.getComponent(), title, message,
                              [panel, slot, asked, action] (int)
                              {
                                  if (panel != nullptr)
                                      panel->applyDeleteOrOverwrite (slot, asked, action);
                              });
}

void SnapshotPanel::applyDeleteOrOverwrite (int slot, int64_t asked, SlotAction action)
{
    auto& document = port.getDocument();
    if (! editingEnabled || document.getGeneration() != asked)
        return;

    if (action == SlotAction::remove)
    {
        document.deleteSnapshot (slot, asked);
    }
    else
    {
        // Deleting stores no values, so this branch alone needs the flush.
        port.flushPendingValues();
        document.overwriteSnapshot (slot, asked);
    }
    refresh (false);
}

void SnapshotPanel::promptForName (const juce::String& title, const juce::String& initialText,
                                   std::function<void (const juce::String&)> onName)
{
    // One name dialog at a time: while openDialog is set, further requests are ignored rather than
    // queued.
    if (dialogHost == nullptr || openDialog != nullptr)
        return;

    openDialog = std::make_unique<ui::TextEntryDialog> (
        "snapshotName", title, "Snapshot name", initialText, maximumNameLength,
        [] (const juce::String& text) { return text.trim().isNotEmpty(); });
    auto* dialog = openDialog.get();
    juce::Component::SafePointer<SnapshotPanel> panel (this);
    ui::TextEntryDialog::launchOver (*dialog, *dialogHost,
                                     [panel, dialog, onName = std::move (onName)] (int result)
                                     {
                                         // The dialog pointer is compared, not followed, so a late
                                         // answer from a dialog the panel no longer holds is
                                         // ignored.
                                         if (panel == nullptr || panel->openDialog.get() != dialog)
                                             return;
                                         // Deleted when this callback ends, after its text is read.
                                         const std::unique_ptr<ui::TextEntryDialog> closing (
                                             panel->openDialog.release());
                                         if (result == resultSave)
                                             onName (closing->textField.getText());
                                     });
}

void SnapshotPanel::visibilityChanged()
{
    if (isVisible())
    {
        // changeListenerCallback skips changes while the panel is hidden, so it catches up here
        // before the timer starts.
        refresh (false);
        startTimer (morphTimerMilliseconds);
    }
    else
    {
        stopTimer();
    }
}

void SnapshotPanel::paint (juce::Graphics& g)
{
    g.fillAll (ui::palette::controlBase);
    g.setColour (ui::palette::tabFill);
    g.fillRect (0, 0, 1, getHeight());
}

void SnapshotPanel::resized()
{
    const int inner = std::max (0, getWidth() - 2 * margin);
    const int avail = std::max (0, getHeight() - top);
    const int buttonH = std::min (buttonHeight, avail);

    // A width of 261 leaves 237 inside: half is 115, the gap 6, and the second button takes the
    // remaining 116, so the odd pixel is used. The clamp turns a negative half into 0 when the
    // inside is narrower than the gap.
    const int half = std::clamp ((inner - buttonGap) / 2, 0, inner);
    saveNewButton.setBounds (margin, top, half, buttonH);
    const int gap = std::min (buttonGap, inner - half);
    saveButton.setBounds (margin + half + gap, top, inner - half - gap, buttonH);

    const int gap2 = std::min (listGap, avail - buttonH);
    const int listH = avail - buttonH - gap2;
    viewport.setBounds (margin, top + buttonH + gap2, inner, listH);

    const int filled = (int) std::count_if (names.begin(), names.end(), [] (const auto& n) { return n; });
    // An empty list still gets the height of one row, which is the space the empty label fills.
    const int contentH = std::max (1, filled) * rowHeight;
    // The scroll bar takes its width from the rows if they are taller than the list: 236 px become
    // 228.
    const int contentW = std::max (0, inner - (contentH > listH ? viewport.getScrollBarThickness() : 0));
    content.setSize (contentW, contentH);
    emptyLabel.setBounds (content.getLocalBounds());

    int y = 0;
    for (int slot = 0; slot < snapshotSlotCount; ++slot)
    {
        if (! isFilled (slot))
            continue;
        auto& row = rows[(size_t) slot];
        const int rowH = std::min (rowHeight, contentH - y);
        // The recall button spans the whole row; the other two were added after it, so they lie on
        // top and take the clicks there.
        row.recall.setBounds (0, y, contentW, rowH);
        // With 236 px of content, right is 232; the remove button starts at 207 and the rename
        // button at 181, both 24 px wide. In a narrow row the remove button takes its share first,
        // so the rename button is the first to shrink.
        const int right = std::max (0, contentW - 4);
        const int d = std::min (actionButtonWidth, right);
        const int buttonRowH = std::max (0, rowH - 6);
        row.remove.setBounds (right - d + 1, y + 3, std::max (0, d - 2), buttonRowH);
        const int e = std::min (actionButtonWidth, right - d);
        row.rename.setBounds (right - d - e + 1, y + 3, std::max (0, e - 2), buttonRowH);
        y += rowH;
    }
}

void SnapshotPanel::changeListenerCallback (juce::ChangeBroadcaster*)
{
    if (isVisible())
        refresh (false);
}

void SnapshotPanel::timerCallback()
{
    updateMorphLevels();
}
} // namespace nodewharf

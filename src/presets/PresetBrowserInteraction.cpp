/*
 * Routes mouse and keyboard events in the preset list to loading, favourites, ratings and inline
 * edits. The column under the pointer picks the action of a click: the favourite column toggles,
 * the rating column edits and commits in one go, tags and author only select, and elsewhere the
 * preset is loaded. An open edit is held as an index that is -1 otherwise, and a commit clears it
 * before acting, so a repeated commit does nothing. New metadata passes through
 * writeEditedMetadata, a new name through renamePreset.
 */
#include "presets/PresetBrowserRows.h"

// What a click, a double click, a drag over the rating dots and an inline edit do in the preset list, and
// the listener of the browser's four text fields.

namespace torvel
{
namespace
{
constexpr int inlineEditorHeight = 22;
constexpr float nameEditFont = 13.0f, textEditFont = 12.0f;
const char* const factoryRefusal = "Factory presets cannot be edited";
} // namespace

PresetEntry* PresetBrowser::getSelectedPresetInfo()
{
    // The row answers first; the search by path finds a selected preset that the list does not
    // currently show. Null means nothing is selected or the path is not among the presets.
    if (selectedRow >= 0 && selectedRow < (int) visiblePresets.size())
        return &presets[(size_t) visiblePresets[(size_t) selectedRow]];
    if (selectedPresetPath.isNotEmpty())
        for (auto& preset : presets)
            if (preset.file == selectedPresetPath)
                return &preset;
    return nullptr;
}

void PresetBrowser::onPresetRowClicked (int row, const juce::MouseEvent& event)
{
    if (event.getNumberOfClicks() == 1)
        presetLoadedByClick.clear();
    if (row < 0 || row >= (int) visiblePresets.size())
        return;
    // Repeated clicks on the preview tile are left to onPresetRowDoubleClicked, which closes the
    // browser.
    const auto inTile =
        previewSize > 0 && previewTileInRow (presetList->getRowHeight()).contains (event.getPosition());
    if (event.getNumberOfClicks() > 1 && inTile)
        return;
    if (event.x < favoriteColumnWidth)
    {
        toggleFavorite (row);
        return;
    }
    const auto column = columnAt (event.x);
    if (column == ratingColumn)
    {
        // A plain click is a whole edit, so it is begun and committed at once.
        beginRatingEdit (row, event.x);
        commitRatingEdit();
        return;
    }
    if (column == tagsColumn || column == authorColumn)
    {
        selectPresetPath (presets[(size_t) visiblePresets[(size_t) row]].file);
        selectedRow = row;
        presetList->selectRow (row);
        return;
    }
    // The second click of a double click on the preset its first click loaded loads nothing: one undo step.
    const auto file = presets[(size_t) visiblePresets[(size_t) row]].file;
    const auto playing = loadedPresetPath();
    if (event.getNumberOfClicks() > 1 && file == playing)
        return;
    // The browser may be gone once the load returns, so this is tested before its members are
    // used.
    const juce::Component::SafePointer<PresetBrowser> safeThis (this);
    selectAndLoadPreset (row);
    // Remembers a file only if this very click made it the playing one; the double click that
    // follows then opens no field.
    if (safeThis != nullptr && event.getNumberOfClicks() == 1 && file != playing
        && loadedPresetPath() == file)
        presetLoadedByClick = file;
}

void PresetBrowser::selectAndLoadPreset (int row)
{
    if (row < 0 || row >= (int) visiblePresets.size())
        return;
    selectPresetPath (presets[(size_t) visiblePresets[(size_t) row]].file);
    selectedRow = row;
    presetList->selectRow (row);
    loadSelectedPreset();
}

void PresetBrowser::onPresetRowDoubleClicked (int row, const juce::MouseEvent& event)
{
    const auto inTile =
        previewSize > 0 && previewTileInRow (presetList->getRowHeight()).contains (event.getPosition());
    if (inTile)
    {
        if (event.mods.isRightButtonDown() || row < 0 || row >= (int) visiblePresets.size())
            return;
        const juce::Component::SafePointer<PresetBrowser> safeThis (this);
        // The first click has normally selected and loaded it; only a preset not yet selected is
        // loaded before the browser closes.
        if (presets[(size_t) visiblePresets[(size_t) row]].file != selectedPresetPath)
            selectAndLoadPreset (row);
        if (safeThis != nullptr)
            close();
        return;
    }
    const auto column = columnAt (event.x);
    if (column != nameColumn && column != tagsColumn && column != authorColumn)
        return;
    if (row < 0 || row >= (int) visiblePresets.size())
        return;
    // A row that cannot be edited opens no editor and raises no refusal: the double click loads it, as a click
    // on its name does, unless its preset is the one playing.
    const auto& preset = presets[(size_t) visiblePresets[(size_t) row]];
    if (! preset.isEditable)
    {
        if (preset.file != loadedPresetPath())
            selectAndLoadPreset (row);
        return;
    }
    // A double click that loaded its preset only loads it, as in a bank that cannot be edited, so that Escape
    // then closes the browser; one on the preset that played already opens the field.
    if (preset.file == presetLoadedByClick)
        return;
    beginInlineEdit (row, column);
}

int PresetBrowser::ratingAtPosition (int x) const
{
    // With the column at 100 and 60 wide, 60 - 12 = 48 exceeds 45, so first is 107. The limits
    // follow 10 pixels apart: 107 to 114 gives 1, 115 to 124 gives 2, 125 to 134 gives 3, and 145
    // or more gives 5. Left of first gives 0.
    const auto first = columnLeft (ratingColumn) + 6 + (columnWidths[ratingColumn] - 12 > 45 ? 1 : 0);
    if (x < first)
        return 0;
    for (int n = 1; n <= 4; ++n)
        if ((float) x < (float) first + 7.5f + 10.0f * (float) (n - 1))
            return n;
    return 5;
}

void PresetBrowser::beginRatingEdit (int row, int x)
{
    if (columnAt (x) != ratingColumn || row < 0 || row >= (int) visiblePresets.size())
        return;
    if (! presets[(size_t) visiblePresets[(size_t) row]].isEditable)
    {
        showStatus (factoryRefusal);
        return;
    }
    // Marks the edit as open until commitRatingEdit takes it.
    ratingEditRow = row;
    ratingChanged = false;
    setRatingFromPosition (row, x, true);
}

void PresetBrowser::setRatingFromPosition (int row, int x, bool allowClear)
{
    // Both commits can refresh the list, so they run before the row is checked and used.
    commitInlineEdit (true);
    endFolderRename (true);
    if (row < 0 || row >= (int) visiblePresets.size())
        return;
    auto& preset = presets[(size_t) visiblePresets[(size_t) row]];
    selectPresetPath (preset.file);
    selectedRow = row;
    presetList->selectRow (row);
    if (! preset.isEditable)
    {
        showStatus (factoryRefusal);
        return;
    }
    auto value = ratingAtPosition (x);
    // A click on the rating already set clears it: 3 on a rating of 3 gives 0.
    if (allowClear && value == preset.metadata.rating)
        value = 0;
    if (value != preset.metadata.rating)
    {
        // Only memory and the row change here. The file is written by commitRatingEdit, so passing
        // over several dots costs one write.
        preset.metadata.rating = value;
        presetList->repaintRow (row);
        ratingChanged = true;
    }
}

void PresetBrowser::commitRatingEdit()
{
    // Taken and reset first, so a second commit finds row -1 and writes nothing.
    const auto row = ratingEditRow;
    const auto changed = ratingChanged;
    ratingEditRow = -1;
    ratingChanged = false;
    if (row < 0 || ! changed || row >= (int) visiblePresets.size())
        return;
    writeEditedMetadata (presets[(size_t) visiblePresets[(size_t) row]]);
}

void PresetBrowser::writeEditedMetadata (PresetEntry& preset)
{
    const juce::File file (preset.file);
    const auto error = writePresetMetadata (file, preset.metadata);
    // A failed write must not look like success: the row goes back to what the file holds, and says why.
    if (error.isNotEmpty())
        preset.metadata = readPresetMetadata (file);
    touchPresetStamp (preset);
    refresh();
    if (error.isNotEmpty())
        showStatus (error);
}

void PresetBrowser::beginInlineEdit (int row, int column)
{
    commitInlineEdit (true);
    endFolderRename (true);
    if (row < 0 || row >= (int) visiblePresets.size())
        return;
    // An index into presets and not the row, because a refresh can reorder the rows while the
    // field is open.
    inlineEditEntry = visiblePresets[(size_t) row];
    inlineEditColumn = column;
    const auto& preset = presets[(size_t) inlineEditEntry];
    if (! preset.isEditable)
    {
        inlineEditEntry = inlineEditColumn = -1;
        showStatus (factoryRefusal);
        return;
    }

    auto cellX = columnLeft (column);
    auto cellWidth = columnWidths[(size_t) column];
    if (column == nameColumn && previewSize > 0)
    {
        // The field starts to the right of the preview tile and a gap of 6.
        cellX += previewSize + 6;
        cellWidth -= previewSize + 6;
    }
    const auto rowArea = presetList->getRowPosition (row, true);
    const auto rowHeight = presetList->getRowHeight();
    // Centres the 22-pixel field: a row of 30 gives an offset of 4 and a row of 50 gives 14, with
    // equal space above and below. A cell under 7 wide yields 0 and not a negative width.
    presetRowField.setBounds (presetList->getX() + cellX + 3,
                              presetList->getY() + rowArea.getY() + (rowHeight - 30) / 2 + 4,
                              cellWidth < 7 ? 0 : cellWidth - 6, inlineEditorHeight);
    presetRowField.setFont (
        column == nameColumn ? juce::Font (
            nameEditFont, row == presetList->getSelectedRow() ? juce::Font::bold : juce::Font::plain)
                             : juce::Font (textEditFont));
    const auto text = column == nameColumn   ? preset.name
                      : column == tagsColumn ? preset.metadata.tags
                                             : preset.metadata.author;
    presetRowField.setText (text, juce::dontSendNotification);
    presetRowField.setVisible (true);
    presetRowField.toFront (true);
    presetRowField.grabKeyboardFocus();
    presetRowField.selectAll();
}

void PresetBrowser::commitInlineEdit (bool accept)
{
    if (inlineEditColumn < 0)
        return;
    const auto text = presetRowField.getText();
    const auto column = inlineEditColumn;
    const auto entry = inlineEditEntry;
    // Reset before the field is hidden, so that the focus it loses finds no edit open and the text
    // is not committed twice.
    inlineEditColumn = inlineEditEntry = -1;
    presetRowField.setVisible (false);
    // The presets can have become fewer since the edit began, hence the range test.
    if (! accept || entry < 0 || entry >= (int) presets.size())
        return;

    auto& preset = presets[(size_t) entry];
    if (! preset.isEditable)
    {
        showStatus (factoryRefusal);
        return;
    }
    // A new name means renaming the file; tags and author go through writePresetMetadata and leave
    // the path alone.
    if (column == nameColumn)
    {
        if (const auto error = renamePreset (preset, text); error.isNotEmpty())
            showStatus (error);
        return;
    }
    (column == tagsColumn ? preset.metadata.tags : preset.metadata.author) = text.trim();
    writeEditedMetadata (preset);
}

void PresetBrowser::textEditorTextChanged (juce::TextEditor& field)
{
    // Only the search acts on each keystroke; the other fields wait for a commit.
    if (&field == &searchField)
        setSearchText (searchField.getText());
}

void PresetBrowser::textEditorReturnKeyPressed (juce::TextEditor& field)
{
    if (&field == &presetRowField)
        commitInlineEdit (true);
    else if (&field == &newFolderField)
        commitNewFolder (true);
    else if (&field == &folderRenameField)
        endFolderRename (true);
}

void PresetBrowser::textEditorEscapeKeyPressed (juce::TextEditor& field)
{
    // The notification makes textEditorTextChanged run, which clears the search itself.
    if (&field == &searchField)
        searchField.setText ({}, juce::sendNotification);
    else if (&field == &presetRowField)
        commitInlineEdit (false);
    else if (&field == &newFolderField)
    {
        endFolderRename (false);
        if (newFolderKind != noNewFolder)
            commitNewFolder (false);
    }
    else if (&field == &folderRenameField)
        endFolderRename (false);
}

// Leaving an edit field keeps the typed text, as Return does, where Escape drops it. The search
// field has nothing to commit.
void PresetBrowser::textEditorFocusLost (juce::TextEditor& field)
{
    if (&field == &presetRowField)
        commitInlineEdit (true);
    else if (&field == &newFolderField)
        commitNewFolder (true);
    else if (&field == &folderRenameField && ! folderRenameField.hasKeyboardFocus (true))
        endFolderRename (true);
}
} // namespace torvel

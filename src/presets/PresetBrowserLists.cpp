/*
 * Derives the contents and selection of the three lists from presets, folderEntries, filter and
 * sortOrder. The select, search and header click methods change the filter or the order and then
 * call refresh(), which rebuilds everything. visiblePresets holds indices into presets, so it is
 * valid only until presets changes and must then be rebuilt. processPendingSteps() walks such an
 * index list to find and load the next or previous preset.
 */
#include "presets/PresetBrowserRows.h"

#include "kit/model/ListOrders.h"
#include "presets/PresetNames.h"

// What the three lists show after every change of data, selection, filter or sort order, and the steps to
// the next or previous preset that the editor's preset box sends.

namespace torvel
{
namespace
{
int compareCategoryOrder (const juce::String& a, const juce::String& b)
{
    if (a == b)
        return 0;
    // Sorting just the two names gives the same order as the shared category sort. Equal names
    // must leave earlier, or they would yield -1.
    juce::StringArray pair { a, b };
    nodewharf::ui::sortCategoryNames (pair);
    return pair[0] == a ? -1 : 1;
}

// A preset without category counts as the first category of a bank.
juce::String categoryForOrder (const juce::String& category)
{
    return category.isEmpty() ? allPresetsName : category;
}
} // namespace

int PresetBrowser::findSelectedRow() const
{
    for (int row = 0; row < (int) visiblePresets.size(); ++row)
        if (presets[(size_t) visiblePresets[(size_t) row]].file == selectedPresetPath)
            return row;
    return -1;
}

// The order matters: the bank must be settled before its categories are listed, and the category
// before the presets are filtered.
void PresetBrowser::refresh()
{
    // The flag survives until the selected preset turns up in presets, then is cleared so that
    // later refreshes leave the user's filter alone.
    if (pendingReveal)
        for (const auto& preset : presets)
            if (preset.file == selectedPresetPath)
            {
                filter.bank = preset.bank;
                filter.category = preset.category == allPresetsName ? juce::String() : preset.category;
                filter.searchText = {};
                searchField.setText ({}, juce::dontSendNotification);
                pendingReveal = false;
                break;
            }

    bankItems = makeBankItems (presets, folderEntries, locations);
    for (auto& item : bankItems)
        item.photo = getBankPhoto (item.name);
    // While a scan runs, a bank or category just made or imported may not be listed yet: it stays chosen.
    const auto keepWhileScanning = scanning && filter.bank.isNotEmpty();
    if (rowIndexOf (bankItems, filter.bank) < 0 && ! keepWhileScanning)
    {
        // The bank is worked out from the path alone, so this also works for a selected preset
        // that is not in presets.
        PresetEntry selected;
        selected.file = selectedPresetPath;
        assignBankAndCategory (locations, selected);
        if (selectedPresetPath.isNotEmpty() && rowIndexOf (bankItems, selected.bank) >= 0)
            filter.bank = selected.bank;
        else
            filter.bank = rowIndexOf (bankItems, factoryName) >= 0 ? factoryName : allPresetsName;
    }

    categoryItems = makeCategoryItems (presets, folderEntries, filter.bank);
    if (rowIndexOf (categoryItems, filter.category) < 0 && ! keepWhileScanning)
        filter.category = {};

    visiblePresets = filterPresets (presets, filter, filter.category, sortOrder, false);
    selectedRow = findSelectedRow();

    // A JUCE list box selects only rows it has counted, so the contents are updated before the
    // selection.
    bankList.updateContent();
    categoryList.updateContent();
    presetList->updateContent();
    bankList.selectRow (rowIndexOf (bankItems, filter.bank));
    if (const auto categoryRow = rowIndexOf (categoryItems, filter.category); categoryRow >= 0)
        categoryList.selectRow (categoryRow);
    else
        categoryList.deselectAllRows();
    if (selectedRow >= 0)
        presetList->selectRow (selectedRow);
    else
        presetList->deselectAllRows();

    placeFolderRenameField();
    updateBankPhotoButton();
    const auto status = scanning ? juce::String ((int) presets.size()) + " found..."
                                 : juce::String ((int) presets.size()) + " presets";
    statusLabel.setText (heldStatus.isNotEmpty() ? heldStatus : status, juce::dontSendNotification);
    repaint();
}

void PresetBrowser::selectBank (int index)
{
    if (index < 0 || index >= (int) bankItems.size())
        return;
    pendingReveal = false;
    heldStatus = {};
    filter.bank = bankItems[(size_t) index].name;
    filter.category = {};
    refresh();
}

void PresetBrowser::selectCategory (const juce::String& name)
{
    pendingReveal = false;
    heldStatus = {};
    filter.category = name;
    refresh();
}

void PresetBrowser::setSearchText (const juce::String& text)
{
    pendingReveal = false;
    heldStatus = {};
    filter.searchText = text;
    refresh();
}

void PresetBrowser::clickColumnHeader (int column)
{
    if (sortOrder.column == column)
        sortOrder.ascending = ! sortOrder.ascending;
    else
        sortOrder = { column, true };
    refresh();
}

void PresetBrowser::processPendingSteps()
{
    const juce::Component::SafePointer<PresetBrowser> safeThis (this);
    // Taken out of the member first, so steps queued while a preset loads are not mixed into this
    // loop.
    const auto steps = std::move (pendingSteps);
    pendingSteps.clear();
    for (const auto d : steps)
    {
        const auto grouped = stepWithinBank && filter.searchText.trim().isEmpty();
        const auto list = grouped ? filterPresets (presets, filter, {}, sortOrder, true) : visiblePresets;
        if (list.empty())
            return;
        const auto n = (int) list.size();

        // The start: the selected preset, or in the grouped list the place of the current category.
        auto c = d > 0 ? n - 1 : 0;
        // Scans in the step's direction for the place to start from. Say rows 0 and 1 are in the
        // category before the chosen one, 2 to 4 in it and 5 after it, with the selection
        // elsewhere: forwards c ends at 1 and the step tries 2, backwards c ends at 5 and it tries
        // 4.
        for (int k = 0; k < n; ++k)
        {
            const auto i = d > 0 ? k : n - 1 - k;
            const auto& preset = presets[(size_t) list[(size_t) i]];
            if (grouped && filter.hasCategory() && preset.category != filter.category)
            {
                if (compareCategoryOrder (categoryForOrder (preset.category), filter.category) * d < 0)
                    c = i;
                continue;
            }
            if (preset.file == selectedPresetPath)
            {
                c = i;
                break;
            }
        }

        for (int k = 1; k <= n; ++k)
        {
            // The second modulo keeps the index positive: from 0 backwards in a list of 5, -1
            // becomes 4. At k = n the start itself is tried.
            const auto i = (((c + d * k) % n) + n) % n;
            const auto& preset = presets[(size_t) list[(size_t) i]];
            if (! juce::File (preset.file).existsAsFile())
                continue;
            // Copied, as preset refers into presets and the calls below may change that.
            const auto category = preset.category == allPresetsName ? juce::String() : preset.category;
            const auto file = preset.file;
            selectPresetPath (file);
            if (grouped && category != filter.category)
            {
                filter.category = category;
                refresh();
            }
            if (selectedRow >= 0)
                presetList->scrollToEnsureRowIsOnscreen (selectedRow);
            loadSelectedPreset();
            if (safeThis == nullptr)
                return;
            break;
        }
    }
}
} // namespace torvel

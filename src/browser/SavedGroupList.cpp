/*
 * Keeps the rows in step with the saved groups folder. A background job reads the folder,
 * finishSavedGroupScan takes the result on the message thread, and applySavedGroupScan updates or
 * rebuilds the rows, which are then sorted and laid out. savedGroupCache is the last applied scan,
 * keyed by full path, and every row needs an entry in it. selectedSavedGroups, also full paths, is
 * the selection itself; the rows hold copies that updateSavedGroupSelection refreshes.
 */
#include "browser/ModuleBrowser.h"

#include "browser/model/SavedGroupPreview.h"
#include "framework/platform/BackgroundJobs.h"

namespace nodewharf
{
namespace
{
constexpr int rowHeight = 66, thumbnailSize = 50;
} // namespace

void ModuleBrowser::startSavedGroupScan()
{
    // One scan runs at a time. Several requests during it collapse into one flag and so into one
    // further scan.
    if (scanInProgress)
    {
        rescanRequested = true;
        return;
    }
    juce::Component::SafePointer<ModuleBrowser> browser (this);
    const auto folder = savedGroupsFolder;
    auto previous = savedGroupCache;
    // The job works on copies of the folder and cache and merely passes the browser pointer on. If
    // the job does not start, the flag stays false and a later request can try again.
    scanInProgress = torvel::startBackgroundJob (
        [browser, folder, previous = std::move (previous)]
        {
            auto scan = scanSavedGroupFolder (folder, previous, readSavedGroupPreview);
            juce::MessageManager::callAsync (
                [browser, path = folder.getFullPathName(), scan = std::move (scan)]
                { finishSavedGroupScan (browser, path, std::move (scan)); });
        });
}

void ModuleBrowser::finishSavedGroupScan (juce::Component::SafePointer<ModuleBrowser> browser,
                                          const juce::String& folderPath, SavedGroupCache scan)
{
    if (browser == nullptr)
        return;
    // Cleared before the restart below, which would otherwise just set rescanRequested again.
    browser->scanInProgress = false;
    if (browser->rescanRequested)
    {
        // The finished scan may predate the change that asked for another, so its result is
        // dropped.
        browser->rescanRequested = false;
        browser->startSavedGroupScan();
        return;
    }
    if (folderPath != browser->savedGroupsFolder.getFullPathName())
        return;
    browser->applySavedGroupScan (std::move (scan));
}

void ModuleBrowser::applySavedGroupScan (SavedGroupCache scan)
{
    if (isSameSavedGroupScan (scan, savedGroupCache))
    {
        // The first scan of an empty folder equals the empty cache and ends here, so groupsLoaded
        // has to be set on this path too.
        if (! std::exchange (groupsLoaded, true) && savedGroupsTabActive)
            repaint();
        return;
    }
    // A row may be the source of the drag under way: the next scan brings the change again.
    if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);
        container != nullptr && container->isDragAndDropActive())
        return;

    // Equal counts alone would miss a rename: with three files before and after, the renamed row's
    // path is absent from the scan.
    const auto sameFiles = scan.size() == savedGroupCache.size()
                           && std::all_of (savedGroupRows.begin(), savedGroupRows.end(),
                                           [&scan] (SavedGroupRow* row)
                                           { return scan.count (row->getFile().getFullPathName()) != 0; });
    groupsLoaded = true;
    // Replaced before the rows are touched, because building, updating and sorting them all read
    // the new cache.
    savedGroupCache = std::move (scan);
    if (! sameFiles)
    {
        savedGroupRows.clear();
        for (const auto& entry : savedGroupCache)
            content.addChildComponent (
                savedGroupRows.add (new SavedGroupRow (juce::File (entry.first), *this)));
        // Runs backwards so that a removal does not shift entries still to be checked.
        for (int i = selectedSavedGroups.size(); --i >= 0;)
            if (savedGroupCache.count (selectedSavedGroups[i]) == 0)
                selectedSavedGroups.remove (i);
    }
    for (auto* row : savedGroupRows)
    {
        const auto& entry = savedGroupCache.at (row->getFile().getFullPathName());
        row->problem = entry.problem;
        if (row->thumbnail != entry.thumbnail)
        {
            row->thumbnail = entry.thumbnail;
            // Repaints just the tile: in a row 66 high it starts at y = (66 - 50) / 2 = 8, where
            // paint draws it.
            row->repaint (5, (row->getHeight() - thumbnailSize) / 2, thumbnailSize, thumbnailSize);
        }
    }
    // With the same files the order by name cannot change, but a file's date can.
    if (! sameFiles || savedGroupSort.key == SavedGroupSort::byDateModified)
        sortSavedGroupRows (false);
    else
        updateSavedGroupSelection();
}

void ModuleBrowser::sortSavedGroupRows (bool resetScroll)
{
    if (savedGroupRows.size() >= 2)
    {
        // Reorders the pointers; the row components themselves stay as they are.
        std::sort (savedGroupRows.begin(), savedGroupRows.end(),
                   [this] (SavedGroupRow* a, SavedGroupRow* b)
                   {
                       return savedGroupLess (a->getFile().getFullPathName(), b->getFile().getFullPathName(),
                                              savedGroupCache, savedGroupSort);
                   });
    }
    if (savedGroupsTabActive)
        refresh (resetScroll);
    else
        updateSavedGroupSelection();
}

void ModuleBrowser::layoutSavedGroupRows()
{
    results.clearQuick();
    for (auto* section : sections)
        section->setVisible (false);
    for (auto* tile : tiles)
        tile->setVisible (false);
    // Leaves room for the scroll bar, and stays at least 1 in a very narrow viewport.
    const auto width = juce::jmax (1, viewport.getWidth() - viewport.getScrollBarThickness());
    const auto searchText = searchEditor.getText();
    int y = 0;
    for (auto* row : savedGroupRows)
    {
        const auto listed = savedGroupMatchesSearch (row->getName(), searchText);
        row->setVisible (listed);
        if (! listed)
        {
            // A row hidden by the search is deselected, so Export does not act on a group that is
            // out of sight.
            selectedSavedGroups.removeString (row->getFile().getFullPathName());
            continue;
        }
        // Hidden rows take no space: three matches lie at 0, 66 and 132, and the content becomes
        // 198 high.
        row->setBounds (0, y, width, rowHeight);
        y += rowHeight;
    }
    content.setSize (width, y);
    hasVisibleItems = y > 0;
    updateSavedGroupSelection();
}

void ModuleBrowser::selectSavedGroup (const juce::File& file, bool toggle)
{
    // Clearing first means that a plain click on a selected row selects it again alone; with
    // `toggle` the path is flipped and the others stay.
    if (! toggle)
        selectedSavedGroups.clear();
    const auto path = file.getFullPathName();
    if (selectedSavedGroups.contains (path))
        selectedSavedGroups.removeString (path);
    else
        selectedSavedGroups.add (path);
    updateSavedGroupSelection();
}

void ModuleBrowser::updateSavedGroupSelection()
{
    for (auto* row : savedGroupRows)
    {
        const auto selected = selectedSavedGroups.contains (row->getFile().getFullPathName());
        if (selected == row->selected)
            continue;
        row->selected = selected;
        for (auto* button : { &row->renameButton, &row->deleteButton })
        {
            button->isActive = selected;
            button->repaint();
        }
        row->repaint();
    }
    // Set even if no row changed, since a selected path may have gone together with its row.
    exportButton.setEnabled (! selectedSavedGroups.isEmpty());
}
} // namespace nodewharf

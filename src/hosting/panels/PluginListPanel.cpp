#include "hosting/panels/PluginListPanel.h"

#include "hosting/PluginHostLog.h"
#include "hosting/PluginListScanThread.h"
#include "hosting/PluginScanConnection.h"
#include "hosting/ScanCandidateRules.h"
#include "kit/MessageBoxes.h"

namespace nodewharf
{
namespace
{
struct ColumnSpec
{
    const char* name;
    int id, width, minimumWidth;
};

const ColumnSpec columns[] = {
    { "Name", nameColumn, 235, 120 },    { "Company", companyColumn, 155, 90 },
    { "Type", typeColumn, 105, 94 },     { "Format", formatColumn, 80, 65 },
    { "Status", statusColumn, 100, 80 }, { "Version", versionColumn, 85, 65 },
};

constexpr int selectedProbeTimeoutMs = 150000;
constexpr int elapsedTimerMs = 250;
constexpr int typeFilterGroup = 1;
constexpr int formatFilterGroup = 2;
} // namespace

PluginListPanel::PluginListPanel (juce::AudioPluginFormatManager& formats, juce::KnownPluginList& known,
                                  juce::FileSearchPath& folders, juce::File deadMansPedalFile,
                                  std::atomic<bool>* stop, std::atomic<bool>* skip,
                                  std::atomic<bool>* skipped, std::atomic<int>* timeoutMs)
    : formatManager (formats)
    , knownList (known)
    , extraFolders (folders)
    , stopRequested (stop)
    , skipRequested (skip)
    , currentSkipped (skipped)
    , probeTimeoutMs (timeoutMs)
    , scanData (formats, known, folders, std::move (deadMansPedalFile), *stop, *skip, *skipped)
{
    scanData.onProgress = [this] { triggerAsyncUpdate(); };

    for (auto* label : { &titleLabel, &summaryLabel, &statusTitle, &foundLabel, &percentLabel, &elapsedLabel,
                         &foldersTitle, &foldersHint })
        addAndMakeVisible (*label);
    titleLabel.setText ("Plugins", juce::dontSendNotification);
    foldersTitle.setText ("Additional scan folders", juce::dontSendNotification);
    foldersHint.setText ("The platform's system plug-in locations are always scanned.",
                         juce::dontSendNotification);
    addAndMakeVisible (progressBar);
    addAndMakeVisible (searchField);
    searchField.onTextChange = [this] { applyFilterAndSort(); };
    searchField.onEscapeKey = [this]
    {
        searchField.clear();
        applyFilterAndSort();
    };

    for (auto* b : { &allTypesButton, &instrumentsButton, &effectsButton })
        b->setRadioGroupId (typeFilterGroup);
    for (auto* b : { &allFormatsButton, &vst2Button, &vst3Button })
        b->setRadioGroupId (formatFilterGroup);
    for (auto* b :
         { &allTypesButton, &instrumentsButton, &effectsButton, &allFormatsButton, &vst2Button, &vst3Button })
    {
        b->setClickingTogglesState (true);
        b->onClick = [this, b]
        {
            if (b->getToggleState())
                applyFilterAndSort();
        };
        addAndMakeVisible (*b);
    }
    allTypesButton.setToggleState (true, juce::dontSendNotification);
    allFormatsButton.setToggleState (true, juce::dontSendNotification);

    auto& header = table.getHeader();
    header.setName ("PluginListHeader");
    constexpr int columnFlags = juce::TableHeaderComponent::visible | juce::TableHeaderComponent::resizable
                                | juce::TableHeaderComponent::sortable;
    for (const auto& c : columns)
        header.addColumn (c.name, c.id, c.width, c.minimumWidth, -1, columnFlags);
    header.setSortColumnId (nameColumn, true);
    table.setModel (&tableModel);
    addAndMakeVisible (table);
    folderList.setModel (&pathsModel);
    folderList.setRowHeight (30);
    addAndMakeVisible (folderList);

    loadFileButton.setTooltip ("Load an plugin straight from a plug-in file, without scanning");
    resetFoldersButton.setTooltip ("Remove all additional folders and use only the platform defaults");
    scanNewButton.onClick = [this] { startScan (false); };
    rescanAllButton.onClick = [this] { startScan (true); };
    rescanSelectedButton.onClick = [this] { rescanSelected(); };
    stopButton.onClick = [this] { stopScan(); };
    skipButton.onClick = [this] { skipCurrent(); };
    clearListButton.onClick = [this] { clearList(); };
    loadSelectedButton.onClick = [this] { loadRow (table.getSelectedRow()); };
    loadFileButton.onClick = [this]
    {
        if (onLoadPluginFile)
            onLoadPluginFile();
    };
    addFolderButton.onClick = [this] { chooseFolderToAdd(); };
    removeFolderButton.onClick = [this] { removeSelectedFolder(); };
    resetFoldersButton.onClick = [this] { resetFolders(); };
    for (auto* b : { &clearListButton, &rescanAllButton, &scanNewButton, &rescanSelectedButton, &stopButton,
                     &skipButton, &loadSelectedButton, &loadFileButton, &resetFoldersButton })
        addAndMakeVisible (*b);
    addAndMakeVisible (addFolderButton);
    addAndMakeVisible (removeFolderButton);
    applyPluginListLook();

    rebuildRows();
    applyFilterAndSort();
    refreshFolderList();
    updateSummary();
    setScanDisplayVisible (false);
    stopButton.setVisible (false);
    skipButton.setVisible (false);
}

PluginListPanel::~PluginListPanel()
{
    stopRequested->store (true);
    scanThread.reset();
    stopTimer();
    cancelPendingUpdate();
    table.setModel (nullptr);
    folderList.setModel (nullptr);
}

void PluginListPanel::startScan (bool fullRescan)
{
    if (scanning)
        return;
    scanning = true;
    scanData.lastErrorText.clear();
    stopRequested->store (false);
    skipRequested->store (false);
    currentSkipped->store (false);
    probeTimeoutMs->store (PluginScan::probeTimeoutMs);
    for (auto* b : { &rescanAllButton, &scanNewButton, &rescanSelectedButton, &clearListButton,
                     &loadSelectedButton, &loadFileButton, &resetFoldersButton })
        b->setEnabled (false);
    addFolderButton.setEnabled (false);
    removeFolderButton.setEnabled (false);
    for (auto* b : { &stopButton, &skipButton })
    {
        b->setEnabled (true);
        b->setVisible (true);
    }
    beginScanDisplay (true);
    appendPluginHostLog (fullRescan ? "Full rescan requested" : "New scan requested");
    launchScan (fullRescan, {});
}

void PluginListPanel::rescanSelected()
{
    const auto* row = selectedRow();
    if (scanning || row == nullptr || row->fileOrIdentifier.isEmpty())
        return;
    const auto file = row->fileOrIdentifier;
    scanning = true;
    scanData.lastErrorText.clear();
    stopRequested->store (false);
    skipRequested->store (false);
    currentSkipped->store (false);
    probeTimeoutMs->store (selectedProbeTimeoutMs);
    setControlsEnabled (false);
    beginScanDisplay (false);
    appendPluginHostLog ("Selected rescan requested: file=" + file);
    launchScan (true, file);
}

void PluginListPanel::launchScan (bool fullRescan, const juce::String& file)
{
    scanThread = std::make_unique<PluginListScanThread> (scanData, fullRescan, file);
    scanThread->startThread();
}

void PluginListPanel::beginScanDisplay (bool determinate)
{
    progressValue = determinate ? 0.0 : -1.0;
    scanStartMs = juce::Time::getMillisecondCounterHiRes();
    statusTitle.setText (determinate ? "Scanning..." : "Rescanning...", juce::dontSendNotification);
    setFoundLabel (countKnownPlugins());
    foundLabel.setTooltip ({});
    percentLabel.setText (determinate ? "0%" : juce::String (juce::CharPointer_UTF8 ("\xe2\x80\x94")),
                          juce::dontSendNotification);
    updateElapsedLabel();
    setScanDisplayVisible (true);
    startTimer (elapsedTimerMs);
    resized();
    repaint();
}

void PluginListPanel::setScanDisplayVisible (bool visible)
{
    for (juce::Component* c :
         { (juce::Component*) &statusTitle, (juce::Component*) &foundLabel, (juce::Component*) &progressBar,
           (juce::Component*) &percentLabel, (juce::Component*) &elapsedLabel })
        c->setVisible (visible);
    summaryLabel.setVisible (! visible);
}

void PluginListPanel::setFoundLabel (int count)
{
    foundLabel.setText (count == 1 ? juce::String ("Found 1 plugin")
                                   : "Found " + juce::String (count) + " plugins",
                        juce::dontSendNotification);
}

void PluginListPanel::updateElapsedLabel()
{
    const auto s =
        std::max (0, (int) std::lround ((juce::Time::getMillisecondCounterHiRes() - scanStartMs) / 1000.0));
    elapsedLabel.setText (
        juce::String::formatted ("Elapsed: %02d:%02d:%02d", s / 3600, (s / 60) % 60, s % 60),
        juce::dontSendNotification);
}

void PluginListPanel::handleAsyncUpdate()
{
    const auto progress = scanData.getProgress();
    if (progress.finished)
    {
        scanThread.reset();
        scanning = false;
        stopTimer();
        scanData.clearFinished();
        setControlsEnabled (true);
        setScanDisplayVisible (false);
        resized();
        repaint();
        purgeVst3SupportEntries();
        rebuildRows();
        applyFilterAndSort();
        updateSummary();
        updateSelectionButtons();
        if (onListChanged)
            onListChanged();
        return;
    }
    if (! scanning)
        return;
    progressValue = juce::jlimit (0.0, 1.0, (double) progress.progress);
    progressBar.repaint();
    statusTitle.setText (progress.currentItem.isEmpty() ? juce::String ("Scanning...")
                                                        : "Scanning " + progress.currentItem,
                         juce::dontSendNotification);
    percentLabel.setText (juce::String (juce::roundToInt (progressValue * 100.0)) + "%",
                          juce::dontSendNotification);
    setFoundLabel (progress.foundCount);
}

void PluginListPanel::timerCallback()
{
    updateElapsedLabel();
    if (currentSkipped->exchange (false) && ! stopRequested->load())
    {
        statusTitle.setText (progressValue < 0.0 ? "Rescanning..." : "Scanning...",
                             juce::dontSendNotification);
        skipButton.setEnabled (true);
    }
}

void PluginListPanel::stopScan()
{
    if (! scanning)
        return;
    statusTitle.setText ("Stopping...", juce::dontSendNotification);
    stopButton.setEnabled (false);
    stopRequested->store (true);
    appendPluginHostLog ("Plug-in scan stop requested");
    if (scanThread != nullptr)
        scanThread->signalThreadShouldExit();
}

void PluginListPanel::skipCurrent()
{
    if (! scanning)
        return;
    currentSkipped->store (false);
    skipRequested->store (true);
    skipButton.setEnabled (false);
    statusTitle.setText ("Skipping current...", juce::dontSendNotification);
    appendPluginHostLog ("Plug-in scan skip-current requested");
}

void PluginListPanel::setControlsEnabled (bool enabled)
{
    for (auto* b : { &rescanAllButton, &scanNewButton, &clearListButton, &loadSelectedButton })
        b->setEnabled (enabled);
    addFolderButton.setEnabled (enabled);
    removeFolderButton.setEnabled (enabled);
    rescanSelectedButton.setEnabled (enabled && selectedRow() != nullptr);
    loadFileButton.setEnabled (enabled && loadingEnabled);
    resetFoldersButton.setEnabled (enabled && extraFolders.getNumPaths() > 0);
    for (auto* b : { &stopButton, &skipButton })
    {
        b->setEnabled (! enabled);
        b->setVisible (! enabled);
    }
    if (enabled)
        updateSelectionButtons();
}

void PluginListPanel::updateSelectionButtons()
{
    if (scanning)
        return;
    const auto* row = selectedRow();
    rescanSelectedButton.setEnabled (row != nullptr);
    loadSelectedButton.setEnabled (row != nullptr && loadingEnabled && ! row->failed);
}

int PluginListPanel::purgeVst3SupportEntries()
{
    int removed = 0;
    for (const auto& d : knownList.getTypes())
        if (isVst3SupportDll (d.fileOrIdentifier))
        {
            knownList.removeType (d);
            ++removed;
        }
    for (const auto& entry : knownList.getBlacklistedFiles())
        if (isVst3SupportDll (entry))
        {
            knownList.removeFromBlacklist (entry);
            ++removed;
        }
    return removed;
}

void PluginListPanel::rebuildRows()
{
    allRows = buildPluginListRows (knownList);
}

PluginListFilter PluginListPanel::currentFilter() const
{
    PluginListFilter filter;
    filter.search = searchField.getText().trim();
    filter.allTypes = allTypesButton.getToggleState();
    filter.instruments = instrumentsButton.getToggleState();
    filter.effects = effectsButton.getToggleState();
    filter.allFormats = allFormatsButton.getToggleState();
    filter.vst2 = vst2Button.getToggleState();
    filter.vst3 = vst3Button.getToggleState();
    return filter;
}

void PluginListPanel::applyFilterAndSort()
{
    std::optional<PluginListRow> selected;
    if (const auto* row = selectedRow())
        selected = *row;
    table.deselectAllRows();
    visibleRows.clear();
    const auto filter = currentFilter();
    for (const auto& row : allRows)
        if (passesPluginListFilter (row, filter))
            visibleRows.push_back (row);
    sortPluginListRows (visibleRows, sortColumnId, sortForwards);
    table.updateContent();
    if (selected)
        for (size_t i = 0; i < visibleRows.size(); ++i)
            if (isSamePluginListEntry (visibleRows[i], *selected))
            {
                table.selectRow ((int) i);
                break;
            }
    updateSelectionButtons();
    table.repaint();
    if (! scanning)
        updateSummary();
}

void PluginListPanel::updateSummary()
{
    auto text = pluginListSummary (countKnownPlugins(), knownList.getBlacklistedFiles().size(),
                                   (int) visibleRows.size());
    if (scanData.lastErrorText.isNotEmpty())
        text = scanData.lastErrorText;
    summaryLabel.setText (text, juce::dontSendNotification);
}

void PluginListPanel::refreshFolderList()
{
    folderList.updateContent();
    folderList.repaint();
    resetFoldersButton.setEnabled (! scanning && extraFolders.getNumPaths() > 0);
}

void PluginListPanel::loadRow (int index)
{
    if (index < 0 || index >= (int) visibleRows.size() || scanning || ! loadingEnabled)
        return;
    const auto& row = visibleRows[(size_t) index];
    if (! row.failed && onLoadPlugin)
        onLoadPlugin (row.description);
}

int PluginListPanel::countKnownPlugins() const
{
    return knownList.getNumTypes();
}

const PluginListRow* PluginListPanel::selectedRow() const
{
    const auto index = table.getSelectedRow();
    return index >= 0 && index < (int) visibleRows.size() ? &visibleRows[(size_t) index] : nullptr;
}

void PluginListPanel::clearList()
{
    if (scanning)
        return;
    ui::showOkCancelBoxAsync (this, "Clear plugin list?",
                              "This removes all scanned plugins and failed plug-in entries. You will need to "
                              "rescan before loading an plugin from this list.",
                              [this] (int)
                              {
                                  knownList.clear();
                                  knownList.clearBlacklistedFiles();
                                  rebuildRows();
                                  applyFilterAndSort();
                                  updateSummary();
                                  if (onListChanged)
                                      onListChanged();
                              });
}

void PluginListPanel::chooseFolderToAdd()
{
    folderChooser = std::make_unique<juce::FileChooser> ("Choose a folder to scan for plug-ins", juce::File(),
                                                         juce::String(), true);
    juce::Component::SafePointer<PluginListPanel> safe (this);
    folderChooser->launchAsync (juce::FileBrowserComponent::openMode
                                    | juce::FileBrowserComponent::canSelectDirectories,
                                [safe] (const juce::FileChooser& chooser)
                                {
                                    const auto folder = chooser.getResult();
                                    if (safe == nullptr || folder == juce::File() || ! folder.isDirectory())
                                        return;
                                    safe->extraFolders.addIfNotAlreadyThere (folder);
                                    safe->refreshFolderList();
                                    if (safe->onScanFoldersChanged)
                                        safe->onScanFoldersChanged();
                                });
}

void PluginListPanel::removeSelectedFolder()
{
    const auto row = folderList.getSelectedRow();
    if (row < 0 || row >= extraFolders.getNumPaths())
        return;
    extraFolders.remove (row);
    refreshFolderList();
    if (onScanFoldersChanged)
        onScanFoldersChanged();
}

void PluginListPanel::resetFolders()
{
    if (scanning || extraFolders.getNumPaths() == 0)
        return;
    extraFolders = juce::FileSearchPath();
    folderList.deselectAllRows();
    refreshFolderList();
    if (onScanFoldersChanged)
        onScanFoldersChanged();
}

bool PluginListPanel::keyPressed (const juce::KeyPress& key)
{
    const bool deleteKey =
        (key.getKeyCode() == juce::KeyPress::deleteKey && ! key.getModifiers().isShiftDown())
        || (key.getKeyCode() == juce::KeyPress::backspaceKey && key.getModifiers().isCtrlDown());
    if (! deleteKey)
        return false;
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    const bool editing = focused != nullptr
                         && (dynamic_cast<juce::TextEditor*> (focused) != nullptr
                             || focused->findParentComponentOfClass<juce::TextEditor>() != nullptr);
    if (editing || ! removeFolderButton.isEnabled() || folderList.getSelectedRow() < 0)
        return false;
    removeSelectedFolder();
    return true;
}

void PluginListPanel::showRowMenu (int rowIndex, juce::Point<int> screenPosition)
{
    if (rowIndex < 0 || rowIndex >= (int) visibleRows.size())
        return;
    table.selectRow (rowIndex);
    const auto row = visibleRows[(size_t) rowIndex];
    juce::PopupMenu menu;
    menu.setLookAndFeel (lookAndFeelProvider ? &lookAndFeelProvider() : &getLookAndFeel());
    menu.addItem (1, "Load Plugin", ! scanning && loadingEnabled && ! row.failed && onLoadPlugin != nullptr);
    menu.addItem (2, "Copy path to clipboard", row.fileOrIdentifier.isNotEmpty());
    juce::Component::SafePointer<PluginListPanel> safe (this);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&table).withTargetScreenArea (
                            juce::Rectangle<int> (1, 1).withPosition (screenPosition)),
                        [safe, row] (int result)
                        {
                            if (safe == nullptr)
                                return;
                            if (result == 1 && ! safe->scanning && safe->loadingEnabled && ! row.failed
                                && safe->onLoadPlugin)
                                safe->onLoadPlugin (row.description);
                            else if (result == 2)
                                juce::SystemClipboard::copyTextToClipboard (row.fileOrIdentifier);
                        });
}

int PluginListPanel::InstrumentTableModel::getNumRows()
{
    return (int) panel.visibleRows.size();
}

void PluginListPanel::InstrumentTableModel::cellClicked (int row, int, const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
        panel.showRowMenu (row, e.getScreenPosition());
}

void PluginListPanel::InstrumentTableModel::cellDoubleClicked (int row, int, const juce::MouseEvent&)
{
    panel.loadRow (row);
}

void PluginListPanel::InstrumentTableModel::sortOrderChanged (int newSortColumnId, bool isForwards)
{
    panel.sortColumnId = newSortColumnId;
    panel.sortForwards = isForwards;
    panel.applyFilterAndSort();
}

juce::String PluginListPanel::InstrumentTableModel::getCellTooltip (int row, int columnId)
{
    if (columnId != typeColumn || row < 0 || row >= getNumRows())
        return {};
    return panel.visibleRows[(size_t) row].typeText;
}

void PluginListPanel::InstrumentTableModel::selectedRowsChanged (int)
{
    panel.updateSelectionButtons();
}

int PluginListPanel::PathsModel::getNumRows()
{
    return panel.extraFolders.getNumPaths();
}
} // namespace nodewharf

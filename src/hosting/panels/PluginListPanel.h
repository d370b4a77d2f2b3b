#pragma once

#include "hosting/PluginListRows.h"
#include "hosting/PluginListScanData.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>

namespace nodewharf
{
class PluginListScanThread;

/** The list of a Host module's plug-in library: every plug-in that scans found and every file that failed,
    with search, filters and sorting, the scan commands with their progress, and the additional scan folders.
    It works on the library state's format manager, known list, folders and scan-control fields, which
    outlive it; the scans run on a `PluginListScanThread` the panel owns. Message thread. */
class PluginListPanel : public juce::Component, private juce::AsyncUpdater, private juce::Timer
{
public:
    PluginListPanel (juce::AudioPluginFormatManager& formatManager, juce::KnownPluginList& knownList,
                     juce::FileSearchPath& extraFolders, juce::File deadMansPedalFile,
                     std::atomic<bool>* stopRequested, std::atomic<bool>* skipRequested,
                     std::atomic<bool>* currentSkipped, std::atomic<int>* probeTimeoutMs);
    /** Stops a running scan and waits for its thread. */
    ~PluginListPanel() override;

    std::function<void (const juce::PluginDescription&)> onLoadPlugin;
    std::function<void()> onListChanged;
    std::function<void()> onScanFoldersChanged;
    std::function<void()> onLoadPluginFile;
    std::function<juce::LookAndFeel&()> lookAndFeelProvider;

    /** A new scan, or with `fullRescan` one that clears the failed files first. Ignored while scanning. */
    void startScan (bool fullRescan);
    /** Rescans the selected row's file alone, with the longer probe time-out. */
    void rescanSelected();
    void setControlsEnabled (bool enabled);
    void updateSelectionButtons();
    /** Removes VST3 support libraries from the known list and the blacklist; returns how many. */
    int purgeVst3SupportEntries();
    void rebuildRows();
    void applyFilterAndSort();
    void updateSummary();
    void refreshFolderList();
    /** Loads a visible row through `onLoadPlugin` when no scan runs, loading is enabled and it did not fail. */
    void loadRow (int index);
    int countKnownPlugins() const;

    bool isScanning() const { return scanning; }
    /** Cleared by the library panel while it loads a plug-in straight from a file. */
    bool loadingEnabled = true;

    const std::vector<PluginListRow>& getVisibleRows() const { return visibleRows; }
    juce::TextEditor& getSearchField() { return searchField; }
    juce::Button& getLoadPluginFileButton() { return loadFileButton; }
    juce::TableListBox& getTable() { return table; }
    juce::String getSummaryText() const { return summaryLabel.getText(); }
    /** Replaces the folder discovery of later scans (tests). */
    void setFolderDiscovery (FolderDiscoveryFunction discovery)
    {
        scanData.discoverFolders = std::move (discovery);
    }

    void paint (juce::Graphics& g) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;

    /** The table's cells, as the list paints them. */
    class InstrumentTableModel : public juce::TableListBoxModel
    {
    public:
        explicit InstrumentTableModel (PluginListPanel& owner)
            : panel (owner)
        {
        }
        int getNumRows() override;
        void paintRowBackground (juce::Graphics&, int row, int width, int height, bool selected) override;
        void paintCell (juce::Graphics&, int row, int columnId, int width, int height,
                        bool selected) override;
        void cellClicked (int row, int columnId, const juce::MouseEvent&) override;
        void cellDoubleClicked (int row, int columnId, const juce::MouseEvent&) override;
        void sortOrderChanged (int newSortColumnId, bool isForwards) override;
        juce::String getCellTooltip (int row, int columnId) override;
        void selectedRowsChanged (int lastRowSelected) override;

    private:
        PluginListPanel& panel;
    };

    class PathsModel : public juce::ListBoxModel
    {
    public:
        explicit PathsModel (PluginListPanel& owner)
            : panel (owner)
        {
        }
        int getNumRows() override;
        void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;

    private:
        PluginListPanel& panel;
    };

    /** "Add Folder" and "Remove", drawn with a folder or a trash icon. */
    class PathActionButton : public juce::TextButton
    {
    public:
        enum class Icon
        {
            folder,
            trash
        };
        PathActionButton (const juce::String& buttonText, Icon kind)
            : juce::TextButton (buttonText)
            , icon (kind)
        {
        }
        void paintButton (juce::Graphics&, bool highlighted, bool down) override;

    private:
        Icon icon;
    };

private:
    void handleAsyncUpdate() override;
    void timerCallback() override;
    void beginScanDisplay (bool determinate);
    void setScanDisplayVisible (bool visible);
    void updateElapsedLabel();
    void launchScan (bool fullRescan, const juce::String& file);
    void stopScan();
    void skipCurrent();
    void clearList();
    void chooseFolderToAdd();
    void removeSelectedFolder();
    void resetFolders();
    void showRowMenu (int row, juce::Point<int> screenPosition);
    const PluginListRow* selectedRow() const;
    PluginListFilter currentFilter() const;
    void setFoundLabel (int count);
    void applyPluginListLook();
    void layOutTopRow (juce::Rectangle<int> row);
    void layOutStatusBox (juce::Rectangle<int> box);
    void layOutFolders (juce::Rectangle<int> area);

    juce::AudioPluginFormatManager& formatManager;
    juce::KnownPluginList& knownList;
    juce::FileSearchPath& extraFolders;
    std::atomic<bool>* const stopRequested;
    std::atomic<bool>* const skipRequested;
    std::atomic<bool>* const currentSkipped;
    std::atomic<int>* const probeTimeoutMs;
    PluginListScanData scanData;
    std::unique_ptr<PluginListScanThread> scanThread;
    bool scanning = false;
    double scanStartMs = 0.0;
    double progressValue = 0.0;
    juce::Rectangle<int> statusBox;
    int separatorY = 0;
    int sortColumnId = nameColumn;
    bool sortForwards = true;
    std::vector<PluginListRow> allRows, visibleRows;
    std::unique_ptr<juce::FileChooser> folderChooser;

    InstrumentTableModel tableModel { *this };
    PathsModel pathsModel { *this };
    juce::Label titleLabel, summaryLabel, statusTitle, foundLabel, percentLabel, elapsedLabel;
    juce::Label foldersTitle, foldersHint;
    juce::ProgressBar progressBar { progressValue };
    juce::TextEditor searchField;
    juce::TextButton allTypesButton { "All Types" }, instrumentsButton { "Instruments" },
        effectsButton { "Effects" };
    juce::TextButton allFormatsButton { "All Formats" }, vst2Button { "VST2" }, vst3Button { "VST3" };
    juce::TableListBox table;
    juce::ListBox folderList;
    juce::TextButton clearListButton { "Clear List" }, rescanAllButton { "Rescan All" },
        scanNewButton { "Scan New" };
    juce::TextButton rescanSelectedButton { "Rescan Selected" }, stopButton { "Stop" };
    juce::TextButton skipButton { "Skip Current" }, loadSelectedButton { "Load Selected" };
    juce::TextButton loadFileButton { "Load Plugin File..." }, resetFoldersButton { "Reset to Defaults" };
    PathActionButton addFolderButton { "Add Folder", PathActionButton::Icon::folder };
    PathActionButton removeFolderButton { "Remove", PathActionButton::Icon::trash };
};
} // namespace nodewharf

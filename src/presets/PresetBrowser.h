#pragma once

#include "framework/settings/GlobalSettings.h"
#include "framework/widgets/ComboboxSubmenu.h"
#include "framework/widgets/PresetBrowserCloseButton.h"
#include "framework/widgets/PresetBrowserIconButton.h"
#include "framework/widgets/PresetBrowserMetadataEditor.h"
#include "presets/BankPhotos.h"
#include "presets/PresetArchives.h"
#include "presets/PresetBrowserBankList.h"
#include "presets/PresetBrowserTheme.h"
#include "presets/PresetImportJob.h"
#include "presets/PresetLists.h"
#include "presets/PresetScan.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

namespace torvel
{
/** The framework's preset browser: one component that covers the whole editor window while it is open, dims
    it and shows a centred panel with the bank, category and preset lists, a search field, a column header, a
    row of icon buttons and a close button. It lists the preset files under its locations, loads one into
    the processor through the editor's load callback, keeps ratings, tags, authors and favourites, organises
    banks and categories (which are folders), and exports and imports archives. The "Preset Browser Scanner"
    thread reads the folders in the background; it touches only the hand-over block, under a lock.

    Everything else runs on the message thread. The messages the browser shows, the questions it asks, its
    file choosers and menus go through `dialogs`, which tests replace. Its files are split by concern:
    PresetBrowser.cpp (construction, editor, selection), PresetBrowserScan.cpp, PresetBrowserLists.cpp,
    PresetBrowserLayout.cpp, PresetBrowserPainting.cpp, PresetBrowserRows.cpp, PresetBrowserInteraction.cpp,
    PresetBrowserFiles.cpp, PresetBrowserFolders.cpp, PresetBrowserPhotos.cpp, PresetBrowserArchives.cpp and
    PresetBrowserFavorites.cpp. */
class PresetBrowser : public juce::Component,
                      private juce::Thread,
                      private juce::AsyncUpdater,
                      private juce::Timer,
                      private juce::TextEditor::Listener,
                      private juce::FocusChangeListener
{
public:
    using Location = PresetLocation;
    using FolderEntry = PresetFolderEntry;
    using Filter = PresetFilter;

    /** A bank and category and the folder they denote; empty when the bank or the folder is. */
    struct FolderTarget
    {
        juce::String bank, category, folder;

        bool isEmpty() const { return bank.isEmpty() || folder.isEmpty(); }
    };

    /** How the browser talks to the user; the defaults show JUCE's boxes, choosers and menus. */
    struct Dialogs
    {
        /** An OK box. */
        std::function<void (const juce::String& title, const juce::String& text)> showMessage;
        /** An OK/Cancel box; `onOk` runs only for OK. */
        std::function<void (const juce::String& title, const juce::String& text, std::function<void()> onOk)>
            askOkCancel;
        /** A file chooser: `save` for a save chooser (a folder may be chosen too), else an open chooser of
            one existing file matching `patterns`. `chosen` hears the file, or an empty one when cancelled. */
        std::function<void (const juce::String& title, const juce::File& start, const juce::String& patterns,
                            bool save, std::function<void (const juce::File&)> chosen)>
            chooseFile;
        /** A pop-up menu at `target`; `chosen` hears the item id (0 when dismissed). */
        std::function<void (const juce::PopupMenu& menu, juce::Component* target,
                            std::function<void (int)> chosen)>
            showMenu;
    };

    /** Columns of the preset list after the favourite star. */
    enum Column
    {
        nameColumn,
        ratingColumn,
        tagsColumn,
        authorColumn,
        columnCount
    };
    /** What the new-folder field is typing. */
    enum NewFolderKind
    {
        noNewFolder,
        newBank,
        newCategory
    };
    /** Which side list a row click came from. */
    enum class SidebarKind
    {
        bank,
        category
    };

    /** The width of the favourite star's column before the first column. */
    static constexpr int favoriteColumnWidth = 30;

    PresetBrowser();
    ~PresetBrowser() override;

    // The editor

    /** Attaches the header preset box (kept through a weak reference), which then shows the provider's
        current preset (never a row only selected here) and sends its steps here; the provider reports the
        processor's current preset path and the load callback loads `getSelectedPresetPath`. Starts the
        100 ms timer that follows the current preset. */
    void attachToEditor (ComboboxSubmenu& presetBox, std::function<juce::String()> currentPresetProvider,
                         std::function<void()> loadCallback);
    /** Replaces the load callback and shows the browser over its parent, fading in, with a scan. */
    void open (std::function<void()> loadCallback);
    /** Accepts open edits and hides the browser. */
    void close();
    /** Takes the provider's current preset when it changed (not while loading). */
    void syncToCurrentPreset();
    /** Selects `path`; an absolute path also makes the lists show its bank and category. */
    void setCurrentPresetPath (const juce::String& path);
    /** Selects `path` (kept while its row is filtered out); the preset box shows the current preset again. */
    void selectPresetPath (const juce::String& path);
    const juce::String& getSelectedPresetPath() const noexcept { return selectedPresetPath; }
    const juce::String& getSelectedPresetName() const noexcept { return selectedPresetName; }
    /** Calls the load callback for the selected preset. */
    void loadSelectedPreset();
    /** Steps run through the whole current bank, category by category. */
    void setStepWithinBank (bool withinBank) { stepWithinBank = withinBank; }
    /** Queues a step (-1 or +1; 0 is ignored), carried out now or when the scan ends. */
    void stepPreset (int direction);

    /** The size the panel would like before it is fitted into the parent. */
    void setWantedPanelSize (int width, int height);
    juce::Rectangle<int> getPanelBounds() const noexcept { return panelBounds; }
    /** 850 here; a product may want a wider panel. */
    virtual int getPreferredPanelWidth() const { return frameworkPanelWidth; }

    // Locations and scanning (PresetBrowserScan.cpp)

    /** One editable folder-of-banks location whose root bank is "Factory" (none for an empty folder); the
        next scan is a full one. Stop the scan first. Both setters remove, in the background, what imports
        that no longer run left in the import root. */
    void setPresetRoot (const juce::File& folder);
    void setLocations (const std::vector<Location>& newLocations);
    /** The global presets root when there is no location. */
    void ensureDefaultLocation();
    /** Folder names the scan and the folder lists skip (ignoring case). */
    void setExcludedFolderNames (const juce::StringArray& names) { excludedFolderNames = names; }
    /** The next scan reads every file again; the lists stay as they are. */
    void resetScanState();
    /** Starts a scan, cancelling one that runs; a scan with unchanged locations only checks the stamps. */
    void startScan();
    /** Ends the scanner thread and waits for it; an undelivered hand-over is dropped. */
    void stopScan();
    /** Starts a scan when none runs, else one more after it. */
    void requestRescan();
    bool isScanning() const noexcept { return scanning; }
    bool isScanComplete() const noexcept { return scanComplete; }
    bool isCacheValid() const noexcept { return cacheValid; }
    /** Stamp upkeep after the browser's own writes, so that the next check does not take them for changes. */
    void touchPresetStamp (const PresetEntry& preset);
    void renamePresetStamp (const juce::String& oldPath, const juce::String& newPath);
    void touchFolderStamp (const juce::String& folder);
    /** Scanner thread: how the scan reads a preset's metadata (tests count the reads). */
    void setMetadataReader (PresetMetadataReader reader);

    // The lists (PresetBrowserLists.cpp)

    /** Rebuilds the rows and selections from the presets, the filter and the sort order. */
    void refresh();
    /** Shows bank row `index` with all its categories. */
    void selectBank (int index);
    /** Shows category `name` of the current bank ("" for all). */
    void selectCategory (const juce::String& name);
    void setSearchText (const juce::String& text);
    /** Sorts by `column`; the sorted column again turns the direction. */
    void clickColumnHeader (int column);
    const std::vector<PresetEntry>& getPresets() const noexcept { return presets; }
    const std::vector<FolderEntry>& getFolderEntries() const noexcept { return folderEntries; }
    const std::vector<SidebarItem>& getBankItems() const noexcept { return bankItems; }
    const std::vector<SidebarItem>& getCategoryItems() const noexcept { return categoryItems; }
    /** Indices into `getPresets` of the preset rows, in display order. */
    const std::vector<int>& getVisiblePresets() const noexcept { return visiblePresets; }
    const Filter& getFilter() const noexcept { return filter; }
    int getSelectedRow() const noexcept { return selectedRow; }
    const PresetSortOrder& getSortOrder() const noexcept { return sortOrder; }
    juce::String getStatusText() const { return statusLabel.getText(); }

    // Presets and folders on disk (PresetBrowserFiles.cpp, PresetBrowserFolders.cpp); each returns "" or
    // the message

    juce::String movePreset (const juce::String& file, const FolderTarget& target);
    /** Moves the preset to the user's trash. */
    juce::String deletePreset (const juce::String& file);
    /** Deletes a bank or category folder with everything in it. */
    juce::String deletePresetLocation (const FolderTarget& target);
    /** Renames the preset's file; `entry` follows on success. A name taken by another file is refused. */
    juce::String renamePreset (PresetEntry& entry, const juce::String& newName);
    juce::String renameFolder (const FolderTarget& target, const juce::String& newName);
    juce::String createPresetFolder (const FolderTarget& target, bool failIfExists, bool rescan);
    FolderTarget makeFolderTarget (const juce::String& bank, const juce::String& category) const;
    /** The folder of a bank or category row, when it is one the user may change. */
    FolderTarget rowTarget (bool isBank, const juce::String& name) const;
    FolderTarget selectedCategoryTarget() const;
    bool isBankEditable (const juce::String& bank) const;
    /** The folder of a bank's presets, or "". */
    juce::String bankFolderOf (const juce::String& bank) const;
    /** The status text, and an OK box titled "Preset Browser". */
    void showStatus (const juce::String& text);

    // The buttons and rows of the browser

    void promptNewFolder (NewFolderKind kind);
    void commitNewFolder (bool accept);
    void endFolderRename (bool accept);
    void startFolderRename (SidebarKind kind, int row);
    void removeSelectedBank();
    void removeSelectedCategory();
    void showMoveMenu();
    void confirmDeletePreset();
    void showSelectedPresetInFolder();
    void onSidebarRowClicked (SidebarKind kind, int row, const juce::MouseEvent& event);
    void onSidebarRowDoubleClicked (SidebarKind kind, int row);
    void setDarkMode();
    bool isDarkMode() const noexcept { return darkMode; }

    // Bank photos (PresetBrowserPhotos.cpp)

    juce::Image getBankPhoto (const juce::String& bank);
    FolderTarget editableBankTarget (const juce::String& bank) const;
    void chooseBankPhoto();
    juce::String installBankPhoto (const FolderTarget& target, const juce::File& chosen);

    // Archives (PresetBrowserArchives.cpp)

    void exportPresets();
    void chooseImportArchive();
    void onImportArchiveChosen (const juce::File& archive, const juce::File& importRoot);
    juce::String getArchiveEntryPath (const juce::String& bank, const PresetEntry& preset) const;
    /** True while an import unpacks its archive in the background; the import button waits for it. */
    bool isImporting() const noexcept { return importJob != nullptr; }

    // Favourites (PresetBrowserFavorites.cpp)

    /** The product name and ".fav" in the settings folder. */
    juce::File getFavoritesFile() const;
    void loadFavorites();
    void saveFavorites();
    void addFavorite (const juce::String& key);
    void applyFavoriteFlags();
    /** The favourites among the presets below `folder` that the scan would list (no linked folder entered,
        bounded): their full paths, or their keys. `cutShort`, when given, tells whether the bounds left part
        of the folder unread. */
    juce::StringArray findFavoriteFilesInFolder (const juce::File& folder, bool* cutShort = nullptr) const;
    juce::StringArray findFavoriteKeysInFolder (const juce::File& folder) const;
    /** Inverts the favourite flag of preset row `row`, saves the set and refreshes. */
    void toggleFavorite (int row);
    const juce::StringArray& getFavoriteKeys() const noexcept { return favoriteKeys; }

    // The preset list (PresetBrowserInteraction.cpp)

    /** The selected row's preset, else the one at the selected path, else null. */
    PresetEntry* getSelectedPresetInfo();
    void onPresetRowClicked (int row, const juce::MouseEvent& event);
    void onPresetRowDoubleClicked (int row, const juce::MouseEvent& event);
    void selectAndLoadPreset (int row);
    void beginRatingEdit (int row, int x);
    void setRatingFromPosition (int row, int x, bool allowClear);
    void commitRatingEdit();
    void beginInlineEdit (int row, int column);
    void commitInlineEdit (bool accept);
    /** The rating (0..5) a click at `x` in the list gives. */
    int ratingAtPosition (int x) const;

    // Layout and painting (PresetBrowserLayout.cpp, PresetBrowserPainting.cpp)

    void applyTheme();
    const PresetBrowserTheme& getTheme() const noexcept { return theme; }
    int columnLeft (int column) const;
    /** The column at `x` in the preset list, or -1. */
    int columnAt (int x) const;
    /** The border (0..2, right of that column) within 5 pixels of `point`'s x in the header row, or -1. */
    int columnBorderAt (juce::Point<int> point) const;
    void fitColumns();
    int getColumnWidth (int column) const { return columnWidths[(size_t) column]; }
    /** The header row above the preset list. */
    juce::Rectangle<int> getColumnHeaderBounds() const;
    void paintPresetRow (juce::Graphics& g, int row, int width, int height, bool selected);
    void paintSidebarRow (juce::Graphics& g, const SidebarItem& item, int width, int height, bool selected,
                          bool special, bool renaming);
    void paintBankPhotoRow (juce::Graphics& g, const SidebarItem& item, int width, int height, bool selected,
                            bool renaming);
    void paintColumnHeader (juce::Graphics& g);

    juce::ListBox& getPresetList() noexcept;
    PresetBrowserBankList& getBankList() noexcept { return bankList; }
    juce::ListBox& getCategoryList() noexcept { return categoryList; }
    PresetBrowserMetadataEditor& getSearchField() noexcept { return searchField; }
    PresetBrowserMetadataEditor& getInlineEditor() noexcept { return presetRowField; }
    PresetBrowserMetadataEditor& getNewFolderField() noexcept { return newFolderField; }
    PresetBrowserMetadataEditor& getFolderRenameField() noexcept { return folderRenameField; }
    /** The icon button named `name` (the names the buttons are given), or null. */
    juce::Button* findButton (const juce::String& name);

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseMove (const juce::MouseEvent&) override;
    bool keyPressed (const juce::KeyPress&) override;

    Dialogs dialogs;

protected:
    /** Paints a preset's preview into `tile` (clipped to it); nothing here. */
    virtual void paintPresetPreview (juce::Graphics& g, const juce::String& presetPath,
                                     juce::int64 modificationTime, juce::int64 fileSize,
                                     juce::Rectangle<int> tile);

    /** The preview tile's side in the preset rows, 0 for none; widens nothing by itself. */
    int previewSize = 0;
    std::array<int, columnCount> columnWidths { 235, 76, 181, 142 };
    std::array<int, columnCount> columnMinimums { 140, 56, 80, 86 };
    /** Tags grow up to this width when the list widens; 0 for no preference. */
    int preferredTagsWidth = 0;

private:
    class BankModel;
    class CategoryModel;
    class PresetModel;
    class PresetListBox;
    class SidebarRow;
    class PresetRatingHitComponent;

    /** What the scanner thread leaves for the message thread, under `handOverLock`. */
    struct HandOver
    {
        std::vector<PresetEntry> presets;
        std::vector<FolderEntry> folderEntries;
        FileStamps stamps;
        bool structureReady = false;
        bool finished = false;
        int generation = 0;
    };

    static constexpr int frameworkPanelWidth = 850;

    void run() override;
    void handleAsyncUpdate() override;
    void timerCallback() override;
    void globalFocusChanged (juce::Component* focused) override;
    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;

    void takeHandOver (HandOver&& block);
    /** Writes an edited rating, tags or author; a failed write puts back what the file holds and says so. */
    void writeEditedMetadata (PresetEntry& preset);
    void processPendingSteps();
    int findSelectedRow() const;
    /** The processor's current preset: the provider's answer, or the last one known without a provider. */
    juce::String loadedPresetPath() const;
    void updateBankPhotoButton();
    void placeFolderRenameField();
    void styleTextEditor (PresetBrowserMetadataEditor& field);
    void fitPanel();
    void confirmDeleteFolder (const FolderTarget& target, const juce::String& kind, const juce::String& name,
                              bool confirmed);
    /** The folder imports unpack into: the first editable folder-of-banks location's; none without one. */
    juce::File importRoot() const;
    /** Where the export and import choosers start: the folder of the last archive exported or imported,
        else the user's documents folder (the home folder without one). */
    juce::File archiveChooserFolder() const;
    void removeAbandonedImports() const;
    void startImport (const juce::File& archive, const PresetImportPlan& plan, bool replace);
    void finishImport (const PresetImportPlan& plan, const juce::StringArray& keysInside,
                       const PresetImportJob::Outcome& outcome);
    /** The selected preset when the user may change it; else null, the refusal shown. */
    const PresetEntry* selectedEditablePreset (const juce::String& refusal);
    /** "" when `path` is a preset file outside the read-only locations; "Preset file does not exist" or
        `refusal`. */
    juce::String checkChangeablePresetFile (const juce::String& path, const juce::String& refusal) const;
    juce::String isNameUsableAsFolder (const juce::String& typed, const juce::String& what) const;
    juce::StringArray categoriesOfBank (const juce::String& bank) const;
    const Location* locationOfBank (const juce::String& bank) const;
    juce::String folderOf (const juce::String& bank, const juce::String& category) const;
    juce::String validateFolderTarget (const FolderTarget& target) const;
    void defaultDialogs();
    juce::Rectangle<int> previewTileInRow (int rowHeight) const;

    juce::Label title { {}, "Preset Browser" };
    juce::Label statusLabel;
    /** An import's outcome: it stays in the status line over the rescan the import started, until the person
        changes what the lists show. */
    juce::String heldStatus;
    juce::Label banksLabel { {}, "BANKS" }, categoriesLabel { {}, "CATEGORIES" },
        presetsLabel { {}, "PRESETS" };
    PresetBrowserCloseButton closeButton;
    PresetBrowserIconButton darkModeButton { "Toggle preset browser dark mode",
                                             PresetBrowserIconButton::darkMode };
    PresetBrowserIconButton addBankButton { "Add bank", PresetBrowserIconButton::plus };
    PresetBrowserIconButton removeBankButton { "Remove bank", PresetBrowserIconButton::minus };
    PresetBrowserIconButton bankPhotoButton { "Change bank photo", PresetBrowserIconButton::picture };
    PresetBrowserIconButton importButton { "Import presets", PresetBrowserIconButton::import };
    PresetBrowserIconButton exportButton { "Export presets", PresetBrowserIconButton::exportGlyph };
    PresetBrowserIconButton addCategoryButton { "Add category", PresetBrowserIconButton::plus };
    PresetBrowserIconButton removeCategoryButton { "Remove category", PresetBrowserIconButton::minus };
    PresetBrowserIconButton assignCategoryButton { "Assign category", PresetBrowserIconButton::assign };
    PresetBrowserIconButton deletePresetButton { "Delete preset", PresetBrowserIconButton::wasteBin };
    PresetBrowserIconButton showInFolderButton { "Show preset in folder", PresetBrowserIconButton::folder };
    PresetBrowserMetadataEditor searchField;
    PresetBrowserMetadataEditor newFolderField;
    PresetBrowserMetadataEditor presetRowField;
    PresetBrowserMetadataEditor folderRenameField;
    std::unique_ptr<BankModel> bankModel;
    std::unique_ptr<CategoryModel> categoryModel;
    std::unique_ptr<PresetModel> presetModel;
    PresetBrowserBankList bankList;
    juce::ListBox categoryList;
    std::unique_ptr<PresetListBox> presetList;

    GlobalSettings settings;
    juce::ComponentAnimator animator;
    PresetBrowserTheme theme;

    std::vector<Location> locations;
    juce::StringArray excludedFolderNames;
    std::vector<PresetEntry> presets;
    std::vector<FolderEntry> folderEntries;
    std::vector<SidebarItem> bankItems, categoryItems;
    std::vector<int> visiblePresets;
    juce::StringArray favoriteKeys;
    Filter filter;
    PresetSortOrder sortOrder;
    juce::String selectedPresetPath, selectedPresetName;
    int selectedRow = -1;
    bool pendingReveal = false;
    juce::String currentPresetPath;
    bool loadingPreset = false;
    int clickToken = 0;
    /** The preset that the last single click in the preset list loaded (it played another before), until
        the next single click: the double click it began loads only. */
    juce::String presetLoadedByClick;
    bool darkMode = false;
    int wantedPanelWidth = 760, wantedPanelHeight = 330;
    juce::Rectangle<int> panelBounds { 1, 1, 760, 330 };
    NewFolderKind newFolderKind = noNewFolder;

    juce::Component::SafePointer<ComboboxSubmenu> presetBox;
    std::function<juce::String()> currentPresetProvider;
    std::function<void()> loadCallback;

    // Scanning
    bool scanning = false, scanComplete = false, cacheValid = false, rescanRequested = false,
         checkMode = false;
    int scanGeneration = 0;
    juce::String cachedFingerprint, scanFingerprint;
    FileStamps cachedStamps;
    PresetScanInput scanInput;
    PresetMetadataReader metadataReader;
    juce::CriticalSection handOverLock;
    HandOver pending;

    // Steps
    std::vector<int> pendingSteps;
    bool stepWithinBank = false;

    // Rows and edits
    struct LastRowClick
    {
        int token = 0;
        SidebarKind kind = SidebarKind::bank;
        juce::String name, bankBefore, categoryBefore;
    } lastRowClick;
    FolderTarget renameTarget;
    bool renamingBank = false;
    int inlineEditColumn = -1, inlineEditEntry = -1;
    int ratingEditRow = -1;
    bool ratingChanged = false;
    std::vector<FolderTarget> moveTargets;
    int draggedBorder = -1, dragStartX = 0;
    std::array<int, 2> dragStartWidths {};

    // Photos and choosers
    BankPhotoCache photoCache;
    bool photoChooserOpen = false;
    std::unique_ptr<juce::FileChooser> fileChooser;
    juce::File lastArchiveFolder;

    /** The archive import under way, cancelled and waited for when the browser goes. */
    std::shared_ptr<PresetImportJob> importJob;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBrowser)
};
} // namespace torvel

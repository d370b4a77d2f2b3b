#pragma once

#include "browser/model/ModuleSearch.h"
#include "browser/model/SavedGroupList.h"
#include "browser/model/TileGesture.h"
#include "catalogue/ModuleDescriptor.h"
#include "document/Patch.h"
#include "framework/widgets/PresetBrowserIconButton.h"
#include "kit/painting/EditorPalette.h"
#include "kit/widgets/SidebarRowActionButton.h"
#include "kit/widgets/SidebarTab.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace nodewharf
{
/** The panel from which the user finds a module type and puts it into the patch. In window mode it is the
    side panel on the window's left edge: a search field over a list of every module type in eleven
    collapsible sections, or over the ranked results while there is search text. In picker mode it is the
    content of the module picker: only its search field until the user types, then a grid of up to three
    columns of ranked cards, a highlight the keys move and choose, and the highlighted module's description.
    A chosen module leaves it only as a `Kind` passed to `onAddModule`; it never edits the document.
    Given a saved-group library folder, a window-mode browser gets a second tab, "Saved Groups", which lists
    the library's files as rows that are selected, renamed, deleted, exported and dragged onto the canvas; a
    chosen group leaves it only as a file passed to `onAddSavedGroup`. Message thread; the library folder is
    scanned on a short-lived thread of its own. */
class ModuleBrowser : public juce::Component, public juce::KeyListener, private juce::Timer
{
public:
    static constexpr int windowMode = 0, pickerMode = 1;

    /** One module type in the list. */
    class Tile : public juce::Component
    {
    public:
        Tile (const ModuleDescriptor& descriptor, ModuleBrowser& owner);

        /** Takes the display name for the owner's label style as the accessible title, and the catalogue
            description as the accessible description. */
        void updateTitle();
        const ModuleDescriptor& getDescriptor() const noexcept { return descriptor; }
        const juce::String& getTitleText() const noexcept { return title; }

        void mouseEnter (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void mouseDoubleClick (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;

    private:
        bool listScrollsOnDrag (const juce::MouseEvent&) const;
        void startModuleDrag (const juce::MouseEvent&);

        const ModuleDescriptor& descriptor;
        ModuleBrowser& owner;
        TileGesture gesture;
        juce::String title;
    };

    /** The header of a section: a disclosure triangle, the name and the number of modules under it. Its
        toggle state is the section's expanded state. */
    class Section : public juce::Button
    {
    public:
        Section (const juce::String& name, ModuleBrowser& owner);

        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void paintButton (juce::Graphics&, bool highlighted, bool down) override;

        /** Tiles listed under this header; recounted by every refresh. */
        int moduleCount = 0;

    private:
        ModuleBrowser& owner;
        /** The current press turned into a scroll of the list. */
        bool dragged = false;
    };

    /** The cross that closes the picker. */
    class CloseButton : public juce::Button
    {
    public:
        CloseButton();
        void paintButton (juce::Graphics&, bool highlighted, bool down) override;
    };

    /** The search field: its hint stays visible while it is empty and focused. */
    class SearchEditor : public juce::TextEditor
    {
    public:
        void setPlaceholder (const juce::String& text);
        void paintOverChildren (juce::Graphics&) override;

    private:
        juce::String placeholder;
    };

    /** One group file of the library: its preview, its name and its rename and delete buttons. */
    class SavedGroupRow : public juce::Component, public juce::TooltipClient
    {
    public:
        SavedGroupRow (juce::File file, ModuleBrowser& owner);
        ~SavedGroupRow() override;

        const juce::File& getFile() const noexcept { return file; }
        /** The title's area; the name is cut with an ellipsis to it. */
        juce::Rectangle<int> getTitleBounds() const;
        /** The picture that follows the pointer while the row is dragged: the selected-row background with
            the name, 36 px high, at 80 % opacity. */
        juce::Image createDragImage() const;
        /** The text a saved-group drag carries: the prefix and the file's full path. */
        static juce::String dragDescriptionFor (const juce::File& file);

        void mouseEnter (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void mouseDoubleClick (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;
        bool keyPressed (const juce::KeyPress&) override;
        void focusGained (FocusChangeType) override;
        void focusLost (FocusChangeType) override;
        void resized() override;
        std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
        juce::String getTooltip() override;

        /** The preview; null when the scan could not make one. Set by the list. */
        juce::Image thumbnail;
        /** The reader's message when the file is not a saved group: the row shows a mark. Set by the list. */
        juce::String problem;
        /** The file is in the browser's selection. Set by the list. */
        bool selected = false;
        ui::SidebarRowActionButton renameButton;
        ui::SidebarRowActionButton deleteButton;

    private:
        class RowAccessibilityHandler;
        void addToPatch();

        const juce::File file;
        ModuleBrowser& owner;
        bool dragStarted = false;
    };

    /** The Saved Groups tab's tooltip window: it shows the tips of the tab's buttons and rows only. */
    class SavedGroupTooltips : public juce::TooltipWindow
    {
    public:
        explicit SavedGroupTooltips (ModuleBrowser& owner);
        juce::String getTipFor (juce::Component&) override;

    private:
        ModuleBrowser& owner;
    };

    /** `windowMode` or `pickerMode`, fixed for the browser's life. */
    explicit ModuleBrowser (int mode);
    ~ModuleBrowser() override;

    /** Called after a tab button's click: true for "Saved Groups", false for "Modules". */
    std::function<void (bool)> onTabChanged;
    /** Puts a saved group's file into the patch (a row's double click or Return). */
    std::function<void (const juce::File&)> onAddSavedGroup;

    /** Window mode: set by the editor window to add a module of the kind. Picker mode: the canvas's choice. */
    std::function<void (Kind)> onAddModule;
    /** The picture shown while a tile is dragged. */
    std::function<juce::ScaledImage (Kind)> makeDragImage;

    /** 1 descriptive, 2 hardware convention, 0 not chosen; an unchanged style does nothing. */
    void setPatchLabelStyle (int style);
    int getPatchLabelStyle() const noexcept { return labelStyle; }
    int getMode() const noexcept { return mode; }

    /** Lists what the search text asks for: ranked results, or the sections when there is none. With
        `resetScroll` the list goes back to its top (and in picker mode the highlight to the first result). */
    void refresh (bool resetScroll);
    /** The trimmed search text is not empty. */
    bool hasSearchText() const;
    /** Makes the tile the highlighted one, with `scrollIntoView` keeping it in the visible area. */
    void highlightTile (Tile* tile, bool scrollIntoView);
    /** In picker mode closes the picker first; then `onAddModule` with the kind. */
    void chooseModule (Kind kind);
    /** Dismisses the enclosing module picker, if any. */
    void closePicker();

    /** The search row in browser coordinates. */
    juce::Rectangle<int> getSearchBounds() const;

    /** Window mode, for a non-empty folder: takes the saved-group library folder (a new one forgets the rows,
        the previews and the selection of the old) and `window` as the parent of the browser's dialogs, and
        shows the tabs and the saved-group buttons. */
    void initTabsAndGroupControls (const juce::File& folder, juce::Component* window);
    /** Shows the Saved Groups tab (true) or the Modules tab; nothing when that tab is shown. */
    void setActiveTab (bool savedGroups);
    bool isSavedGroupsTabActive() const noexcept { return savedGroupsTabActive; }
    /** Shows a line under the saved-group list, for 6.5 s, while the Saved Groups tab is shown. */
    void showStatus (const juce::String& text);
    const juce::Label& getStatusLabel() const noexcept { return statusLabel; }

    /** Asks for a name ("Save Selection", suggesting `suggestedName` or "New Group") and saves a copy of
        `selection` into the library under it; then shows the Saved Groups tab. */
    void promptSaveSelection (const Patch& selection, const juce::String& suggestedName);
    /** Writes `selection` into the library as a group named `name` (already cleaned). */
    void saveSelectionAsGroup (const Patch& selection, const juce::String& name);
    /** Opens the one name prompt, unless one is open; `onName` gets the cleaned, non-empty name on Save. */
    void promptForGroupName (const juce::String& title, const juce::String& initialText,
                             std::function<void (const juce::String&)> onName);
    void promptRenameSavedGroup (const juce::File& file);
    /** Renames the group's file; a clash with any other file is refused, so nothing is ever replaced. */
    void renameSavedGroup (const juce::File& file, const juce::String& oldName, const juce::String& newName);
    void confirmDeleteSavedGroup (const juce::File& file);
    /** The confirmed deletion; nothing when the library folder changed since the question. */
    void deleteSavedGroupFile (const juce::String& folderPath, const juce::File& file,
                               const juce::String& name);
    void showSortMenu();
    void setSavedGroupSort (SavedGroupSort sort);
    SavedGroupSort getSavedGroupSort() const noexcept { return savedGroupSort; }
    void openSavedGroupsFolder();
    /** An OK box titled "Saved Groups". */
    void showSavedGroupsError (const juce::String& message);
    /** The parent of the browser's boxes: the window while it exists, else the browser's top-level. */
    juce::Component* getDialogParent();

    /** The Import button: a chooser of group files, unless a chooser is open. */
    void chooseSavedGroupsToImport();
    /** Copies each readable group file chosen (local files only) into the library under its own name,
        numbered when taken, and rescans; one box at the end lists the files that failed. */
    void importSavedGroups (const juce::Array<juce::URL>& chosen);
    /** The Export button: one selected group goes to a file, several to a folder. */
    void exportSelectedSavedGroups();
    /** Reads the group and asks where to write it, unless a chooser is open. */
    void exportSavedGroup (const juce::File& group);
    /** Writes the group's document to the chosen file, the extension added when it lacks it; a file of that
        fuller name is replaced only after the user agreed. */
    void exportSavedGroupTo (const juce::XmlElement& document, const juce::File& chosen);
    /** Copies the groups into the folder, numbered where a name is taken; one box lists the failures. */
    void exportSavedGroupsToFolder (const juce::File& folder, const juce::StringArray& groups);

    /** Scans the library folder on a thread of its own, or asks for one more scan when one runs. */
    void startSavedGroupScan();
    bool isSavedGroupScanRunning() const noexcept { return scanInProgress; }
    bool areSavedGroupsLoaded() const noexcept { return groupsLoaded; }
    /** Selects the file alone, or with `toggle` adds it to or removes it from the selection. */
    void selectSavedGroup (const juce::File& file, bool toggle);
    void updateSavedGroupSelection();
    void sortSavedGroupRows (bool resetScroll);
    /** Full paths of the selected groups, in selection order. */
    const juce::StringArray& getSelectedSavedGroups() const noexcept { return selectedSavedGroups; }
    const juce::OwnedArray<SavedGroupRow>& getSavedGroupRows() const noexcept { return savedGroupRows; }
    const juce::File& getSavedGroupsFolder() const noexcept { return savedGroupsFolder; }
    juce::Component* getNamePrompt() const noexcept { return namePrompt.get(); }
    juce::Button& getModulesTab() noexcept { return modulesTab; }
    juce::Button& getSavedGroupsTab() noexcept { return savedGroupsTab; }
    juce::Button& getImportButton() noexcept { return importButton; }
    juce::Button& getExportButton() noexcept { return exportButton; }
    juce::Button& getOpenFolderButton() noexcept { return openFolderButton; }
    juce::Button& getSortButton() noexcept { return sortButton; }
    /** The sort menu as `showSortMenu` opens it. */
    juce::PopupMenu buildSortMenu();

    /** Every tile, in tile order. */
    const juce::OwnedArray<Tile>& getTiles() const noexcept { return tiles; }
    /** The sections, in section order. */
    const juce::OwnedArray<Section>& getSections() const noexcept { return sections; }
    /** The listed search results, in rank order. */
    const juce::Array<Tile*>& getResults() const noexcept { return results; }
    const juce::String& getHighlightedModuleId() const noexcept { return highlightedModuleId; }
    SearchEditor& getSearchEditor() noexcept { return searchEditor; }
    juce::Viewport& getViewport() noexcept { return viewport; }
    /** Result columns (picker mode), 1..3. */
    int getColumns() const noexcept { return columns; }
    /** Tallest the picker-mode browser grows. */
    int maxPickerHeight = 520;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress&, juce::Component* origin) override;

private:
    void buildTiles();
    void updateSearchEntries();
    void layoutResults();
    void layoutSections();
    void paintPickerHeader (juce::Graphics&);
    void paintEmptyState (juce::Graphics&);
    void paintSavedGroupsEmptyState (juce::Graphics&);
    /** Window mode: the tab row, the saved-group buttons, the status line and the list. */
    void layoutWindowList();
    bool listScrollsOnDrag (const juce::MouseEvent&) const;
    void timerCallback() override;
    /** Lets the open chooser go once its completion has returned. */
    void releaseFileChooser();
    void setUpGroupControls();
    void layoutSavedGroupRows();
    void applySavedGroupScan (SavedGroupCache scan);
    static void finishSavedGroupScan (juce::Component::SafePointer<ModuleBrowser> browser,
                                      const juce::String& folderPath, SavedGroupCache scan);
    bool hasGroupLibrary() const noexcept { return savedGroupsFolder != juce::File(); }

    const int mode;
    int labelStyle = 2;
    SearchEditor searchEditor;
    juce::ShapeButton clearButton { "Clear search", ui::palette::dimText, ui::palette::brightText,
                                    ui::palette::accent };
    std::unique_ptr<CloseButton> closeButton;
    juce::Viewport viewport;
    juce::Component content;
    juce::OwnedArray<Tile> tiles;
    juce::OwnedArray<Section> sections;
    /** The search texts of each tile, in tile order. */
    std::vector<ModuleSearchEntry> searchEntries;
    /** Each tile's section index, in tile order. */
    std::vector<int> tileSections;
    juce::Array<Tile*> results;
    juce::String highlightedModuleId;
    int columns = 1;
    juce::Point<int> pickerDragOffset;
    bool draggingPicker = false;
    bool hasVisibleItems = true;

    juce::OwnedArray<SavedGroupRow> savedGroupRows;
    SavedGroupCache savedGroupCache;
    juce::StringArray selectedSavedGroups;
    juce::File savedGroupsFolder;
    juce::WeakReference<juce::Component> dialogParent;
    ui::SidebarTab modulesTab { "Modules", true };
    ui::SidebarTab savedGroupsTab { "Saved Groups", false };
    torvel::PresetBrowserIconButton importButton { "Import Saved Groups",
                                                   torvel::PresetBrowserIconButton::import };
    torvel::PresetBrowserIconButton exportButton { "Export Saved Groups",
                                                   torvel::PresetBrowserIconButton::exportGlyph };
    torvel::PresetBrowserIconButton openFolderButton { "Open Saved Groups Folder",
                                                       torvel::PresetBrowserIconButton::folder };
    juce::ShapeButton sortButton { "Sort Saved Groups", ui::palette::dimText, ui::palette::brightText,
                                   ui::palette::brightText };
    std::unique_ptr<SavedGroupTooltips> savedGroupTooltips;
    std::unique_ptr<juce::Component> namePrompt;
    std::unique_ptr<juce::FileChooser> activeFileChooser;
    juce::Label statusLabel;
    juce::uint32 statusShownAtMs = 0;
    SavedGroupSort savedGroupSort;
    bool savedGroupsTabActive = false;
    bool scanInProgress = false;
    bool rescanRequested = false;
    bool groupsLoaded = false;
    /** What each tab's search field and list held when it was left: Modules, then Saved Groups. */
    juce::String tabSearchTexts[2];
    juce::Point<int> tabScrollPositions[2];

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModuleBrowser)
};
} // namespace nodewharf

#pragma once

#include "assets/FactoryWavetables.h"
#include "browser/model/WavetableBrowserLayout.h"
#include "browser/model/WavetableBrowserModel.h"
#include "document/ModuleRecord.h"
#include "faces/WavetableDisplays.h"
#include "framework/widgets/PresetBrowserCloseButton.h"
#include "framework/widgets/PresetBrowserIconButton.h"
#include "framework/widgets/PresetBrowserMetadataEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>

namespace nodewharf::ui
{
/** The accent of the wavetable panels: the Wavetable Oscillator's catalogue colour. */
juce::Colour getBrowserAccentColour();

/** The framework's bold or regular typeface at `height`. */
juce::Font makeBrowserFont (float height, bool bold);

/** The panel in which the user picks the wavetable of one wavetable module: the built-in tables, the
    library's banks and the module's own table, with a preview, a search and the library actions. It never
    edits the document: every choice leaves through a callback, and the owner pushes the module back in with
    `attachToModule`. Message thread only. */
class WavetableBrowser : public juce::Component, public juce::FileDragAndDropTarget, public juce::ListBoxModel
{
public:
    class BankDialog;
    class ImportModeBox;

    /** Binds the panel to the module `moduleId` with `instanceToken`; `libraryRoot` is the wavetable
        library folder (empty when unavailable). Scans the library. */
    WavetableBrowser (int32_t moduleId, uint64_t instanceToken, const juce::String& libraryRoot);
    ~WavetableBrowser() override;

    /** A built-in table was chosen. */
    std::function<void (WavetableBank)> onFactoryWavetableSelected;
    /** The module's own table (the entry outside every bank) was chosen. */
    std::function<void (WavetablePtr)> onModuleWavetableSelected;
    /** A library file was chosen; false when the module was left unchanged. */
    std::function<bool (const juce::File&)> onLibraryFileSelected;
    /** "Import WAV / WT..." was clicked, with the frame-size argument (0 Auto, -1 From Audio, else a size). */
    std::function<void (int)> onImportRequested;
    /** A wavetable file was dropped on the card, with the frame-size argument. */
    std::function<void (const juce::File&, int)> onFileDropped;
    std::function<void()> onExportRequested;
    std::function<void()> onClosed;
    /** The position control moved, 0..1. */
    std::function<void (float)> onPositionChanged;
    /** A position gesture begins (true) or ends (false). */
    std::function<void (bool)> onPositionGesture;

    int32_t getModuleId() const { return moduleId; }
    uint64_t getInstanceToken() const { return instanceToken; }

    /** Shows the module's current table and position. */
    void attachToModule (const ModuleRecord& module);
    /** Shows the panel in front with the search field focused. */
    void present();
    /** Ends the bank-name edit, the dialog and a scrub, hides the panel and calls `onClosed`. */
    void close();

    /** Rescans the library folders. */
    void refreshLibrary();
    void rebuildWavetableList();
    /** Selects the module's table in the list when it is shown. */
    void showCurrentWavetable (bool scroll);
    void selectBank (int bankRow);
    void setStatusText (const juce::String& text);
    /** The live position to show instead of the control's, or none. */
    void setPositionOverride (std::optional<float> position);
    /** The frame-size argument of the frame-size box. */
    int getImportFrameSize() const;

    // Library actions.
    void beginNewBank();
    /** Ends the inline bank-name editor, creating the bank when `create`. */
    void commitBankName (bool create);
    /** Makes a bank folder in the library root; returns "" or the message. */
    juce::String createBank (const juce::String& name, juce::File& created);
    juce::String bankNameOf (const juce::File& file) const;
    void confirmDeleteSelected();
    /** Deletes the library wavetable at `path` (only a listed library file). */
    void removeLibraryFile (const juce::String& path);
    void revealSelectedWavetable();
    /** Shows a freshly stored library file: clears the search and selects its bank. */
    void revealLibraryFile (const juce::String& path);
    /** Opens the import destination dialog; `onChosen` gets the destination folder. */
    void showBankDialog (const juce::String& suggestedName, std::function<void (const juce::File&)> onChosen);
    /** The look of a bank-name field. */
    static void styleBankNameEditor (torvel::PresetBrowserMetadataEditor& editor, float fontHeight);

    // What the owner and tests read.
    const WavetableBrowserLayout& getLayout() const { return layout; }
    const WavetableLibraryListing& getLibrary() const { return library; }
    const std::vector<int32_t>& getVisibleEntries() const { return visibleEntries; }
    int32_t getSelectedBank() const { return selectedBank; }
    int32_t getCurrentEntry() const { return currentEntry; }
    const juce::String& getStatusText() const { return statusText; }
    const WavetablePtr& getPreviewedWavetable() const { return previewedWavetable; }
    juce::String getEntryName (int32_t entry) const;
    juce::TextEditor& getSearchField() { return *searchField; }
    juce::ListBox& getWavetableList() { return wavetableList; }
    juce::ListBox& getBankList() { return bankList; }
    juce::Slider& getPositionControl() { return positionControl; }
    BankDialog* getBankDialog() { return bankDialog.get(); }
    void setCurrentLibraryFile (const juce::String& path) { currentLibraryFile = path; }

    // juce::Component
    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void parentHierarchyChanged() override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;
    void parentSizeChanged() override;

    // juce::FileDragAndDropTarget
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    // juce::ListBoxModel (the wavetable list)
    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
    juce::String getNameForRow (int row) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override;
    void selectedRowsChanged (int lastRowSelected) override;
    void returnKeyPressed (int lastRowSelected) override;
    juce::MouseCursor getMouseCursorForRow (int row) override;

    /** Draws one bank row. */
    void paintBankRow (int row, juce::Graphics&, int width, int height, bool selected);

private:
    class BankModel;
    class BrowserLookAndFeel;

    juce::File rootFolder() const;
    bool isModuleOnlyVisible() const;
    int32_t findEntryByFileName (const juce::String& path) const;
    int32_t findEntryForWavetable();
    int32_t selectedEntry() const;
    const WavetableLibraryEntry* libraryEntry (int32_t entry) const;
    void updateFileButtons();
    void chooseRowAndClose (int row);
    void beginGesture();
    void endGesture();
    void endScrub();
    void positionMoved();
    float shownPosition() const;
    void paintPreview (juce::Graphics&);

    int32_t moduleId;
    uint64_t instanceToken;
    juce::String libraryRoot;
    std::unique_ptr<BrowserLookAndFeel> lookAndFeel;
    std::unique_ptr<torvel::PresetBrowserMetadataEditor> searchField;
    torvel::PresetBrowserMetadataEditor bankNameEditor;
    torvel::PresetBrowserCloseButton closeButton;
    torvel::PresetBrowserIconButton addBankButton { "Add Wavetable Bank",
                                                    torvel::PresetBrowserIconButton::plus };
    torvel::PresetBrowserIconButton deleteButton { "Delete Wavetable",
                                                   torvel::PresetBrowserIconButton::minus };
    torvel::PresetBrowserIconButton revealButton { "Show Wavetable in Folder",
                                                   torvel::PresetBrowserIconButton::folder };
    std::unique_ptr<BankModel> bankModel;
    std::unique_ptr<BankDialog> bankDialog;
    juce::ListBox bankList, wavetableList;
    std::unique_ptr<ImportModeBox> frameSizeBox;
    juce::TextButton importButton { "Import WAV / WT..." }, exportButton { "Export WAV..." };
    juce::Slider positionControl;
    WavetableBrowserLayout layout;
    std::vector<int32_t> visibleEntries;
    WavetableLibraryListing library;
    juce::String expectedLibraryFile, currentLibraryFile;
    WavetablePtr previewedWavetable, moduleOnlyWavetable;
    std::weak_ptr<const Wavetable> suppressedWavetable;
    WavetableView previewCache;
    WavetableThumbnail moduleOnlyThumbnail {};
    std::optional<float> positionOverride;
    float lastDragX = 0.0f;
    bool scrubbing = false, gestureActive = false;
    int32_t selectedBank = wavetableBank::all;
    int32_t currentEntry = -1;
    bool rebuilding = false, selectingBank = false;
    juce::String statusText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WavetableBrowser)
};
} // namespace nodewharf::ui

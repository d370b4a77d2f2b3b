/*
 * Runs the wavetable panel as two linked lists: picking a bank or typing in the search refills
 * `visibleEntries`, and picking a wavetable row sends the choice out through a callback.
 * `currentEntry` is not set by that click; it follows when the owner answers with
 * `attachToModule`. Entry numbers, not rows, tie list, preview and library together, and library
 * numbers hold only until the next `refreshLibrary`. The flags `rebuilding` and `selectingBank`
 * mark selections made by code, so that they are not taken for user choices. Position edits from
 * the slider and from dragging over the preview share one slider value and one begin/end gesture
 * pair.
 */
#include "browser/wavetables/WavetableBrowser.h"

#include "assets/WavetableLibrary.h"
#include "browser/wavetables/WavetableBankDialog.h"
#include "browser/wavetables/WavetableBrowserLookAndFeel.h"
#include "browser/wavetables/WavetableBrowserPalette.h"
#include "browser/wavetables/WavetableImportModeBox.h"
#include "catalogue/ModuleCatalogue.h"
#include "framework/lookandfeel/TorvelTypefaces.h"

namespace nodewharf::ui
{
namespace colours = wavetableBrowserPalette;

namespace
{
/** Two frames: below that there is nothing to scan through. */
constexpr size_t scannableSamples = 2 * wavetableFrameSize;

/** The search field with its "Search" prompt while empty. */
class SearchEditor : public torvel::PresetBrowserMetadataEditor
{
public:
    // Draws the prompt over the finished base field, and only while the field has no text. The
    // inset of 10 pixels per side matches the text indent set in the browser's constructor, so
    // prompt and typed text start at the same x.
    void paint (juce::Graphics& g) override
    {
        torvel::PresetBrowserMetadataEditor::paint (g);
        if (getTotalNumChars() > 0)
            return;
        g.setColour (colours::mutedText);
        g.setFont (getFont());
        g.drawText ("Search", juce::Rectangle<int> (10, 0, std::max (0, getWidth() - 20), getHeight()),
                    juce::Justification::centredLeft, false);
    }
};

void styleList (juce::ListBox& list, const juce::String& id, const juce::String& title, int rowHeight)
{
    list.setComponentID (id);
    list.setTitle (title);
    list.setRowHeight (rowHeight);
    list.setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    // The cast picks the 0..255 overload of `withAlpha`; a plain int would be ambiguous with the
    // float one. 0xbf is about 75 % opacity.
    list.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId,
                                           colours::scrollThumb.withAlpha ((juce::uint8) 0xbf));
    if (auto* viewport = list.getViewport())
        viewport->setScrollBarThickness (7);
}

void styleIconButton (torvel::PresetBrowserIconButton& button, const juce::String& id,
                      const juce::String& tip)
{
    button.setComponentID (id);
    button.setTooltip (tip);
    button.setColours (getBrowserAccentColour().withAlpha ((juce::uint8) 0x33), colours::mutedText,
                       colours::text);
}
} // namespace

juce::Colour getBrowserAccentColour()
{
    // The descriptor is dereferenced directly, so the catalogue has to contain the oscillator's
    // kind.
    return juce::Colour (findModuleDescriptor (kind::wavetableOscillator)->colour);
}

juce::Font makeBrowserFont (float height, bool bold)
{
    return juce::Font (bold ? torvel::getBoldTypeface() : torvel::getRegularTypeface()).withHeight (height);
}

/** The bank list's model: every call goes to the browser. */
class WavetableBrowser::BankModel : public juce::ListBoxModel
{
public:
    explicit BankModel (WavetableBrowser& owner)
        : browser (owner)
    {
    }

    // Read from the browser's listing on each call, so a new scan needs only `updateContent` on
    // the list, not a new model.
    int getNumRows() override { return browser.library.bankNames.size(); }
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override
    {
        browser.paintBankRow (row, g, width, height, selected);
    }
    juce::String getNameForRow (int row) override { return browser.library.bankNames[row]; }
    void selectedRowsChanged (int row) override
    {
        // Skips selections made under the `selectingBank` guard, which would otherwise re-enter
        // `selectBank`, and the row -1 that JUCE reports when nothing is selected.
        if (! browser.selectingBank && row >= 0)
            browser.selectBank (row);
    }

private:
    WavetableBrowser& browser;
};

// Sets up the children, then scans the library. The wavetable list stays empty until the first
// `attachToModule`, which finds `currentEntry` at -1 and builds it.
WavetableBrowser::WavetableBrowser (int32_t moduleIdToBind, uint64_t token, const juce::String& root)
    : moduleId (moduleIdToBind)
    , instanceToken (token)
    , libraryRoot (root)
    , lookAndFeel (std::make_unique<BrowserLookAndFeel>())
    , searchField (std::make_unique<SearchEditor>())
    , bankModel (std::make_unique<BankModel> (*this))
    , frameSizeBox (std::make_unique<ImportModeBox>())
{
    const auto accent = getBrowserAccentColour();
    setComponentID ("wavetableBrowser");
    setTitle ("Wavetable Browser");
    setLookAndFeel (lookAndFeel.get());
    setWantsKeyboardFocus (true);
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);

    auto& search = *searchField;
    search.setComponentID ("wavetableBrowserSearch");
    search.setTitle ("Search wavetables");
    search.setFont (makeBrowserFont (15.0f, false));
    search.setInputRestrictions (120);
    // The editor adds its border to the indent, so subtracting the border puts the text at x = 10,
    // where the prompt is drawn.
    search.setIndents (10 - search.getBorder().getLeft(), 3);
    search.backgroundColour = colours::panelFill;
    search.outlineColour = colours::border;
    search.focusedOutlineColour = accent.withAlpha ((juce::uint8) 0xcc);
    // JUCE's own fill and outlines are made invisible; the field's colours are the three members
    // set above.
    for (auto id : { juce::TextEditor::backgroundColourId, juce::TextEditor::outlineColourId,
                     juce::TextEditor::focusedOutlineColourId })
        search.setColour (id, juce::Colours::transparentBlack);
    search.setColour (juce::TextEditor::textColourId, colours::text);
    search.setColour (juce::TextEditor::highlightColourId, accent.withAlpha ((juce::uint8) 0x47));
    search.setColour (juce::CaretComponent::caretColourId, accent);
    search.onTextChange = [this] { rebuildWavetableList(); };
    search.onEscapeKey = [this] { close(); };
    // Return moves from the search to the results. It picks the first row when none is selected or
    // just one matches; with several matches and one already selected, that selection stays.
    search.onReturnKey = [this]
    {
        if (visibleEntries.empty())
            return;
        if (wavetableList.getSelectedRow() < 0 || visibleEntries.size() == 1)
            wavetableList.selectRow (0);
        // JUCE expects a component to be showing when it grabs the focus.
        if (isShowing())
            wavetableList.grabKeyboardFocus();
    };
    addAndMakeVisible (search);

    closeButton.setComponentID ("wavetableBrowserClose");
    closeButton.setButtonText ("Close wavetable browser");
    closeButton.setTitle ("Close wavetable browser");
    closeButton.setTooltip ("Close (Escape)");
    closeButton.hoverColour = accent.withAlpha ((juce::uint8) 0x33);
    closeButton.glyphColours = { colours::mutedText, colours::text };
    closeButton.onClick = [this] { close(); };
    addAndMakeVisible (closeButton);

    styleIconButton (addBankButton, "wavetableAddBank", "Add a wavetable bank");
    addBankButton.setEnabled (libraryRoot.isNotEmpty());
    addBankButton.onClick = [this] { beginNewBank(); };
    addAndMakeVisible (addBankButton);

    bankNameEditor.setComponentID ("wavetableInlineBankName");
    styleBankNameEditor (bankNameEditor, 13.0f);
    bankNameEditor.setTitle ("New bank name");
    bankNameEditor.setPlaceholder ("New Bank", colours::mutedText);
    bankNameEditor.onReturnKey = [this] { commitBankName (true); };
    bankNameEditor.onEscapeKey = [this] { commitBankName (false); };
    // Leaving the field commits the name as Return does. Focus that moves to a child of the editor
    // does not count as leaving; no focused component at all does.
    bankNameEditor.onFocusLost = [this]
    {
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        if (focused != &bankNameEditor && ! bankNameEditor.isParentOf (focused))
            commitBankName (true);
    };
    // Added hidden: its visibility is what `keyPressed` reads as "a name is being edited".
    addChildComponent (bankNameEditor);

    styleIconButton (deleteButton, "wavetableDelete", "Delete the selected imported wavetable");
    deleteButton.onClick = [this] { confirmDeleteSelected(); };
    addAndMakeVisible (deleteButton);
    styleIconButton (revealButton, "wavetableRevealInFolder", "Show the selected wavetable in its folder");
    revealButton.onClick = [this] { revealSelectedWavetable(); };
    addAndMakeVisible (revealButton);

    styleList (bankList, "wavetableBankList", "Banks", 30);
    // The list keeps a bare pointer to its model, which is why the destructor detaches it.
    bankList.setModel (bankModel.get());
    addAndMakeVisible (bankList);
    styleList (wavetableList, "wavetableBrowserList", "Wavetables", 44);
    wavetableList.setModel (this);
    addAndMakeVisible (wavetableList);

    positionControl.setComponentID ("wavetableBrowserPosition");
    positionControl.setTitle ("Position");
    positionControl.setTooltip ("Scrub from the first frame to the last.");
    positionControl.setSliderStyle (juce::Slider::LinearHorizontal);
    positionControl.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // An interval of 0 makes the slider continuous, without snapping to steps.
    positionControl.setRange (0.0, 1.0, 0.0);
    positionControl.onDragStart = [this] { beginGesture(); };
    positionControl.onDragEnd = [this] { endGesture(); };
    positionControl.onValueChange = [this] { positionMoved(); };
    addAndMakeVisible (positionControl);

    auto& box = *frameSizeBox;
    box.setComponentID ("wavetableBrowserFrameSize");
    box.setTitle ("WAV import mode");
    box.setTooltip (
        "Auto reads wavetable frames or converts audio. Use From Audio to convert an untagged WAV.");
    box.setColour (juce::ComboBox::textColourId, colours::text);
    // Ids count up from 1, so "Auto" is 1, "256" is 2 and "From Audio" is 7. `getImportFrameSize`
    // passes the id on for conversion, so changing the order here changes what an id means there.
    box.addItemList ({ "Auto", "256", "512", "1024", "2048", "4096", "From Audio" }, 1);
    box.setSelectedId (1, juce::dontSendNotification);
    addAndMakeVisible (box);

    importButton.setComponentID ("wavetableBrowserImport");
    importButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    importButton.setColour (juce::TextButton::buttonColourId, accent);
    importButton.setColour (juce::TextButton::textColourOffId, colours::darkText);
    importButton.onClick = [this]
    {
        if (onImportRequested)
            onImportRequested (getImportFrameSize());
    };
    addAndMakeVisible (importButton);

    exportButton.setComponentID ("wavetableBrowserExport");
    exportButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    exportButton.setColour (juce::TextButton::buttonColourId, colours::row);
    exportButton.setColour (juce::TextButton::textColourOffId, colours::text);
    exportButton.onClick = [this]
    {
        if (onExportRequested)
            onExportRequested();
    };
    addAndMakeVisible (exportButton);

    // Comes last because it fills and selects in the bank list, which needs its model by then.
    refreshLibrary();
}

// Takes down links before the members go. The dialog holds a reference to the browser, so it goes
// first. The lists drop their model pointers, and both look-and-feel pointers are cleared because
// JUCE requires that no component still uses a look-and-feel when that is destroyed.
WavetableBrowser::~WavetableBrowser()
{
    bankDialog.reset();
    bankList.setModel (nullptr);
    wavetableList.setModel (nullptr);
    frameSizeBox->setLookAndFeel (nullptr);
    setLookAndFeel (nullptr);
}

// An empty or relative root gives an invalid `File`, because JUCE's `File` constructor expects an
// absolute path.
juce::File WavetableBrowser::rootFolder() const
{
    return juce::File::isAbsolutePath (libraryRoot) ? juce::File (libraryRoot) : juce::File();
}

int WavetableBrowser::getImportFrameSize() const
{
    return importFrameSizeForItem (frameSizeBox->getSelectedId());
}

// Maps an entry number to its name: built-in tables come first from 0, then there is the module's
// own table, and library files count from `firstLibraryEntry`. A number outside these, such as -1,
// gives an empty name.
juce::String WavetableBrowser::getEntryName (int32_t entry) const
{
    if (entry >= 0 && entry < factoryWavetableCount)
        return factoryWavetableName (entry);
    if (entry == moduleOnlyEntry)
        return moduleOnlyWavetable != nullptr && moduleOnlyWavetable->name.isNotEmpty()
                   ? moduleOnlyWavetable->name
                   : "Imported Wavetable";
    if (const auto* item = libraryEntry (entry))
        return item->name;
    return {};
}

const WavetableLibraryEntry* WavetableBrowser::libraryEntry (int32_t entry) const
{
    // An entry below `firstLibraryEntry` wraps to a huge index here, but the range test comes
    // before the index is used. The returned pointer refers into `library.entries`, so it must not
    // be kept across a rescan.
    const auto index = (size_t) (entry - firstLibraryEntry);
    return entry >= firstLibraryEntry && index < library.entries.size() ? &library.entries[index] : nullptr;
}

bool WavetableBrowser::isModuleOnlyVisible() const
{
    // Compares table identity, not content. Once the suppressed table is gone, `lock` gives null,
    // which differs from a table that exists, so the entry shows.
    return moduleOnlyWavetable != nullptr && suppressedWavetable.lock() != moduleOnlyWavetable;
}

int32_t WavetableBrowser::findEntryByFileName (const juce::String& path) const
{
    return findWavetableEntryByFileName (library, path, currentLibraryFile, selectedBank);
}

// Finds the entry for the table in `previewedWavetable`, so that member and `expectedLibraryFile`
// have to be set before the call. When the lookup answers `moduleOnlyEntry`, it also adopts the
// table as the module's own entry and remakes the thumbnail, but only if the table changed.
int32_t WavetableBrowser::findEntryForWavetable()
{
    const auto entry = findEntryByFileName (expectedLibraryFile);
    if (entry == moduleOnlyEntry && previewedWavetable != moduleOnlyWavetable)
    {
        moduleOnlyWavetable = previewedWavetable;
        if (moduleOnlyWavetable != nullptr)
            moduleOnlyThumbnail = makeWavetableThumbnail (*moduleOnlyWavetable);
    }
    return entry;
}

// Translates the selected row to an entry number, or -1 when no row is selected or the row lies
// past the list's entries.
int32_t WavetableBrowser::selectedEntry() const
{
    const auto row = wavetableList.getSelectedRow();
    return row >= 0 && (size_t) row < visibleEntries.size() ? visibleEntries[(size_t) row] : -1;
}

// Takes in the module's state, and may be called often: it compares with what is shown and
// rebuilds, reselects or repaints only for what changed.
void WavetableBrowser::attachToModule (const ModuleRecord& module)
{
    const auto hasOwn = module.wavetable != nullptr;
    const auto& table = getFactoryWavetable (module.wavetable, module.builtinWavetable);
    const auto position = module.values[0];
    const auto sameTable = table == previewedWavetable;
    // Has to be worked out before the slider and `previewedWavetable` are overwritten below, since
    // it compares with their old values.
    const auto repaintPreview = ! (sameTable && (float) positionControl.getValue() == position);

    // The path the module's own table would have in the library, used to recognise it among the
    // files. A built-in table has none.
    if (! sameTable)
        expectedLibraryFile = hasOwn ? makeLibraryWavetableFile (rootFolder(), *table).getFullPathName() : "";

    const auto oldModuleOnly = moduleOnlyWavetable;
    const auto oldEntry = currentEntry;
    // A stored index out of range is brought to the nearest built-in table;
    // `factoryWavetableCount` itself becomes the last one.
    int32_t entry = juce::jlimit (0, factoryWavetableCount - 1, (int) module.builtinWavetable);
    if (hasOwn)
    {
        // The same own table keeps its entry without a new search; `refreshLibrary` renews that
        // entry after a scan.
        if (sameTable)
            entry = currentEntry;
        else
        {
            // Set early because `findEntryForWavetable` reads it.
            previewedWavetable = table;
            entry = findEntryForWavetable();
        }
    }
    const auto replaced = moduleOnlyWavetable != oldModuleOnly;

    currentEntry = entry;
    previewedWavetable = table;
    // Without notification, or the module's own value would come back to the owner as a user edit.
    positionControl.setValue (position, juce::dontSendNotification);
    // A table under two frames has no position to change. The disabled state also switches off
    // scrubbing in `mouseDown`.
    positionControl.setEnabled (table != nullptr && table->samples.size() >= scannableSamples);

    // The first call has no list yet, and a replaced own table may need another row or name, so
    // both rebuild. Otherwise moving the selection is enough.
    if (oldEntry < 0 || replaced)
        rebuildWavetableList();
    else if (oldEntry != currentEntry)
        showCurrentWavetable (true);
    if (replaced)
        bankList.repaint();
    if (repaintPreview)
        repaint (layout.previewColumn);
}

void WavetableBrowser::present()
{
    setVisible (true);
    toFront (true);
    showCurrentWavetable (true);
    if (isShowing())
        searchField->grabKeyboardFocus();
}

// Ends what is in progress before hiding: a typed bank name is committed, not dropped, and an open
// gesture reports its end before `onClosed`. The panel is already hidden when `onClosed` runs, so
// a nested call returns at once.
void WavetableBrowser::close()
{
    if (! isVisible())
        return;
    commitBankName (true);
    if (bankDialog != nullptr && bankDialog->isVisible())
        bankDialog->close();
    endScrub();
    setVisible (false);
    if (onClosed)
        onClosed();
}

// Replaces the listing, then repairs what referred to the old one. `visibleEntries` is not
// touched, so its library numbers belong to the old scan until `rebuildWavetableList` runs.
void WavetableBrowser::refreshLibrary()
{
    // Kept by name because rows shift: if a new bank lands above the selected row 3, the same bank
    // is found at row 4. A bank that has gone falls back to row 0.
    const auto remembered = library.bankNames[selectedBank];
    const auto root = rootFolder();
    library = scanWavetableLibrary (root, secondWavetableFolderFor (root));

    {
        // Without the guard, `selectRow` would run `selectBank` and rebuild the wavetable list
        // halfway through the refresh.
        const juce::ScopedValueSetter<bool> guard (selectingBank, true);
        selectedBank = std::max (0, library.bankNames.indexOf (remembered));
        bankList.updateContent();
        bankList.selectRow (selectedBank);
        bankList.repaint();
    }

    // Once the module's own table is found as a library file, the separate entry is dropped, so it
    // is not listed twice.
    if (moduleOnlyWavetable != nullptr
        && findEntryByFileName (makeLibraryWavetableFile (root, *moduleOnlyWavetable).getFullPathName())
               != moduleOnlyEntry)
        moduleOnlyWavetable.reset();

    // Built-in entries keep their numbers across a scan; the others have to be looked up again.
    if (currentEntry >= moduleOnlyEntry)
    {
        currentEntry = findEntryForWavetable();
        repaint (layout.previewColumn);
    }
}

void WavetableBrowser::rebuildWavetableList()
{
    // `updateContent` can report a changed selection when the list gets shorter, which must not
    // load a wavetable. The nested guard in `showCurrentWavetable` restores the value it found, so
    // this one holds to the end.
    const juce::ScopedValueSetter<bool> guard (rebuilding, true);
    visibleEntries =
        listWavetableEntries (library, selectedBank, wavetableSearchTokens (searchField->getText()),
                              isModuleOnlyVisible(), getEntryName (moduleOnlyEntry));
    wavetableList.updateContent();
    if (auto* viewport = wavetableList.getViewport())
        viewport->setViewPosition (0, 0);
    showCurrentWavetable (false);
    repaint (layout.wavetableColumn);
}

// Brings the list selection in line with `currentEntry`. If search or bank hides that entry, no
// row is selected, but `currentEntry` stays.
void WavetableBrowser::showCurrentWavetable (bool scroll)
{
    const juce::ScopedValueSetter<bool> guard (rebuilding, true);
    const auto found = std::find (visibleEntries.begin(), visibleEntries.end(), currentEntry);
    if (found != visibleEntries.end())
    {
        const auto row = (int) (found - visibleEntries.begin());
        wavetableList.selectRow (row, ! scroll, true);
        if (scroll)
            wavetableList.scrollToEnsureRowIsOnscreen (row);
    }
    else
        wavetableList.deselectAllRows();
    wavetableList.repaint();
    // Needed here because `selectedRowsChanged` returns before its own update while `rebuilding`
    // is set.
    updateFileButtons();
}

void WavetableBrowser::selectBank (int bankRow)
{
    if (bankRow < 0 || bankRow >= library.bankNames.size())
        return;
    selectedBank = bankRow;
    {
        const juce::ScopedValueSetter<bool> guard (selectingBank, true);
        bankList.selectRow (bankRow);
    }
    rebuildWavetableList();
}

void WavetableBrowser::setStatusText (const juce::String& text)
{
    if (text == statusText)
        return;
    statusText = text;
    repaint (layout.statusLine);
}

float WavetableBrowser::shownPosition() const
{
    return positionOverride.value_or ((float) positionControl.getValue());
}

// Leaves the slider alone and repaints only if the visible value changes: with the slider at 0.25,
// an override of 0.25 draws nothing new. Passing none returns to the slider's value.
void WavetableBrowser::setPositionOverride (std::optional<float> position)
{
    const auto before = shownPosition();
    positionOverride = position;
    if (shownPosition() != before && previewedWavetable != nullptr
        && previewedWavetable->samples.size() >= scannableSamples)
        repaint (layout.previewArea);
}

void WavetableBrowser::updateFileButtons()
{
    const auto* item = libraryEntry (selectedEntry());
    // The disk is asked again, since a file may have been removed after the scan.
    const auto usable = item != nullptr && item->file.existsAsFile();
    deleteButton.setEnabled (usable);
    revealButton.setEnabled (usable);
}

int WavetableBrowser::getNumRows()
{
    return (int) visibleEntries.size();
}

juce::String WavetableBrowser::getNameForRow (int row)
{
    return row >= 0 && (size_t) row < visibleEntries.size() ? getEntryName (visibleEntries[(size_t) row])
                                                            : "";
}

juce::MouseCursor WavetableBrowser::getMouseCursorForRow (int)
{
    return juce::MouseCursor::PointingHandCursor;
}

// Turns a user's selection into one of three callbacks. Selections made by code stop at
// `rebuilding`, and choosing the current entry again sends nothing.
void WavetableBrowser::selectedRowsChanged (int)
{
    if (rebuilding)
        return;
    updateFileButtons();
    const auto entry = selectedEntry();
    if (entry < 0 || entry == currentEntry)
        return;
    setStatusText ({});

    if (const auto* item = libraryEntry (entry))
    {
        const auto previous = currentLibraryFile;
        // A copy, because a rescan during the callback would replace the entry that `item` points
        // to.
        const auto file = item->file;
        // Set before the callback, since an `attachToModule` from inside it searches with this
        // path.
        currentLibraryFile = file.getFullPathName();
        if (onLibraryFileSelected)
        {
            juce::Component::SafePointer<WavetableBrowser> alive (this);
            // A refused file puts back the old path and moves the selection back to
            // `currentEntry`. The callback may also destroy the panel, so `alive` is tested before
            // members are touched.
            if (! onLibraryFileSelected (file) && alive != nullptr)
            {
                currentLibraryFile = previous;
                showCurrentWavetable (false);
            }
        }
    }
    else if (entry < factoryWavetableCount)
    {
        if (onFactoryWavetableSelected)
            onFactoryWavetableSelected ((WavetableBank) entry);
    }
    else if (onModuleWavetableSelected)
        onModuleWavetableSelected (moduleOnlyWavetable);
}

// Selecting the row triggers the load through `selectedRowsChanged`. If row 2 is refused and the
// selection returns to row 5, the rows differ and the panel stays open. A row already selected
// sends no new choice and just closes.
void WavetableBrowser::chooseRowAndClose (int row)
{
    if (row < 0 || row >= getNumRows())
        return;
    juce::Component::SafePointer<WavetableBrowser> alive (this);
    wavetableList.selectRow (row, false, true);
    if (alive != nullptr && wavetableList.getSelectedRow() == row)
        close();
}

void WavetableBrowser::listBoxItemDoubleClicked (int row, const juce::MouseEvent&)
{
    chooseRowAndClose (row);
}

void WavetableBrowser::returnKeyPressed (int row)
{
    chooseRowAndClose (row);
}

// The flag lets one `true` through per gesture, and `endGesture` one matching `false`, whichever
// of slider and preview drag calls them.
void WavetableBrowser::beginGesture()
{
    if (gestureActive)
        return;
    gestureActive = true;
    if (onPositionGesture)
        onPositionGesture (true);
}

void WavetableBrowser::endGesture()
{
    if (! gestureActive)
        return;
    gestureActive = false;
    if (onPositionGesture)
        onPositionGesture (false);
}

// Also runs for mouse releases that began no scrub, where the flag makes `endGesture` do nothing.
void WavetableBrowser::endScrub()
{
    scrubbing = false;
    endGesture();
}

void WavetableBrowser::positionMoved()
{
    const auto area = layout.previewArea.isEmpty() || layout.positionRow.isEmpty()
                          ? layout.previewArea
                          : layout.previewArea.getUnion (layout.positionRow);
    repaint (area);
    if (onPositionChanged)
        onPositionChanged ((float) positionControl.getValue());
}

void WavetableBrowser::mouseMove (const juce::MouseEvent& e)
{
    setMouseCursor (positionControl.isEnabled() && layout.previewArea.contains (e.getPosition())
                        ? juce::MouseCursor::LeftRightResizeCursor
                        : juce::MouseCursor::NormalCursor);
}

// A press first commits an open bank name, which may destroy the panel, hence the `alive` test.
// Outside the card it closes the panel; inside, only the preview area starts a scrub.
void WavetableBrowser::mouseDown (const juce::MouseEvent& e)
{
    juce::Component::SafePointer<WavetableBrowser> alive (this);
    commitBankName (true);
    if (alive == nullptr)
        return;
    if (! layout.card.contains (e.getPosition()))
    {
        close();
        return;
    }
    if (e.mods.isRightButtonDown() || ! positionControl.isEnabled()
        || ! layout.previewArea.contains (e.getPosition()))
        return;
    lastDragX = e.position.x;
    scrubbing = true;
    beginGesture();
}

void WavetableBrowser::mouseDrag (const juce::MouseEvent& e)
{
    if (! scrubbing || layout.previewArea.isEmpty())
        return;
    // The full preview width covers the whole range: over 400 pixels, a 40 pixel move adds 0.1, or
    // 0.01 with Shift. Measuring from the last event lets Shift change mid-drag without a jump.
    const auto step = (e.position.x - lastDragX) / (float) layout.previewArea.getWidth()
                      * (e.mods.isShiftDown() ? 0.1f : 1.0f);
    lastDragX = e.position.x;
    // The slider limits the sum to 0..1, so dragging back from beyond an end responds at once. The
    // synchronous notification runs `positionMoved` inside the open gesture.
    positionControl.setValue (positionControl.getValue() + step, juce::sendNotificationSync);
}

void WavetableBrowser::mouseUp (const juce::MouseEvent&)
{
    endScrub();
}

// Handles only Escape without Shift, Ctrl or Alt. During a bank-name edit it cancels the edit, and
// the next Escape closes the panel.
bool WavetableBrowser::keyPressed (const juce::KeyPress& key)
{
    const auto modified =
        key.getModifiers().isShiftDown() || key.getModifiers().isCtrlDown() || key.getModifiers().isAltDown();
    if (key.getKeyCode() != juce::KeyPress::escapeKey || modified)
        return false;
    if (bankNameEditor.isVisible())
        commitBankName (false);
    else
        close();
    return true;
}

void WavetableBrowser::parentHierarchyChanged()
{
    if (auto* parent = getParentComponent())
    {
        // The import mode box takes the parent's look instead of the browser's own; the comparison
        // avoids setting the same one again.
        if (&frameSizeBox->getLookAndFeel() != &parent->getLookAndFeel())
            frameSizeBox->setLookAndFeel (&parent->getLookAndFeel());
        setBounds (parent->getLocalBounds());
    }
}

void WavetableBrowser::parentSizeChanged()
{
    if (auto* parent = getParentComponent())
        setBounds (parent->getLocalBounds());
}

// Recomputes `layout`, which the mouse handlers and the partial repaints read too, so hit areas
// and child positions stay in step. The dialog may not exist yet.
void WavetableBrowser::resized()
{
    layout = layoutWavetableBrowser (getWidth(), getHeight());
    searchField->setBounds (layout.searchField);
    closeButton.setBounds (layout.closeButton);
    addBankButton.setBounds (layout.addBankButton);
    bankNameEditor.setBounds (layout.bankNameEditor);
    deleteButton.setBounds (layout.deleteButton);
    revealButton.setBounds (layout.revealButton);
    bankList.setBounds (layout.bankList);
    wavetableList.setBounds (layout.wavetableList);
    positionControl.setBounds (layout.positionControl);
    frameSizeBox->setBounds (layout.frameSizeBox);
    importButton.setBounds (layout.importButton);
    exportButton.setBounds (layout.exportButton);
    if (bankDialog != nullptr)
        bankDialog->setBounds (getLocalBounds());
}
} // namespace nodewharf::ui

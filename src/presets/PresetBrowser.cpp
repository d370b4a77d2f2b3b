/*
 * Builds the browser's controls, follows the preset the processor plays and opens, fits and closes
 * the panel over the editor. Two paths are kept apart: the current preset, which the provider
 * reports, and the selected one, which the lists show and the load callback loads. A 100 ms timer
 * and every step compare the provider's path with the last one known, and a change runs through
 * setCurrentPresetPath into the selection and the lists. Steps wait in a queue until a finished
 * scan can serve them. Callbacks that may outlive the browser hold a SafePointer to it.
 */
#include "presets/PresetBrowser.h"

#include "framework/platform/DesktopOpener.h"
#include "kit/MessageBoxes.h"
#include "presets/PresetBrowserRows.h"
#include "presets/PresetNames.h"

// The browser's construction, its place in the editor, opening and closing, and which preset it selects.

namespace torvel
{
namespace
{
constexpr float titleFontHeight = 16.0f;
constexpr float statusFontHeight = 12.0f;
constexpr float sectionFontHeight = 13.0f;
constexpr float fieldFontHeight = 12.0f;
constexpr int bankRowHeight = 30, photoBankRowHeight = 60;
constexpr int followIntervalMs = 100;
constexpr int fadeMilliseconds = 35;
constexpr int minimumPanelWidth = 320, minimumPanelHeight = 220;
constexpr int panelMargin = 8;
constexpr int menuMinimumWidth = 150, menuItemHeight = 24;
const char* const darkModeKey = "QS-DarkMode";
const char* const titleText = "Preset Browser";

// The file name between the last separator and the last dot; the whole name without a later dot.
juce::String nameOfPath (const juce::String& path)
{
    // Works on the text alone, so the file need not exist. With "/" as separator,
    // "/bank/Soft.Pad.fav" gives "Soft.Pad", and a name without an extension still loses what
    // follows its last dot: "v1.2" gives "v1".
    const auto name = path.fromLastOccurrenceOf (juce::File::getSeparatorString(), false, false);
    return name.containsChar ('.') ? name.upToLastOccurrenceOf (".", false, false) : name;
}
} // namespace

// Members are initialised in the order the header declares them, not in the order listed here:
// presetModel must stay declared before presetList, whose constructor dereferences it.
PresetBrowser::PresetBrowser()
    : juce::Thread ("Preset Browser Scanner")
    , bankModel (std::make_unique<BankModel> (*this))
    , categoryModel (std::make_unique<CategoryModel> (*this))
    , presetModel (std::make_unique<PresetModel> (*this))
    , presetList (std::make_unique<PresetListBox> (*this, *presetModel))
    , metadataReader (readParsedPresetMetadata)
{
    title.setFont (juce::Font (titleFontHeight, juce::Font::bold));
    title.setJustificationType (juce::Justification::centredLeft);
    statusLabel.setFont (juce::Font (statusFontHeight));
    statusLabel.setJustificationType (juce::Justification::centredRight);
    for (auto* label : { &title, &statusLabel, &banksLabel, &categoriesLabel, &presetsLabel })
    {
        // Labels let clicks through, so that a press on their text reaches the browser behind
        // them.
        label->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*label);
    }
    for (auto* label : { &banksLabel, &categoriesLabel, &presetsLabel })
    {
        label->setFont (juce::Font (sectionFontHeight, juce::Font::bold));
        label->setJustificationType (juce::Justification::centredLeft);
    }

    addAndMakeVisible (closeButton);
    closeButton.onClick = [this] { close(); };
    // The button flips its own state before onClick runs, so setDarkMode reads the new state
    // instead of inverting darkMode.
    darkModeButton.setClickingTogglesState (true);
    darkModeButton.onClick = [this] { setDarkMode(); };
    addBankButton.onClick = [this] { promptNewFolder (newBank); };
    removeBankButton.onClick = [this] { removeSelectedBank(); };
    bankPhotoButton.onClick = [this] { chooseBankPhoto(); };
    bankPhotoButton.setEnabled (false);
    importButton.onClick = [this] { chooseImportArchive(); };
    exportButton.onClick = [this] { exportPresets(); };
    addCategoryButton.onClick = [this] { promptNewFolder (newCategory); };
    removeCategoryButton.onClick = [this] { removeSelectedCategory(); };
    assignCategoryButton.onClick = [this] { showMoveMenu(); };
    deletePresetButton.onClick = [this] { confirmDeletePreset(); };
    showInFolderButton.onClick = [this] { showSelectedPresetInFolder(); };
    for (auto* button : { &darkModeButton, &addBankButton, &removeBankButton, &bankPhotoButton, &importButton,
                          &exportButton, &addCategoryButton, &removeCategoryButton, &assignCategoryButton,
                          &deletePresetButton, &showInFolderButton })
        addAndMakeVisible (*button);

    for (auto* field : { &searchField, &newFolderField, &presetRowField, &folderRenameField })
    {
        field->setFont (juce::Font (fieldFontHeight));
        field->addListener (this);
        // All four fields start hidden; only the search field is shown below, while the others
        // appear when an edit needs them.
        addChildComponent (*field);
    }
    searchField.hidePlaceholderWhenFocused();
    searchField.setVisible (true);
    folderRenameField.setJustification (juce::Justification::centredLeft);

    bankList.setModel (bankModel.get());
    bankList.defaultRowHeight = bankRowHeight;
    bankList.rowHeight = [this] (int row)
    {
        // The range check comes first because the list may ask about a row that bankItems no
        // longer holds. A bank with a valid photo gets 60 pixels, any other row 30.
        return row >= 0 && row < (int) bankItems.size() && bankItems[(size_t) row].photo.isValid()
                   ? photoBankRowHeight
                   : bankRowHeight;
    };
    bankList.onSelectionChange = [this] (int row)
    {
        // Selecting a bank makes a token remembered from an earlier click stale, as closing the
        // browser does.
        ++clickToken;
        selectBank (row);
    };
    categoryList.setModel (categoryModel.get());
    categoryList.setRowHeight (bankRowHeight);
    presetList->setRowHeight (bankRowHeight);
    for (auto* list : std::initializer_list<juce::Component*> { &bankList, &categoryList, presetList.get() })
        addAndMakeVisible (*list);

    setAlwaysOnTop (true);
    setWantsKeyboardFocus (true);
    juce::Desktop::getInstance().addFocusChangeListener (this);
    defaultDialogs();
    settings.reloadMakerSettings();
    // Read after the reload and before applyTheme, so that the first theme applied is already the
    // saved one.
    darkMode = settings.getMakerBool (darkModeKey);
    applyTheme();
    setVisible (false);
}

// Defined here, where the row and model classes are complete, because the unique_ptr members need
// that to delete them. Whatever can call back into the browser is ended before any member goes:
// the import, the timer, the listeners and the scanner.
PresetBrowser::~PresetBrowser()
{
    if (importJob != nullptr)
        importJob->cancelAndWait();
    stopTimer();
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    for (auto* field : { &searchField, &newFolderField, &presetRowField, &folderRenameField })
        field->removeListener (this);
    // Has to happen in this body: when the juce::Thread base is destroyed, the lock, the hand-over
    // block and the other members that the scanner uses are already gone.
    stopScan();
    categoryList.setModel (nullptr);
    presetList->setModel (nullptr);
    bankList.setModel (nullptr);
}

// The boxes, choosers and menus are asynchronous and can be answered after the editor has deleted
// the browser, hence the weak pointer captured instead of `this`.
void PresetBrowser::defaultDialogs()
{
    const juce::Component::SafePointer<PresetBrowser> safeThis (this);
    dialogs.showMessage = [safeThis] (const juce::String& boxTitle, const juce::String& text)
    { nodewharf::ui::showMessageBoxAsync (safeThis.getComponent(), boxTitle, text, {}); };
    dialogs.askOkCancel =
        [safeThis] (const juce::String& boxTitle, const juce::String& text, std::function<void()> onOk)
    {
        nodewharf::ui::showOkCancelBoxAsync (safeThis.getComponent(), boxTitle, text,
                                             [onOk = std::move (onOk)] (int) { onOk(); });
    };
    dialogs.chooseFile = [safeThis] (const juce::String& chooserTitle, const juce::File& start,
                                     const juce::String& patterns, bool save,
                                     std::function<void (const juce::File&)> chosen)
    {
        if (safeThis == nullptr)
            return;
        // Without a desktop chooser program JUCE shows its own dialog as a child of this parent: the top-level
        // window's, over the browser, which keeps itself above its siblings and would hide it there.
        auto& chooser = safeThis->fileChooser;
        // A FileChooser must live as long as its dialog, so the browser owns it. There is one
        // slot: opening another chooser destroys the previous one.
        chooser = std::make_unique<juce::FileChooser> (chooserTitle, start, patterns, true, false,
                                                       safeThis->getTopLevelComponent());
        const auto chooserFlags =
            save ? juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                       | juce::FileBrowserComponent::canSelectDirectories
                 : juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
        // A cancelled chooser still calls `chosen`, with an empty file, so the caller has to test
        // for it.
        chooser->launchAsync (chooserFlags, [chosen = std::move (chosen)] (const juce::FileChooser& c)
                              { chosen (c.getResult()); });
    };
    dialogs.showMenu =
        [safeThis] (const juce::PopupMenu& menu, juce::Component* target, std::function<void (int)> chosen)
    {
        // Copied because showMenuAsync is not const and the menu arrives as a const reference.
        juce::PopupMenu shown (menu);
        shown.showMenuAsync (juce::PopupMenu::Options()
                                 .withTargetComponent (target)
                                 .withMinimumWidth (menuMinimumWidth)
                                 .withStandardItemHeight (menuItemHeight),
                             [safeThis, chosen = std::move (chosen)] (int result)
                             {
                                 // A dismissed menu passes on 0, so `chosen` must treat that as no
                                 // choice. Nothing is called once the browser is gone.
                                 if (safeThis != nullptr)
                                     chosen (result);
                             });
    };
}

juce::Button* PresetBrowser::findButton (const juce::String& name)
{
    // Looks at direct children only and compares names with their letter case; a button nested in
    // another component is not found.
    for (auto* child : getChildren())
        if (auto* button = dynamic_cast<juce::Button*> (child);
            button != nullptr && button->getName() == name)
            return button;
    return nullptr;
}

// Not inline in the header, where PresetListBox is only declared and its conversion to
// juce::ListBox is unknown.
juce::ListBox& PresetBrowser::getPresetList() noexcept
{
    return *presetList;
}

void PresetBrowser::attachToEditor (ComboboxSubmenu& box, std::function<juce::String()> provider,
                                    std::function<void()> load)
{
    presetBox = &box;
    currentPresetProvider = std::move (provider);
    loadCallback = std::move (load);
    // Runs once here so that the selection is right before the first timer tick. Without a
    // provider the path is empty and nothing is selected.
    setCurrentPresetPath (currentPresetProvider ? currentPresetProvider() : juce::String());

    const juce::Component::SafePointer<PresetBrowser> safeThis (this);
    // The box names the patch that plays: a row selected without loading (a click on its tags) is not it.
    box.setPresetProvider ([safeThis]
                           { return safeThis != nullptr ? safeThis->loadedPresetPath() : juce::String(); },
                           [safeThis] (int direction)
                           {
                               if (safeThis != nullptr)
                                   safeThis->stepPreset (direction);
                           },
                           [safeThis]
                           {
                               if (safeThis != nullptr)
                                   safeThis->requestRescan();
                           });
    startTimer (followIntervalMs);
}

void PresetBrowser::timerCallback()
{
    syncToCurrentPreset();
}

void PresetBrowser::globalFocusChanged (juce::Component* focused)
{
    // Once a box over the browser is answered, JUCE may hand the keys to the window it covers, depending on
    // when the window manager's focus events arrive: while the browser shows, they come back to it.
    if (focused == nullptr || focused == this || isParentOf (focused) || ! isShowing()
        || isCurrentlyBlockedByAnotherModalComponent())
        return;
    // Keys are taken back only from components of the browser's own window; focus in another
    // top-level window is left alone.
    if (focused->getTopLevelComponent() == getTopLevelComponent())
        grabKeyboardFocus();
}

void PresetBrowser::stepPreset (int direction)
{
    if (direction == 0)
        return;
    // Takes over a preset change that the timer has not seen yet, so that the step starts from the
    // preset that plays.
    syncToCurrentPreset();
    // Only the sign counts: -5 queues one step back. Each call adds its own entry, so quick
    // presses during a scan are not lost.
    pendingSteps.push_back (direction < 0 ? -1 : 1);
    if (scanning)
        return;
    // Stepping needs the complete list of presets. Without one a scan is started, and the queued
    // step waits for its end.
    if (cacheValid && scanComplete)
        processPendingSteps();
    else
        startScan();
}

void PresetBrowser::syncToCurrentPreset()
{
    // A load in progress may change the provider's answer halfway; loadSelectedPreset takes the
    // final path itself when the load returns.
    if (! currentPresetProvider || loadingPreset)
        return;
    const auto path = currentPresetProvider();
    if (path != currentPresetPath)
        setCurrentPresetPath (path);
}

void PresetBrowser::setCurrentPresetPath (const juce::String& path)
{
    currentPresetPath = path;
    selectPresetPath (path);
    // Must follow selectPresetPath, which clears the flag. A relative or empty path has no folder
    // to reveal, so the lists keep their bank and category.
    pendingReveal = juce::File::isAbsolutePath (path);
    // With neither cached presets nor a scan under way there is nothing to show yet, and the
    // reveal stays pending.
    if (pendingReveal && (cacheValid || scanning))
        refresh();
}

void PresetBrowser::selectPresetPath (const juce::String& path)
{
    pendingReveal = false;
    selectedPresetPath = path;
    selectedPresetName = path.isEmpty() ? juce::String() : nameOfPath (path);
    // Negative when the filter hides the preset or the scan has not listed it. The path and name
    // are kept all the same, so a later refresh can find the row again.
    selectedRow = findSelectedRow();
    if (selectedRow >= 0)
    {
        presetList->selectRow (selectedRow);
        presetList->scrollToEnsureRowIsOnscreen (selectedRow);
    }
    else
        presetList->deselectAllRows();
    if (presetBox != nullptr)
        presetBox->setCurrentPreset ({}, false, false);
}

juce::String PresetBrowser::loadedPresetPath() const
{
    return currentPresetProvider ? currentPresetProvider() : currentPresetPath;
}

void PresetBrowser::loadSelectedPreset()
{
    const juce::Component::SafePointer<PresetBrowser> safeThis (this);
    loadingPreset = true;
    // Called through a copy: the callback may lead to `open` or `attachToEditor`, which replace
    // loadCallback, and a std::function must not be destroyed while it runs.
    if (auto load = loadCallback)
        load();
    // Loading can delete the editor and the browser with it; no member may be touched before this
    // check.
    if (safeThis == nullptr)
        return;
    loadingPreset = false;
    // Recorded directly, so that the next timer tick sees no change. Otherwise it would run
    // setCurrentPresetPath and switch the lists to the loaded preset's own bank and category.
    if (currentPresetProvider)
        currentPresetPath = currentPresetProvider();
    // The box names what plays, and that changed only now.
    if (presetBox != nullptr)
        presetBox->setCurrentPreset ({}, false, false);
}

void PresetBrowser::setWantedPanelSize (int width, int height)
{
    // Only stored: panelBounds stays as it is until fitPanel runs.
    wantedPanelWidth = width;
    wantedPanelHeight = height;
}

void PresetBrowser::fitPanel()
{
    const auto w = getWidth(), h = getHeight();
    // The minimum wins over the window. The default 760 x 330 in a 700 x 300 window becomes 684 x
    // 284 at (8, 8); in a 300 x 200 window it becomes 320 x 220 at (8, 8) and runs past the right
    // and bottom edges.
    const auto width =
        wantedPanelWidth < minimumPanelWidth
            ? minimumPanelWidth
            : juce::jmin (wantedPanelWidth, juce::jmax (w - 2 * panelMargin, minimumPanelWidth));
    const auto height =
        wantedPanelHeight < minimumPanelHeight
            ? minimumPanelHeight
            : juce::jmin (wantedPanelHeight, juce::jmax (h - 2 * panelMargin, minimumPanelHeight));
    auto x = juce::jmax ((w - width) / 2, panelMargin);
    auto y = juce::jmax ((h - height) / 2, panelMargin);
    if (x + width > w - panelMargin)
        x = juce::jmax (w - width - panelMargin, panelMargin);
    if (y + height > h - panelMargin)
        y = juce::jmax (h - height - panelMargin, panelMargin);
    panelBounds = { x, y, width, height };
}

void PresetBrowser::open (std::function<void()> load)
{
    loadCallback = std::move (load);
    ensureDefaultLocation();
    if (auto* parent = getParentComponent())
        setBounds (parent->getLocalBounds());
    // Needs the bounds set just above, since it measures the browser's own size.
    fitPanel();
    startScan();
    // Called by hand because setBounds does so only when the size changes, and then before
    // fitPanel has computed the new panel.
    resized();
    toFront (true);
    animator.fadeIn (this, fadeMilliseconds);
    // Comes after fadeIn, which makes the component visible: a component that is not showing
    // cannot take the focus.
    grabKeyboardFocus();
}

void PresetBrowser::close()
{
    ++clickToken;
    // Open edits are accepted while the browser still shows, before hiding takes the focus from
    // their fields. The timer keeps running, so a closed browser goes on following the current
    // preset.
    commitNewFolder (true);
    commitInlineEdit (true);
    // Stops a fade-in still under way without jumping to its end; the next fadeIn starts again
    // from transparent.
    animator.cancelAnimation (this, false);
    setVisible (false);
}

void PresetBrowser::showSelectedPresetInFolder()
{
    // Edits end before the preset is looked up, because accepting a rename can change its file. A
    // half-typed new folder is dropped, not created.
    commitInlineEdit (true);
    commitNewFolder (false);
    const auto* preset = getSelectedPresetInfo();
    // The file may have been deleted since the scan listed it; the person then gets the same
    // message as with no selection.
    if (preset != nullptr && juce::File (preset->file).existsAsFile())
        revealInFileManager (juce::File (preset->file));
    else
        dialogs.showMessage (titleText, "Select a preset first");
}

void PresetBrowser::showStatus (const juce::String& text)
{
    statusLabel.setText (text, juce::dontSendNotification);
    dialogs.showMessage (titleText, text);
}

void PresetBrowser::setDarkMode()
{
    darkMode = darkModeButton.getToggleState();
    applyTheme();
    // Reloaded right before the write, so that saving starts from the stored settings and not from
    // the copy read at construction.
    settings.reloadMakerSettings();
    settings.setMakerInt (darkModeKey, darkMode ? 1 : 0);
    settings.saveMakerSettings();
}

void PresetBrowser::paintPresetPreview (juce::Graphics&, const juce::String&, juce::int64, juce::int64,
                                        juce::Rectangle<int>)
{
}
} // namespace torvel

#include "document/DefaultPatches.h"
#include "editor/NodewharfAudioProcessorEditor.h"
#include "engine/processor/NodewharfAudioProcessor.h"
#include "framework/platform/HeldKeys.h"
#include "framework/platform/InstalledFolders.h"
#include "framework/platform/XdgTrash.h"
#include "presets/PresetArchives.h"
#include "presets/PresetFavorites.h"
#include "presets/PresetNames.h"
#include "presets/PresetTestTree.h"
#include "standalone/ChoiceDevices.h"
#include "standalone/NoOutputDeviceNotice.h"
#include "standalone/StandaloneWindowRig.h"
#include "support/ScopedEnvironment.h"
#include "support/WithoutDesktopChoosers.h"

#include <gtest/gtest.h>

// The preset browser and the save window as a person uses them: the standalone program under a window
// manager, driven with the real pointer and keyboard (xdotool), closed and opened again, with screenshots.

using namespace nodewharf;
using nodewharf::test::buttonReading;
using nodewharf::test::findPart;
using nodewharf::test::isOnTop;
using nodewharf::test::listTree;
using nodewharf::test::pumpMessages;
using nodewharf::test::pumpUntil;
using nodewharf::test::serverFocus;
using nodewharf::test::windowId;
using nodewharf::test::xdotool;

namespace
{
/** The program's editor window in an open standalone window. */
NodewharfPluginWindow& pluginWindowOf (test::OpenWindow& open)
{
    auto* editor =
        dynamic_cast<NodewharfAudioProcessorEditor*> (open.window->getAudioProcessor()->getActiveEditor());
    if (editor == nullptr)
        throw std::runtime_error ("no editor");
    return *editor->getWindow();
}

NodewharfAudioProcessor& processorOf (test::OpenWindow& open)
{
    return *dynamic_cast<NodewharfAudioProcessor*> (open.window->getAudioProcessor());
}

/** A click of the real pointer at a point of `component` (its own coordinates; its middle by default), once
    JUCE places its window where the server shows it. */
void clickOn (juce::Component& component, std::optional<juce::Point<int>> at = {}, int clicks = 1)
{
    ASSERT_TRUE (test::placedAsDrawn (component));
    ASSERT_TRUE (
        test::moveTo (component.localPointToGlobal (at.value_or (component.getLocalBounds().getCentre()))));
    ASSERT_TRUE (test::click (clicks));
}

// xdotool's round trip as it closes its connection puts the keys in the program's queue before it returns.
void type (const juce::String& text)
{
    ASSERT_TRUE (xdotool ({ "type", "--delay", "30", text }));
    pumpMessages();
}

void press (const juce::String& keys)
{
    ASSERT_TRUE (xdotool ({ "key", keys }));
    pumpMessages();
}

/** The windows a pop-up menu may open as: components on the desktop, and children of every component above
    `component` (a window that hosts its menus keeps them as its children). */
juce::Array<juce::Component*> menuHosts (juce::Component& component)
{
    juce::Array<juce::Component*> found;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        found.add (desktop.getComponent (i));
    for (auto* parent = component.getParentComponent(); parent != nullptr;
         parent = parent->getParentComponent())
        for (auto* child : parent->getChildren())
            found.add (child);
    return found;
}

/** Opens the combo box's menu with a click and clicks its item `index` (separators count). */
void pickFromBox (juce::ComboBox& box, int index, int wantedId)
{
    const auto before = menuHosts (box);
    clickOn (box);
    juce::Component* menu = nullptr;
    pumpUntil (
        [&]
        {
            for (auto* c : menuHosts (box))
                if (! before.contains (c) && c->isShowing())
                    menu = c;
            return menu != nullptr && menu->getNumChildComponents() > index;
        });
    ASSERT_NE (menu, nullptr);
    test::waitUntilMenuTakesClicks (juce::Time::getMillisecondCounter());
    clickOn (*menu->getChildComponent (index));
    ASSERT_TRUE (pumpUntil ([&box, wantedId] { return box.getSelectedId() == wantedId; }));
}

/** The screen position of preset row `row`'s point `x` (in the list's row coordinates). */
juce::Point<int> rowPoint (juce::ListBox& list, int row, int x)
{
    const auto area = list.getRowPosition (row, true);
    return { x, area.getCentreY() };
}

juce::StringArray rowNames (torvel::PresetBrowser& browser)
{
    juce::StringArray names;
    for (const auto index : browser.getVisiblePresets())
        names.add (browser.getPresets()[(size_t) index].name);
    return names;
}

/** The top bar's child titled `title`. */
juce::Component& titledChild (NodewharfPluginWindow& window, const juce::String& title)
{
    for (auto* child : window.getChildren())
        if (child->getTitle() == title)
            return *child;
    throw std::runtime_error (("no " + title).toStdString());
}

torvel::ComboboxSubmenu* presetBoxOf (NodewharfPluginWindow& window)
{
    for (auto* child : window.getChildren())
        if (auto* box = dynamic_cast<torvel::ComboboxSubmenu*> (child))
            return box;
    return nullptr;
}

juce::String presetBoxText (NodewharfPluginWindow& window)
{
    const auto* box = presetBoxOf (window);
    return box != nullptr ? box->getText() : "no box";
}

/** The open message box, once the server shows it. */
juce::AlertWindow* openMessageBox()
{
    juce::AlertWindow* box = nullptr;
    // Shown by the server too: a click before that finds nothing to press.
    pumpUntil (
        [&box]
        {
            box = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
            return box != nullptr && box->isShowing()
                   && ! test::shownBounds (*box->getTopLevelComponent()).isEmpty();
        });
    return box;
}

/** Where the keys go, as JUCE and the server see it, for a failure's message. */
juce::String keysFacts (juce::TopLevelWindow& window)
{
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    return "active " + juce::String ((int) window.isActiveWindow()) + ", JUCE's focus on "
           + (focused == nullptr
                  ? juce::String ("nothing")
                  : focused->getTitle() + " " + focused->getComponentID() + " " + typeid (*focused).name())
           + ", the server's on " + juce::String (serverFocus()) + ", the window is "
           + juce::String (windowId (window));
}

/** Waits until the server gives the keys to `window` and JUCE to `target` or a component within it: under load
    the window manager gives them back a while after a question or message box went. `takeFocus` moves JUCE's
    focus to `target` first, for a target a person would click before typing. The server answers after every
    focus event it sent the program, which JUCE then takes; one taken late would hand JUCE's focus back to
    where it was when the window last lost the keys, so the state must hold over two such rounds. */
testing::AssertionResult keysReach (juce::TopLevelWindow& window, juce::Component& target, bool takeFocus)
{
    int roundsHeld = 0;
    if (pumpUntil (
            [&]
            {
                const auto server = serverFocus();
                test::wakeEventQueue();
                if (takeFocus && ! target.hasKeyboardFocus (false))
                    target.grabKeyboardFocus();
                const auto held = server == windowId (window) && window.isActiveWindow()
                                  && target.hasKeyboardFocus (! takeFocus);
                roundsHeld = held ? roundsHeld + 1 : 0;
                return roundsHeld >= 2;
            }))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << keysFacts (window);
}

/** Clicks `button` where the server shows it. */
void clickOnShown (juce::Component& button)
{
    ASSERT_TRUE (test::clickAt (test::drawnBounds (button).getCentre()));
}

/** The program's presets root, holding only the empty bank "Mine". */
juce::File freshRootWithMine()
{
    const auto root = torvel::GlobalSettings().getPresetsFolder ("Nodewharf");
    root.deleteRecursively();
    root.getChildFile ("Mine").createDirectory();
    return root;
}

/** Answers the browser's file choosers with `answer` (the desktop's dialogs are not what is tested). */
void answerChoosers (torvel::PresetBrowser& browser, juce::File answer, juce::StringArray& titles)
{
    browser.dialogs.chooseFile = [answer, &titles] (const juce::String& title, const juce::File&,
                                                    const juce::String&, bool,
                                                    std::function<void (const juce::File&)> chosen)
    {
        titles.add (title);
        chosen (answer);
    };
}
} // namespace

TEST (PresetsWindow, APresetSavedFoundStarredLoadedRenamedExportedAndImportedAsAPersonWould)
{
    test::WindowManager manager;
    ASSERT_TRUE (manager.started) << "openbox is missing: scripts/install-deps.sh installs it";
    torvel::homeTrashFolder().deleteRecursively();
    const auto root = torvel::GlobalSettings().getPresetsFolder ("Nodewharf");
    root.deleteRecursively();
    root.createDirectory();
    torvel::PresetBrowser().getFavoritesFile().deleteFile();

    juce::File saved;
    {
        test::OpenWindow open;
        ASSERT_TRUE (test::framedAsDrawn (*open.window));
        auto& window = pluginWindowOf (open);
        clickOn (window, juce::Point<int> (300, 20)); // the top bar's ground: the program takes the focus
        juce::Component* saveButton = nullptr;
        for (auto* child : window.getChildren())
            if (child->getTitle() == "Save Preset")
                saveButton = child;
        ASSERT_NE (saveButton, nullptr);
        clickOn (*saveButton);
        auto& form = window.getPresetSaveWindow();
        ASSERT_TRUE (pumpUntil ([&form] { return form.isVisible() && form.getAlpha() > 0.9f; }));

        // Saving goes to the user's banks only: the read-only "Factory" is not offered.
        juce::StringArray banks;
        for (int i = 0; i < form.getBankBox().getNumItems(); ++i)
            banks.add (form.getBankBox().getItemText (i));
        EXPECT_EQ (banks, juce::StringArray ({ "New Bank...", "User" }));

        // The name field has the focus with its text selected: typing replaces it.
        type ("Warm Pad");
        pickFromBox (form.getBankBox(), 0, torvel::PresetSaveWindow::newBankItemId);
        clickOn (form.getNewBankField());
        type ("Mine");
        pickFromBox (form.getCategoryBox(), 1, torvel::PresetSaveWindow::newCategoryItemId);
        clickOn (form.getNewCategoryField());
        type ("Pads");
        clickOn (form.getRatingSelector(), juce::Point<int> (35, form.getRatingSelector().getHeight() / 2));
        clickOn (form.getTagsField());
        type ("warm soft");
        EXPECT_EQ (form.getRatingSelector().getRating(), 4);
        test::captureScreen (form.getScreenBounds(), "preset-save-window");

        clickOn (form.getSaveButton());
        saved = root.getChildFile ("Mine/Pads/Warm Pad.qsp");
        ASSERT_TRUE (pumpUntil ([&saved] { return saved.existsAsFile(); }));
        EXPECT_FALSE (form.isVisible());
        EXPECT_EQ (torvel::readPresetMetadata (saved), (torvel::PresetMetadata { 4, "warm soft", "" }));
        EXPECT_EQ (processorOf (open).getCurrentPresetPath(), saved.getFullPathName());
    }

    // The program closed; it opens again and finds the preset on disk.
    test::OpenWindow open;
    ASSERT_TRUE (test::framedAsDrawn (*open.window));
    auto& window = pluginWindowOf (open);
    auto& browser = window.getPresetBrowser();
    juce::StringArray chooserTitles;
    clickOn (window, juce::Point<int> (300, 20));
    juce::Component* box = nullptr;
    for (auto* child : window.getChildren())
        if (child->getComponentID() == "presetBox")
            box = child;
    ASSERT_NE (box, nullptr);
    clickOn (*box);
    ASSERT_TRUE (pumpUntil ([&browser] { return browser.isVisible() && browser.isScanComplete(); }));

    auto& banks = browser.getBankList();
    const auto bankRow = [&] (const juce::String& name)
    {
        const auto area = banks.getRowPosition (torvel::rowIndexOf (browser.getBankItems(), name));
        return area.getCentre();
    };

    // By search in every bank, by tag, and in Favorites once starred.
    clickOn (banks, bankRow (torvel::allPresetsName));
    clickOn (browser.getSearchField());
    const auto listsOnly = [&browser] (const juce::StringArray& names)
    {
        if (pumpUntil ([&] { return rowNames (browser) == names; }))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "lists " << rowNames (browser).joinIntoString (", ");
    };
    type ("Warm");
    EXPECT_TRUE (listsOnly ({ "Warm Pad" }));
    press ("ctrl+a");
    type ("soft");
    EXPECT_TRUE (listsOnly ({ "Warm Pad" }));
    auto& list = browser.getPresetList();
    clickOn (list, rowPoint (list, 0, 14));
    // With the factory bank a location of its own, keys begin with the location's folder.
    EXPECT_EQ (torvel::readFavoritesFile (browser.getFavoritesFile()),
               juce::StringArray ({ "Nodewharf/Mine/Pads/Warm Pad.qsp" }));
    clickOn (browser.getSearchField());
    press ("ctrl+a");
    press ("BackSpace");
    clickOn (banks, bankRow ("Favorites"));
    EXPECT_EQ (browser.getFilter().bank, "Favorites");
    EXPECT_TRUE (listsOnly ({ "Warm Pad" }));
    test::captureScreen (browser.getScreenBounds(), "preset-browser-favorites");

    // Loaded by a click on its name.
    processorOf (open).getDocument().setVoices (3);
    ASSERT_TRUE (pumpUntil ([&open] { return processorOf (open).isPresetModified(); }))
        << "the window never marked the edit";
    clickOn (list, rowPoint (list, 0, browser.columnLeft (torvel::PresetBrowser::nameColumn) + 120));
    EXPECT_TRUE (pumpUntil ([&] { return processorOf (open).getDocument().copyState().patch.voices != 3; }));
    EXPECT_EQ (processorOf (open).getCurrentPresetPath(), saved.getFullPathName());

    // Renamed in place: a double click on the name, the new name and Return.
    clickOn (list, rowPoint (list, 0, browser.columnLeft (torvel::PresetBrowser::nameColumn) + 120), 2);
    ASSERT_TRUE (browser.getInlineEditor().isVisible());
    press ("ctrl+a");
    type ("Warm Pad 2");
    press ("Return");
    const auto renamed = root.getChildFile ("Mine/Pads/Warm Pad 2.qsp");
    EXPECT_TRUE (pumpUntil ([&renamed] { return renamed.existsAsFile(); }));
    EXPECT_FALSE (saved.exists());
    EXPECT_EQ (processorOf (open).getCurrentPresetPath(), renamed.getFullPathName());

    // The bank exported; renamed by a double click; the archive imported as a bank again beside it.
    clickOn (banks, bankRow ("Mine"));
    const auto archive = root.getParentDirectory().getChildFile ("Exported/Mine.zip");
    archive.deleteFile();
    answerChoosers (browser, archive, chooserTitles);
    clickOn (*browser.findButton ("Export presets"));
    ASSERT_TRUE (pumpUntil ([&archive] { return archive.existsAsFile(); }));
    clickOn (banks, bankRow ("Mine"), 2);
    ASSERT_TRUE (browser.getFolderRenameField().isVisible());
    press ("ctrl+a");
    type ("Mine Before");
    press ("Return");
    ASSERT_TRUE (
        pumpUntil ([&root] { return root.getChildFile ("Mine Before/Pads/Warm Pad 2.qsp").existsAsFile(); }));
    clickOn (*browser.findButton ("Import presets"));
    ASSERT_TRUE (pumpUntil ([&] { return ! browser.isScanning() && browser.getFilter().bank == "Mine"; }));
    EXPECT_TRUE (root.getChildFile ("Mine/Pads/Warm Pad 2.qsp").existsAsFile());
    EXPECT_TRUE (root.getChildFile ("Mine Before/Pads/Warm Pad 2.qsp").existsAsFile());
    EXPECT_EQ (chooserTitles, juce::StringArray ({ "Export Presets", "Import Presets" }));
    EXPECT_TRUE (test::screenSettles (browser.getScreenBounds()));
    test::captureScreen (browser.getScreenBounds(), "preset-browser");

    root.deleteRecursively();
    archive.getParentDirectory().deleteRecursively();
}

TEST (PresetsWindow, LoadingAPresetThatCannotBeReadShowsTheProcessorsMessage)
{
    test::OpenWindow open;
    auto& window = pluginWindowOf (open);
    const auto root = processorOf (open).getPresetsFolder();
    root.deleteRecursively();
    root.getChildFile ("Mine").createDirectory();
    root.getChildFile ("Mine/Not XML.qsp").replaceWithText ("this is not a patch");
    {
        // 600 MiB that take no room: a sparse file.
        juce::FileOutputStream out (root.getChildFile ("Mine/Huge.qsp"));
        ASSERT_TRUE (out.setPosition (600LL * 1024 * 1024));
        out.writeByte (0);
    }
    auto& browser = window.getPresetBrowser();
    browser.setCurrentPresetPath ({});
    browser.startScan();
    ASSERT_TRUE (pumpUntil ([&browser] { return browser.isScanComplete(); }));
    browser.selectBank (torvel::rowIndexOf (browser.getBankItems(), "Mine"));
    const auto before = listTree (root);
    const auto current = processorOf (open).getCurrentPresetPath();

    struct Case
    {
        const char* name;
        const char* message;
    };
    const Case cases[] = {
        { "Not XML", "Nodewharf. " },
        { "Huge", "Nodewharf. " },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto row = rowNames (browser).indexOf (c.name);
        ASSERT_GE (row, 0);
        // Listed with its marker; the scan went on past it.
        EXPECT_TRUE (browser.getPresets()[(size_t) browser.getVisiblePresets()[(size_t) row]].unreadable);
        browser.selectAndLoadPreset (row);
        ASSERT_TRUE (pumpUntil (
            [] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0; }))
            << "no message box opened";
        auto* box = dynamic_cast<juce::AlertWindow*> (
            juce::ModalComponentManager::getInstance()->getModalComponent (0));
        ASSERT_NE (box, nullptr);
        EXPECT_TRUE (box->getDescription().startsWith (c.message)) << box->getDescription();
        juce::Component::SafePointer<juce::Component> answered (box);
        box->exitModalState (1);
        ASSERT_TRUE (pumpUntil ([&answered] { return answered == nullptr; })) << "the box stayed";
        EXPECT_EQ (processorOf (open).getCurrentPresetPath(), current);
        EXPECT_EQ (listTree (root), before);
    }
    root.deleteRecursively();
}

namespace
{
/** Waits until `file` is the current preset or a message box opens, whichever comes first: a question
    comes before the load it asks about, a refusal before what would follow the click. */
testing::AssertionResult loadsWithoutABox (NodewharfAudioProcessor& processor, const juce::File& file)
{
    const auto path = file.getFullPathName();
    if (! pumpUntil (
            [&]
            {
                return processor.getCurrentPresetPath() == path
                       || juce::Component::getCurrentlyModalComponent() != nullptr;
            }))
        return testing::AssertionFailure()
               << "the current preset stayed " << processor.getCurrentPresetPath();
    if (auto* box = juce::Component::getCurrentlyModalComponent())
        return testing::AssertionFailure() << "a box opened instead: " << box->getDescription();
    return testing::AssertionSuccess();
}

/** Two presets of one bank, First (2 voices) and Second (4 voices), First loaded and then changed to 3 voices:
    the box shows "First *". */
struct TwoPresets
{
    TwoPresets()
    {
        EXPECT_TRUE (test::framedAsDrawn (*open.window));
        root.deleteRecursively();
        root.getChildFile ("Mine").createDirectory();
        document.setVoices (2);
        EXPECT_EQ (processor.savePreset (first), "");
        document.setVoices (4);
        EXPECT_EQ (processor.savePreset (second), "");
        window.loadPreset (first.getFullPathName());
        document.setVoices (3);
        EXPECT_TRUE (pumpUntil ([this] { return presetBoxText (window) == "First *"; }))
            << presetBoxText (window);
        clickOn (window, juce::Point<int> (300, 20)); // the top bar's ground: the program takes the focus
    }

    ~TwoPresets() { root.deleteRecursively(); }

    const juce::File root = torvel::GlobalSettings().getPresetsFolder ("Nodewharf");
    const juce::File first = root.getChildFile ("Mine/First.qsp"),
                     second = root.getChildFile ("Mine/Second.qsp");
    test::OpenWindow open;
    NodewharfPluginWindow& window = pluginWindowOf (open);
    NodewharfAudioProcessor& processor = processorOf (open);
    PatchDocument& document = processor.getDocument();
};

/** The component with this id under `root`, or null. */
juce::Component* partWithId (juce::Component& root, const juce::String& id)
{
    if (root.getComponentID() == id)
        return &root;
    for (auto* child : root.getChildren())
        if (auto* part = partWithId (*child, id))
            return part;
    return nullptr;
}

/** Waits until the keys given are let go as the server sees them, then whether the canvas and the toolbox show the
    hand tool: the person's choice, not the selection frame that Ctrl shows while it is held. */
testing::AssertionResult keepsTheHandTool (NodewharfPluginWindow& window)
{
    auto& canvas = window.getCanvas();
    auto* hand = dynamic_cast<juce::Button*> (partWithId (window, "workspaceHandTool"));
    if (hand == nullptr)
        return testing::AssertionFailure() << "no hand tool button";
    if (! pumpUntil ([] { return ! torvel::isControlKeyHeld(); }))
        return testing::AssertionFailure() << "Ctrl stays down";
    if (! pumpUntil ([&] { return ! canvas.isTemporarySelectionTool() && hand->getToggleState(); }, 5000))
        return testing::AssertionFailure()
               << "tool " << canvas.getWorkspaceTool() << ", temporary selection "
               << (int) canvas.isTemporarySelectionTool() << ", hand shown " << (int) hand->getToggleState();
    return canvas.getWorkspaceTool() == 0
               ? testing::AssertionSuccess()
               : testing::AssertionFailure() << "tool " << canvas.getWorkspaceTool();
}
} // namespace

// Next with "*" shown loads the next preset at once, asking nothing: the load is one undo step, and Ctrl+Z
// brings the patch back, and with it its own preset's name and mark; Ctrl+Shift+Z brings the load back as
// unchanged as it was. The hand tool stays chosen throughout.
TEST (PresetsWindow, NextWithUnsavedChangesLoadsAtOnceAndUndoBringsBackThePatchAndItsName)
{
    test::WindowManager manager;
    ASSERT_TRUE (manager.started) << "openbox is missing: scripts/install-deps.sh installs it";
    TwoPresets presets;
    auto& window = presets.window;
    auto& processor = presets.processor;
    auto& document = presets.document;

    clickOn (titledChild (window, "Next Preset"));
    ASSERT_TRUE (loadsWithoutABox (processor, presets.second));
    EXPECT_EQ (document.copyState().patch.voices, 4);
    EXPECT_EQ (presetBoxText (window), "Second");
    auto& top = *presets.open.window;
    test::captureScreen (top.getScreenBounds(), "preset-next-unsaved");

    // Ctrl+Z on the canvas: the patch before the load, under its own name, still marked.
    ASSERT_TRUE (keysReach (top, window.getCanvas(), true));
    press ("ctrl+z");
    ASSERT_TRUE (pumpUntil ([&] { return document.copyState().patch.voices == 3; }, 5000)) << keysFacts (top);
    EXPECT_EQ (processor.getCurrentPresetPath(), presets.first.getFullPathName());
    EXPECT_TRUE (pumpUntil ([&] { return presetBoxText (window) == "First *"; }, 3000))
        << presetBoxText (window);
    EXPECT_TRUE (keepsTheHandTool (window));
    test::captureScreen (top.getScreenBounds(), "preset-undo-after-next");
    press ("ctrl+y");
    ASSERT_TRUE (pumpUntil ([&] { return document.copyState().patch.voices == 4; }, 5000)) << keysFacts (top);
    EXPECT_EQ (processor.getCurrentPresetPath(), presets.second.getFullPathName());
    EXPECT_TRUE (pumpUntil ([&] { return presetBoxText (window) == "Second"; }, 3000))
        << presetBoxText (window);
    EXPECT_TRUE (keepsTheHandTool (window));
    ASSERT_TRUE (test::screenSettles (top.getScreenBounds()));
    test::captureScreen (top.getScreenBounds(), "preset-redo-of-next");

    // Ctrl held shows the selection frame; once it is let go, the hand tool shows again at the window's next
    // tick, also when JUCE missed the key's release and still believes it held.
    ASSERT_TRUE (xdotool ({ "keydown", "ctrl" }));
    EXPECT_TRUE (pumpUntil ([&] { return window.getCanvas().isTemporarySelectionTool(); }))
        << keysFacts (top);
    ASSERT_TRUE (xdotool ({ "keyup", "ctrl" }));
    EXPECT_TRUE (keepsTheHandTool (window));
    juce::ModifierKeys::currentModifiers =
        juce::ModifierKeys::currentModifiers.withFlags (juce::ModifierKeys::ctrlModifier);
    window.timerCallback (NodewharfPluginWindow::refreshTimerId);
    EXPECT_FALSE (window.getCanvas().isTemporarySelectionTool());
    juce::ModifierKeys::currentModifiers =
        juce::ModifierKeys::currentModifiers.withoutFlags (juce::ModifierKeys::ctrlModifier);
    EXPECT_TRUE (keepsTheHandTool (window));

    // An edit marks the redone preset; its undo leaves it as loaded again.
    document.setVoices (5);
    EXPECT_TRUE (pumpUntil ([&] { return presetBoxText (window) == "Second *"; }, 3000))
        << presetBoxText (window);
    press ("ctrl+z");
    ASSERT_TRUE (pumpUntil ([&] { return document.copyState().patch.voices == 4; }, 5000)) << keysFacts (top);
    EXPECT_TRUE (pumpUntil ([&] { return presetBoxText (window) == "Second"; }, 3000))
        << presetBoxText (window);
    EXPECT_TRUE (keepsTheHandTool (window));
}

// A click on a row's Tags cell selects the row without loading it: the box goes on naming the preset that
// plays, with its mark, also once the browser has closed.
TEST (PresetsWindow, AClickOnARowsTagsSelectsItAndTheBoxKeepsNamingThePatchThatPlays)
{
    test::WindowManager manager;
    ASSERT_TRUE (manager.started) << "openbox is missing: scripts/install-deps.sh installs it";
    TwoPresets presets;
    auto& window = presets.window;
    auto& browser = window.getPresetBrowser();
    auto* box = presetBoxOf (window);
    ASSERT_NE (box, nullptr);
    clickOn (*box);
    ASSERT_TRUE (pumpUntil ([&browser] { return browser.isVisible() && browser.isScanComplete(); }));
    ASSERT_EQ (rowNames (browser), juce::StringArray ({ "First", "Second" }));

    auto& list = browser.getPresetList();
    clickOn (list, rowPoint (list, 1, browser.columnLeft (torvel::PresetBrowser::tagsColumn) + 20));
    ASSERT_TRUE (
        pumpUntil ([&] { return browser.getSelectedPresetPath() == presets.second.getFullPathName(); }))
        << browser.getSelectedPresetPath();
    EXPECT_EQ (presetBoxText (window), "First *");
    EXPECT_EQ (presets.document.copyState().patch.voices, 3);

    clickOnShown (*browser.findButton ("Close preset browser"));
    ASSERT_TRUE (pumpUntil ([&browser] { return ! browser.isVisible(); }));
    EXPECT_EQ (presetBoxText (window), "First *");
    EXPECT_EQ (presets.processor.getCurrentPresetPath(), presets.first.getFullPathName());
    EXPECT_EQ (presets.document.copyState().patch.voices, 3);
}

// With a search typed, bank and category do not apply: the user's "My Bass" is found from the empty Factory
// bank too; emptied, the search gives the chosen bank's rows again.
TEST (PresetsWindow, ASearchFindsThePresetsOfEveryBankWhicheverBankIsChosen)
{
    test::WindowManager manager;
    ASSERT_TRUE (manager.started) << "openbox is missing: scripts/install-deps.sh installs it";
    const auto root = freshRootWithMine();

    test::OpenWindow open;
    ASSERT_TRUE (test::framedAsDrawn (*open.window));
    auto& window = pluginWindowOf (open);
    ASSERT_EQ (processorOf (open).savePreset (root.getChildFile ("Mine/My Bass.qsp")), "");
    clickOn (window, juce::Point<int> (300, 20));
    auto& browser = window.getPresetBrowser();
    window.openPresetBrowser();
    ASSERT_TRUE (pumpUntil ([&browser] { return browser.isVisible() && browser.isScanComplete(); }));

    clickOn (browser.getSearchField());
    type ("my bass");
    auto& banks = browser.getBankList();
    const auto clickBank = [&] (const juce::String& name)
    {
        const auto row = torvel::rowIndexOf (browser.getBankItems(), name);
        ASSERT_GE (row, 0) << name;
        clickOn (banks, banks.getRowPosition (row).getCentre());
        ASSERT_EQ (browser.getFilter().bank, name);
    };
    for (const auto& bank : { torvel::factoryName, torvel::allPresetsName, juce::String ("Mine") })
    {
        SCOPED_TRACE (bank);
        clickBank (bank);
        EXPECT_EQ (browser.getFilter().searchText, "my bass");
        EXPECT_EQ (rowNames (browser), juce::StringArray ({ "My Bass" }));
    }
    clickBank (torvel::factoryName);
    test::captureScreen (browser.getScreenBounds(), "preset-browser-factory-search");
    clickOn (browser.getSearchField());
    press ("ctrl+a");
    press ("BackSpace");
    EXPECT_TRUE (pumpUntil ([&browser] { return browser.getFilter().searchText.isEmpty(); }))
        << "the search stayed " << browser.getFilter().searchText;
    EXPECT_EQ (rowNames (browser), juce::StringArray());
    root.deleteRecursively();
}

namespace
{
/** The message box the browser showed, its title and text as a screen reader reads them, after it is
    answered with Return once the server gives it the keys. Empty when none opened. */
juce::String takeMessageBox()
{
    juce::Component::SafePointer<juce::AlertWindow> box (openMessageBox());
    if (box == nullptr)
        return {};
    EXPECT_TRUE (pumpUntil ([&box] { return box == nullptr || serverFocus() == windowId (*box); }))
        << "the server gives the box the keys";
    if (box == nullptr)
        return {};
    const auto text = box->getDescription();
    press ("Return");
    EXPECT_TRUE (pumpUntil ([&box] { return box == nullptr; })) << "Return answers the box";
    return text;
}

juce::Component* childTitled (juce::Component& parent, const juce::String& title)
{
    for (auto* child : parent.getChildren())
        if (child->getTitle() == title || child->getComponentID() == title)
            return child;
    return nullptr;
}
} // namespace

TEST (PresetsWindow, TheFactoryBankOnAFreshProfileIsListedFoundLoadedSteppedAndKeptAsItIs)
{
    test::WindowManager manager;
    ASSERT_TRUE (manager.started) << "openbox is missing: scripts/install-deps.sh installs it";
    ScopedEnvironment environment;
    environment.set (torvel::factoryPresetsFolderVariable, NODEWHARF_FACTORY_PRESETS);
    const auto factory = juce::File (NODEWHARF_FACTORY_PRESETS).getChildFile ("Nodewharf");
    const auto root = torvel::GlobalSettings().getPresetsFolder ("Nodewharf");
    root.deleteRecursively();
    torvel::PresetBrowser().getFavoritesFile().deleteFile();
    const auto factoryBefore = listTree (factory);

    // The first start: the default patch, through "(Init)", fitted into the canvas once.
    test::OpenWindow open;
    ASSERT_TRUE (test::framedAsDrawn (*open.window));
    auto& window = pluginWindowOf (open);
    auto& processor = processorOf (open);
    EXPECT_EQ (processor.getCurrentPresetPath(), factory.getChildFile ("(Init).qsp").getFullPathName());
    auto* presetBox = dynamic_cast<torvel::ComboboxSubmenu*> (childTitled (window, "presetBox"));
    ASSERT_NE (presetBox, nullptr);
    EXPECT_EQ (presetBox->getText(), "(Init)");
    EXPECT_TRUE (pumpUntil ([&] { return ! processor.isZoomToFitPending(); })) << "the canvas took the fit";
    const auto first = processor.getDocument().copyState();
    EXPECT_EQ (first.patch.modules.size(), makeDefaultInstrumentPatch().modules.size());
    EXPECT_LT (first.zoom, 1.0f) << "the whole default patch in view";
    test::captureScreen (window.getScreenBounds(), "factory-init-first-start");

    clickOn (window, juce::Point<int> (300, 20));
    clickOn (*presetBox);
    auto& browser = window.getPresetBrowser();
    ASSERT_TRUE (pumpUntil ([&browser] { return browser.isVisible() && browser.isScanComplete(); }));

    // The Factory bank with its categories, all of it in the bank's own location.
    auto& banks = browser.getBankList();
    const auto bankRow = torvel::rowIndexOf (browser.getBankItems(), torvel::factoryName);
    ASSERT_GE (bankRow, 0);
    clickOn (banks, banks.getRowPosition (bankRow).getCentre());
    EXPECT_EQ (browser.getFilter().bank, torvel::factoryName);
    EXPECT_EQ (browser.getBankItems()[(size_t) bankRow].presetCount, 15);
    juce::StringArray categories;
    for (const auto& item : browser.getCategoryItems())
        categories.add (item.name);
    EXPECT_EQ (categories, juce::StringArray ({ "Basses", "Drums", "Keys", "Leads", "MPE", "Pads", "Plucks",
                                                "Sequences", "Test Instruments", "Textures" }));
    test::captureScreen (browser.getScreenBounds(), "preset-browser-factory");

    // Found by a tag.
    clickOn (browser.getSearchField());
    type ("karplus");
    EXPECT_TRUE (
        pumpUntil ([&browser] { return rowNames (browser) == juce::StringArray ({ "Comb Pluck" }); }))
        << "lists " << rowNames (browser).joinIntoString (", ");
    press ("ctrl+a");
    press ("BackSpace");

    // A double click loads a row that cannot be edited, on its Tags cell as on its name, with no editor and
    // no message; the preset box shows it. A message would come after the click that loads: the refusals
    // below would then find it first.
    auto& list = browser.getPresetList();
    clickOn (browser.getCategoryList(),
             browser.getCategoryList()
                 .getRowPosition (torvel::rowIndexOf (browser.getCategoryItems(), "Basses"), true)
                 .getCentre());
    const struct
    {
        const char* name;
        int column;
        int x;
    } doubleClicks[] = { { "FM Bass", torvel::PresetBrowser::tagsColumn, 20 },
                         { "Round Bass", torvel::PresetBrowser::nameColumn, 120 } };
    for (const auto& click : doubleClicks)
    {
        SCOPED_TRACE (click.name);
        const auto row = rowNames (browser).indexOf (click.name);
        ASSERT_GE (row, 0);
        clickOn (list, rowPoint (list, row, browser.columnLeft (click.column) + click.x), 2);
        ASSERT_TRUE (loadsWithoutABox (
            processor, factory.getChildFile (juce::String ("Basses/") + click.name + ".qsp")));
        EXPECT_FALSE (browser.getInlineEditor().isVisible());
        EXPECT_EQ (presetBox->getText(), click.name);
    }

    // Move and delete are refused, and the bank's files stay as they are.
    for (const auto& [button, refusal] : { std::pair ("Assign category", "Factory presets cannot be moved"),
                                           std::pair ("Delete preset", "Factory presets cannot be deleted") })
    {
        SCOPED_TRACE (button);
        clickOn (*browser.findButton (button));
        EXPECT_EQ (takeMessageBox(), juce::String ("Preset Browser. ") + refusal);
    }
    EXPECT_EQ (listTree (factory), factoryBefore);

    // Next steps through the bank, from the last bass to the first drum pattern. Where JUCE's focus lands once
    // the boxes went depends on when it reads the window manager's focus events; the browser takes the keys
    // first, as a click in it would give them.
    ASSERT_TRUE (keysReach (*open.window, browser, false));
    press ("Escape");
    ASSERT_TRUE (pumpUntil ([&browser] { return ! browser.isVisible(); })) << keysFacts (*open.window);
    auto* next = childTitled (window, "Next Preset");
    ASSERT_NE (next, nullptr);
    clickOn (*next);
    const auto drums = factory.getChildFile ("Drums/Drum Pattern.qsp").getFullPathName();
    ASSERT_TRUE (pumpUntil ([&] { return processor.getCurrentPresetPath() == drums; }));
    EXPECT_EQ (presetBox->getText(), "Drum Pattern");
    EXPECT_EQ (listTree (factory), factoryBefore);
    root.deleteRecursively();
}

namespace
{
/** JUCE's own file chooser, once it shows in `window`, or null. */
juce::FileChooserDialogBox* openChooser (juce::Component& window)
{
    juce::FileChooserDialogBox* chooser = nullptr;
    pumpUntil (
        [&]
        {
            chooser = findPart<juce::FileChooserDialogBox> (window);
            return chooser != nullptr && chooser->isShowing();
        },
        5000);
    return chooser;
}
} // namespace

// On a desktop without a chooser program of its own, the browser's choosers are JUCE's, over the browser: one
// answered by typing a path imports the archive; the others show and, cancelled, leave the browser to clicks.
TEST (PresetsWindow, WithoutADesktopChooserTheBrowsersChoosersShowOverItAndImport)
{
    const WithoutDesktopChoosers noDesktopChoosers;
    test::WindowManager manager;
    ASSERT_TRUE (manager.started) << "openbox is missing: scripts/install-deps.sh installs it";
    const auto root = freshRootWithMine();
    const test::PresetTree elsewhere;
    const auto archive = elsewhere.base.getChildFile ("Bought.zip");

    test::OpenWindow open;
    ASSERT_TRUE (test::framedAsDrawn (*open.window));
    ASSERT_FALSE (juce::FileChooser::isPlatformDialogAvailable())
        << "a desktop chooser program was found before PATH lost it: run this test alone";
    auto& window = pluginWindowOf (open);
    ASSERT_EQ (processorOf (open).savePreset (root.getChildFile ("Mine/Keep.qsp")), "");
    {
        std::vector<torvel::ArchiveItem> items;
        for (const auto* name : { "Bought/Pads/Soft.qsp", "Bought/Leads/Hard.qsp" })
            items.push_back ({ root.getChildFile ("Mine/Keep.qsp"), name });
        int written = 0;
        ASSERT_EQ (torvel::writePresetArchive (items, archive, written), "");
    }
    clickOn (window, juce::Point<int> (300, 20));
    auto& browser = window.getPresetBrowser();
    window.openPresetBrowser();
    ASSERT_TRUE (pumpUntil ([&browser] { return browser.isVisible() && browser.isScanComplete(); }));
    auto& top = *open.window;

    clickOn (*browser.findButton ("Import presets"));
    auto* chooser = openChooser (top);
    ASSERT_NE (chooser, nullptr) << "no chooser showed";
    EXPECT_EQ (chooser->getName(), "Import Presets");
    EXPECT_TRUE (isOnTop (*chooser)) << "the chooser is hidden under the browser";
    // Where the user keeps files: no archive went through the browser yet.
    auto* folders = findPart<juce::FileBrowserComponent> (*chooser);
    ASSERT_NE (folders, nullptr);
    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    EXPECT_EQ (
        folders->getRoot().getFullPathName(),
        (documents.isDirectory() ? documents : juce::File::getSpecialLocation (juce::File::userHomeDirectory))
            .getFullPathName());
    auto* nameBox = findPart<juce::TextEditor> (*chooser);
    ASSERT_NE (nameBox, nullptr);
    clickOnShown (*nameBox);
    press ("ctrl+a");
    type (archive.getFullPathName());
    press ("Return");
    test::captureScreen (top.getScreenBounds(), "preset-import-chooser");
    auto* openButton = buttonReading (*chooser, "Open");
    ASSERT_NE (openButton, nullptr);
    clickOnShown (*openButton);
    ASSERT_TRUE (pumpUntil (
        [&] {
            return ! browser.isImporting() && browser.isScanComplete()
                   && browser.getFilter().bank == "Bought";
        }))
        << browser.getStatusText();
    EXPECT_TRUE (root.getChildFile ("Bought/Pads/Soft.qsp").existsAsFile());
    EXPECT_TRUE (root.getChildFile ("Bought/Leads/Hard.qsp").existsAsFile());
    EXPECT_EQ (findPart<juce::FileChooserDialogBox> (top), nullptr);

    auto& banks = browser.getBankList();
    const auto clickBank = [&] (const juce::String& name)
    {
        const auto row = torvel::rowIndexOf (browser.getBankItems(), name);
        ASSERT_GE (row, 0) << name;
        clickOn (banks, banks.getRowPosition (row).getCentre());
    };
    for (const auto& [button, title] : { std::pair ("Export presets", "Export Presets"),
                                         std::pair ("Change bank photo", "Choose Bank Photo") })
    {
        SCOPED_TRACE (button);
        clickBank ("Mine");
        ASSERT_EQ (browser.getFilter().bank, "Mine");
        clickOn (*browser.findButton (button));
        chooser = openChooser (top);
        ASSERT_NE (chooser, nullptr) << "no chooser showed";
        EXPECT_EQ (chooser->getName(), title);
        EXPECT_TRUE (isOnTop (*chooser)) << "the chooser is hidden under the browser";
        if (juce::String (title) == "Export Presets")
        {
            // The archive is proposed in the folder the last one came from, not in the program's own.
            auto* exportFolders = findPart<juce::FileBrowserComponent> (*chooser);
            ASSERT_NE (exportFolders, nullptr);
            EXPECT_EQ (exportFolders->getRoot().getFullPathName(), elsewhere.base.getFullPathName());
            EXPECT_TRUE (exportFolders->getSelectedFile (0).getFileName().endsWith ("Mine Presets.zip"))
                << exportFolders->getSelectedFile (0).getFullPathName();
            test::captureScreen (top.getScreenBounds(), "preset-export-chooser");
        }
        auto* cancel = buttonReading (*chooser, "Cancel");
        ASSERT_NE (cancel, nullptr);
        clickOnShown (*cancel);
        ASSERT_TRUE (pumpUntil ([&top] { return findPart<juce::FileChooserDialogBox> (top) == nullptr; }));
        // The browser takes clicks again.
        clickBank ("Bought");
        EXPECT_EQ (browser.getFilter().bank, "Bought");
    }
    root.deleteRecursively();
}

// Each factory preset opens in the program's window at its first size with its modules fitted as F fits them,
// filling the canvas rather than a corner of it.
TEST (PresetsWindow, EveryFactoryPresetOpensFittedAsTheFKeyFitsIt)
{
    ScopedEnvironment environment;
    environment.set (torvel::factoryPresetsFolderVariable, NODEWHARF_FACTORY_PRESETS);
    const auto factory = juce::File (NODEWHARF_FACTORY_PRESETS).getChildFile ("Nodewharf");
    test::OpenWindow open;
    // The stored views are those of a program with an output device, whose canvas keeps no band for the
    // no-device notice: a device that opens stands for one. The first fit taken and the notice gone.
    auto& devices = open.window->getPluginHolder()->deviceManager;
    devices.addAudioDeviceType (std::make_unique<test::ChoiceDeviceType> ("Test cards"));
    devices.setCurrentAudioDeviceType ("Test cards", true);
    ASSERT_TRUE (torvel::NoOutputDeviceNotice::hasOpenOutput (devices));
    auto* notice = dynamic_cast<torvel::NoOutputDeviceNotice*> (
        test::findComponentById (*open.window, "noOutputDeviceNotice"));
    ASSERT_NE (notice, nullptr);
    ASSERT_TRUE (
        pumpUntil ([&] { return ! notice->isVisible() && ! processorOf (open).isZoomToFitPending(); }));
    auto& window = pluginWindowOf (open);
    auto& document = processorOf (open).getDocument();
    ASSERT_EQ (window.getLocalBounds(), juce::Rectangle<int> (1320, 750)) << "the first size";

    auto presets = factory.findChildFiles (juce::File::findFiles, true, "*.qsp");
    presets.sort();
    ASSERT_FALSE (presets.isEmpty());
    for (const auto& preset : presets)
    {
        SCOPED_TRACE (preset.getRelativePathFrom (factory));
        window.loadPreset (preset.getFullPathName());
        ASSERT_EQ (processorOf (open).getCurrentPresetPath(), preset.getFullPathName());
        // An "(Init)" preset is fitted at the window's next look at the document.
        ASSERT_TRUE (pumpUntil ([&open] { return ! processorOf (open).isZoomToFitPending(); }));
        pumpMessages();
        const auto opened = document.copyState();
        ASSERT_TRUE (window.getCanvas().keyPressed (juce::KeyPress ('f')));
        const auto fitted = document.copyState();
        EXPECT_FLOAT_EQ (opened.zoom, fitted.zoom);
        EXPECT_FLOAT_EQ (opened.panX, fitted.panX);
        EXPECT_FLOAT_EQ (opened.panY, fitted.panY);
    }
    window.loadPreset (factory.getChildFile ("Drums/Drum Pattern.qsp").getFullPathName());
    ASSERT_TRUE (test::screenSettles (window.getScreenBounds()));
    test::captureScreen (window.getScreenBounds(), "factory-preset-drum-pattern");
}

namespace
{
/** Whether the display shows `part` as its ground alone, nothing written or drawn in it: every pixel within
    a few steps of the first (the panel's translucent fill over the canvas varies a little). */
testing::AssertionResult showsBlank (juce::Component& part, const juce::String& name)
{
    constexpr int fillVariation = 12;
    const auto image = juce::ImageFileFormat::loadFrom (test::captureScreen (test::drawnBounds (part), name));
    if (! image.isValid())
        return testing::AssertionFailure() << "no capture";
    const auto ground = image.getPixelAt (0, 0);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (const auto pixel = image.getPixelAt (x, y);
                std::abs (pixel.getRed() - ground.getRed()) > fillVariation
                || std::abs (pixel.getGreen() - ground.getGreen()) > fillVariation
                || std::abs (pixel.getBlue() - ground.getBlue()) > fillVariation)
                return testing::AssertionFailure()
                       << "drawn at " << x << ", " << y << ": " << pixel.toDisplayString (false);
    return testing::AssertionSuccess();
}
} // namespace

// A save refused and then saved into a new bank; Ctrl+S opens the window again for the bank saved into, with
// no typed-name row, both buttons inside the panel, and no message from the refusal.
TEST (PresetsWindow, TheSaveWindowOpensAgainLaidOutForTheBankItShowsWithNoMessageFromBefore)
{
    test::WindowManager manager;
    ASSERT_TRUE (manager.started) << "openbox is missing: scripts/install-deps.sh installs it";
    const auto root = torvel::GlobalSettings().getPresetsFolder ("Nodewharf");
    root.deleteRecursively();
    root.createDirectory();

    test::OpenWindow open;
    ASSERT_TRUE (test::framedAsDrawn (*open.window));
    auto& top = *open.window;
    auto& window = pluginWindowOf (open);
    auto& form = window.getPresetSaveWindow();
    const auto pressSaveKeys = [&]
    {
        ASSERT_TRUE (pumpUntil ([&] { return serverFocus() == windowId (top); })) << keysFacts (top);
        press ("ctrl+s");
        ASSERT_TRUE (pumpUntil ([&form] { return form.isVisible() && form.getAlpha() > 0.9f; }))
            << keysFacts (top);
    };
    clickOn (window, juce::Point<int> (300, 20)); // the top bar's ground: the program takes the focus
    pressSaveKeys();

    // The name field has the focus with its text selected: typing replaces it.
    type ("Warm Pad");
    pickFromBox (form.getBankBox(), 0, torvel::PresetSaveWindow::newBankItemId);
    clickOn (form.getNewBankField());
    type ("Factory");
    clickOn (form.getSaveButton());
    EXPECT_EQ (takeMessageBox(), juce::String ("Problem saving preset. ") + torvel::factoryBankRefusal);
    EXPECT_EQ (form.getStatusText(), torvel::factoryBankRefusal);
    // Where a message is drawn, the check of the blank line below sees it.
    ASSERT_TRUE (test::screenSettles (test::drawnBounds (form.getStatusLine())));
    EXPECT_FALSE (showsBlank (form.getStatusLine(), "preset-save-window-status-line-refusal"))
        << "the refusal does not show: a blank line below would prove nothing";

    clickOn (form.getNewBankField());
    press ("ctrl+a");
    type ("Mine");
    clickOn (form.getSaveButton());
    const auto saved = root.getChildFile ("Mine/Warm Pad.qsp");
    ASSERT_TRUE (pumpUntil ([&] { return saved.existsAsFile() && ! form.isVisible(); }))
        << form.getStatusText() << " | " << form.getNewBankField().getText() << " | "
        << listTree (root).joinIntoString (", ");
    EXPECT_EQ (processorOf (open).getCurrentPresetPath(), saved.getFullPathName());

    pressSaveKeys();
    EXPECT_EQ (form.getBankBox().getText(), "Mine");
    EXPECT_FALSE (form.getNewBankField().isVisible());
    EXPECT_EQ (form.getStatusText(), "");
    // The status line, not the whole form: the name field's caret blinks, and captures slower than its blink
    // (under the sanitizers) would never see the form twice alike.
    ASSERT_TRUE (test::screenSettles (test::drawnBounds (form.getStatusLine())));
    test::captureScreen (test::drawnBounds (form), "preset-save-window-second-opening");
    const auto panel = form.getPanelBounds();
    for (auto* button : { &form.getSaveButton(), &form.getCancelButton() })
    {
        SCOPED_TRACE (button->getButtonText());
        EXPECT_TRUE (panel.reduced (8).contains (button->getBounds())) << button->getBounds().toString();
        EXPECT_TRUE (button->isShowing());
    }
    EXPECT_TRUE (showsBlank (form.getStatusLine(), "preset-save-window-status-line"));
    press ("Escape");
    root.deleteRecursively();
}

// A row whose preset cannot be read is refused with a box: answered with Return, the browser still shows
// that row selected in its bank, and has the keys back, so Escape closes it.
TEST (PresetsWindow, ARefusedLoadKeepsItsRowSelectedAndTheKeysGoBackToTheBrowser)
{
    test::WindowManager manager;
    ASSERT_TRUE (manager.started) << "openbox is missing: scripts/install-deps.sh installs it";
    const auto root = freshRootWithMine();
    const auto unreadable = root.getChildFile ("Mine/Not XML.qsp");
    unreadable.replaceWithText ("this is not a patch");

    test::OpenWindow open;
    ASSERT_TRUE (test::framedAsDrawn (*open.window));
    auto& top = *open.window;
    auto& window = pluginWindowOf (open);
    ASSERT_EQ (processorOf (open).savePreset (root.getChildFile ("Mine/Good.qsp")), "");
    const auto playing = processorOf (open).getCurrentPresetPath();
    clickOn (window, juce::Point<int> (300, 20));
    clickOn (*presetBoxOf (window));
    auto& browser = window.getPresetBrowser();
    ASSERT_TRUE (pumpUntil ([&browser] { return browser.isVisible() && browser.isScanComplete(); }));
    auto& banks = browser.getBankList();
    clickOn (banks, banks.getRowPosition (torvel::rowIndexOf (browser.getBankItems(), "Mine")).getCentre());
    ASSERT_EQ (rowNames (browser), juce::StringArray ({ "Good", "Not XML" }));

    auto& list = browser.getPresetList();
    clickOn (list, rowPoint (list, 1, browser.columnLeft (torvel::PresetBrowser::nameColumn) + 60));
    EXPECT_TRUE (takeMessageBox().startsWith ("Nodewharf. "));
    EXPECT_EQ (processorOf (open).getCurrentPresetPath(), playing);
    EXPECT_EQ (browser.getSelectedPresetPath(), unreadable.getFullPathName());
    EXPECT_EQ (browser.getFilter().bank, "Mine");
    EXPECT_TRUE (list.isRowSelected (1));
    ASSERT_TRUE (test::screenSettles (browser.getScreenBounds()));
    test::captureScreen (browser.getScreenBounds(), "preset-browser-after-refused-load");

    ASSERT_TRUE (keysReach (top, browser, false));
    // Where JUCE puts the keys once the box went depends on when the window manager's focus events arrive:
    // read late, they go to the window's own component, as here. The browser takes them back.
    top.grabKeyboardFocus();
    ASSERT_TRUE (keysReach (top, browser, false));
    press ("Escape");
    EXPECT_TRUE (pumpUntil ([&browser] { return ! browser.isVisible(); })) << keysFacts (top);
    root.deleteRecursively();
}

// A double click on a preset of the user's bank loads it, as one in the factory bank does, and one Escape then
// closes the browser; a double click on the name of the preset that plays opens its name field, which the
// first Escape closes, and the second the browser.
TEST (PresetsWindow, ADoubleClickThatLoadsAUserPresetLeavesEscapeToTheBrowser)
{
    test::WindowManager manager;
    ASSERT_TRUE (manager.started) << "openbox is missing: scripts/install-deps.sh installs it";
    const auto root = freshRootWithMine();
    test::OpenWindow open;
    ASSERT_TRUE (test::framedAsDrawn (*open.window));
    auto& top = *open.window;
    auto& window = pluginWindowOf (open);
    const auto first = root.getChildFile ("Mine/First.qsp"), second = root.getChildFile ("Mine/Second.qsp");
    ASSERT_EQ (processorOf (open).savePreset (first), "");
    ASSERT_EQ (processorOf (open).savePreset (second), "");
    ASSERT_NE (processorOf (open).getCurrentPresetPath(), first.getFullPathName());

    auto& browser = window.getPresetBrowser();
    auto& list = browser.getPresetList();
    const auto openBrowser = [&]
    {
        clickOn (*presetBoxOf (window));
        ASSERT_TRUE (pumpUntil ([&browser] { return browser.isVisible() && browser.isScanComplete(); }));
        auto& banks = browser.getBankList();
        clickOn (banks,
                 banks.getRowPosition (torvel::rowIndexOf (browser.getBankItems(), "Mine")).getCentre());
        ASSERT_EQ (rowNames (browser), juce::StringArray ({ "First", "Second" }));
    };
    // On the name, right of the preview tile (whose double click loads and closes).
    const auto doubleClickFirst = [&]
    { clickOn (list, rowPoint (list, 0, browser.columnLeft (torvel::PresetBrowser::nameColumn) + 120), 2); };
    const auto escapeCloses = [&]
    {
        ASSERT_TRUE (keysReach (top, browser, false));
        press ("Escape");
        EXPECT_TRUE (pumpUntil ([&browser] { return ! browser.isVisible(); })) << keysFacts (top);
    };
    clickOn (window, juce::Point<int> (300, 20));

    ASSERT_NO_FATAL_FAILURE (openBrowser());
    doubleClickFirst();
    ASSERT_TRUE (
        pumpUntil ([&] { return processorOf (open).getCurrentPresetPath() == first.getFullPathName(); }))
        << "the double click loaded nothing";
    EXPECT_FALSE (browser.getInlineEditor().isVisible())
        << "the double click that loaded opened the name field";
    ASSERT_NO_FATAL_FAILURE (escapeCloses());

    // The preset that plays, renamed by a double click: the field takes the first Escape.
    ASSERT_NO_FATAL_FAILURE (openBrowser());
    doubleClickFirst();
    auto& field = browser.getInlineEditor();
    ASSERT_TRUE (pumpUntil ([&field] { return field.isShowing() && field.hasKeyboardFocus (false); }))
        << "no name field";
    press ("Escape");
    EXPECT_TRUE (pumpUntil ([&field] { return ! field.isVisible(); })) << "the field stayed";
    EXPECT_TRUE (browser.isVisible()) << "the Escape for the field closed the browser";
    EXPECT_TRUE (first.existsAsFile());
    ASSERT_NO_FATAL_FAILURE (escapeCloses());
    root.deleteRecursively();
}

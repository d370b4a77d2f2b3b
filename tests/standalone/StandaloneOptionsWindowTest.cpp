/*
 * Drives the standalone window's Options items with real pointer and keyboard input and follows a
 * patch through save, reset and load. The list of module kinds read from the processor stands for
 * the state: it is noted before the save, must differ after the reset and must match again after
 * the load. Input and window changes take effect some time after they are sent, so nearly each
 * step polls with `pumpUntil` before the next one relies on it. The reset replaces the processor
 * and the editor, so both are looked up afresh instead of being kept.
 */
#include "../document/PatchTestHelpers.h"
#include "editor/NodewharfAudioProcessorEditor.h"
#include "standalone/StandaloneWindowRig.h"
#include "support/WithoutDesktopChoosers.h"

#include <gtest/gtest.h>

using namespace nodewharf;
using nodewharf::test::buttonReading;
using nodewharf::test::pumpUntil;

namespace
{

/** JUCE's own file chooser, a window of its own, or null. */
juce::FileChooserDialogBox* openChooser()
{
    // The chooser is a top-level window, so it is found among the desktop's own components and not
    // below the plugin's window.
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* box = dynamic_cast<juce::FileChooserDialogBox*> (desktop.getComponent (i)))
            return box;
    return nullptr;
}

/** The chooser once it shows; null when none does. Its parts are clicked once the server shows them where
    JUCE places them (`pointAt`). */
juce::FileChooserDialogBox* shownChooser()
{
    juce::FileChooserDialogBox* chooser = nullptr;
    pumpUntil ([&] { return (chooser = openChooser()) != nullptr && chooser->isShowing(); });
    return chooser;
}

juce::StringArray itemTexts (const juce::PopupMenu& menu)
{
    juce::StringArray texts;
    // `false` keeps the iterator out of submenus. Separators are kept as "-", so a comparison
    // covers the grouping as well as the order.
    for (juce::PopupMenu::MenuItemIterator it (menu, false); it.next();)
        texts.add (it.getItem().isSeparator ? juce::String ("-") : it.getItem().text);
    return texts;
}

// The kinds in patch order. A null processor or one of another class gives an empty list, which
// also counts as different from a saved list.
std::vector<Kind> moduleKinds (juce::AudioProcessor* processor)
{
    std::vector<Kind> kinds;
    if (auto* ours = dynamic_cast<NodewharfAudioProcessor*> (processor))
        for (const auto& module : ours->getDocument().copyState().patch.modules)
            kinds.push_back (module.kind);
    return kinds;
}
} // namespace

// The window's Options menu, whose button has no room under the native title bar, is the settings menu's
// "Options" page with the button's items. Clicked through as a person does, a state saved there comes back
// when it is loaded there, over a reset to the default state made there too.
TEST (StandaloneOptions, TheSettingsPageSavesResetsAndLoadsBackTheState)
{
    // Must come before anything asks whether a platform dialog is available, since JUCE remembers
    // its first answer. A desktop chooser would run as another program, where `openChooser` could
    // not find it.
    const WithoutDesktopChoosers noDesktopChoosers;
    const nodewharf::test::WindowManager manager;
    ASSERT_TRUE (manager.started) << "openbox is missing: scripts/install-deps.sh installs it";
    nodewharf::test::OpenWindow w;
    ASSERT_TRUE (nodewharf::test::framedAsDrawn (*w.window));
    ASSERT_FALSE (juce::FileChooser::isPlatformDialogAvailable())
        << "a desktop chooser program was found before PATH lost it: run this test alone";
    const juce::TemporaryFile stateFile (".state");
    // Looked up on each call because the reset brings a new editor; a stored pointer would dangle
    // after it.
    const auto pluginWindow = [&w]
    {
        auto* editor =
            dynamic_cast<NodewharfAudioProcessorEditor*> (w.window->getAudioProcessor()->getActiveEditor());
        return editor != nullptr ? editor->getWindow() : nullptr;
    };
    ASSERT_NE (pluginWindow(), nullptr);

    // A patch of its own, unlike the default one.
    {
        Patch patch;
        addModule (patch, kind::noise, 1);
        addModule (patch, kind::vca, 2).x = 400.0f;
        DocumentState state;
        state.patch = std::move (patch);
        dynamic_cast<NodewharfAudioProcessor*> (w.window->getAudioProcessor())
            ->getDocument()
            .replaceState (state, true);
    }
    const auto saved = moduleKinds (w.window->getAudioProcessor());
    // Confirms the starting point, as the later checks for reset and load both compare against
    // this list.
    ASSERT_EQ (saved, (std::vector<Kind> { kind::noise, kind::vca }));

    pluginWindow()->buildSettingsMenu();
    // Borrowed from the menu item that owns the submenu, and used only before the clicking starts.
    const juce::PopupMenu* options = nullptr;
    for (juce::PopupMenu::MenuItemIterator it (pluginWindow()->getSettingsMenu(), false); it.next();)
        if (it.getItem().text == "Options")
            options = it.getItem().subMenu.get();
    ASSERT_NE (options, nullptr) << "the settings menu has no Options page";
    // Checked against the window's own menu and against fixed texts, so a change made to both
    // menus alike is noticed too.
    EXPECT_EQ (itemTexts (*options), itemTexts (w.window->createOptionsMenu()));
    EXPECT_EQ (itemTexts (*options),
               juce::StringArray ({ "Audio/MIDI Settings...", "-", "Save current state...",
                                    "Load a saved state...", "-", "Reset to default state" }));

    // Settings, then Options, then the item, each by a click of the pointer.
    const auto chooseOption = [&] (const juce::String& item)
    {
        SCOPED_TRACE (item);
        auto* window = pluginWindow();
        ASSERT_NE (window, nullptr);
        auto* settings = nodewharf::test::findComponentById (*window, "moreButton");
        ASSERT_NE (settings, nullptr);
        ASSERT_TRUE (nodewharf::test::pointAt (*settings));
        ASSERT_TRUE (nodewharf::test::click());
        ASSERT_TRUE (pumpUntil ([&] { return window->getSettingsPanel() != nullptr; }))
            << "no settings panel";
        auto& panel = *window->getSettingsPanel();
        // Two rounds: the first click opens the Options page, the second picks the item on it.
        for (const auto& text : { juce::String ("Options"), item })
        {
            torvel::SettingsSidePanel::Row* row = nullptr;
            ASSERT_TRUE (
                pumpUntil ([&] { return (row = panel.findRow (text)) != nullptr && row->isShowing(); }))
                << "no row " << text;
            ASSERT_TRUE (nodewharf::test::pointAt (*row));
            ASSERT_TRUE (nodewharf::test::click());
            // The item itself opens no further page, so there is no title to wait for.
            if (text == item)
                break;
            // Waits for the page to change, so that the next search runs on the Options page.
            ASSERT_TRUE (pumpUntil ([&] { return panel.getPageTitles() == juce::StringArray ("Options"); }))
                << "the Options row opened no page";
        }
    };
    // JUCE's chooser, answered with the state file's path typed into its name box.
    const auto answerChooser = [&] (const juce::String& title, const juce::String& button)
    {
        SCOPED_TRACE (title);
        auto* chooser = shownChooser();
        ASSERT_NE (chooser, nullptr) << "no chooser showed";
        EXPECT_EQ (chooser->getName(), title);
        auto* nameBox = nodewharf::test::findPart<juce::TextEditor> (*chooser);
        ASSERT_NE (nameBox, nullptr);
        ASSERT_TRUE (nodewharf::test::pointAt (*nameBox));
        ASSERT_TRUE (nodewharf::test::click());
        // Keys go to whatever holds the focus, so typing has to wait for the name box.
        ASSERT_TRUE (pumpUntil ([&] { return nameBox->hasKeyboardFocus (false); }))
            << "the name box has no focus";
        // Selects any name already proposed, so the typed path replaces it instead of being added
        // to it.
        ASSERT_TRUE (nodewharf::test::xdotool ({ "key", "ctrl+a" }));
        ASSERT_TRUE (
            nodewharf::test::xdotool ({ "type", "--delay", "20", stateFile.getFile().getFullPathName() }));
        // The keystrokes arrive one by one; confirming early would use a path cut short.
        ASSERT_TRUE (pumpUntil ([&] { return nameBox->getText() == stateFile.getFile().getFullPathName(); }))
            << nameBox->getText();
        nodewharf::test::captureScreen (chooser->getScreenBounds(), "standalone-options-chooser");
        auto* confirm = buttonReading (*chooser, button);
        ASSERT_NE (confirm, nullptr);
        ASSERT_TRUE (nodewharf::test::pointAt (*confirm));
        ASSERT_TRUE (nodewharf::test::click());
    };

    // A failed `ASSERT` inside a lambda leaves only that lambda. This wrapper makes it end the
    // test as well.
    ASSERT_NO_FATAL_FAILURE (chooseOption ("Save current state..."));
    ASSERT_NO_FATAL_FAILURE (answerChooser ("Save current state", "Save"));
    // The temporary file is only a reserved path until the save, and a file that does not exist
    // has size 0.
    ASSERT_TRUE (pumpUntil ([&] { return stateFile.getFile().getSize() > 0; })) << "no state written";

    // A new processor on the default patch, and a new editor.
    ASSERT_NO_FATAL_FAILURE (chooseOption ("Reset to default state"));
    // The kinds alone could differ while the window is still between processors, so the new editor
    // must be there too.
    ASSERT_TRUE (pumpUntil (
        [&] { return moduleKinds (w.window->getAudioProcessor()) != saved && pluginWindow() != nullptr; }))
        << "no reset";
    // The pointer is used again next, so the window has to be back in place on screen first.
    ASSERT_TRUE (nodewharf::test::framedAsDrawn (*w.window));

    ASSERT_NO_FATAL_FAILURE (chooseOption ("Load a saved state..."));
    ASSERT_NO_FATAL_FAILURE (answerChooser ("Load a saved state", "Open"));
    EXPECT_TRUE (pumpUntil ([&] { return moduleKinds (w.window->getAudioProcessor()) == saved; }))
        << "the saved state did not load back";
    // The canvas shows it once the chooser has gone.
    ASSERT_TRUE (pumpUntil (
        [&]
        {
            auto* window = pluginWindow();
            // Comparing the number of modules is enough here, since the kinds were compared on the
            // processor just above.
            return window != nullptr && window->getCanvas().getState().patch.modules.size() == saved.size()
                   && openChooser() == nullptr;
        }));
    // Lets drawing come to rest, so the picture shows the loaded patch and not a half-painted
    // window.
    ASSERT_TRUE (nodewharf::test::screenSettles (nodewharf::test::drawnBounds (*w.window)));
    nodewharf::test::captureScreen (nodewharf::test::drawnBounds (*w.window),
                                    "standalone-options-loaded-back");
}

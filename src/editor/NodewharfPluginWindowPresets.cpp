/*
 * Connects the top bar and the preset windows to the processor's port and its document. Menus and
 * questions answer asynchronously, so the voices and delete callbacks hold a SafePointer, and a
 * delete looks the file up again before it acts. Both callbacks given to the preset browser lead
 * to loadPreset. A successful load or save ends alike: the document's state revision is recorded,
 * then the modified mark is cleared, which also makes the preset box read the current path again.
 */
#include "editor/NodewharfPluginWindow.h"

#include "document/DisplayNames.h"
#include "framework/platform/XdgTrash.h"
#include "kit/MessageBoxes.h"
#include "presets/PresetNames.h"

// The top bar's dialogs and its actions on preset files: voices, macro removal, links, news, loading,
// saving, deleting and the modified mark.

namespace nodewharf
{
namespace
{
constexpr int voicesMenuItemHeight = 22;
constexpr int saveWindowSize = 320;

juce::String quoted (const juce::String& name)
{
    // The marks are passed as UTF-8 through CharPointer_UTF8, because a juce::String made from a
    // plain char literal expects ASCII.
    return juce::String (juce::CharPointer_UTF8 ("\xe2\x80\x9c")) + name
           + juce::String (juce::CharPointer_UTF8 ("\xe2\x80\x9d"));
}
} // namespace

// Each item's id is its voice count, so the menu's result can go straight to chooseVoices: id 1
// reads "Mono", id 3 reads "Poly: 3 voices". Ids start at 1 because JUCE reports a dismissed menu
// as 0.
juce::PopupMenu NodewharfPluginWindow::makeVoicesMenu() const
{
    const auto voices = port.getDocument().copyState().patch.voices;
    juce::PopupMenu menu;
    menu.setLookAndFeel (&getLookAndFeel());
    for (int n = 1; n <= maxVoices; ++n)
        menu.addItem (n, n == 1 ? juce::String ("Mono") : "Poly: " + juce::String (n) + " voices", true,
                      n == voices);
    return menu;
}

void NodewharfPluginWindow::showVoicesMenu()
{
    const auto voices = port.getDocument().copyState().patch.voices;
    makeVoicesMenu().showMenuAsync (
        juce::PopupMenu::Options()
            .withTargetComponent (&voicesButton)
            .withInitiallySelectedItem (voices)
            .withItemThatMustBeVisible (voices)
            .withStandardItemHeight (voicesMenuItemHeight)
            .withMaximumNumColumns (1),
        [safeThis = juce::Component::SafePointer<NodewharfPluginWindow> (this)] (int result)
        {
            // The menu can outlive the window; the pointer is null then and the choice is dropped.
            if (safeThis != nullptr)
                safeThis->chooseVoices (result);
        });
}

void NodewharfPluginWindow::chooseVoices (int result)
{
    // The range test is what turns a dismissed menu's 0 into no change.
    if (result >= 1 && result <= maxVoices)
        port.getDocument().setVoices (result);
}

void NodewharfPluginWindow::confirmMacroRemoval (int macroIndex, int parameterCount,
                                                 std::function<void (int)> onResult)
{
    const auto state = port.getDocument().copyState();
    const auto& macros = state.patch.macros;
    // An index outside the list still gets a readable name: with two macros, index 2 is called
    // "Macro 3".
    const auto name = macroIndex >= 0 && macroIndex < (int) macros.size()
                          ? macroDisplayName (macros[(size_t) macroIndex], macroIndex)
                          : "Macro " + juce::String (macroIndex + 1);
    const auto phrase = parameterCount == 1 ? juce::String ("its assigned parameter")
                                            : "its " + juce::String (parameterCount) + " assigned parameters";
    // Nothing is removed here; the caller does that in onResult.
    ui::showOkCancelBoxAsync (this, "Remove " + name, "Remove " + name + " and unassign " + phrase + "?",
                              std::move (onResult));
}

void NodewharfPluginWindow::showNews()
{
    auto& notifications = port.getNotifications();
    // Emptied first, since the window is refilled at every opening and would otherwise list the
    // same items twice.
    notificationWindow.clearNotifications();
    const auto list = notifications.copyCurrentNotifications();
    for (const auto& notice : list)
        notificationWindow.addNotification (notice.title, notice.text, notice.link, notice.id);
    if (list.isEmpty())
        notificationWindow.addNotification ("No News Today",
                                            "Please, check back later to get news and updates.", "#",
                                            torvel::PluginNotifications::blankFaceMarker);
    notificationWindow.show();
    // Brings the window to the front without taking the keyboard focus.
    notificationWindow.toFront (false);
    notificationBadge.setCount (0);
    notifications.clearNewItemFlag();
    notificationsButton.setToggleState (false, juce::dontSendNotification);
}

void NodewharfPluginWindow::loadPreset (const juce::String& path)
{
    // An empty path is not absolute either, so a browser with nothing selected ends here without a
    // message.
    if (! juce::File::isAbsolutePath (path))
        return;

    juce::String warnings;
    const auto error = port.loadPreset (juce::File (path), &warnings);
    if (error.isNotEmpty())
    {
        showProductMessage (error);
        // The box goes on naming what plays; the browser keeps the refused row chosen, so that the person
        // sees which one it was and steps on from there.
        presetBox.setCurrentPreset (port.getCurrentPresetPath(), false, false);
        return;
    }

    // A preset's view was set in some canvas of its own: one that showed the whole patch with no panel open
    // shows it beside this window's panels too.
    const auto open =
        ui::layoutWindow (getWidth(), getHeight(), 0, ui::toolboxFactor (port.getToolboxSize()));
    canvas.keepPatchInView ({ open.canvas.getWidth(), open.canvas.getHeight() });

    presetBrowser.syncToCurrentPreset();
    // Read after the load, so the recorded revision already includes it.
    documentRevisionSeen = port.getDocument().getStateRevision();
    setPresetModified (false);
    port.deliverPendingUpdate();
    if (warnings.isNotEmpty())
        ui::showMessageBoxAsync (this, "Preset loaded", warnings, {});
}

// Clearing the mark takes the path from the port, so a caller that changes the current preset must
// do so before calling this. Setting the mark leaves the box's preset alone.
void NodewharfPluginWindow::setPresetModified (bool modified)
{
    port.setPresetModified (modified);
    presetBox.setModified (modified);
    if (! modified)
        presetBox.setCurrentPreset (port.getCurrentPresetPath(), false, false);
}

// Only the sign counts: a negative direction steps back, anything else, 0 included, steps forward.
void NodewharfPluginWindow::stepPreset (int direction)
{
    // No question first, even with unsaved changes: the load is one undo step, so nothing is lost.
    if (direction < 0)
        presetBox.selectPreviousPreset();
    else
        presetBox.selectNextPreset();
}

void NodewharfPluginWindow::configurePresetBrowser()
{
    const auto root = port.getPresetsFolder();
    // A running scan is stopped before the locations change, and its state is reset after. It is
    // started again here only if the browser is on screen.
    presetBrowser.stopScan();
    // The presets the program comes with lie where it is installed, outside the user's root: a bank of
    // their own that the user cannot change. Without an installed bank the root's "Factory" folder stands
    // in, so that the favourites keep the keys of two locations.
    auto factory = port.getFactoryPresetsFolder();
    if (factory == juce::File())
        factory = root.getChildFile (torvel::factoryName);
    presetBrowser.setLocations (
        { { root.getFullPathName(), {}, torvel::factoryName, false, true },
          { factory.getFullPathName(), torvel::factoryName, torvel::factoryName, true, false } });
    // The Saved Groups folder holds module selections, not presets, so it is kept out of the list.
    // savePresetAs refuses the same name.
    presetBrowser.setExcludedFolderNames ({ torvel::savedGroupsName });
    presetBrowser.resetScanState();
    if (presetBrowser.isVisible())
        presetBrowser.startScan();
    presetBrowser.setStepWithinBank (true);
    // The callbacks can capture this directly because the browser is a member of the window. The
    // path is asked for at each call, not stored.
    presetBrowser.attachToEditor (
        presetBox, [this] { return port.getCurrentPresetPath(); },
        [this] { loadPreset (presetBrowser.getSelectedPresetPath()); });
}

void NodewharfPluginWindow::openPresetBrowser()
{
    // The browser may still have a row chosen whose load was refused; this moves it back to the
    // preset in use before it opens.
    presetBrowser.syncToCurrentPreset();
    presetBrowser.open ([this] { loadPreset (presetBrowser.getSelectedPresetPath()); });
}

void NodewharfPluginWindow::showPresetSave()
{
    // The root, exclusions and size are set at every opening, before layoutPanel and showFor use
    // them, so a changed presets folder is picked up.
    presetSaveWindow.presetsRoot = port.getPresetsFolder().getFullPathName();
    presetSaveWindow.excludedFolderNames = { torvel::savedGroupsName };
    presetSaveWindow.wantedWidth = saveWindowSize;
    presetSaveWindow.wantedHeight = saveWindowSize;
    presetSaveWindow.layoutPanel();
    presetSaveWindow.showFor (port.getCurrentPresetPath(),
                              [this] (const torvel::PresetInfo& info) { return savePresetAs (info); });
}

// The checks run from cheap to costly and the first failure is returned: reserved names, each part
// of the name, the resolved target, the folder, then the writing. The disk is not changed before
// the folder is created.
juce::String NodewharfPluginWindow::savePresetAs (const torvel::PresetInfo& info)
{
    // Compared without case, so "saved groups" is refused too. This name is barred as bank and as
    // category, while "Factory" is barred only as a bank.
    if (info.bank.equalsIgnoreCase (torvel::savedGroupsName)
        || info.category.equalsIgnoreCase (torvel::savedGroupsName))
        return "Saved Groups is reserved for module selections.";
    if (info.bank.equalsIgnoreCase (torvel::factoryName))
        return torvel::factoryBankRefusal;
    for (const auto& [text, what, optional] :
         { std::tuple (info.bank, "bank", false), std::tuple (info.category, "category", true),
           std::tuple (info.name, "preset", false) })
        if (const auto problem = torvel::checkPresetNamePart (text, what, optional); problem.isNotEmpty())
            return problem;

    const auto root = port.getPresetsFolder();
    // Bank "User", category "Bass" and name "Deep" give the folder User/Bass under the root; with
    // no category the file lies directly in User. At most two levels lie between root and file, so
    // testing the folder and its parent for links covers both.
    auto folder = root.getChildFile (info.bank);
    if (info.category.isNotEmpty())
        folder = folder.getChildFile (info.category);
    const auto file = folder.getChildFile (torvel::presetFileName (info.name));
    // The names were checked one by one; the target must still resolve inside the root, not through a link.
    if (! file.isAChildOf (root) || root.isSymbolicLink() || folder.isSymbolicLink()
        || folder.getParentDirectory().isSymbolicLink() || file.isSymbolicLink())
        return "The preset must be saved inside the preset library.";
    // createDirectory also makes a missing bank folder above the category.
    if (! folder.isDirectory() && ! folder.createDirectory())
        return "The preset folder could not be created.";

    if (const auto error = port.savePreset (file); error.isNotEmpty())
        return error;
    // The metadata goes into the file just saved, so the patch has to be written first.
    if (const auto error = torvel::writePresetMetadata (file, info.metadata); error.isNotEmpty())
        return error;

    // The patch is that file now, and the states of the history that named it no longer are.
    port.getDocument().setSavedPresetPath (file.getFullPathName());
    presetBrowser.selectPresetPath (file.getFullPathName());
    // Taken after setSavedPresetPath, so that the change of path is already part of the recorded
    // revision.
    documentRevisionSeen = port.getDocument().getStateRevision();
    setPresetModified (false);
    presetBrowser.requestRescan();
    return {};
}

void NodewharfPluginWindow::confirmDeletePreset()
{
    // Finds only presets in the user's folder; for a preset elsewhere, or none at all, the message
    // is shown instead of the question.
    const auto found = torvel::findPresetInRoot (presetBox.getCurrentPresetPath(), port.getPresetsFolder());
    if (! found)
    {
        showProductMessage ("Choose a preset file in the editable preset library.");
        return;
    }
    const auto name = juce::File (found->file).getFileName();
    // The identity found now is copied into the callback, so the answer applies to the file that
    // was named, even if the box has moved to another preset meanwhile.
    ui::showOkCancelBoxAsync (
        this, "Delete Preset", "Move " + quoted (name) + " to the Trash?",
        [safeThis = juce::Component::SafePointer<NodewharfPluginWindow> (this), asked = *found] (int)
        {
            if (safeThis != nullptr)
                safeThis->finishDeletePreset (asked);
        });
}

void NodewharfPluginWindow::finishDeletePreset (const torvel::PresetFileIdentity& asked)
{
    // The file may have been replaced or removed while the question was open. The order of the
    // tests matters: moveToTrash runs only once the file is found again and is the same one.
    const auto again = torvel::findPresetInRoot (asked.file, port.getPresetsFolder());
    if (! again || ! again->isSameFileAs (asked) || torvel::moveToTrash (juce::File (asked.file)).failed())
    {
        showProductMessage ("The preset changed or could not be moved to the Trash.");
        return;
    }
    // Only the path is cleared, and only if it named the deleted file; no other preset is loaded
    // in its place.
    if (port.getCurrentPresetPath() == asked.file)
        port.setCurrentPresetPath ({});
    // Tested separately, because the browser's chosen row need not be the current preset.
    if (presetBrowser.getSelectedPresetPath() == asked.file)
        presetBrowser.selectPresetPath ({});
    presetBrowser.requestRescan();
}

void NodewharfPluginWindow::showProductMessage (const juce::String& text)
{
    if (text.isNotEmpty())
        ui::showMessageBoxAsync (this, "Nodewharf", text, {});
}
} // namespace nodewharf

/*
 * Carries out the commands on saved groups: saving a selection, renaming, deleting, sorting and
 * opening their folder. Prompts and boxes are asynchronous, so their callbacks hold a SafePointer
 * to the browser and test it before use. Saving, renaming and deleting change the file first and
 * then call startSavedGroupScan, so the rows follow what the folder holds and not what the command
 * meant to do. Failures reach the user through showSavedGroupsError.
 */
#include "browser/ModuleBrowser.h"

#include "browser/model/SavedGroupLibrary.h"
#include "framework/platform/DesktopOpener.h"
#include "kit/MessageBoxes.h"
#include "performance/TextEntryDialog.h"

namespace nodewharf
{
namespace
{
// A prompt that ends with a result other than resultSave counts as cancelled.
constexpr int maximumNameLength = 96, resultSave = 1, sortMenuItemHeight = 28;
} // namespace

juce::Component* ModuleBrowser::getDialogParent()
{
    // Without a dialogParent the top-level component hosts the dialogs; that is the browser itself
    // while it has no parent.
    if (auto* parent = dialogParent.get())
        return parent;
    return getTopLevelComponent();
}

void ModuleBrowser::showSavedGroupsError (const juce::String& message)
{
    ui::showMessageBoxAsync (getDialogParent(), "Saved Groups", message, nullptr);
}

// Shows one prompt at a time and passes onName a cleaned name that is not empty. A cancelled
// prompt ends without calling it.
void ModuleBrowser::promptForGroupName (const juce::String& title, const juce::String& initialText,
                                        std::function<void (const juce::String&)> onName)
{
    auto* host = getDialogParent();
    // While a prompt is open a second request is dropped, and its onName is not called.
    if (namePrompt != nullptr || host == nullptr)
        return;
    // The text test cleans the name just as the callback below does, so both agree on which text
    // leaves no name.
    auto dialog = std::make_unique<ui::TextEntryDialog> (
        "savedGroupName", title, "Group name", initialText, maximumNameLength,
        [] (const juce::String& text) { return cleanSavedGroupName (text).isNotEmpty(); });
    // Taken before the move, which leaves `dialog` empty. The callback also uses this pointer to
    // recognise its own prompt.
    auto* shown = dialog.get();
    namePrompt = std::move (dialog);
    juce::Component::SafePointer<ModuleBrowser> browser (this);
    ui::TextEntryDialog::launchOver (*shown, *host,
                                     [browser, shown, onName = std::move (onName)] (int result)
                                     {
                                         // `shown` is a raw pointer, so it may be used only after
                                         // this test has found it still held by namePrompt.
                                         if (browser == nullptr || browser->namePrompt.get() != shown)
                                             return;
                                         // The text has to be copied out here, because the reset
                                         // below destroys the dialog together with its text field.
                                         const auto name =
                                             result == resultSave
                                                 ? cleanSavedGroupName (shown->textField.getText())
                                                 : juce::String();
                                         // Cleared before onName runs, since promptForGroupName
                                         // turns requests away while namePrompt is set.
                                         browser->namePrompt.reset();
                                         if (name.isNotEmpty())
                                             onName (name);
                                     });
}

void ModuleBrowser::promptSaveSelection (const Patch& selection, const juce::String& suggestedName)
{
    juce::Component::SafePointer<ModuleBrowser> browser (this);
    // The callback holds its own copy of `selection`, as the caller's reference may be gone by the
    // time a name is entered.
    promptForGroupName ("Save Selection",
                        suggestedName.isEmpty() ? juce::String ("New Group") : suggestedName,
                        [browser, selection] (const juce::String& name)
                        {
                            if (browser != nullptr)
                                browser->saveSelectionAsGroup (selection, name);
                        });
}

void ModuleBrowser::saveSelectionAsGroup (const Patch& selection, const juce::String& name)
{
    const auto element = makeSavedGroupXml (selection);
    // An empty message means success. On failure the method leaves before the scan and the tab
    // change.
    const auto message = saveGroupToLibrary (savedGroupsFolder, name, *element);
    if (message.isNotEmpty())
    {
        showSavedGroupsError (message);
        return;
    }
    startSavedGroupScan();
    // The window keeps the shown tab in its layout flags; without telling it, its next layout would go
    // back to the Modules tab.
    if (! savedGroupsTabActive)
    {
        setActiveTab (true);
        if (onTabChanged)
            onTabChanged (true);
    }
}

void ModuleBrowser::promptRenameSavedGroup (const juce::File& file)
{
    const auto name = savedGroupNameFromFile (file);
    juce::Component::SafePointer<ModuleBrowser> browser (this);
    promptForGroupName ("Rename Saved Group", name,
                        [browser, file, name] (const juce::String& newName)
                        {
                            if (browser != nullptr)
                                browser->renameSavedGroup (file, name, newName);
                        });
}

void ModuleBrowser::renameSavedGroup (const juce::File& file, const juce::String& oldName,
                                      const juce::String& newName)
{
    // The comparison is case-sensitive, so "bass" to "Bass" goes on, while an unchanged name ends
    // here without a scan.
    if (newName == oldName)
        return;
    // Where file names ignore case, a target that differs from `file` only in case compares equal
    // to it and passes the test below although it exists.
    const auto target = file.getSiblingFile (newName + savedGroupExtension);
    // Moving onto an existing file would delete it first, so any other file there is refused, whatever the
    // case of its name.
    if (target != file && target.exists())
        showSavedGroupsError ("A saved group with that name already exists.");
    else if (file.moveFileTo (target))
    {
        // The selection is kept as full paths. Without this swap the next applied scan would not
        // find the old path and would deselect the renamed group.
        const auto index = selectedSavedGroups.indexOf (file.getFullPathName());
        if (index >= 0)
            selectedSavedGroups.set (index, target.getFullPathName());
    }
    else
        showSavedGroupsError ("Could not rename " + oldName + ".");
    // Runs after a refusal or a failed move too, since the folder may no longer match the rows.
    startSavedGroupScan();
}

void ModuleBrowser::confirmDeleteSavedGroup (const juce::File& file)
{
    const auto name = savedGroupNameFromFile (file);
    juce::Component::SafePointer<ModuleBrowser> browser (this);
    // The folder path is stored with the question, so that deleteSavedGroupFile can tell whether
    // the browser has moved to another folder since.
    ui::showOkCancelBoxAsync (getDialogParent(), "Delete Saved Group", "Delete saved group \"" + name + "\"?",
                              [browser, folder = savedGroupsFolder.getFullPathName(), file, name] (int)
                              {
                                  if (browser != nullptr)
                                      browser->deleteSavedGroupFile (folder, file, name);
                              });
}

void ModuleBrowser::deleteSavedGroupFile (const juce::String& folderPath, const juce::File& file,
                                          const juce::String& name)
{
    // The answer applied to a folder that is no longer shown, so nothing is deleted.
    if (folderPath != savedGroupsFolder.getFullPathName())
        return;
    // A file that is already gone counts as deleted; a directory at that path is refused and left
    // alone.
    const auto deleted = ! file.isDirectory() && (! file.exists() || file.deleteFile());
    if (deleted)
        selectedSavedGroups.removeString (file.getFullPathName());
    // Updates the Export button at once, without waiting for the scan.
    updateSavedGroupSelection();
    startSavedGroupScan();
    if (! deleted)
        showSavedGroupsError ("Could not delete " + name + ".");
}

juce::PopupMenu ModuleBrowser::buildSortMenu()
{
    juce::Component::SafePointer<ModuleBrowser> browser (this);
    const auto current = savedGroupSort;
    // Each item carries a complete sort order with one part changed. With the order by name and
    // reversed, "Date Modified" gives by date and still reversed.
    const auto choose = [browser] (SavedGroupSort sort)
    {
        return [browser, sort]
        {
            if (browser != nullptr)
                browser->setSavedGroupSort (sort);
        };
    };
    juce::PopupMenu menu;
    menu.setLookAndFeel (&getLookAndFeel());
    menu.addItem ("Name", true, current.key == SavedGroupSort::byName,
                  choose ({ SavedGroupSort::byName, current.reversed }));
    menu.addItem ("Date Modified", true, current.key == SavedGroupSort::byDateModified,
                  choose ({ SavedGroupSort::byDateModified, current.reversed }));
    menu.addSeparator();
    menu.addItem ("Reverse Order", true, current.reversed, choose ({ current.key, ! current.reversed }));
    return menu;
}

void ModuleBrowser::showSortMenu()
{
    // The order of the options matters: withTargetComponent also sets the target area to the whole
    // browser, and withTargetScreenArea then narrows it to the sort button.
    buildSortMenu().showMenuAsync (juce::PopupMenu::Options()
                                       .withTargetComponent (this)
                                       .withTargetScreenArea (sortButton.getScreenBounds())
                                       .withParentComponent (getDialogParent())
                                       .withStandardItemHeight (sortMenuItemHeight)
                                       .withMaximumNumColumns (1));
}

void ModuleBrowser::setSavedGroupSort (SavedGroupSort sort)
{
    // Choosing the current key again must not send the list back to its top.
    if (sort == savedGroupSort)
        return;
    savedGroupSort = sort;
    sortSavedGroupRows (true);
}

void ModuleBrowser::openSavedGroupsFolder()
{
    // Succeeds for a folder that exists already, so the first use and later uses take the same
    // path.
    const auto created = savedGroupsFolder.createDirectory();
    if (created.failed())
    {
        showSavedGroupsError (created.getErrorMessage());
        return;
    }
    // Evaluated from left to right, so openFolder gets a path that has just been found to be a
    // folder.
    if (savedGroupsFolder == juce::File() || ! savedGroupsFolder.isDirectory()
        || ! torvel::openFolder (savedGroupsFolder))
        showSavedGroupsError ("Could not open the Saved Groups folder.");
}
} // namespace nodewharf

/*
 * Finds the folder behind a bank name, gets its photo through photoCache and replaces that photo
 * with a picture the user picks. Choosing is asynchronous: the target is fixed before the dialog
 * opens and checked again when a file comes back, because the bank may have changed meanwhile.
 * photoChooserOpen spans that time and keeps the button disabled.
 */
#include "presets/PresetBrowser.h"

#include "presets/PresetNames.h"

// Bank photos in the bank rows, and "Change bank photo".

namespace torvel
{
juce::String PresetBrowser::bankFolderOf (const juce::String& bank) const
{
    // These names stand for no single folder. Other banks are looked up among the bank locations
    // first, then the scanned folders, then through the first preset that carries the name.
    if (bank.isEmpty() || bank == allPresetsName || bank == favoritesName)
        return {};
    for (const auto& location : locations)
        if (location.isBank && location.label == bank)
            return location.folder;
    for (const auto& entry : folderEntries)
        if (entry.bank == bank && ! entry.isCategory)
            return entry.folder;
    for (const auto& preset : presets)
        if (preset.bank == bank)
            return juce::File (preset.file).getParentDirectory().getFullPathName();
    return {};
}

juce::Image PresetBrowser::getBankPhoto (const juce::String& bank)
{
    const auto folder = bankFolderOf (bank);
    return folder.isEmpty() ? juce::Image() : photoCache.lookUp (juce::File (folder));
}

PresetBrowser::FolderTarget PresetBrowser::editableBankTarget (const juce::String& bank) const
{
    if (! isBankEditable (bank))
        return {};
    const auto target = makeFolderTarget (bank, {});
    return juce::File (target.folder).isDirectory() ? target : FolderTarget {};
}

void PresetBrowser::updateBankPhotoButton()
{
    bankPhotoButton.setEnabled (! photoChooserOpen && ! editableBankTarget (filter.bank).isEmpty());
}

void PresetBrowser::chooseBankPhoto()
{
    if (photoChooserOpen)
        return;
    // Open edits end before the target is looked up, since ending them may change the bank's name
    // or folder.
    endFolderRename (true);
    commitInlineEdit (true);
    commitNewFolder (false);
    const auto target = editableBankTarget (filter.bank);
    if (target.isEmpty())
        return;

    photoChooserOpen = true;
    updateBankPhotoButton();
    const juce::Component::SafePointer<PresetBrowser> safeThis (this);
    dialogs.chooseFile (
        "Choose Bank Photo", juce::File::getSpecialLocation (juce::File::userDocumentsDirectory),
        "*.png;*.jpg;*.jpeg", false,
        [safeThis, target] (const juce::File& chosen)
        {
            if (safeThis == nullptr)
                return;
            if (chosen != juce::File())
                if (const auto error = safeThis->installBankPhoto (target, chosen); error.isNotEmpty())
                    safeThis->showStatus (error);
            // Cleared in a later message, so input still being handled as the dialog closes finds
            // the flag set. A cancelled choice skips the install but also gets here.
            juce::MessageManager::callAsync (
                [safeThis]
                {
                    if (safeThis == nullptr)
                        return;
                    safeThis->photoChooserOpen = false;
                    safeThis->updateBankPhotoButton();
                });
        });
}

juce::String PresetBrowser::installBankPhoto (const FolderTarget& target, const juce::File& chosen)
{
    // The bank is resolved afresh: if it has moved or stopped being editable since the dialog
    // opened, the folders differ and nothing is written.
    const auto expected = editableBankTarget (target.bank);
    if (target.folder.isEmpty() || (target.category.isNotEmpty() && target.category != allCategoriesName)
        || expected.isEmpty() || expected.folder != target.folder)
        return "Select an editable bank to update its photo";
    const juce::File folder (target.folder);
    if (const auto error = storeBankPhoto (folder, chosen); error.isNotEmpty())
        return error;
    // Dropped before refresh(), so that the rows look up the new picture and not the cached one.
    photoCache.dropFolder (folder);
    refresh();
    return {};
}
} // namespace torvel

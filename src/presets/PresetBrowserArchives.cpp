/*
 * Exporting first writes a temporary zip, then asks for a destination and hands both to
 * makeArchiveFile. Importing runs through chooseImportArchive, onImportArchiveChosen, startImport
 * and finishImport, with a chooser, sometimes a question, and a job between the steps. The browser
 * may be gone when one of these answers, so the callbacks hold a SafePointer and test it before
 * touching a member. importJob stays set from startImport to finishImport and blocks a second
 * import meanwhile.
 */
#include "presets/PresetBrowser.h"

#include "framework/platform/BackgroundJobs.h"
#include "presets/ImportStaging.h"
#include "presets/PresetNames.h"

// The export and import buttons: which presets go into an archive under which names, and an archive unpacked
// as a bank of the first editable location.

namespace torvel
{
namespace
{
const char* const boxTitle = "Preset Browser";

juce::String joinParts (const juce::String& path, bool dropFirst)
{
    juce::StringArray parts;
    parts.addTokens (path, juce::File::getSeparatorString(), {});
    // Runs from the end, because removing a part shifts the ones after it.
    for (int i = parts.size(); --i >= 0;)
        if (parts[i].trim().isEmpty())
            parts.remove (i);
    if (dropFirst && parts.size() > 1)
        parts.remove (0);
    return parts.joinIntoString ("/");
}
} // namespace

juce::String PresetBrowser::getArchiveEntryPath (const juce::String& bank, const PresetEntry& preset) const
{
    const juce::File file (preset.file);
    const auto relative = relativePathInLocation (locations, preset.file);
    const auto index = locationIndexOf (locations, preset.file);
    const auto* location = index >= 0 ? &locations[(size_t) index] : nullptr;

    if (bank == favoritesName)
    {
        // A bank location's relative path does not start with a bank folder, so it is kept whole;
        // elsewhere the first folder gives way to Favorites.
        auto below = location != nullptr && location->isBank ? joinParts (relative, false)
                                                             : joinParts (relative, true);
        return "Favorites/" + (below.isNotEmpty() ? below : file.getFileName());
    }
    if (const auto folder = bankFolderOf (bank);
        folder.isNotEmpty() && isPathInsideFolder (preset.file, folder))
    {
        // The extra 1 skips the separator after the folder: with folder /p/Pads (7 characters),
        // /p/Pads/Soft/a.x is cut at 8 to Soft/a.x and returned as Pads/Soft/a.x.
        const auto inside =
            preset.file.substring (folder.length() + 1).replace (juce::File::getSeparatorString(), "/");
        // A preset lying directly in the bank's folder falls through and is named by its path in
        // its location.
        if (inside.isNotEmpty() && inside != file.getFileName())
            return bank + "/" + inside;
    }
    const auto path = joinParts (relative, false);
    if (path.isEmpty())
        return file.getFileName();
    // The label stands in for the bank folder that the relative path lacks in a bank location.
    return location != nullptr && location->isBank && location->label.isNotEmpty()
               ? location->label + "/" + path
               : path;
}

void PresetBrowser::exportPresets()
{
    // Pending edits are committed before the filter and presets are read, so the export sees
    // whatever they change.
    commitInlineEdit (true);
    commitNewFolder (false);
    const auto bank = filter.bank;
    if (bank.isEmpty() || bank == allPresetsName)
    {
        showStatus ("Select a bank to export");
        return;
    }
    std::vector<ArchiveItem> items;
    for (const auto& preset : presets)
        if (bank == favoritesName ? preset.isFavorite : preset.bank == bank)
            items.push_back ({ juce::File (preset.file), getArchiveEntryPath (bank, preset) });
    if (items.empty())
    {
        showStatus ("No presets to export");
        return;
    }

    // Characters that file names may not hold are dropped, so bank Lo/Fi gives LoFi in the name.
    // The extension is added after this cleaning.
    const auto name =
        juce::File::createLegalFileName (settings.getProductName() + " " + bank + " Presets").trim() + ".zip";
    const auto temporary = settings.getTempFolder().getChildFile (name).getNonexistentSibling (false);
    int written = 0;
    if (const auto error = writePresetArchive (items, temporary, written); error.isNotEmpty())
    {
        showStatus (error);
        return;
    }
    statusLabel.setText ("Exported " + juce::String (written) + " presets", juce::dontSendNotification);

    // Every build asks where the archive goes: desktop systems have no content sharing to hand it to. The
    // chooser proposes the name where the user keeps files, never in the program's own folder.
    const juce::Component::SafePointer<PresetBrowser> safeThis (this);
    dialogs.chooseFile (
        "Export Presets", archiveChooserFolder().getChildFile (name).getNonexistentSibling (false), "*", true,
        [safeThis, temporary] (const juce::File& chosen)
        {
            // Comes before the SafePointer test because it needs just the two captured files: the
            // archive still reaches its destination if the browser was closed while the chooser
            // was open.
            const auto error = makeArchiveFile (temporary, chosen);
            if (safeThis == nullptr)
                return;
            if (error.isNotEmpty())
                safeThis->showStatus (error);
            else if (chosen != juce::File())
                safeThis->lastArchiveFolder = chosen.isDirectory() ? chosen : chosen.getParentDirectory();
        });
}

// Falls back from the last folder used to the documents folder and then to home. The test for a
// directory also covers a remembered folder that has since been deleted.
juce::File PresetBrowser::archiveChooserFolder() const
{
    if (lastArchiveFolder.isDirectory())
        return lastArchiveFolder;
    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    return documents.isDirectory() ? documents
                                   : juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}

// Bank locations are skipped because an import adds a bank folder below the root. An empty File
// means that no location qualifies, and callers must test for it.
juce::File PresetBrowser::importRoot() const
{
    for (const auto& location : locations)
        if (location.editable && ! location.isBank)
            return juce::File (location.folder);
    return {};
}

// The root is looked up here and copied into the job, which therefore does not depend on the
// browser's lifetime.
void PresetBrowser::removeAbandonedImports() const
{
    // A program killed while it imported left its staging folder; found at the next start, it goes.
    if (const auto root = importRoot(); root != juce::File())
        startBackgroundJob ([root] { removeAbandonedStaging (root); });
}

void PresetBrowser::chooseImportArchive()
{
    if (importJob != nullptr)
        return;
    commitInlineEdit (true);
    commitNewFolder (false);
    const auto root = importRoot();
    if (root == juce::File())
    {
        statusLabel.setText ("No editable preset root", juce::dontSendNotification);
        dialogs.showMessage (boxTitle, "No editable preset root");
        return;
    }
    const juce::Component::SafePointer<PresetBrowser> safeThis (this);
    dialogs.chooseFile ("Import Presets", archiveChooserFolder(), "*.zip", false,
                        [safeThis, root] (const juce::File& chosen)
                        {
                            if (safeThis == nullptr || chosen == juce::File())
                                return;
                            safeThis->lastArchiveFolder = chosen.getParentDirectory();
                            safeThis->onImportArchiveChosen (chosen, root);
                        });
}

void PresetBrowser::onImportArchiveChosen (const juce::File& archive, const juce::File& importRoot)
{
    const auto plan = prepareImportPlan (archive, importRoot);
    if (! plan.isValid())
    {
        showStatus (plan.error);
        return;
    }
    const auto exists = plan.targetFolder.exists();
    // A bank of this name is listed but has no folder at the target, so it comes from elsewhere.
    // Replacing the target folder would not replace that bank, hence the refusal.
    if (rowIndexOf (bankItems, plan.bankName) >= 0 && ! exists)
    {
        showStatus ("Bank \"" + plan.bankName + "\" already exists and cannot be overwritten");
        return;
    }
    if (! exists)
    {
        startImport (archive, plan, false);
        return;
    }
    const juce::Component::SafePointer<PresetBrowser> safeThis (this);
    dialogs.askOkCancel ("Overwrite Bank",
                         "Bank \"" + plan.bankName + "\" already exists. Replace it with the imported bank?",
                         [safeThis, archive, plan]
                         {
                             if (safeThis != nullptr)
                                 safeThis->startImport (archive, plan, true);
                         });
}

void PresetBrowser::startImport (const juce::File& archive, const PresetImportPlan& plan, bool replace)
{
    // Tested again although chooseImportArchive did so, since another import may have started
    // while the chooser or the question was open.
    if (importJob != nullptr)
        return;
    // Gathered before the job starts, while the old bank's files are still in place; finishImport
    // needs the keys after they have been replaced.
    const auto keysInside = replace ? findFavoriteKeysInFolder (plan.targetFolder) : juce::StringArray();
    const juce::Component::SafePointer<PresetBrowser> safeThis (this);
    importJob = PresetImportJob::start (
        archive, plan, replace,
        [safeThis] (int done, int total)
        {
            if (safeThis != nullptr)
                safeThis->statusLabel.setText ("Importing " + juce::String (done) + " of "
                                                   + juce::String (total) + " presets",
                                               juce::dontSendNotification);
        },
        [safeThis, plan, keysInside] (const PresetImportJob::Outcome& outcome)
        {
            if (safeThis != nullptr)
                safeThis->finishImport (plan, keysInside, outcome);
        });
    if (importJob == nullptr)
    {
        showStatus ("Could not import preset");
        return;
    }
    // Reached only with a running job, so a failed start leaves the button usable.
    importButton.setEnabled (false);
    heldStatus = {};
    statusLabel.setText ("Importing presets", juce::dontSendNotification);
}

void PresetBrowser::finishImport (const PresetImportPlan& plan, const juce::StringArray& keysInside,
                                  const PresetImportJob::Outcome& outcome)
{
    // Cleared ahead of the error check, so that a failed import does not block the next one.
    importJob = nullptr;
    importButton.setEnabled (true);
    if (outcome.error.isNotEmpty())
    {
        showStatus (outcome.error);
        return;
    }
    // Follows what the job did, not what was asked. Favorites and the selection that pointed into
    // the old folder are dropped, as they referred to the replaced files.
    if (outcome.replaced)
    {
        for (const auto& key : keysInside)
            favoriteKeys.removeString (key);
        if (isPathInsideFolder (selectedPresetPath, plan.targetFolder.getFullPathName()))
            selectPresetPath ({});
        saveFavorites();
    }
    resetScanState();
    // The filter is set before the scan starts, so the browser is already on the imported bank
    // when results arrive.
    filter.bank = plan.bankName;
    filter.category = {};
    startScan();
    heldStatus = "Imported " + juce::String (outcome.imported) + " presets";
    statusLabel.setText (heldStatus, juce::dontSendNotification);
}
} // namespace torvel

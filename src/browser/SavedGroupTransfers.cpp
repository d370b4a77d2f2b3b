/*
 * Copies saved groups into the library from files the user picks, and out of it to one chosen file
 * or to a folder. The choosers are asynchronous, and activeFileChooser owns the open one and also
 * bars a second. Their callbacks test the browser pointer first and let go of the chooser through
 * releaseFileChooser. Importing ends with a new scan; exporting leaves the library as it is and
 * needs none.
 */
#include "browser/ModuleBrowser.h"

#include "assets/SampleReferences.h"
#include "browser/model/SavedGroupFile.h"
#include "browser/model/SavedGroupLibrary.h"
#include "kit/MessageBoxes.h"

namespace nodewharf
{
namespace
{
const juce::String groupPattern { juce::String ("*") + savedGroupExtension };

juce::File documentsFolder()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
}
} // namespace

void ModuleBrowser::releaseFileChooser()
{
    // The callers run inside the chooser's own callback, and resetting the pointer there would
    // destroy the chooser while it is still in use. Posting the reset lets that callback return
    // first; until it runs, new import and export requests are still turned away.
    juce::Component::SafePointer<ModuleBrowser> browser (this);
    juce::MessageManager::callAsync (
        [browser]
        {
            if (browser != nullptr)
                browser->activeFileChooser.reset();
        });
}

void ModuleBrowser::chooseSavedGroupsToImport()
{
    if (activeFileChooser != nullptr)
        return;
    activeFileChooser = std::make_unique<juce::FileChooser> (
        "Import Saved Groups", documentsFolder(), groupPattern, true, false, getTopLevelComponent());
    juce::Component::SafePointer<ModuleBrowser> browser (this);
    activeFileChooser->launchAsync (juce::FileBrowserComponent::openMode
                                        | juce::FileBrowserComponent::canSelectFiles
                                        | juce::FileBrowserComponent::canSelectMultipleItems,
                                    [browser] (const juce::FileChooser& chooser)
                                    {
                                        if (browser == nullptr)
                                            return;
                                        // Results are taken as URLs because some platforms do not
                                        // hand out plain file paths. A cancelled chooser gives an
                                        // empty array.
                                        browser->importSavedGroups (chooser.getURLResults());
                                        browser->releaseFileChooser();
                                    });
}

void ModuleBrowser::importSavedGroups (const juce::Array<juce::URL>& chosen)
{
    const auto failures = importSavedGroupFiles (chosen, savedGroupsFolder, getSampleLibraryFolder());
    // Runs even after failures, since other files of the same choice may have been imported.
    startSavedGroupScan();
    // Several failures share one box, one to a line.
    if (! failures.isEmpty())
        showSavedGroupsError (failures.joinIntoString ("\n"));
}

void ModuleBrowser::exportSelectedSavedGroups()
{
    if (activeFileChooser != nullptr || selectedSavedGroups.isEmpty())
        return;
    // A single group goes to a file the user can name; two or more go to a folder.
    if (selectedSavedGroups.size() == 1)
    {
        exportSavedGroup (juce::File (selectedSavedGroups[0]));
        return;
    }
    activeFileChooser =
        std::make_unique<juce::FileChooser> ("Choose Saved Groups Export Folder", documentsFolder(),
                                             juce::String(), true, false, getTopLevelComponent());
    juce::Component::SafePointer<ModuleBrowser> browser (this);
    // `groups` is a copy made at launch, so a search or click that changes the selection meanwhile
    // does not change what is exported.
    activeFileChooser->launchAsync (juce::FileBrowserComponent::openMode
                                        | juce::FileBrowserComponent::canSelectDirectories,
                                    [browser, groups = selectedSavedGroups] (const juce::FileChooser& chooser)
                                    {
                                        if (browser == nullptr)
                                            return;
                                        // The chooser can still be read below, because the release
                                        // is only posted here.
                                        browser->releaseFileChooser();
                                        // An empty File means the chooser was cancelled.
                                        if (chooser.getResult() != juce::File())
                                            browser->exportSavedGroupsToFolder (chooser.getResult(), groups);
                                    });
}

void ModuleBrowser::exportSavedGroup (const juce::File& group)
{
    if (activeFileChooser != nullptr)
        return;
    SavedGroupContents read;
    // Read before the chooser opens, so an unreadable group is reported before the user picks a
    // place for it. What gets written is the content as it was at this moment.
    const auto message = readSavedGroup (juce::URL (group), read, false, getSampleLibraryFolder());
    if (message.isNotEmpty())
    {
        showSavedGroupsError (message);
        return;
    }
    // The chooser's callback has to be copyable, which a captured unique_ptr would prevent, so
    // ownership moves to a shared_ptr.
    std::shared_ptr<const juce::XmlElement> document (std::move (read.root));
    activeFileChooser = std::make_unique<juce::FileChooser> (
        "Export Saved Group", documentsFolder().getChildFile (group.getFileName()), groupPattern, true, false,
        getTopLevelComponent());
    juce::Component::SafePointer<ModuleBrowser> browser (this);
    activeFileChooser->launchAsync (juce::FileBrowserComponent::saveMode
                                        | juce::FileBrowserComponent::canSelectFiles
                                        | juce::FileBrowserComponent::warnAboutOverwriting,
                                    [browser, document] (const juce::FileChooser& chooser)
                                    {
                                        if (browser == nullptr)
                                            return;
                                        // Copied out, so nothing below depends on the chooser.
                                        const auto chosen = chooser.getResult();
                                        browser->releaseFileChooser();
                                        if (chosen != juce::File())
                                            browser->exportSavedGroupTo (*document, chosen);
                                    });
}

void ModuleBrowser::exportSavedGroupTo (const juce::XmlElement& document, const juce::File& chosen)
{
    // The target can differ from the chosen file, so everything below works with `target`.
    const auto target = savedGroupExportTarget (chosen);
    // The write may have to wait for an answer, by which time the callback that owns `document`
    // can be gone; hence a copy of its own.
    const auto copy = std::make_shared<juce::XmlElement> (document);
    // Takes the browser as an argument and does not capture `this`, so the box's callback can test
    // its pointer before calling.
    const auto write = [copy, target] (ModuleBrowser& browser)
    {
        const auto message = writeSavedGroupFile (target, *copy);
        if (message.isNotEmpty())
            browser.showSavedGroupsError (message);
    };
    // The chooser's overwrite warning covers the name picked there. A target with another name may
    // hold a file the user was not asked about.
    if (savedGroupExportNeedsReplaceQuestion (chosen, target))
    {
        juce::Component::SafePointer<ModuleBrowser> browser (this);
        ui::showOkCancelBoxAsync (getDialogParent(), "Replace Export",
                                  "Replace " + target.getFileName() + "?",
                                  [browser, write] (int)
                                  {
                                      if (browser != nullptr)
                                          write (*browser);
                                  });
        // Nothing is written yet; the box's callback does that.
        return;
    }
    write (*this);
}

void ModuleBrowser::exportSavedGroupsToFolder (const juce::File& folder, const juce::StringArray& groups)
{
    juce::Array<juce::File> files;
    for (const auto& path : groups)
        files.add (juce::File (path));
    // Returns the failures together, so one bad group is reported along with the others and not in
    // a box of its own.
    const auto failures = exportSavedGroupFilesToFolder (files, folder, getSampleLibraryFolder());
    if (! failures.isEmpty())
        showSavedGroupsError (failures.joinIntoString ("\n"));
}
} // namespace nodewharf

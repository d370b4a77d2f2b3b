/*
 * Shows the plug-in list in a panel and turns a choice, or a file loaded from disk, into a call of
 * `onPluginChosen` followed by closing the panel. The list reports back through callbacks that
 * save its changes to the data folder. Loading a file scans it in a background job that shares
 * ownership of `BrowserState`, so the job can outlive the browser. Its result returns to the
 * message thread, where a `SafePointer` tells whether the browser still exists.
 */
#include "hosting/panels/HostBrowser.h"

#include "framework/platform/BackgroundJobs.h"
#include "hosting/FolderDiscovery.h"
#include "hosting/ScanWorkerProcess.h"
#include "hosting/panels/PluginListPanel.h"
#include "kit/MessageBoxes.h"

namespace nodewharf
{
HostBrowser::HostBrowser (ChoiceCallback chosen, const BrowserOptions& options, juce::File folder)
    : HostPanel ("Plugin Library", "Choose an instrument or effect for your Host module")
    , state (std::make_shared<BrowserState>())
    , onPluginChosen (std::move (chosen))
    , dataFolder (std::move (folder))
{
    // Comes first: the list panel is built on this state, and the auto-scan test below reads it.
    loadBrowserState (*state, options, dataFolder);
    pluginList = std::make_unique<PluginListPanel> (
        state->formatManager, state->knownList, state->extraFolders, scanPedalFile (dataFolder),
        &state->stopRequested, &state->skipRequested, &state->currentSkipped, &state->probeTimeoutMs);
    pluginList->onLoadPlugin = [this] (const juce::PluginDescription& d) { deliverChoice (d); };
    pluginList->onListChanged = [this] { saveKnownList (*state, dataFolder); };
    pluginList->onScanFoldersChanged = [this] { saveScanFolders (*state, dataFolder); };
    pluginList->onLoadPluginFile = [this] { chooseFileToLoad(); };
    // A component's look-and-feel is the first one set walking up from it, else the default.
    pluginList->lookAndFeelProvider = [this]() -> juce::LookAndFeel&
    {
        auto* parent = getParentComponent();
        return parent != nullptr ? parent->getLookAndFeel() : getLookAndFeel();
    };

    setComponentID ("hostPluginBrowser");
    setName ("hostPluginBrowser");
    setPreferredSize ({ 1000, 640 });
    // Without a parent to fill, the browser takes its card's size.
    setSize (1000, 640);
    setContent (pluginList.get(), { 760, 440 });

    // A list with no types but three blacklisted files does not count as empty, so opening the
    // browser does not scan again by itself.
    const bool listEmpty =
        state->knownList.getNumTypes() == 0 && state->knownList.getBlacklistedFiles().isEmpty();
    if (options.autoScan && scanWorkerExecutable().existsAsFile() && ! pluginList->isScanning() && listEmpty)
        pluginList->startScan (false);
}

HostBrowser::~HostBrowser()
{
    // Raised before the list goes. The content is detached next so that the panel base holds no
    // pointer to a deleted component, and the list is deleted while `state`, whose flags it was
    // given by address, is still held.
    state->stopRequested.store (true);
    setContent (nullptr, {});
    pluginList.reset();
    fileChooser.reset();
}

void HostBrowser::visibilityChanged()
{
    if (! isVisible())
        return;
    // Posted because a component can become visible before it is on screen, and only a showing one
    // can take the focus. The browser may also be gone by the time the message runs.
    juce::Component::SafePointer<HostBrowser> safe (this);
    juce::MessageManager::callAsync (
        [safe]
        {
            if (safe != nullptr && safe->isShowing())
                safe->pluginList->getSearchField().grabKeyboardFocus();
        });
}

void HostBrowser::focusGained (FocusChangeType)
{
    if (isShowing())
        pluginList->getSearchField().grabKeyboardFocus();
}

void HostBrowser::deliverChoice (const juce::PluginDescription& description)
{
    // Posted so that the list's own callback has returned before the browser can close, as closing
    // may delete the list. The description is copied for the same reason.
    juce::Component::SafePointer<HostBrowser> safe (this);
    juce::MessageManager::callAsync (
        [safe, description]
        {
            if (safe == nullptr)
                return;
            if (safe->onPluginChosen)
                safe->onPluginChosen (description);
            // Tested again because the callback itself may have deleted the browser.
            if (safe != nullptr)
                safe->closePanel();
        });
}

void HostBrowser::chooseFileToLoad()
{
    // Held in a member because `launchAsync` returns at once and the chooser must live until the
    // user answers.
    fileChooser = createPluginFileChooser (juce::File());
    juce::Component::SafePointer<HostBrowser> safe (this);
    // Folders too: a VST3 plug-in can be a bundle folder.
    fileChooser->launchAsync (juce::FileBrowserComponent::openMode
                                  | juce::FileBrowserComponent::canSelectFiles
                                  | juce::FileBrowserComponent::canSelectDirectories,
                              [safe] (const juce::FileChooser& chooser)
                              {
                                  if (safe != nullptr)
                                      safe->loadChosenFile (chooser.getResult());
                              });
}

void HostBrowser::setFileLoadRunning (bool running)
{
    auto& list = *pluginList;
    list.loadingEnabled = ! running;
    // Ending a file load does not enable the button during a scan: with `running` false and a scan
    // under way it stays off.
    list.getLoadPluginFileButton().setEnabled (! running && ! list.isScanning());
    if (! list.isScanning())
        list.updateSelectionButtons();
    list.setEnabled (! running);
}

void HostBrowser::loadChosenFile (const juce::File& file)
{
    // A cancelled dialog yields an empty File and stops here. `exists` also accepts folders, which
    // bundles need.
    if (file == juce::File() || ! file.exists())
        return;
    setFileLoadRunning (true);
    // The flag is shared with the list panel, so an earlier stop request could still be set.
    state->stopRequested.store (false);

    juce::Component::SafePointer<HostBrowser> safe (this);
    // The job gets its own reference to the state and copies of both paths, never `this`.
    auto shared = state;
    const auto path = file.getFullPathName();
    const auto folder = dataFolder;
    const bool launched = torvel::startBackgroundJob (
        [safe, shared, path, folder]
        {
            juce::OwnedArray<juce::PluginDescription> found;
            // Every format that accepts the path scans it. The `false` asks for a new scan even if
            // the list already has an up-to-date entry.
            for (auto* format : shared->formatManager.getFormats())
                if (format->fileMightContainThisPluginType (path))
                    shared->knownList.scanAndAddFile (path, false, found, *format);
            // Copied because `found` deletes its items when the job ends. A file holding three
            // plug-ins adds all three to the list but loads the first; an empty name marks
            // failure.
            const auto first = found.isEmpty() ? juce::PluginDescription() : *found.getFirst();
            juce::MessageManager::callAsync (
                [safe, shared, folder, first]
                {
                    // Saved before the browser is checked, so the result is kept even if the panel
                    // was closed meanwhile.
                    saveKnownList (*shared, folder);
                    if (safe == nullptr)
                        return;
                    safe->setFileLoadRunning (false);
                    auto& list = *safe->pluginList;
                    if (! list.isScanning())
                    {
                        // Saves again only if entries were removed, since the list saved above
                        // still held them.
                        if (list.purgeVst3SupportEntries() > 0 && list.onListChanged)
                            list.onListChanged();
                        list.rebuildRows();
                        list.applyFilterAndSort();
                        list.refreshFolderList();
                        list.updateSummary();
                    }
                    if (first.name.isNotEmpty())
                    {
                        if (safe->onPluginChosen)
                            safe->onPluginChosen (first);
                        if (safe != nullptr)
                            safe->closePanel();
                    }
                    else
                    {
                        ui::showMessageBoxAsync (safe.getComponent(), "Host",
                                                 "The plugin could not be scanned. Check its format, "
                                                 "architecture and installation.",
                                                 {});
                    }
                });
        });
    if (! launched)
    {
        // No job means no message will come to enable the controls again, so it is done here.
        setFileLoadRunning (false);
        ui::showMessageBoxAsync (this, "Host", "Could not start the plugin scan thread.", {});
    }
}
} // namespace nodewharf

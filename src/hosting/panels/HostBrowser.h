#pragma once

#include "hosting/BrowserStateFiles.h"
#include "hosting/PluginHostLog.h"
#include "hosting/panels/HostPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace nodewharf
{
class PluginListPanel;

/** The "Plugin Library" of a Host module: the plug-in list over a library state of its own, read from the
    plug-in host data folder when it opens and written back when the list or the folders change, a "Load
    Plugin File" road that scans one chosen file and loads what it holds, and the delivery of the chosen
    description to the opener. It never edits the patch. Closed by hiding; message thread. */
class HostBrowser : public HostPanel
{
public:
    using ChoiceCallback = std::function<void (const juce::PluginDescription&)>;

    /** Builds the state from `dataFolder` and, when asked and the list is empty, starts a first scan. */
    HostBrowser (ChoiceCallback onPluginChosen, const BrowserOptions& options,
                 juce::File dataFolder = pluginHostDataFolder());
    /** Stops a running probe, then the list's scan. A running single-file load keeps the state alive. */
    ~HostBrowser() override;

    PluginListPanel& getPluginList() { return *pluginList; }
    const BrowserState& getState() const { return *state; }

    /** What a file chosen in the "Load Plugin File" dialog does: probes it on a thread of its own, adds what
        it holds to the list and hands the first plug-in found to the opener, or tells that nothing was found.
        A missing file is ignored. */
    void loadChosenFile (const juce::File& file);

    void visibilityChanged() override;
    /** The panel's keys go to the search field. */
    void focusGained (FocusChangeType) override;

private:
    void deliverChoice (const juce::PluginDescription& description);
    void chooseFileToLoad();
    void setFileLoadRunning (bool running);

    std::shared_ptr<BrowserState> state;
    ChoiceCallback onPluginChosen;
    const juce::File dataFolder;
    std::unique_ptr<PluginListPanel> pluginList;
    std::unique_ptr<juce::FileChooser> fileChooser;
};
} // namespace nodewharf

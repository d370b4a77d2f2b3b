/*
 * Carries tuning settings between the document, Scala files and the settings page. Both the page's
 * edits and loaded files end in applyTuningSettings(), which replaces the document's tuning as a
 * whole. Results travel as strings in which empty means there is nothing to report, so they can go
 * straight to showTuningMessage(). Choosing a file is asynchronous, and the window may be gone
 * before the answer arrives.
 */
#include "editor/NodewharfAudioProcessorEditor.h"
#include "editor/NodewharfPluginWindow.h"
#include "editor/model/ScalaFiles.h"
#include "editor/model/TuningFileLoading.h"
#include "editor/settings/TuningSettingsPage.h"
#include "kit/MessageBoxes.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace nodewharf
{
// Returns a value taken from a copy of the state. Changing it has no effect on the document until
// it goes through applyTuningSettings().
TuningSettings NodewharfPluginWindow::getTuningSettings() const
{
    return port.getDocument().copyState().patch.tuning;
}

juce::String NodewharfPluginWindow::applyTuningSettings (TuningSettings settings)
{
    return port.getDocument().setTuning (std::move (settings));
}

// Starts from the current tuning and lets prepareTuningFile() work on that copy. If it reports an
// error, the function returns before applying, so the document keeps its old tuning. The import
// flag is true for a file picked in the chooser and false for one from the page's list.
juce::String NodewharfPluginWindow::loadTuningFile (const juce::URL& url, bool import)
{
    auto settings = getTuningSettings();
    if (auto error = ui::prepareTuningFile (url, import, port.getScalaFolder(), settings); error.isNotEmpty())
        return error;
    return applyTuningSettings (std::move (settings));
}

void NodewharfPluginWindow::showTuningMessage (const juce::String& title, const juce::String& message)
{
    if (message.isNotEmpty())
        ui::showMessageBoxAsync (this, title, message, nullptr);
}

void NodewharfPluginWindow::chooseTuningFile()
{
    // A non-null chooser doubles as the sign that one is already open, so a second request is
    // ignored. It is a member because it has to stay alive until its callback has run.
    if (tuningFileChooser != nullptr)
        return;
    tuningFileChooser = std::make_unique<juce::FileChooser> ("Import Scala File or Keyboard Mapping",
                                                             port.getScalaFolder(), "*.scl;*.kbm", true);
    // Becomes null if the window is destroyed while the file dialog is still open.
    juce::Component::SafePointer<NodewharfPluginWindow> window (this);
    tuningFileChooser->launchAsync (juce::FileBrowserComponent::openMode
                                        | juce::FileBrowserComponent::canSelectFiles,
                                    [window] (const juce::FileChooser& chooser)
                                    {
                                        if (window != nullptr)
                                            window->onTuningFileChosen (chooser);
                                    });
}

void NodewharfPluginWindow::onTuningFileChosen (const juce::FileChooser& chooser)
{
    // Cancelling gives an empty URL. Nothing is loaded then, but the cleanup below must still run,
    // or the chooser could never be opened again.
    if (const auto url = chooser.getURLResult(); ! url.isEmpty())
        showTuningMessage ("Tuning Import", loadTuningFile (url, true));

    // Not from inside the chooser's own callback.
    juce::Component::SafePointer<NodewharfPluginWindow> window (this);
    juce::MessageManager::callAsync (
        [window]
        {
            // The window can also disappear between posting this call and running it.
            if (window == nullptr)
                return;
            window->tuningFileChooser.reset();
            window->giveAwayKeyboardFocus();
        });
}

// The state is a snapshot taken when the page is built, so a page built earlier doesn't show later
// changes. The actions capture this window and must not be called after it is destroyed.
juce::PopupMenu NodewharfPluginWindow::makeTuningPage()
{
    auto& document = port.getDocument();
    ui::TuningPageState state;
    state.tuning = getTuningSettings();
    state.mtsEspLocked = document.isMtsEspLocked();
    state.hasMtsEspMaster = port.hasMtsEspMaster();
    state.scalaFiles = ui::listScalaFiles (port.getScalaFolder());

    ui::TuningPageActions actions;
    actions.apply = [this] (TuningSettings settings) { applyTuningSettings (std::move (settings)); };
    actions.toggleMtsEspLock = [this, &document]
    {
        // Reads the lock at the moment of the click instead of using state.mtsEspLocked, so it
        // flips the current value even if the page is out of date.
        document.setMtsEspLocked (! document.isMtsEspLocked());
        // The lock is not changed through a parameter here, so the host is told separately that
        // other state has changed.
        editor.processor.updateHostDisplay (
            juce::AudioProcessor::ChangeDetails().withNonParameterStateChanged (true));
    };
    actions.loadListedFile = [this] (const juce::File& file)
    { showTuningMessage ("Tuning Import", loadTuningFile (juce::URL (file), false)); };
    actions.openScalaFolder = [this]
    { showTuningMessage ("Scala Folder", ui::openScalaFolder (port.getScalaFolder())); };
    actions.chooseTuningFile = [this] { chooseTuningFile(); };
    return ui::buildTuningPage (state, actions);
}
} // namespace nodewharf

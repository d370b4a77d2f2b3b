#include "standalone/NodewharfStandaloneApp.h"

#include "editor/NodewharfAudioProcessorEditor.h"
#include "engine/processor/NodewharfAudioProcessor.h"
#include "framework/settings/GlobalSettings.h"
#include "standalone/DisplayCheck.h"
#include "standalone/StandaloneSettingsFile.h"

#include <cstdlib>
#include <iostream>

namespace nodewharf
{
NodewharfStandaloneApp::NodewharfStandaloneApp (std::unique_ptr<AutosaveClock> clock,
                                                std::function<void()> quitAction)
    : autosaveClock (std::move (clock))
    , quit (quitAction ? std::move (quitAction) : [] { juce::JUCEApplicationBase::quit(); })
{
}

NodewharfStandaloneApp::~NodewharfStandaloneApp()
{
    autosaveClock->stop();
    mainWindow = nullptr;
}

const juce::String NodewharfStandaloneApp::getApplicationName()
{
    return "Nodewharf";
}

const juce::String NodewharfStandaloneApp::getApplicationVersion()
{
    return "0.9.1";
}

bool NodewharfStandaloneApp::moreThanOneInstanceAllowed()
{
    return true;
}

juce::PropertiesFile::Options NodewharfStandaloneApp::settingsOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Nodewharf";
    options.filenameSuffix = ".settings";
    options.osxLibrarySubFolder = "Application Support/Quillsound";
    // JUCE would make a visible "Quillsound" folder in the home folder; an absolute folder name replaces it
    // with the maker's folder beside our other settings files.
    options.folderName = torvel::GlobalSettings().getSettingsFolder().getFullPathName();
    options.commonToAllUsers = false;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    // Never saved by JUCE, which checks none of its writes: the autosave and the quit write it.
    options.millisecondsBeforeSaving = -1;
    return options;
}

void NodewharfStandaloneApp::initialise (const juce::String&)
{
    // Before the first window, which JUCE cannot make without a display.
    if (const auto problem = displayProblem (std::getenv ("DISPLAY")))
    {
        std::cerr << *problem << std::endl;
        setApplicationReturnValue (1);
        quit();
        return;
    }

    const auto options = settingsOptions();
    keepUnreadableSettingsFileAside (options.getDefaultFile());
    appProperties.setStorageParameters (options);
    auto* settings = appProperties.getUserSettings();
    const auto background =
        juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId);

    mainWindow =
        std::make_unique<torvel::TorvelStandaloneFilterWindow> ("Nodewharf", background, settings, false);
    mainWindow->setVisible (true);

    if (auto* editor = dynamic_cast<NodewharfAudioProcessorEditor*> (
            mainWindow->getPluginHolder()->processor->getActiveEditor()))
        editor->setFullScreen (true);

    autosaveClock->start (autosaveIntervalMilliseconds, [this] { saveState (false); });
    terminationSignal = std::make_unique<TerminationSignal> ([this] { systemRequestedQuit(); });
}

void NodewharfStandaloneApp::saveState (bool force)
{
    if (mainWindow == nullptr)
        return;
    auto* processor =
        dynamic_cast<NodewharfAudioProcessor*> (mainWindow->getPluginHolder()->player.getCurrentProcessor());
    if (processor != nullptr)
        autosaver.saveIfChanged (*processor, *appProperties.getUserSettings(), force);
}

void NodewharfStandaloneApp::shutdown()
{
    terminationSignal = nullptr;
    autosaveClock->stop();
    saveState (true);
    // The window's and the holder's destructors store the position and the device set-up, which the flush
    // below writes.
    mainWindow = nullptr;
    if (auto* settings = appProperties.getUserSettings(); settings != nullptr && settings->needsToBeSaved())
    {
        saveStandaloneSettingsFile (*settings);
        // Else JUCE's settings class would try again as it goes, unchecked, and could leave the file cut short.
        settings->setNeedsToBeSaved (false);
    }
}

void NodewharfStandaloneApp::suspended()
{
    autosaveClock->stop();
    saveState (true);
}

void NodewharfStandaloneApp::resumed()
{
    autosaveClock->start (autosaveIntervalMilliseconds, [this] { saveState (false); });
}

int endModalComponents()
{
    auto& modals = *juce::ModalComponentManager::getInstance();
    const auto count = modals.getNumModalComponents();
    for (auto i = count; --i >= 0;)
        if (auto* component = modals.getModalComponent (i))
            component->exitModalState (0);
    return count;
}

void NodewharfStandaloneApp::systemRequestedQuit()
{
    if (endModalComponents() == 0)
    {
        quit();
        return;
    }
    // The ended components close on later turns of the message loop; ask again then.
    juce::MessageManager::callAsync (
        []
        {
            if (auto* app = juce::JUCEApplicationBase::getInstance())
                app->systemRequestedQuit();
        });
}
} // namespace nodewharf

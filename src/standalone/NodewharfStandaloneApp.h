#pragma once

#include "standalone/StandaloneAutosaver.h"
#include "standalone/TerminationSignal.h"
#include "standalone/TorvelStandaloneFilterWindow.h"

#include <functional>
#include <memory>

namespace nodewharf
{
/** The standalone program's application: it owns the settings file ("Nodewharf.settings" in the maker's folder
    of the user's configuration folder), opens the main window in kiosk mode and saves the processor state
    every 5000 ms when something changed, and once more, forced, at shut-down or suspension. Message thread. */
class NodewharfStandaloneApp : public juce::JUCEApplication
{
public:
    static constexpr int autosaveIntervalMilliseconds = 5000;

    /** `clock` ticks the autosave; `quitAction` ends the program (JUCE's quit unless given). */
    explicit NodewharfStandaloneApp (std::unique_ptr<AutosaveClock> clock = makeTimerClock(),
                                     std::function<void()> quitAction = {});
    ~NodewharfStandaloneApp() override;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override;
    /** Opens the settings and the window (which starts the audio), enters kiosk mode, starts the autosave,
        and quits on SIGTERM as on a quit of the desktop's. Without a display it says so on the standard error
        and quits with code 1 before opening anything. */
    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    /** Ends every open modal component, last first, and quits once none is left. */
    void systemRequestedQuit() override;
    void suspended() override;
    void resumed() override;

    /** Saves through the autosaver with the processor the player is connected to; nothing without one. */
    void saveState (bool force);

    torvel::TorvelStandaloneFilterWindow* getMainWindow() const noexcept { return mainWindow.get(); }
    juce::ApplicationProperties& getProperties() noexcept { return appProperties; }

    /** The options of the standalone settings file. */
    static juce::PropertiesFile::Options settingsOptions();

private:
    juce::ApplicationProperties appProperties;
    std::unique_ptr<torvel::TorvelStandaloneFilterWindow> mainWindow;
    StandaloneAutosaver autosaver;
    std::unique_ptr<AutosaveClock> autosaveClock;
    std::function<void()> quit;
    std::unique_ptr<TerminationSignal> terminationSignal;
};

/** Ends every active modal component with result 0, last first; how many there were. */
int endModalComponents();
} // namespace nodewharf

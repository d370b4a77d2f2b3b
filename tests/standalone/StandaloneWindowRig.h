#pragma once

#include "editor/WindowFixture.h"
#include "framework/settings/GlobalSettings.h"
#include "standalone/TorvelStandaloneFilterWindow.h"
#include "support/WindowTestRig.h"

#include <functional>
#include <memory>

namespace nodewharf::test
{
/** A main window on a settings file of its own, as the application opens it but without full screen. */
struct OpenWindow
{
    explicit OpenWindow (std::function<void (juce::PropertiesFile&)> prepare = {})
    {
        // A label style chosen before: the first-run prompt would otherwise open over the editor.
        torvel::GlobalSettings().setString ("PatchLabels", "descriptive");
        if (prepare)
            prepare (settings);
        window = std::make_unique<torvel::TorvelStandaloneFilterWindow> ("Nodewharf", juce::Colours::black,
                                                                         &settings, false);
        window->setVisible (true);
        pumpMessages (200);
    }

    ~OpenWindow()
    {
        window.reset();
        pumpMessages (50);
    }

    const AsStandalone standalone;
    // Declared first so it goes last: the settings save once more as they go.
    const juce::TemporaryFile file { ".settings" };
    juce::PropertiesFile settings { file.getFile(), {} };
    std::unique_ptr<torvel::TorvelStandaloneFilterWindow> window;
};

/** A small window manager of Debian's on the virtual display, while it exists: focus, menus and title bars
    behave as on a desktop. */
struct WindowManager
{
    WindowManager() { started = process.start (juce::StringArray { "openbox", "--sm-disable" }, 0); }
    ~WindowManager()
    {
        process.kill();
        process.waitForProcessToFinish (5000);
        pumpMessages (200);
    }
    juce::ChildProcess process;
    bool started = false;
};
} // namespace nodewharf::test

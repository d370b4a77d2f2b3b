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

/** Whether the pointer, moved to `target`'s centre, is over it as JUCE sees it. */
inline bool pointAt (juce::Component& target)
{
    const juce::Component::SafePointer<juce::Component> safe (&target);
    return moveTo (target.getScreenBounds().getCentre())
           && pumpUntil ([&] { return safe != nullptr && safe->isMouseOver (true); }, 1000);
}

inline bool click()
{
    return xdotool ({ "click", "1" });
}
} // namespace nodewharf::test

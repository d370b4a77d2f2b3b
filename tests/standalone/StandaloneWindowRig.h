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

/** Where the X server shows `window`'s top-level window, whatever JUCE believes; empty until it is viewable. */
inline juce::Rectangle<int> shownBounds (juce::Component& window)
{
    juce::ChildProcess info;
    if (! info.start (juce::StringArray {
            "xwininfo", "-id", juce::String ((juce::pointer_sized_uint) window.getWindowHandle()) }))
        return {};
    const auto lines = juce::StringArray::fromLines (info.readAllProcessOutput());
    const auto value = [&lines] (const juce::String& key)
    {
        for (const auto& line : lines)
            if (line.trim().startsWith (key))
                return line.fromFirstOccurrenceOf (":", false, false).trim();
        return juce::String();
    };
    if (value ("Map State") != "IsViewable")
        return {};
    return { value ("Absolute upper-left X").getIntValue(), value ("Absolute upper-left Y").getIntValue(),
             value ("Width").getIntValue(), value ("Height").getIntValue() };
}

/** Where `part` is drawn on the screen: its place in its window, from where the window really is (a loaded
    window manager moves a new window a while after it shows, and JUCE learns of it only when it next moves). */
inline juce::Rectangle<int> drawnBounds (juce::Component& part)
{
    auto* window = part.getTopLevelComponent();
    return window->getLocalArea (&part, part.getLocalBounds()) + shownBounds (*window).getPosition();
}
} // namespace nodewharf::test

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
        EXPECT_TRUE (pumpUntil ([this] { return ! shownBounds (*window).isEmpty(); }))
            << "the server never showed the window";
        pumpMessages();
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

/** The height of the title bar that JUCE knows the window manager drew over `window`; 0 while it knows none. */
inline int knownFrameTop (juce::Component& window)
{
    auto* peer = window.getPeer();
    const auto frame =
        peer != nullptr ? peer->getFrameSizeIfPresent() : juce::ComponentPeer::OptionalBorderSize();
    return frame ? frame->getTop() : 0;
}

/** Waits until the window manager framed `window` and JUCE knows the frame and the place the server shows the
    window at. JUCE reads them when the window next moves: while they stay unknown, it is moved by a pixel
    now and then, and back. */
inline testing::AssertionResult framedAsDrawn (juce::Component& window)
{
    auto step = juce::Point<int> (1, 1);
    auto lastMove = juce::Time::getMillisecondCounter();
    juce::Rectangle<int> drawn;
    if (pumpUntil (
            [&]
            {
                drawn = shownBounds (window);
                if (knownFrameTop (window) > 0 && drawn == window.getScreenBounds())
                    return true;
                if (juce::Time::getMillisecondCounter() - lastMove > 1000)
                {
                    window.setTopLeftPosition (window.getPosition() + step);
                    step = -step;
                    lastMove = juce::Time::getMillisecondCounter();
                }
                return false;
            }))
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "a title bar of " << knownFrameTop (window) << " known, drawn at " << drawn.toString()
           << ", JUCE places it at " << window.getScreenBounds().toString();
}

/** Moves the pointer to the middle of `target` where the server draws it, once JUCE places the window there
    too, and waits until JUCE sees the pointer over it. A window manager may move the window again meanwhile
    (JUCE then places the target elsewhere than drawn), or the window may be made smaller to fit the screen
    (the target moves within it): the pointer follows it, a few times at most. */
inline testing::AssertionResult pointAt (juce::Component& target)
{
    const juce::Component::SafePointer<juce::Component> safe (&target);
    juce::Point<int> centre;
    for (int attempt = 0; attempt < 5; ++attempt)
    {
        if (auto placed = placedAsDrawn (target); ! placed)
            return placed;
        centre = drawnBounds (target).getCentre();
        if (auto moved = moveTo (centre); ! moved)
            return moved;
        if (! pumpUntil (
                [&]
                {
                    return safe == nullptr || safe->isMouseOver (true)
                           || drawnBounds (*safe) != safe->getScreenBounds()
                           || ! drawnBounds (*safe).contains (centre);
                }))
            break;
        if (safe == nullptr || safe->isMouseOver (true))
            break;
    }
    if (safe != nullptr && safe->isMouseOver (true))
        return testing::AssertionSuccess();
    if (safe == nullptr)
        return testing::AssertionFailure() << "it went while the pointer moved to " << centre.toString();
    auto* under = juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse();
    return testing::AssertionFailure()
           << "the pointer is at " << centre.toString() << ", JUCE sees it over "
           << (under != nullptr ? under->getName() + " " + under->getTitle() : juce::String ("nothing"))
           << ", not over " << target.getScreenBounds().toString();
}

/** The first component of type `Part` at or below `root`. */
template <typename Part>
Part* findPart (juce::Component& root)
{
    if (auto* part = dynamic_cast<Part*> (&root))
        return part;
    for (auto* child : root.getChildren())
        if (auto* found = findPart<Part> (*child))
            return found;
    return nullptr;
}

/** Whether a press at the middle of `part` reaches it, not something drawn over it. */
inline bool isOnTop (juce::Component& part)
{
    auto& top = *part.getTopLevelComponent();
    const auto* hit = top.getComponentAt (top.getLocalArea (&part, part.getLocalBounds()).getCentre());
    return hit != nullptr && (hit == &part || part.isParentOf (hit));
}

/** The first text button at or below `root` that reads `text`, or null. */
inline juce::TextButton* buttonReading (juce::Component& root, const juce::String& text)
{
    if (auto* button = dynamic_cast<juce::TextButton*> (&root);
        button != nullptr && button->getButtonText() == text)
        return button;
    for (auto* child : root.getChildren())
        if (auto* found = buttonReading (*child, text))
            return found;
    return nullptr;
}
} // namespace nodewharf::test
